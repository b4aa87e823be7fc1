/*
 * A one-line label that scrolls its text sideways in a loop when the text is wider than the label.
 * Two timers drive it. delay_ waits, 2 s at first and 3 s between rounds, then starts clock_ and
 * the 16 ms tick_. Each tick sets offset_ from the elapsed time. restart() returns to offset 0 and
 * runs on new text, on show, and when a resize changes whether the text overflows. Hiding stops
 * both timers.
 */
#include "ui/widgets/MarqueeLabel.h"

#include <QPainter>

#include <algorithm>

namespace qb {

MarqueeLabel::MarqueeLabel(QWidget* parent) : QWidget(parent) {
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  delay_.setSingleShot(true);
  connect(&delay_, &QTimer::timeout, this, [this] {
    clock_.start();
    tick_.start();
  });
  // About 60 frames per second. The offset comes from clock_, not from counting ticks, so late
  // ticks do not slow the scroll.
  tick_.setInterval(16);
  connect(&tick_, &QTimer::timeout, this, [this] { step(); });
}

void MarqueeLabel::setText(const QString& text) {
  if (text == text_) return;
  text_ = text;
  setAccessibleName(text);
  updateGeometry();
  restart();
}

void MarqueeLabel::setColor(const QColor& color) {
  color_ = color;
  update();
}

bool MarqueeLabel::overflows() const { return fontMetrics().horizontalAdvance(text_) > width(); }

QSize MarqueeLabel::sizeHint() const {
  const QFontMetrics m = fontMetrics();
  // The hint is capped at 400 so a long text does not claim a wide layout. minimumSizeHint lets
  // the label shrink to 0.
  return {std::min(m.horizontalAdvance(text_), 400), m.height()};
}

QSize MarqueeLabel::minimumSizeHint() const { return {0, fontMetrics().height()}; }

void MarqueeLabel::restart() {
  offset_ = 0;
  tick_.stop();
  delay_.stop();
  // A hidden label starts no timer; showEvent calls restart again.
  if (isVisible() && overflows()) delay_.start(kFirstDelayMs);
  update();
}

void MarqueeLabel::step() {
  const double round = fontMetrics().horizontalAdvance(text_) + kGap;
  // For a 200 px text a round is 240 px, which at 30 px/s is reached after 8 s.
  offset_ = clock_.elapsed() / 1000.0 * kPixelsPerSecond;
  if (offset_ >= round) {
    // One round done: rest at the start, then go again.
    offset_ = 0;
    tick_.stop();
    delay_.start(kPauseMs);
  }
  update();
}

void MarqueeLabel::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  restart();
}

void MarqueeLabel::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  tick_.stop();
  delay_.stop();
}

void MarqueeLabel::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Restarts only when the overflow state and the timer state disagree. A text that now fits stops
  // and is drawn at rest; a text that starts to overflow gets its first delay. A resize in the
  // middle of a scroll that keeps overflowing does not reset it.
  if (overflows() != (delay_.isActive() || tick_.isActive())) restart();
}

void MarqueeLabel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::TextAntialiasing);
  p.setPen(color_.isValid() ? color_ : palette().color(QPalette::WindowText));
  p.setClipRect(rect());
  const QFontMetrics m = fontMetrics();
  const int textWidth = m.horizontalAdvance(text_);
  // Centres the line vertically within the label's height.
  const int baseline = (height() - m.height()) / 2 + m.ascent();
  const bool rtl = text_.isRightToLeft();
  if (textWidth <= width()) {
    // Right-to-left text that fits is aligned to the right edge.
    const int x = rtl ? width() - textWidth : 0;
    p.drawText(QPoint(x, baseline), text_);
    return;
  }
  // The whole text is drawn and moved, never cut into pieces: a glyph is never split.
  const double shift = rtl ? offset_ : -offset_;
  const double start = rtl ? width() - textWidth : 0;
  p.drawText(QPointF(start + shift, baseline), text_);
  // A second copy follows kGap after the first one's end. When offset_ reaches a full round, the
  // copy sits exactly where the first began, so the reset to 0 is seamless.
  const double next = rtl ? start + shift - textWidth - kGap : start + shift + textWidth + kGap;
  p.drawText(QPointF(next, baseline), text_);
}

}  // namespace qb
