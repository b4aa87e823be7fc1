#pragma once

#include <QObject>

#include <functional>

class QWidget;

namespace qb {

// Drags a sheet down to dismiss it: a release more than a third of the sheet's height below the
// press asks to dismiss it.
class SheetDrag : public QObject {
 public:
  SheetDrag(QWidget* sheet, std::function<void()> onDismiss);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  double pressY_ = -1;
  std::function<void()> onDismiss_;
};

}  // namespace qb
