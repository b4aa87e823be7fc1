#pragma once

#include <QColor>
#include <QTimer>

#include <functional>
#include <optional>

#include "ui/widgets/HoverButton.h"
#include "ui/widgets/Icons.h"

class QVariantAnimation;

namespace qb {

struct ColorScheme;

// The number inside the indicator: min(round(progress x 100), 99).
int progressPercent(double progress);

// An equal share of the card's button row: the centred label and, in the top end corner, the
// faint icon or, during a transfer, a round indicator with the percentage.
class ProgressActionButton : public HoverButton {
  Q_OBJECT
 public:
  ProgressActionButton(QString label, Glyph icon, std::function<const ColorScheme&()> scheme,
                       QWidget* parent = nullptr);
  void setProgress(std::optional<double> progress);
  std::optional<double> progress() const { return progress_; }
  // The number shown in the indicator; none without progress or at exactly 0 (spinning).
  std::optional<int> shownPercent() const;
  bool isSpinning() const { return progress_ && *progress_ == 0; }
  void setContentColor(const QColor& color);
  QSize sizeHint() const override { return {120, 52}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Glyph icon_;
  std::function<const ColorScheme&()> scheme_;
  std::optional<double> progress_;
  QColor content_;
  QVariantAnimation* grow_;
  QTimer spin_;
  int spinAngle_ = 0;
};

}  // namespace qb
