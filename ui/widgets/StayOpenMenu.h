#pragma once

#include <QMenu>

namespace qb {

// A menu whose items toggle without closing it.
class StayOpenMenu : public QMenu {
  Q_OBJECT
 public:
  using QMenu::QMenu;

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace qb
