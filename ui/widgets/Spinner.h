#pragma once

// A small round progress indicator in the scheme's primary colour, turning while it is shown.

#include <QTimer>
#include <QWidget>

#include <functional>

#include "ui/color/ColorScheme.h"

namespace qb {

class Spinner : public QWidget {
 public:
  explicit Spinner(std::function<const ColorScheme&()> scheme, QWidget* parent = nullptr);

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  std::function<const ColorScheme&()> scheme_;
  QTimer timer_;
  int angle_ = 0;
};

}  // namespace qb
