#include "desktop/WindowGeometry.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace qb {

namespace {

// A stored length as a window length: finite, at least `minimum`, at most `maximum`.
int boundedLength(double value, int minimum, int maximum) {
  if (!std::isfinite(value)) return minimum;
  return static_cast<int>(std::clamp(value, double(minimum), double(std::max(minimum, maximum))));
}

QList<QSizeF> displaySizes() {
  QList<QSizeF> sizes;
  for (const QScreen* screen : QGuiApplication::screens()) sizes << QSizeF(screen->size());
  return sizes;
}

}  // namespace

QSize defaultWindowSize(QSize visible) {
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
  if (visible.isEmpty() && primary) visible = primary->size();
  const QSize fallback = defaultWindowSize(visible);

  const WindowGeometry stored = service.persistence->readWindowGeometry();
  const bool onScreen = isOnScreen(stored.position);
  if (onScreen && stored.size) {
    // A stored size is the user's; a damaged one stays within the minimum and all displays.
    QSize area(0, 0);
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
    }
  } else {
    window.move(int(stored.position->x()), int(stored.position->y()));
  }
}

QCoro::Task<void> saveWindowPosition(WindowService service, QPointF position) {
  if (!isOnScreen(position)) co_return;
  co_await service.persistence->setWindowPositionX(position.x());
  co_await service.persistence->setWindowPositionY(position.y());
}

QCoro::Task<void> saveWindowSize(WindowService service, QSizeF size) {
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
