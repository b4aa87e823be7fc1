/*
 * Paints a checkable row with a label, an optional leading icon and a rounded switch track whose
 * knob slides between its ends. A 0-to-1 animation value gives the knob's place: a user toggle
 * animates it, while showValue sets it without animating. Each paint takes its colours from the
 * scheme callback. Side padding and the leading icon change both the layout and sizeHint.
 */
#include "ui/widgets/SwitchTile.h"


#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QSignalBlocker>

namespace qb {

SwitchTile::SwitchTile(const QString& label, std::function<const ColorScheme&()> scheme, QWidget* parent)
    : HoverButton(parent), scheme_(std::move(scheme)) {
  setObjectName(QStringLiteral("SwitchTile"));
  setUpToggleRow(label);
  // The knob value is 0 for off and 1 for on; each step of the animation repaints the row.
  knob_ = new QVariantAnimation(this);
  knob_->setDuration(150);
  knob_->setStartValue(0.0);
  knob_->setEndValue(0.0);
  connect(knob_, &QVariantAnimation::valueChanged, this, [this] { update(); });
  connect(this, &QAbstractButton::toggled, this, [this](bool on) {
    knob_->stop();
    // A toggle in mid-slide starts from where the knob is now, so it turns back smoothly; before
    // any run it starts from the opposite end.
    knob_->setStartValue(knob_->currentValue().isValid() ? knob_->currentValue() : QVariant(on ? 0.0 : 1.0));
    knob_->setEndValue(on ? 1.0 : 0.0);
    knob_->start();
  });
}

namespace {
constexpr int kIconSize = 24;
constexpr int kIconGap = 16;
}  // namespace

QSize SwitchTile::sizeHint() const {
  const int icon = leading_ ? kIconSize + kIconGap : 0;
  // Label, both side paddings, a 16 px gap and the 52 px track; e.g. a 100 px label with padding
  // 24 and no icon gives 216 px wide and at least 56 px tall.
  return {fontMetrics().horizontalAdvance(text()) + side_ + icon + 16 + 52 + side_,
          std::max(56, fontMetrics().height() + 24)};
}

void SwitchTile::setLeadingIcon(LeadingIcon icon, bool mirrored) {
  leading_ = std::move(icon);
  leadingMirrored_ = mirrored;
  updateGeometry();
  update();
}

void SwitchTile::setSidePadding(int padding) {
  side_ = padding;
  updateGeometry();
  update();
}

void SwitchTile::showValue(bool on) {
  // Blocking signals keeps the toggled handler from starting an animation, so the knob jumps
  // straight to its end.
  const QSignalBlocker block(this);
  setChecked(on);
  knob_->stop();
  knob_->setStartValue(on ? 1.0 : 0.0);
  knob_->setEndValue(on ? 1.0 : 0.0);
  update();
}

void SwitchTile::paintEvent(QPaintEvent*) {
  const ColorScheme& s = scheme_();
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  if (isHovered() || isDown()) {
    QColor hover = s.onSurface;
    // The pressed state is a stronger overlay than hover.
    hover.setAlphaF(isDown() ? 0.12 : 0.08);
    p.fillRect(rect(), hover);
  }
  const bool rtl = layoutDirection() == Qt::RightToLeft;
  // The 52×32 track sits at the trailing edge: on the right, or on the left in right-to-left
  // layouts, where the icon and label move to the right.
  const QRectF track(rtl ? side_ : width() - side_ - 52, (height() - 32) / 2.0, 52, 32);
  const int icon = leading_ ? kIconSize + kIconGap : 0;
  const QRectF textBox(rtl ? track.right() + 16 : side_ + icon, 0, width() - side_ - 16 - 52 - side_ - icon, height());
  if (leading_) {
    const QRectF iconBox(rtl ? width() - side_ - kIconSize : side_, (height() - kIconSize) / 2.0, kIconSize, kIconSize);
    QImage image = leading_(s.onSurfaceVariant, kIconSize, devicePixelRatioF()).toImage();
    if (leadingMirrored_) image = image.mirrored(false, true);
    p.drawImage(iconBox, image);
  }
  p.setPen(s.onSurface);
  p.drawText(textBox, Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::TextWordWrap, text());

  // Before the animation has a value, the checked state gives the knob's place.
  const double t = knob_->currentValue().isValid() ? knob_->currentValue().toDouble() : (isChecked() ? 1.0 : 0.0);
  QPainterPath trackPath;
  trackPath.addRoundedRect(track, 16, 16);
  if (isChecked()) {
    p.fillPath(trackPath, s.primary);
  } else {
    p.fillPath(trackPath, s.surfaceContainerHighest);
    p.setPen(QPen(s.outline, 2));
    p.drawRoundedRect(track.adjusted(1, 1, -1, -1), 15, 15);
  }
  const double radius = isChecked() ? 12 : 8;
  const double from = track.left() + 16;
  const double to = track.right() - 16;
  // The knob centre travels 20 px between the cap centres of a 52 px track; e.g. t = 0.5 puts it
  // at the middle. Right-to-left layouts run the path backwards.
  const double pos = rtl ? to - (to - from) * t : from + (to - from) * t;
  p.setPen(Qt::NoPen);
  p.setBrush(isChecked() ? s.onPrimary : s.outline);
  p.drawEllipse(QPointF(pos, track.center().y()), radius, radius);
}

}  // namespace qb
