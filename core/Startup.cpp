/*
 * Runs the program's start-up and reads what it needs from the command line and the system: the
 * verbose and hidden flags, and an accent colour that seeds both colour schemes. runStartup awaits
 * each step in turn and ends with no container when the desktop start returns false. The container
 * is built last, so the store, device description, arguments and colour schemes it receives are
 * all ready.
 */
#include "core/Startup.h"

#include <QDBusConnection>
#include <QDebug>
#include <QPixmapCache>
#include <QSettings>

#include "core/Logger.h"
#include "core/Platform.h"
#include "platform/DesktopAppearance.h"

namespace qb {

bool verboseLogging(const QStringList& arguments) {
  return arguments.contains(QStringLiteral("-v")) || arguments.contains(QStringLiteral("--verbose"));
}

bool startHidden(const QStringList& arguments) {
  return arguments.contains(QStringLiteral("/startup")) || arguments.contains(QStringLiteral("-startup"));
}

std::optional<SystemColorSchemes> loadSystemColorSchemes() {
  // No platform built for here has a core palette of its own; the accent colour is the only source.
#if defined(Q_OS_LINUX)
  if (const std::optional<QColor> accent = platform::readPortalAccentColor(QDBusConnection::sessionBus())) {
    qDebug() << "System accent colour detected";
    // The one accent seeds both the light and the dark scheme.
    return SystemColorSchemes{*accent, *accent};
  }
  qDebug() << "System accent colour not available";
#elif defined(Q_OS_WIN)
  const QSettings dwm(QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\DWM"), QSettings::NativeFormat);
  bool ok = false;
  const quint32 abgr = dwm.value(QStringLiteral("AccentColor")).toUInt(&ok);
  if (ok) {
    qDebug() << "System accent colour detected";
    // The value is read as ABGR, so the low byte is red, then green, then blue, and the alpha byte
    // is dropped: 0x00332211 gives red 0x11, green 0x22, blue 0x33.
    const QColor accent(abgr & 0xFF, (abgr >> 8) & 0xFF, (abgr >> 16) & 0xFF);
    return SystemColorSchemes{accent, accent};
  }
  qDebug() << "System accent colour not available";
#endif
  return std::nullopt;
}

QCoro::Task<std::unique_ptr<AppContainer>> runStartup(QStringList arguments, StartupSteps steps) {
  // 1. The toolkit exists: the caller made the application object.
  // 2. Logging.
  setRootLogLevel(verboseLogging(arguments) ? LogLevel::All : LogLevel::Info);
  setRootLogListener(printLogRecord);

  // 3. Settings store, locale and first-start values.
  std::shared_ptr<PersistenceService> persistence = co_await initPersistence(steps.persistence);

  // 4. Plural rules.
  if (steps.installPluralRules) co_await steps.installPluralRules();

  // 5. Desktop start.
  if (steps.desktopStart && !co_await steps.desktopStart(persistence, arguments))
    co_return std::unique_ptr<AppContainer>();

  // 6. Decoded-image cache.
  QPixmapCache::setCacheLimit(static_cast<int>(kImageCacheLimit / 1024));

  // 7. Page transitions.
  if (steps.setDefaultPageTransition) steps.setDefaultPageTransition();

  // 8. The container.
  std::optional<SystemColorSchemes> schemes =
      steps.systemColorSchemes ? steps.systemColorSchemes() : loadSystemColorSchemes();
  ContainerOverrides overrides;
  overrides.persistence = persistence;
  overrides.deviceRawInfo = rawDeviceInfo();
  overrides.arguments = arguments;
  overrides.systemColorSchemes = schemes;
  std::unique_ptr<AppContainer> container = createAppContainer(std::move(overrides));
  if (steps.addOverrides) steps.addOverrides(*container);
  co_return container;
}

}  // namespace qb
