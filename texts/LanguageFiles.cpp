#include "texts/LanguageFiles.h"

#include <QCoreApplication>

namespace qb {

QString languageFileAssetPath(std::optional<AppLocale> choice) {
  return QStringLiteral("assets/i18n/") + localeTag(choice.value_or(AppLocale::en)) + QStringLiteral(".json");
}

QString builtInLanguageFile(std::optional<AppLocale> choice) {
  return QCoreApplication::applicationDirPath() + u'/' + languageFileAssetPath(choice);
}

}  // namespace qb
