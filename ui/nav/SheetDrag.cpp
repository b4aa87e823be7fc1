/*
 * Watches mouse presses and releases on the sheet it is parented to, and calls the dismiss
 * callback after a long enough downward drag.
 */
#include "ui/nav/SheetDrag.h"

#include <QEvent>
#include <QMouseEvent>
#include <QWidget>

namespace qb {

SheetDrag::SheetDrag(QWidget* sheet, std::function<void()> onDismiss) : QObject(sheet), onDismiss_(std::move(onDismiss)) {
  sheet->installEventFilter(this);
}

bool SheetDrag::eventFilter(QObject* watched, QEvent* event) {
  auto* sheet = static_cast<QWidget*>(watched);
  if (event->type() == QEvent::MouseButtonPress) {
    pressY_ = static_cast<QMouseEvent*>(event)->globalPosition().y();
  } else if (event->type() == QEvent::MouseButtonRelease && pressY_ >= 0) {
    const double dy = static_cast<QMouseEvent*>(event)->globalPosition().y() - pressY_;
    pressY_ = -1;
    // Example: on a 300 px tall sheet the release must be more than 100 px below the press; an
    // upward drag gives a negative dy and never dismisses.
    if (dy > sheet->height() / 3.0 && onDismiss_) onDismiss_();
  }
  return false;
}

}  // namespace qb
