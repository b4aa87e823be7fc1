/*
 * Restores the main window's size and position at start and stores them later. restoreWindow reads
 * the stored geometry and bounds a stored size by the minimum and the combined display area. It
 * then either centres the window through the platform channel or moves it to the stored place and
 * pulls its frame onto a display. A FirstShowWatcher repeats that correction once the window is
 * shown and framed. The save functions write through the same persistence service and drop
 * positions that isOnScreen rejects.
 */
#include "desktop/WindowGeometry.h"

#include <QGuiApplication>
#include <QEvent>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <cmath>

#include "core/CurrentError.h"
#include "core/Logger.h"

namespace qb {

namespace {

// A stored length as a window length: finite, at least `minimum`, at most `maximum`.
int boundedLength(double value, int minimum, int maximum) {
  // NaN or infinity from a damaged store gives the minimum; the upper bound is raised to the
  // minimum so clamp never gets a bound below its lower one, as with no displays and an area of 0.
  if (!std::isfinite(value)) return minimum;
  return static_cast<int>(std::clamp(value, double(minimum), double(std::max(minimum, maximum))));
}

QList<QSizeF> displaySizes() {
  QList<QSizeF> sizes;
  for (const QScreen* screen : QGuiApplication::screens()) sizes << QSizeF(screen->size());
  return sizes;
}

// Corrects the position once more after the window's first show, when its frame is known.
class FirstShowWatcher : public QObject {
 public:
  // Parented to the window, so it is destroyed with it even if no Show event ever arrives.
  explicit FirstShowWatcher(QWidget& window) : QObject(&window), window_(window) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == &window_ && event->type() == QEvent::Show) {
      // One-shot: on the first Show the filter is removed and the watcher deleted.
      window_.removeEventFilter(this);
      for (int delay : {0, 500})
        QTimer::singleShot(delay, &window_, [window = &window_] { keepFrameOnScreen(*window); });
      deleteLater();
    }
    return false;
  }

 private:
  QWidget& window_;
};

}  // namespace

QSize defaultWindowSize(QSize visible) {
  // Example: a usable area of 1366×728 gives 540×728; a 300×400 area gives the minimum 400×500.
  return {std::max(kMinimumWindowSize.width(), std::min(visible.width(), kDefaultWindowSizeCap.width())),
          std::max(kMinimumWindowSize.height(), std::min(visible.height(), kDefaultWindowSizeCap.height()))};
}

bool isOnScreen(std::optional<QPointF> position, const QList<QSizeF>& displays) {
  if (!position) return false;
  const double x = position->x();
  const double y = position->y();
  if (!std::isfinite(x) || !std::isfinite(y) || x < 0 || y < 0) return false;
  double coveredWidth = 0;
  double coveredHeight = 0;
  for (qsizetype i = 0; i < displays.size(); ++i) {
    coveredWidth += displays[i].width();
    // Example: displays 1920×1080 then 1280×1024: (2500, 500) is on screen at the second display,
    // (2500, 1100) is not, as the height stays 1080.
    if (i == 0) coveredHeight = displays[i].height();
    if (x < coveredWidth && y < coveredHeight) return true;
  }
  return false;
}

bool isOnScreen(std::optional<QPointF> position) { return isOnScreen(position, displaySizes()); }

void restoreWindow(QWidget& window, const WindowService& service, platform::AppWindowsChannel& channel) {
  window.setMinimumSize(kMinimumWindowSize);
  const QScreen* primary = QGuiApplication::primaryScreen();
  QSize visible = primary ? primary->availableSize() : kDefaultWindowSizeCap;
  // An empty available size falls back to the full screen size.
  if (visible.isEmpty() && primary) visible = primary->size();
  const QSize fallback = defaultWindowSize(visible);

  const WindowGeometry stored = service.persistence->readWindowGeometry();
  const bool onScreen = isOnScreen(stored.position);
  if (onScreen && stored.size) {
    // A stored size is the user's; a damaged one stays within the minimum and all displays.
    QSize area(0, 0);
    // Widths add up and the height is the tallest display's, a looser bound than the one
    // isOnScreen uses.
    for (const QSizeF& display : displaySizes())
      area = {area.width() + int(display.width()), std::max(area.height(), int(display.height()))};
    window.resize(boundedLength(stored.size->width(), kMinimumWindowSize.width(), area.width()),
                  boundedLength(stored.size->height(), kMinimumWindowSize.height(), area.height()));
  } else {
    window.resize(fallback);
  }
  if (!onScreen) {
    try {
      channel.centerWindow(window);
    } catch (...) {
      // The window keeps the position the platform gives it.
      Logger(QStringLiteral("WindowGeometry")).fine(QStringLiteral("The window was not centred: ") + currentErrorText());
    }
  } else {
    window.move(int(stored.position->x()), int(stored.position->y()));
    // Corrects with what is known before showing; the frame margins may still be zero here.
    keepFrameOnScreen(window);
    // The title bar is known only once the window manager has framed the shown window.
    auto* framed = new FirstShowWatcher(window);
    window.installEventFilter(framed);
  }
}

void keepFrameOnScreen(QWidget& window) {
  const QScreen* screen = QGuiApplication::screenAt(window.pos());
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  const QRect inner = window.geometry();
  const QRect frame = window.frameGeometry();
  // The frame's extra width on each side and height above and below, such as the title bar and
  // borders.
  const QMargins margins(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                         frame.bottom() - inner.bottom());
  const QSize room(area.width() - margins.left() - margins.right(), area.height() - margins.top() - margins.bottom());
  const QSize size(std::max(window.minimumWidth(), std::min(inner.width(), room.width())),
                   std::max(window.minimumHeight(), std::min(inner.height(), room.height())));
  if (size != inner.size()) window.resize(size);
  const int frameWidth = size.width() + margins.left() + margins.right();
  const int frameHeight = size.height() + margins.top() + margins.bottom();
  // Right and bottom edges first, so that a frame larger than the area keeps its top-left corner
  // (the title bar) on the display.
  int x = std::min(frame.left(), area.right() + 1 - frameWidth);
  int y = std::min(frame.top(), area.bottom() + 1 - frameHeight);
  x = std::max(x, area.left());
  y = std::max(y, area.top());
  if (x != frame.left() || y != frame.top()) window.move(x, y);
}

QCoro::Task<void> saveWindowPosition(WindowService service, QPointF position) {
  // An off-screen position is never stored, so restoreWindow does not meet it at the next start.
  if (!isOnScreen(position)) co_return;
  co_await service.persistence->setWindowPositionX(position.x());
  co_await service.persistence->setWindowPositionY(position.y());
}

QCoro::Task<void> saveWindowSize(WindowService service, QSizeF size) {
  // The size is stored even off screen, unlike saveWindowBounds, which stores nothing then.
  co_await service.persistence->setWindowHeight(size.height());
  co_await service.persistence->setWindowWidth(size.width());
}

QCoro::Task<void> saveWindowBounds(WindowService service, QPointF position, QSizeF size) {
  if (!isOnScreen(position)) co_return;
  co_await service.persistence->setWindowPositionX(position.x());
  co_await service.persistence->setWindowPositionY(position.y());
  co_await service.persistence->setWindowHeight(size.height());
  co_await service.persistence->setWindowWidth(size.width());
}

}  // namespace qb
