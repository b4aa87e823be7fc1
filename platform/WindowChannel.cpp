/*
 * Centres a widget within the usable area of its screen and, only in Windows builds, sets a dark
 * or light title bar through the desktop window manager; on other systems that request does
 * nothing.
 */
#include "platform/WindowChannel.h"

#include <QGuiApplication>
#include <QScreen>

#if defined(Q_OS_WIN)
#include <dwmapi.h>
#endif

namespace qb::platform {

bool AppWindowsChannel::centerWindow(QWidget& window) {
  QScreen* screen = window.isVisible() ? window.screen() : QGuiApplication::primaryScreen();
  if (!screen) return false;
  const QRect area = screen->availableGeometry();
  // Before the window is shown, its frame may be no larger than its client area, so the larger
  // value in each dimension is used.
  const QSize size = window.frameGeometry().size().expandedTo(window.size());
  // A usable area of 1920 by 1040 at the origin and an 800 by 600 window give a top-left corner of
  // (560, 220).
  window.move(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2);
  return true;
}

void AppWindowsChannel::setTitleBarBrightness(QWidget& window, bool dark) {
#if defined(Q_OS_WIN)
  const BOOL value = dark ? TRUE : FALSE;
  constexpr DWORD kUseImmersiveDarkMode = 20;  // DWMWA_USE_IMMERSIVE_DARK_MODE
  DwmSetWindowAttribute(reinterpret_cast<HWND>(window.winId()), kUseImmersiveDarkMode, &value, sizeof value);
#else
  Q_UNUSED(window);
  Q_UNUSED(dark);
#endif
}

}  // namespace qb::platform
