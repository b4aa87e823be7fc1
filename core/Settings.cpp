/*
 * Converts ThemeMode to and from the name the settings store holds.
 */
#include "core/Settings.h"

namespace qb {

QString themeModeName(ThemeMode mode) {
  switch (mode) {
    case ThemeMode::light:
      return QStringLiteral("light");
    case ThemeMode::dark:
      return QStringLiteral("dark");
    case ThemeMode::system:
      break;
  }
  // Reached by system and by any value outside the enum, so every input gets a name.
  return QStringLiteral("system");
}

ThemeMode themeModeFromName(const QString& name) {
  if (name == u"light") return ThemeMode::light;
  if (name == u"dark") return ThemeMode::dark;
  return ThemeMode::system;
}

}  // namespace qb
