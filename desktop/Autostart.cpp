/*
 * Adds or removes this program's entry in an autostart list so that it matches the preference.
 */
#include "desktop/Autostart.h"

#include <QCoreApplication>

#include "core/Logger.h"

namespace qb {

bool applyAutostart(bool enabled, platform::AutostartList& list) {
  try {
    const QString name = QCoreApplication::applicationName();
    const bool present = list.isPresent(name);
    // The list is written only when it differs from `enabled`; otherwise nothing is changed.
    if (present && !enabled) {
      list.remove(name);
    } else if (!present && enabled) {
      list.create(name, QCoreApplication::applicationFilePath(), QString::fromLatin1(kAutostartArgument));
    }
    return true;
  } catch (const std::exception& e) {
    Logger(QStringLiteral("AutoStartHelper"))
        .warning(QStringLiteral("Failed to save auto start in registry"), QString::fromUtf8(e.what()));
    return false;
  }
}

bool applyAutostart(bool enabled) {
  const auto list = platform::systemAutostartList();
  return applyAutostart(enabled, *list);
}

}  // namespace qb
