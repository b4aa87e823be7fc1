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
  // A checkable list row: `label` is its text and accessible name, it takes focus and is as
  // wide as its place.
  void setUpToggleRow(const QString& label) {
    setText(label);
    setAccessibleName(label);
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  }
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
