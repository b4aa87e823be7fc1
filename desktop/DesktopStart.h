#pragma once

// The desktop steps of the start-up (single-instance probe, tray, window), the services that
// start once the home page has drawn its first frame, and the title bar's brightness.

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

#include "clipboard/ClipboardUi.h"
#include "core/AppContainer.h"
#include "core/Persistence.h"
#include "desktop/Desktop.h"

namespace qb {

// A second start's probe must connect to the running instance (and send) within this time; the
// answer is waited for as long as it takes.
inline constexpr std::chrono::milliseconds kProbeConnectTimeout{100};
// The autostart entry is brought in line this long after the first frame's services.
inline constexpr std::chrono::milliseconds kAutostartDelay{2'000};

// Sends the show request to this machine's own port with the stored identity: true when another
// instance answered with success (it has shown its window).
QCoro::Task<bool> singleInstanceProbe(const PersistenceService& persistence,
                                      std::chrono::milliseconds connectTimeout = kProbeConnectTimeout);

// Probe, tray, window control, geometry, and the window shown unless the arguments ask to start
// hidden. False when another instance answered: this process must end with 0 and do nothing more.
QCoro::Task<bool> desktopStart(Desktop& desktop, std::shared_ptr<PersistenceService> persistence, QStringList arguments);

// The page on whose behalf the first-frame work runs.
struct HomeFrameContext {
  // Messages while the page is shown.
  std::shared_ptr<ClipboardUiContext> page;
  // Whether the theme in the page's context is dark.
  std::function<bool()> themeIsDark;
  // Marks the page initialised; called only while it is mounted.
  std::function<void()> markInitialized;
};

// The title bar follows the theme's brightness.
QCoro::Task<void> applySystemUiBrightness(AppContainer& container, const HomeFrameContext& context);

// Brightness, the 5-second network refresh, the server (a failure shown while the page is
// mounted), the first scan, and the autostart 2 seconds later.
QCoro::Task<void> startServicesAfterFirstFrame(HomeFrameContext context, AppContainer& container);

// Once per process, after the home page's first frame: the clipboard tab, the services, the sleep
// and wake handler, then the page is marked initialised.
QCoro::Task<void> onHomeFirstFrame(AppContainer& container, HomeFrameContext context);

// Runs `work` once after `widget`'s first frame; for a window that stays hidden (a start with
// "/startup") that is the first turn of the event loop.
void afterFirstFrame(QWidget* widget, std::function<void()> work);

}  // namespace qb
