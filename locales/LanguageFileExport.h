#pragma once

// Saves a copy of a built-in language file where the user chooses, so that a translation can be
// revised outside the program. The program never reads such a copy back.

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

#include "texts/AppLocale.h"

namespace qb {

// Asks where to save, offering the suggested file name; none when the user cancels.
using SaveLocationPicker = std::function<QCoro::Task<std::optional<QString>>(QString suggestedName)>;

// "<appName> (<tag>).json", with "en" for the System choice: "Quillbay (zh-Hant).json".
QString suggestedLanguageFileName(const QString& appName, std::optional<AppLocale> choice);

// Copies the built-in file of the choice (English for System, whatever the device language)
// byte for byte to the picked place, replacing a file that is there. A file that cannot be read
// or a cancelled pick ends it silently; a failed write throws std::runtime_error with its reason
// and leaves a file that was there as it was. `assetRoot` is the folder that holds
// "assets/i18n" (empty: the program's folder, or share/quillbay beside it once installed).
QCoro::Task<void> exportLanguageFile(std::optional<AppLocale> choice, QString appName, SaveLocationPicker pick,
                                     QString assetRoot = QString());

}  // namespace qb
