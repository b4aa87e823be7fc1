#pragma once

// The program's start-up up to the first frame: command line, logging, settings store, plural
// rules, desktop start, image cache, and the state container.

#include <QCoro/QCoroTask>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

#include "core/Persistence.h"
#include "core/Providers.h"

namespace qb {

class AppContainer;

// "-v" or "--verbose" anywhere in the arguments (exact, case-sensitive): log everything.
bool verboseLogging(const QStringList& arguments);
// "/startup" or "-startup" anywhere in the arguments: the window is not shown at start.
bool startHidden(const QStringList& arguments);

// The limit of the toolkit's decoded-image cache (300 MiB).
inline constexpr qint64 kImageCacheLimit = 314'572'800;

// The steps that layers above the core provide; an empty step is skipped.
struct StartupSteps {
  // The settings store's folder and its locale, identity and device-name steps.
  PersistenceInitSteps persistence;
  // The plural rules of every locale but en and de, in order.
  std::function<QCoro::Task<void>()> installPluralRules;
  // Single-instance probe, tray, window control, geometry, showing the window unless hidden.
  // False when another instance runs: the start-up ends there.
  std::function<QCoro::Task<bool>(std::shared_ptr<PersistenceService>, const QStringList& arguments)> desktopStart;
  // The default transition of page navigation.
  std::function<void()> setDefaultPageTransition;
  // Values made before the container, put into it before anything reads it.
  std::function<void(AppContainer&)> addOverrides;
  // The system's colour schemes (loadSystemColorSchemes unless replaced).
  std::function<std::optional<SystemColorSchemes>()> systemColorSchemes;
};

// Runs the start-up in order and returns the initialised container; none when the desktop start
// found another instance (the process then ends with 0). Throws when the settings store cannot be
// opened even after its file was deleted.
QCoro::Task<std::unique_ptr<AppContainer>> runStartup(QStringList arguments, StartupSteps steps);

// The system's colour schemes from its accent colour (Windows: the window manager's; Linux: the
// desktop portal's), or none when the system gives no colours.
std::optional<SystemColorSchemes> loadSystemColorSchemes();

}  // namespace qb
