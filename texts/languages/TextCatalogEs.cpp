// Spanish. Texts not assigned here stay English.

#include "texts/languages/Languages.h"

namespace qb {

namespace {

class TextCatalogEs final : public LanguageCatalog {
 public:
  explicit TextCatalogEs(std::optional<PluralResolver> cardinalResolver)
      : LanguageCatalog(AppLocale::es, std::move(cardinalResolver)) {
    settings.translation.languageName = QStringLiteral("Español");
  }
};

}  // namespace

std::unique_ptr<TextCatalog> makeTextCatalogEs(std::optional<PluralResolver> cardinalResolver) {
  return std::make_unique<TextCatalogEs>(std::move(cardinalResolver));
}

}  // namespace qb
