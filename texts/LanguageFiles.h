#pragma once

// Where the program finds its built-in language files: assets/i18n/<tag>.json beside its binary
// in a build, under <prefix>/share/quillbay once installed to <prefix>/bin.

#include "texts/AppLocale.h"

#include <QString>

#include <optional>

namespace qb {

// "assets/i18n/en.json" for none (follow the system) and en, else "assets/i18n/<tag>.json".
QString languageFileAssetPath(std::optional<AppLocale> choice);

// The folder that holds assets/i18n for a program in `programFolder`: that folder itself, or
// ../share/quillbay beside it; empty when neither holds the English file.
QString languageFileRoot(const QString& programFolder);
// The same for the running program.
QString languageFileRoot();

// The asset path inside the language file root of the running program (its own folder when it
// has none).
QString builtInLanguageFile(std::optional<AppLocale> choice);

}  // namespace qb
