#pragma once

// The main window's size and position: restored at start, stored when the user moves or resizes
// the window and when it is closed.

#include <QList>
#include <QPointF>
#include <QSize>
#include <QSizeF>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

#include "core/AppContainer.h"
#include "core/Persistence.h"
#include "platform/WindowChannel.h"

namespace qb {

inline constexpr QSize kMinimumWindowSize{400, 500};
inline constexpr QSize kDefaultWindowSizeCap{540, 860};

// The window's access to the settings store.
struct WindowService {
  std::shared_ptr<PersistenceService> persistence;
};

// Set by the desktop start, before anything reads it.
inline const Provider<WindowService> windowServiceProvider{
    "windowServiceProvider", failingProviderBody<WindowService>("windowServiceProvider not initialized")};

// The default size on a display whose usable area is `visible`: the cap, shrunk to the display,
// never below the minimum.
QSize defaultWindowSize(QSize visible);

// Whether the top-left corner lies on the displays laid out side by side from (0, 0) to the right:
// the covered width grows with every display, its height is the first display's. No position, or
// a negative coordinate, is never on screen.
bool isOnScreen(std::optional<QPointF> position, const QList<QSizeF>& displays);
// The same over the sizes of the toolkit's displays, in their order.
bool isOnScreen(std::optional<QPointF> position);

// Moves the window, and shrinks it where it is larger (never below the minimum), so that its whole
// frame lies in the usable area of the display under its top-left corner.
void keepFrameOnScreen(QWidget& window);

// Minimum size, then the stored size and position when the position is on screen, else the
// default size, centred through the channel (a failed centring is ignored). A stored position is
// corrected so that the whole frame shows, again once the shown window has its frame.
void restoreWindow(QWidget& window, const WindowService& service, platform::AppWindowsChannel& channel);

// Store "window_pos_x" then "window_pos_y" when on screen; nothing otherwise.
QCoro::Task<void> saveWindowPosition(WindowService service, QPointF position);
// Store "window_height" then "window_width", wherever the window is.
QCoro::Task<void> saveWindowSize(WindowService service, QSizeF size);
// Position and size when the position is on screen; nothing at all otherwise.
QCoro::Task<void> saveWindowBounds(WindowService service, QPointF position, QSizeF size);

}  // namespace qb
