/*
 * Decodes clipboard image bytes on a worker thread with QtConcurrent, capped at a width in device
 * pixels, and paints the result clipped to a rounded box that covers the view less a 16 px margin.
 * A generation counter drops the results of superseded decodes, and pending_ counts the decodes
 * still running. The first image that decodes grows in from the middle over 250 ms, while a later
 * one replaces it in place. A left click inside the drawn image, or Return, Enter or Space, emits
 * clicked.
 */
#include "ui/pages/home/ClipboardImageView.h"

#include <QBuffer>
#include <QFutureWatcher>
#include <QGraphicsDropShadowEffect>
#include <QImageReader>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>
#include <QtConcurrent/QtConcurrentRun>

#include <cmath>

#include "ui/color/ColorScheme.h"
#include "ui/widgets/FocusRing.h"
#include "ui/widgets/Icons.h"

namespace qb {

namespace {

// ok is kept apart from the image so the view can tell a failed decode from no image yet.
struct DecodedImage {
  QImage image;
  bool ok = false;
};

// Reads the image at `width` pixels wide at most; never the whole size when the format can scale.
DecodedImage decodeAtWidth(QByteArray bytes, int width) {
  // bytes is a by-value parameter, so the buffer reads the worker's own copy.
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  reader.setAutoTransform(true);
  const QSize size = reader.size();
  if (size.isValid() && size.width() > width)
    reader.setScaledSize(QSize(width, std::max(1, int(std::lround(double(size.height()) * width / size.width())))));
  DecodedImage out;
  out.image = reader.read();
  out.ok = !out.image.isNull();
  // Formats that ignore the scaled size are cut down here instead.
  if (out.ok && out.image.width() > width) out.image = out.image.scaledToWidth(width, Qt::SmoothTransformation);
  return out;
}

}  // namespace

ClipboardImageView::ClipboardImageView(std::function<const ColorScheme&()> scheme, QWidget* parent)
    : QWidget(parent), scheme_(std::move(scheme)) {
  setObjectName(QStringLiteral("ClipboardImage"));
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  setProperty("ownFocusRing", true);  // round the image, not the whole box
  grow_ = new QVariantAnimation(this);
  grow_->setDuration(250);
  grow_->setStartValue(0.0);
  grow_->setEndValue(1.0);
  grow_->setEasingCurve(QEasingCurve::OutCubic);
  connect(grow_, &QVariantAnimation::valueChanged, this, [this] { update(); });
  auto* shadow = new QGraphicsDropShadowEffect(this);
  shadow->setBlurRadius(16);
  shadow->setOffset(0, 2);
  shadow->setColor(QColor(0, 0, 0, 70));
  setGraphicsEffect(shadow);
}

void ClipboardImageView::setImageBytes(const QByteArray& bytes) {
  // A repeat of the same bytes is skipped when an image, an error or a running decode already
  // covers them; with none of these it decodes again.
  if (bytes == bytes_ && (!image_.isNull() || error_ || pending_)) return;
  bytes_ = bytes;
  const int generation = ++generation_;
  // Device pixels: 500 at a ratio of 1.5 gives 750.
  const int width = int(std::ceil(kClipboardImageWidth * devicePixelRatioF()));
  ++pending_;
  auto* watcher = new QFutureWatcher<DecodedImage>(this);
  connect(watcher, &QFutureWatcher<DecodedImage>::finished, this, [this, watcher, generation] {
    watcher->deleteLater();
    --pending_;
    if (generation != generation_) return;  // a newer image is on its way
    const DecodedImage result = watcher->result();
    // The grow animation plays only when nothing was shown before; a replaced image swaps in at
    // full size.
    const bool first = image_.isNull();
    error_ = !result.ok;
    image_ = result.ok ? QPixmap::fromImage(result.image) : QPixmap();
    // With the ratio set, the pixmap's logical size matches the widget's coordinates.
    if (!image_.isNull()) image_.setDevicePixelRatio(devicePixelRatioF());
    if (first && result.ok) grow_->start();
    update();
    emit decoded();
  });
  watcher->setFuture(QtConcurrent::run(decodeAtWidth, bytes, width));
}

QRect ClipboardImageView::imageRect() const {
  if (image_.isNull()) return {};
  // The image covers its box, the view less a margin for its shadow; it grows in from the middle.
  QRectF box = QRectF(rect()).adjusted(16, 16, -16, -16);
  if (box.isEmpty()) return {};
  // While the animation runs, t goes from 0 to 1; otherwise the box is full size.
  const double t = grow_->state() == QAbstractAnimation::Running ? grow_->currentValue().toDouble() : 1.0;
  const QSizeF size = box.size() * t;
  // A 200x100 box at t = 0.5 becomes 100x50, centred on the same point.
  box = QRectF(box.center().x() - size.width() / 2, box.center().y() - size.height() / 2, size.width(), size.height());
  return box.toRect();
}

QRectF ClipboardImageView::sourceRect(const QRect& box) const {
  // The part of the image that covers the box: as much of it as the box's shape allows, centred.
  const QSizeF pixels = image_.size();
  if (box.isEmpty() || pixels.isEmpty()) return {};
  // The larger ratio makes the image cover the box: a 1000x500 image in a 200x200 box gives scales
  // 0.2 and 0.4, so 0.4, a shown part of 500x500 and a source origin of (250, 0).
  const double scale = std::max(box.width() / pixels.width(), box.height() / pixels.height());
  const QSizeF shown(box.width() / scale, box.height() / scale);
  return QRectF(QPointF((pixels.width() - shown.width()) / 2, (pixels.height() - shown.height()) / 2), shown);
}

void ClipboardImageView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  p.setRenderHint(QPainter::SmoothPixmapTransform);
  if (error_) {
    const QPixmap icon = glyphPixmap(Glyph::brokenImage, scheme_().error, 48, devicePixelRatioF());
    p.drawPixmap(width() / 2 - 24, height() / 2 - 24, icon);
    return;
  }
  const QRect box = imageRect();
  if (box.isEmpty()) return;
  QPainterPath clip;
  clip.addRoundedRect(box, 8, 8);
  // Filled under the image so transparent pixels show a plain background.
  p.fillPath(clip, scheme_().isDark() ? QColor(0x30, 0x30, 0x30) : QColor(Qt::white));
  p.setClipPath(clip);
  p.drawPixmap(QRectF(box), image_, sourceRect(box));
  if (FocusRing::shownOn(this)) {
    // The ring lies 3 px outside the clip, so clipping is turned off to draw it.
    p.setClipping(false);
    p.setPen(QPen(scheme_().primary, 2));
    p.drawRoundedRect(box.adjusted(-3, -3, 3, 3), 10, 10);
  }
}

void ClipboardImageView::mouseReleaseEvent(QMouseEvent* event) {
  // Only a release inside the drawn box counts, which is smaller while the image is growing in.
  if (event->button() == Qt::LeftButton && imageRect().contains(event->position().toPoint())) emit clicked();
}

void ClipboardImageView::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
    emit clicked();
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace qb
