#pragma once

// A list row with a label and a switch at its end; the whole row toggles.

#include <QVariantAnimation>

#include <functional>

#include "ui/color/ColorScheme.h"
#include "ui/widgets/HoverButton.h"

namespace qb {

class SwitchTile : public HoverButton {
  Q_OBJECT
 public:
  SwitchTile(const QString& label, std::function<const ColorScheme&()> scheme, QWidget* parent = nullptr);
  QSize sizeHint() const override;
  // Shows a value without reporting it as a toggle.
  void showValue(bool on);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::function<const ColorScheme&()> scheme_;
  QVariantAnimation* knob_;
};

}  // namespace qb
