/*
 * Finds the built-in language files. languageFileAssetPath gives the relative path, and
 * languageFileRoot checks the program folder, then ../share/quillbay, for the English file.
 * builtInLanguageFile joins the two for the running program.
 */
#include "texts/LanguageFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace qb {

QString languageFileAssetPath(std::optional<AppLocale> choice) {
  // None and en both give "assets/i18n/en.json"; zhHant gives "assets/i18n/zh-Hant.json".
  return QStringLiteral("assets/i18n/") + localeTag(choice.value_or(AppLocale::en)) + QStringLiteral(".json");
}

QString languageFileRoot(const QString& programFolder) {
  const QString english = languageFileAssetPath(AppLocale::en);
  // The program folder is checked first, so it wins when both places hold the file.
  for (const QString& root : {programFolder, QDir::cleanPath(programFolder + QStringLiteral("/../share/quillbay"))})
    if (QFileInfo(root + u'/' + english).isFile()) return root;
  return {};
}

QString languageFileRoot() { return languageFileRoot(QCoreApplication::applicationDirPath()); }

QString builtInLanguageFile(std::optional<AppLocale> choice) {
  QString root = languageFileRoot();
  // With no root found, the path is built on the program folder whether or not the file is there.
  if (root.isEmpty()) root = QCoreApplication::applicationDirPath();
  return root + u'/' + languageFileAssetPath(choice);
}

}  // namespace qb
