/*
 * Gives the product name by building an English TextCatalog and reading its appName.
 */
#include "texts/TextCatalog.h"

namespace qb {

QString appName() { return TextCatalog().appName; }

}  // namespace qb
