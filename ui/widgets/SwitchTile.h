#pragma once

// A list row with a label and a switch at its end, optionally with a leading icon; the whole row
// toggles.

#include <QVariantAnimation>

#include <QPixmap>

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
  // An icon before the label, drawn in the label's colour; `mirrored` draws it upside down.
  using LeadingIcon = std::function<QPixmap(const QColor& color, int size, qreal devicePixelRatio)>;
  void setLeadingIcon(LeadingIcon icon, bool mirrored = false);
  // The room before the icon or label and after the switch (24 unless set).
  void setSidePadding(int padding);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::function<const ColorScheme&()> scheme_;
  QVariantAnimation* knob_;
  LeadingIcon leading_;
  bool leadingMirrored_ = false;
  int side_ = 24;
};

}  // namespace qb
