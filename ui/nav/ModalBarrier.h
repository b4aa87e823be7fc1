#pragma once

#include <QWidget>

#include <functional>

namespace qb {

// The dimmed layer under a dialog or sheet; a press outside the content dismisses the route.
class ModalBarrier : public QWidget {
 public:
  ModalBarrier(QWidget* parent, std::function<void()> onOutsidePress);
  QWidget* content = nullptr;
  // Runs when the content asks for another size (a row shown or hidden inside it).
  std::function<void()> onContentChanged;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  bool event(QEvent* event) override;

 private:
  std::function<void()> onOutsidePress_;
};

}  // namespace qb
