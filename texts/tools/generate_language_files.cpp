// Writes the built-in language file <tag>.json of every locale into the folder given as argument.

#include "texts/CatalogEntries.h"
#include "texts/languages/Languages.h"

#include <QDir>
#include <QSaveFile>

#include <cstdio>

int main(int argc, char** argv) {
  // Exactly one argument, the output folder, is accepted. Any other count exits with 2, which
  // keeps it apart from the 1 used for folder and write failures.
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
    return 2;
  }
  const QString folder = QString::fromLocal8Bit(argv[1]);
  // mkpath also returns true when the folder already exists, so a rerun overwrites the files in
  // it.
  if (!QDir().mkpath(folder)) {
    std::fprintf(stderr, "cannot create %s\n", argv[1]);
    return 1;
  }
  for (qb::AppLocale locale : qb::kAppLocales) {
    QSaveFile file(folder + u'/' + qb::localeTag(locale) + QStringLiteral(".json"));
    // QSaveFile replaces <tag>.json only on commit, so a failed open, write or commit leaves the
    // earlier file in place. The first failure stops the loop, and locales written before it stay
    // written.
    if (!file.open(QIODevice::WriteOnly) || file.write(qb::languageFileBytes(*qb::buildTextCatalog(locale))) < 0 ||
        !file.commit()) {
      std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(file.fileName()), qPrintable(file.errorString()));
      return 1;
    }
  }
  return 0;
}
