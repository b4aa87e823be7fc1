#pragma once

// Where the program finds its built-in language files: assets/i18n/<tag>.json beside its binary.

#include "texts/AppLocale.h"

#include <QString>

#include <optional>

namespace qb {

// "assets/i18n/en.json" for none (follow the system) and en, else "assets/i18n/<tag>.json".
QString languageFileAssetPath(std::optional<AppLocale> choice);

// The asset path inside the folder of the running program.
QString builtInLanguageFile(std::optional<AppLocale> choice);

}  // namespace qb
