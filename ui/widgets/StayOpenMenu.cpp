/*
 * Keeps the menu open while its items are used. Each handler triggers the chosen action itself and
 * returns before the QMenu handler runs, which would otherwise close the menu.
 */
#include "ui/widgets/StayOpenMenu.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace qb {

void StayOpenMenu::mouseReleaseEvent(QMouseEvent* event) {
  // Releasing over a separator, empty space or a disabled item falls through to QMenu's own
  // handling.
  if (QAction* action = actionAt(event->position().toPoint()); action && action->isEnabled()) {
    action->trigger();
    return;
  }
  QMenu::mouseReleaseEvent(event);
}

void StayOpenMenu::keyPressEvent(QKeyEvent* event) {
  // Only these three keys trigger the highlighted item; arrows, Escape and the rest keep QMenu's
  // behaviour.
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) &&
      activeAction()) {
    activeAction()->trigger();
    return;
  }
  QMenu::keyPressEvent(event);
}

}  // namespace qb
