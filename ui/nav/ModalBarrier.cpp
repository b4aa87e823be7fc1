#include "ui/nav/ModalBarrier.h"

#include <QEvent>
#include <QMouseEvent>

namespace qb {

ModalBarrier::ModalBarrier(QWidget* parent, std::function<void()> onOutsidePress)
    : QWidget(parent), onOutsidePress_(std::move(onOutsidePress)) {
  setObjectName(QStringLiteral("ModalBarrier"));
  setAttribute(Qt::WA_StyledBackground);
  // Holds focus only while its route has no control; never a Tab stop.
  setFocusPolicy(Qt::NoFocus);
}

void ModalBarrier::mousePressEvent(QMouseEvent* event) {
  if (content && content->geometry().contains(event->position().toPoint())) return;
  if (onOutsidePress_) onOutsidePress_();
}

bool ModalBarrier::event(QEvent* event) {
  if (event->type() == QEvent::LayoutRequest && onContentChanged) onContentChanged();
  return QWidget::event(event);
}

}  // namespace qb
