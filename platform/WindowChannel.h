#pragma once

// The program's own channel to the window system for what Qt's window control lacks: centring
// the window on its display and the brightness of its title bar.

#include <QWidget>

namespace qb::platform {

class AppWindowsChannel {
 public:
  virtual ~AppWindowsChannel() = default;
  // Centres the window on the display it is on (the primary one before it is shown); false when
  // it could not.
  virtual bool centerWindow(QWidget& window);
  // The title bar's brightness ("light" or "dark" in the window facility's terms). Without a
  // title bar of the program's own (Linux: the window manager draws it) this does nothing.
  virtual void setTitleBarBrightness(QWidget& window, bool dark);
};

}  // namespace qb::platform
