/*
 * Draws a button that fills its share of a card's row: a centred label, plus a corner indicator.
 * The indicator is the faint icon without progress, a turning quarter arc while progress is
 * exactly 0, and a growing arc with a percentage otherwise. setProgress drives two helpers. grow_
 * animates the indicator between 18 and 30 px when progress appears or disappears, and the 16 ms
 * spin_ timer turns spinAngle_ only while spinning. The colour scheme is read through scheme_ on
 * every paint.
 */
#include "ui/widgets/ProgressActionButton.h"

#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

#include "ui/color/ColorScheme.h"
#include "ui/theme/AppTheme.h"
#include "ui/widgets/FocusRing.h"

namespace qb {

// Rounded, then capped at 99: 0.996 gives 99, not 100, and 0.004 gives 0.
int progressPercent(double progress) { return std::min(int(std::lround(progress * 100)), 99); }

ProgressActionButton::ProgressActionButton(QString label, Glyph icon, std::function<const ColorScheme&()> scheme,
                                           QWidget* parent)
    : HoverButton(parent), icon_(icon), scheme_(std::move(scheme)) {
  setText(label);
  setAccessibleName(label);
  setFocusPolicy(Qt::StrongFocus);
  // The ring follows the button's inset shape, inside the card, and only after keyboard use.
  setProperty("ownFocusRing", true);
  setCursor(Qt::PointingHandCursor);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  setFixedHeight(52);
  grow_ = new QVariantAnimation(this);
  grow_->setDuration(250);
  // Start and end are both 18, so the indicator rests at the icon's size until progress first
  // appears.
  grow_->setStartValue(18.0);
  grow_->setEndValue(18.0);
  connect(grow_, &QVariantAnimation::valueChanged, this, [this] { update(); });
  spin_.setInterval(16);
  connect(&spin_, &QTimer::timeout, this, [this] {
    // 6 degrees per 16 ms tick is a full turn in 60 ticks, about one second.
    spinAngle_ = (spinAngle_ + 6) % 360;
    update();
  });
}

void ProgressActionButton::setContentColor(const QColor& color) {
  content_ = color;
  update();
}

std::optional<int> ProgressActionButton::shownPercent() const {
  // Exactly 0 means waiting: the arc spins and no number is shown.
  if (!progress_ || *progress_ == 0) return std::nullopt;
  return progressPercent(*progress_);
}

void ProgressActionButton::setProgress(std::optional<double> progress) {
  // Equal values return early, including two empty ones.
  if (progress == progress_) return;
  const bool hadProgress = progress_.has_value();
  progress_ = progress;
  // The indicator grows from the icon's size to the ring's and back.
  if (hadProgress != progress.has_value()) {
    grow_->stop();
    // Starts from the current size, so a change in the middle of the animation turns back from
    // there. At 24 px it returns to 18 without a jump.
    grow_->setStartValue(grow_->currentValue().isValid() ? grow_->currentValue() : QVariant(18.0));
    grow_->setEndValue(progress ? 30.0 : 18.0);
    grow_->start();
  }
  // The spin timer runs only at exactly 0; any other value, or none, stops it.
  if (isSpinning())
    spin_.start();
  else
    spin_.stop();
  update();
}

void ProgressActionButton::paintEvent(QPaintEvent*) {
  const ColorScheme& s = scheme_();
  const QColor content = content_.isValid() ? content_ : s.onSurfaceVariant;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  QPainterPath shape;
  shape.addRoundedRect(QRectF(rect()).adjusted(2, 2, -2, -2), 14, 14);
  // Pressed lays a 12% tint of the content colour over the shape; hover lays an 8% tint.
  if (isHovered() || isDown()) p.fillPath(shape, faded(content, isDown() ? 0.12 : 0.08));
  if (FocusRing::shownOn(this)) paintFocusRing(p, shape, s);

  QFont label = font();
  label.setPixelSize(14);
  label.setWeight(QFont::Medium);
  p.setFont(label);
  p.setPen(content);
  p.drawText(rect(), Qt::AlignCenter, text());

  // The indicator in the top end corner.
  const double size = grow_->currentValue().isValid() ? grow_->currentValue().toDouble() : 18.0;
  const bool rtl = layoutDirection() == Qt::RightToLeft;
  // The top end corner: 6 px from the right edge, or from the left edge in right-to-left layouts.
  const double x = rtl ? 6 : width() - 6 - size;
  const QRectF box(x, 4, size, size);
  if (!progress_) {
    p.drawPixmap(box.topLeft(), glyphPixmap(icon_, faded(content, 0.5), int(size), devicePixelRatioF()));
    return;
  }
  const QRectF ring = box.adjusted(2, 2, -2, -2);
  p.setPen(QPen(faded(content, 0.2), 2.5));
  p.drawEllipse(ring);
  p.setPen(QPen(s.primary, 2.5, Qt::SolidLine, Qt::RoundCap));
  if (*progress_ == 0) {
    // Qt angles are in sixteenths of a degree. A negative start that grows with spinAngle_ turns
    // the 90-degree arc clockwise.
    p.drawArc(ring, -spinAngle_ * 16, 90 * 16);
    return;
  }
  // Starts at twelve o'clock and runs clockwise. Progress 0.25 gives -1440, a quarter turn; values
  // outside 0 to 1 are clamped.
  p.drawArc(ring, 90 * 16, -int(std::clamp(*progress_, 0.0, 1.0) * 360 * 16));
  // The number keeps its size whatever the system's text size.
  QFont number = font();
  number.setPixelSize(10);
  number.setWeight(QFont::DemiBold);
  p.setFont(number);
  p.setPen(content);
  p.drawText(box, Qt::AlignCenter, QString::number(progressPercent(*progress_)));
}

}  // namespace qb
