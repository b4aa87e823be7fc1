#pragma once

// A button that paints itself and knows whether the pointer is over it.

#include <QAbstractButton>

namespace qb {

class HoverButton : public QAbstractButton {
  Q_OBJECT
 public:
  using QAbstractButton::QAbstractButton;
  bool isHovered() const { return hovered_; }

 protected:
  void enterEvent(QEnterEvent* event) override {
    hovered_ = true;
    update();
    QAbstractButton::enterEvent(event);
  }
  void leaveEvent(QEvent* event) override {
    hovered_ = false;
    update();
    QAbstractButton::leaveEvent(event);
  }

 private:
  bool hovered_ = false;
};

}  // namespace qb
