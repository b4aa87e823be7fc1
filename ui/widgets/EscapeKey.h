#pragma once

// Escape for a widget that closes itself on it, taken before the window's own Escape shortcut.

#include <QEvent>
#include <QKeyEvent>

namespace qb {

// True when `event` was Escape and is taken: its shortcut override is accepted, and its key press
// calls `close`.
template <class Close>
bool takeEscape(QEvent* event, Close&& close) {
  const bool shortcut = event->type() == QEvent::ShortcutOverride;
  if (!shortcut && event->type() != QEvent::KeyPress) return false;
  if (static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape) return false;
  if (shortcut)
    event->accept();
  else
    close();
  return true;
}

}  // namespace qb
