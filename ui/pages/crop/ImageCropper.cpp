/*
 * Keeps a crop rectangle over an image and lets the mouse and keyboard change it. The rectangle
 * rect_ is stored in whole pixels of the image as shown, after its flips; imageRect and scale map
 * it to the screen, where paintEvent draws the mirrored image, dims the outside and draws the
 * handles. A mouse drag snapshots the rectangle at the press and rebuilds it on each move from the
 * total movement through dragged and toPixels, while arrow keys reach handleKey through the
 * focusable CropFrame. Each rectangle change goes through apply, which moves the frame, repaints
 * and emits changed; CropResult::render maps the rectangle back onto the unflipped image.
 */
#include "ui/pages/crop/ImageCropper.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace qb {

// A missing source or an empty rectangle gives a null image.
QImage CropResult::render() const {
  if (source.isNull() || rect.isEmpty()) return {};
  // The rectangle of the flipped image, found in the unflipped one.
  QRect from = rect;
  // rect is in flipped coordinates, so each flipped axis is mirrored back: with a source 100 wide
  // and rect x 10, width 30, a horizontal flip copies x 60 to 90, which mirrored is what was shown
  // at 10 to 40.
  if (flippedHorizontally) from.moveLeft(source.width() - rect.x() - rect.width());
  if (flippedVertically) from.moveTop(source.height() - rect.y() - rect.height());
  const QImage part = source.copy(from);
  // Without flips the copied part is already the result.
  if (part.isNull() || (!flippedHorizontally && !flippedVertically)) return part;
  return part.mirrored(flippedHorizontally, flippedVertically);
}

CropFrame::CropFrame(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("CropFrame"));
  setFocusPolicy(Qt::StrongFocus);
  // The cropper under it takes the mouse; the ring follows the rectangle's corners.
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setProperty("focusRadius", 0);
}

void CropFrame::keyPressEvent(QKeyEvent* event) {
  // Only the arrow keys are taken by the cropper; any other key goes to QWidget, which ignores it
  // so it passes up to the parents.
  if (auto* cropper = qobject_cast<ImageCropper*>(parentWidget());
      cropper && cropper->handleKey(event->key(), event->modifiers())) {
    event->accept();
    return;
  }
  QWidget::keyPressEvent(event);
}

ImageCropper::ImageCropper(std::function<const ColorScheme&()> scheme, QWidget* parent)
    : QWidget(parent), scheme_(std::move(scheme)) {
  setObjectName(QStringLiteral("ImageCropper"));
  // Mouse tracking delivers moves without a pressed button, so the cursor can follow the handle
  // under the pointer.
  setMouseTracking(true);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  frame_ = new CropFrame(this);
  // Shown only once an image is set, so an empty cropper offers no focus target.
  frame_->hide();
  setFocusProxy(frame_);
}

void ImageCropper::setImage(QImage image, QImage preview) {
  image_ = std::move(image);
  // Without a preview the full image is painted.
  preview_ = preview.isNull() ? image_ : std::move(preview);
  // Clearing the cached pixmap makes the next paint scale the new preview.
  shown_ = QPixmap();
  frame_->setVisible(hasImage());
  reset();
}

double ImageCropper::scale() const {
  if (!hasImage()) return 1.0;
  // Screen pixels per image pixel; the fit keeps the aspect ratio, so the width's ratio holds for
  // the height too. An image 4000 wide drawn 800 wide gives 0.2.
  return imageRect().width() / image_.width();
}

QRectF ImageCropper::imageRect() const {
  if (!hasImage()) return {};
  const QRectF area = QRectF(rect()).adjusted(kPadding, kPadding, -kPadding, -kPadding);
  if (area.width() <= 0 || area.height() <= 0) return {};
  // Small images are enlarged to fill the room: a handle needs space to be grabbed.
  const QSizeF fitted = QSizeF(image_.size()).scaled(area.size(), Qt::KeepAspectRatio);
  // Centred in the padded area: a 432×332 widget leaves 400×300, in which an 800×400 image fits as
  // 400×200 at (16, 66).
  return QRectF(area.center().x() - fitted.width() / 2, area.center().y() - fitted.height() / 2, fitted.width(),
                fitted.height());
}

QRectF ImageCropper::cropRectOnScreen() const {
  const QRectF image = imageRect();
  if (image.isEmpty()) return {};
  const double s = scale();
  // No flip handling here: rect_ is already in shown coordinates, and paintEvent mirrors the image
  // itself.
  return QRectF(image.x() + rect_.x() * s, image.y() + rect_.y() * s, rect_.width() * s, rect_.height() * s);
}

std::optional<double> ImageCropper::ratio() const {
  switch (aspect_) {
    case CropAspect::square: return 1.0;
    case CropAspect::original:
      if (hasImage()) return double(image_.width()) / image_.height();
      return std::nullopt;
    case CropAspect::free: return std::nullopt;
  }
  return std::nullopt;
}

int ImageCropper::minSide() const {
  if (!hasImage()) return 1;
  // kMinScreenSide screen pixels converted to image pixels: at scale 0.2 that is 120. The lower
  // bound on scale avoids dividing by zero when the widget has no room.
  const int screen = int(std::ceil(kMinScreenSide / std::max(scale(), 1e-9)));
  // Never more than the image's shorter side, so a 50×80 image at that scale gets 50 and the
  // clamps that use it keep a valid range.
  return std::clamp(screen, 1, std::min(image_.width(), image_.height()));
}

QRect ImageCropper::fitRatio(const QRect& rect) const {
  const auto k = ratio();
  if (!k || rect.isEmpty()) return rect;
  int w = rect.width(), h = rect.height();
  // A rectangle too wide for the ratio loses width, otherwise height, around its centre: 300×200
  // made square becomes 200×200 at x + 50.
  if (double(w) / h > *k) {
    w = std::max(1, int(std::lround(h * *k)));
  } else {
    h = std::max(1, int(std::lround(w / *k)));
  }
  return QRect(rect.x() + (rect.width() - w) / 2, rect.y() + (rect.height() - h) / 2, w, h);
}

void ImageCropper::setCropRect(const QRect& rect) {
  if (!hasImage()) return;
  const QRect bounds(QPoint(0, 0), image_.size());
  const int least = minSide();
  // The size is clamped before the position, so the position's range of 0 to bounds minus size is
  // never negative.
  QRect r = rect.normalized();
  r.setWidth(std::clamp(r.width(), least, bounds.width()));
  r.setHeight(std::clamp(r.height(), least, bounds.height()));
  r.moveLeft(std::clamp(r.x(), 0, bounds.width() - r.width()));
  r.moveTop(std::clamp(r.y(), 0, bounds.height() - r.height()));
  apply(r);
}

void ImageCropper::apply(const QRect& rect) {
  // The frame and the painting are refreshed every time, but changed is emitted only for a new
  // rectangle.
  const bool same = rect == rect_;
  rect_ = rect;
  placeFrame();
  update();
  if (!same) emit changed();
}

void ImageCropper::setAspect(CropAspect aspect) {
  if (aspect == aspect_) return;
  aspect_ = aspect;
  const QRect fitted = fitRatio(rect_);
  const bool same = fitted == rect_;
  apply(fitted);
  // The aspect changed even when the rectangle already fits it, so changed is emitted exactly once
  // either way and the page can check the matching button.
  if (same) emit changed();
}

void ImageCropper::flipHorizontally() {
  // rect_ keeps its place in shown coordinates, so after a flip it covers the mirrored part of the
  // source.
  flipH_ = !flipH_;
  update();
  emit changed();
}

void ImageCropper::flipVertically() {
  flipV_ = !flipV_;
  update();
  emit changed();
}

void ImageCropper::reset() {
  aspect_ = CropAspect::free;
  flipH_ = flipV_ = false;
  rect_ = hasImage() ? QRect(QPoint(0, 0), image_.size()) : QRect();
  placeFrame();
  update();
  // Emits changed unconditionally, which is how setImage also refreshes the page's controls.
  emit changed();
}

bool ImageCropper::isReset() const {
  return aspect_ == CropAspect::free && !flipH_ && !flipV_ && rect_ == QRect(QPoint(0, 0), image_.size());
}

CropResult ImageCropper::result() const { return CropResult{image_, rect_, flipH_, flipV_}; }

void ImageCropper::placeFrame() {
  const QRectF onScreen = cropRectOnScreen();
  // toAlignedRect rounds outwards, so the frame covers the whole drawn rectangle.
  frame_->setGeometry(onScreen.toAlignedRect());
  // The rectangle's size in pixels: what a screen reader says of it.
  frame_->setAccessibleName(QStringLiteral("%1 × %2").arg(rect_.width()).arg(rect_.height()));
}

void ImageCropper::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // imageRect depends on the widget's size, so the frame must follow a resize.
  placeFrame();
}

ImageCropper::Handle ImageCropper::handleAt(QPointF point) const {
  const QRectF r = cropRectOnScreen();
  if (r.isEmpty()) return Handle::none;
  const double reach = kHandleReach;
  // In a small rectangle its middle moves it: the corners would cover it all.
  const double inset = std::min(reach, std::min(r.width(), r.height()) / 3);
  // Applies when either side is under three reaches (42 pixels): a 30×60 rectangle gets an inset
  // of 10, so its inner 10×40 moves it before any edge test.
  if (r.width() < 3 * reach || r.height() < 3 * reach) {
    if (r.adjusted(inset, inset, -inset, -inset).contains(point)) return Handle::move;
  }
  const bool nearLeft = std::abs(point.x() - r.left()) <= reach;
  const bool nearRight = std::abs(point.x() - r.right()) <= reach;
  const bool nearTop = std::abs(point.y() - r.top()) <= reach;
  const bool nearBottom = std::abs(point.y() - r.bottom()) <= reach;
  const bool withinX = point.x() >= r.left() - reach && point.x() <= r.right() + reach;
  const bool withinY = point.y() >= r.top() - reach && point.y() <= r.bottom() + reach;
  // Outside the band of one reach around the rectangle nothing is grabbed.
  if (!withinX || !withinY) return Handle::none;
  // The nearer side wins where two are within reach (a thin rectangle).
  const bool left = nearLeft && (!nearRight || point.x() - r.left() < r.right() - point.x());
  const bool right = nearRight && !left;
  const bool top = nearTop && (!nearBottom || point.y() - r.top() < r.bottom() - point.y());
  const bool bottom = nearBottom && !top;
  // Corners are tested before single edges, and whatever remains inside the rectangle moves it.
  if (top && left) return Handle::topLeft;
  if (top && right) return Handle::topRight;
  if (bottom && left) return Handle::bottomLeft;
  if (bottom && right) return Handle::bottomRight;
  if (left) return Handle::left;
  if (right) return Handle::right;
  if (top) return Handle::top;
  if (bottom) return Handle::bottom;
  if (r.contains(point)) return Handle::move;
  return Handle::none;
}

QRectF ImageCropper::dragged(QPointF delta) const {
  const double s = scale();
  const double dx = delta.x() / s, dy = delta.y() / s;
  const double W = image_.width(), H = image_.height();
  const double least = minSide();
  // Built from dragRect_, the rectangle at the press, and the whole movement since then, so
  // rounding in toPixels never accumulates across moves.
  double l = dragRect_.left(), t = dragRect_.top();
  double r = l + dragRect_.width(), b = t + dragRect_.height();
  const Handle h = dragging_;
  if (h == Handle::move) {
    // A move keeps the size and clamps the corner so the rectangle stays in the image.
    const double x = std::clamp(l + dx, 0.0, W - (r - l));
    const double y = std::clamp(t + dy, 0.0, H - (b - t));
    return QRectF(x, y, r - l, b - t);
  }
  const bool west = h == Handle::left || h == Handle::topLeft || h == Handle::bottomLeft;
  const bool east = h == Handle::right || h == Handle::topRight || h == Handle::bottomRight;
  const bool north = h == Handle::top || h == Handle::topLeft || h == Handle::topRight;
  const bool south = h == Handle::bottom || h == Handle::bottomLeft || h == Handle::bottomRight;
  const auto k = ratio();
  if (!k) {
    // Without a ratio each grabbed edge moves on its own, stopping least pixels from the opposite
    // edge and at the image border.
    if (west) l = std::clamp(l + dx, 0.0, r - least);
    if (east) r = std::clamp(r + dx, l + least, W);
    if (north) t = std::clamp(t + dy, 0.0, b - least);
    if (south) b = std::clamp(b + dy, t + least, H);
    return QRectF(QPointF(l, t), QPointF(r, b));
  }
  // With a ratio the width leads; the height follows it.
  const double leastWidth = std::max(least, least * *k);
  // Caps width at most, the room available, and raises it to the least width unless the room is
  // smaller still, in which case the room wins.
  const auto bounded = [&](double width, double most) { return std::max(std::min(width, most), std::min(leastWidth, most)); };
  if ((west || east) && (north || south)) {
    const double ax = west ? r : l, ay = north ? b : t;  // the corner that stays
    double w = west ? ax - (l + dx) : (r + dx) - ax;
    const double hh = north ? ay - (t + dy) : (b + dy) - ay;
    // Whichever movement asks for the larger rectangle leads. With k 1 in a 1000×1000 image,
    // dragging the bottom-right of (100, 100, 200, 200) by 50 and 10 asks for widths 250 and 210,
    // so 250; the room from the anchor is 900 each way, giving 250×250.
    w = bounded(std::max(w, hh * *k), std::min(west ? ax : W - ax, (north ? ay : H - ay) * *k));
    const double height = w / *k;
    l = west ? ax - w : ax;
    t = north ? ay - height : ay;
    return QRectF(l, t, w, height);
  }
  if (west || east) {
    double w = west ? r - (l + dx) : (r + dx) - l;
    w = bounded(w, std::min(west ? r : W - l, H * *k));
    const double height = w / *k;
    // The height follows the width, centred on the old middle and pulled back inside the image.
    const double y = std::clamp((t + b) / 2 - height / 2, 0.0, H - height);
    return QRectF(west ? r - w : l, y, w, height);
  }
  // A top or bottom edge: the height leads, converted to a width so the same bounds apply, and the
  // rectangle stays centred horizontally.
  double height = north ? b - (t + dy) : (b + dy) - t;
  double w = bounded(height * *k, std::min(W, (north ? b : H - t) * *k));
  height = w / *k;
  const double x = std::clamp((l + r) / 2 - w / 2, 0.0, W - w);
  return QRectF(x, north ? b - height : t, w, height);
}

namespace {

// Whole pixels: each edge to its nearest pixel line, at least one pixel wide and high.
QRect toPixels(const QRectF& r, QSize bounds) {
  // Each edge is rounded on its own: left 10.4 and right 20.6 give 10 and 21, a width of 11. Right
  // and bottom stay at least one past left and top.
  const int l = std::clamp(int(std::lround(r.left())), 0, bounds.width() - 1);
  const int t = std::clamp(int(std::lround(r.top())), 0, bounds.height() - 1);
  const int right = std::clamp(int(std::lround(r.right())), l + 1, bounds.width());
  const int bottom = std::clamp(int(std::lround(r.bottom())), t + 1, bounds.height());
  return QRect(l, t, right - l, bottom - t);
}

}  // namespace

void ImageCropper::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !hasImage()) return QWidget::mousePressEvent(event);
  const Handle handle = handleAt(event->position());
  // Any left press focuses the frame, even one that grabs nothing, so the arrow keys work after a
  // click.
  frame_->setFocus(Qt::MouseFocusReason);
  if (handle == Handle::none) return;
  dragging_ = handle;
  dragStart_ = event->position();
  // The snapshot that dragged measures every later move against.
  dragRect_ = rect_;
  if (handle == Handle::move) setCursor(Qt::ClosedHandCursor);
  update();
}

void ImageCropper::mouseMoveEvent(QMouseEvent* event) {
  if (dragging_ == Handle::none) {
    updateCursor(handleAt(event->position()));
    return;
  }
  const QRect next = toPixels(dragged(event->position() - dragStart_), image_.size());
  // apply runs only for a new pixel rectangle, so movement within a pixel emits nothing.
  if (next != rect_) apply(next);
}

void ImageCropper::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || dragging_ == Handle::none) return QWidget::mouseReleaseEvent(event);
  dragging_ = Handle::none;
  // The cursor returns to whatever is under the pointer; the repaint removes the thirds drawn
  // during the drag.
  updateCursor(handleAt(event->position()));
  update();
}

void ImageCropper::updateCursor(Handle handle) {
  switch (handle) {
    case Handle::none: unsetCursor(); break;
    case Handle::move: setCursor(Qt::OpenHandCursor); break;
    case Handle::left:
    case Handle::right: setCursor(Qt::SizeHorCursor); break;
    case Handle::top:
    case Handle::bottom: setCursor(Qt::SizeVerCursor); break;
    case Handle::topLeft:
    case Handle::bottomRight: setCursor(Qt::SizeFDiagCursor); break;
    case Handle::topRight:
    case Handle::bottomLeft: setCursor(Qt::SizeBDiagCursor); break;
  }
}

bool ImageCropper::handleKey(int key, Qt::KeyboardModifiers modifiers) {
  if (!hasImage()) return false;
  int dx = 0, dy = 0;
  switch (key) {
    case Qt::Key_Left: dx = -1; break;
    case Qt::Key_Right: dx = 1; break;
    case Qt::Key_Up: dy = -1; break;
    case Qt::Key_Down: dy = 1; break;
    default: return false;
  }
  // kKeyStep screen pixels in image pixels, at least one: at scale 0.2 a step is 50 image pixels;
  // Ctrl forces a single pixel.
  const int step = modifiers & Qt::ControlModifier ? 1 : std::max(1, int(std::lround(kKeyStep / scale())));
  const QSize bounds = image_.size();
  if (!(modifiers & Qt::ShiftModifier)) {
    // A plain arrow moves the rectangle and clamps it against the image border, keeping its size.
    QRect moved = rect_.translated(dx * step, dy * step);
    moved.moveLeft(std::clamp(moved.x(), 0, bounds.width() - moved.width()));
    moved.moveTop(std::clamp(moved.y(), 0, bounds.height() - moved.height()));
    apply(moved);
    return true;
  }
  // Shift: the right or bottom edge moves; the top-left corner stays.
  const int least = minSide();
  // The room from the fixed top-left corner to the image's right and bottom borders.
  const int roomW = bounds.width() - rect_.x(), roomH = bounds.height() - rect_.y();
  int w = std::clamp(rect_.width() + dx * step, least, roomW);
  int h = std::clamp(rect_.height() + dy * step, least, roomH);
  // The arrow's axis leads and the other side follows the ratio, limited by the room on that side:
  // with k 1, room 300×200 and a width of 210 asked, width and height both become 200.
  if (const auto k = ratio()) {
    if (dx != 0) {
      w = std::min(w, int(std::floor(roomH * *k)));
      h = std::max(1, int(std::lround(w / *k)));
    } else {
      h = std::min(h, int(std::floor(roomW / *k)));
      w = std::max(1, int(std::lround(h * *k)));
    }
    // When the ratio cannot be kept within the least size and the room, the key is still consumed
    // but the rectangle stays.
    if (w < least || h < least || w > roomW || h > roomH) return true;
  }
  apply(QRect(rect_.topLeft(), QSize(w, h)));
  return true;
}

const QPixmap& ImageCropper::shownPixmap() {
  const qreal dpr = devicePixelRatioF();
  // The size the image is drawn at in device pixels, never below 1×1.
  const QSize target = (imageRect().size() * dpr).toSize().expandedTo(QSize(1, 1));
  // The scaled pixmap is cached and rebuilt only when that size changes, as on a resize or a
  // change of device pixel ratio.
  if (shown_.isNull() || shown_.size() != target) {
    // Enlarged pixels stay sharp; reduced ones are smoothed.
    const bool enlarging = target.width() > preview_.width();
    shown_ = QPixmap::fromImage(
        preview_.scaled(target, Qt::IgnoreAspectRatio, enlarging ? Qt::FastTransformation : Qt::SmoothTransformation));
    shown_.setDevicePixelRatio(dpr);
  }
  return shown_;
}

void ImageCropper::paintEvent(QPaintEvent*) {
  if (!hasImage()) return;
  const QRectF image = imageRect();
  if (image.isEmpty()) return;
  QPainter p(this);
  const ColorScheme& s = scheme_();

  // A checkerboard shows through transparent pixels.
  const QColor light = s.isDark() ? QColor(0x44, 0x44, 0x44) : QColor(0xFF, 0xFF, 0xFF);
  const QColor dark = s.isDark() ? QColor(0x2E, 0x2E, 0x2E) : QColor(0xE0, 0xE0, 0xE0);
  constexpr int kSquare = 8;
  // A 16-pixel tile of four 8-pixel squares, two light and two dark, repeated by the brush.
  QPixmap tile(2 * kSquare, 2 * kSquare);
  tile.fill(light);
  {
    QPainter t(&tile);
    t.fillRect(kSquare, 0, kSquare, kSquare, dark);
    t.fillRect(0, kSquare, kSquare, kSquare, dark);
  }
  // Starting the pattern at the image's corner aligns it with the image rather than the widget;
  // the origin is reset afterwards.
  p.setBrushOrigin(image.topLeft());
  p.fillRect(image, QBrush(tile));
  p.setBrushOrigin(0, 0);

  p.save();
  p.translate(image.center());
  // Scaling by -1 around the image's centre mirrors it in place; the overlay after restore is
  // drawn unmirrored because rect_ is already in shown coordinates.
  p.scale(flipH_ ? -1 : 1, flipV_ ? -1 : 1);
  p.translate(-image.center());
  p.drawPixmap(image.topLeft(), shownPixmap());
  p.restore();

  // Outside the rectangle the image is dimmed.
  const QRectF crop = cropRectOnScreen();
  QPainterPath outside;
  outside.addRect(image);
  QPainterPath inside;
  inside.addRect(crop);
  p.fillPath(outside.subtracted(inside), QColor(0, 0, 0, 140));

  p.setRenderHint(QPainter::Antialiasing);
  const QColor line(255, 255, 255);
  const QColor shade(0, 0, 0, 90);
  // Thirds while the rectangle is dragged.
  if (dragging_ != Handle::none) {
    p.setPen(QPen(QColor(255, 255, 255, 150), 1));
    for (int i = 1; i < 3; ++i) {
      p.drawLine(QPointF(crop.left() + crop.width() * i / 3, crop.top()),
                 QPointF(crop.left() + crop.width() * i / 3, crop.bottom()));
      p.drawLine(QPointF(crop.left(), crop.top() + crop.height() * i / 3),
                 QPointF(crop.right(), crop.top() + crop.height() * i / 3));
    }
  }
  p.setBrush(Qt::NoBrush);
  // A wide dark line under a thin white one keeps the border visible on light and dark images
  // alike.
  p.setPen(QPen(shade, 3));
  p.drawRect(crop);
  p.setPen(QPen(line, 1.5));
  p.drawRect(crop);

  // The handles: corners and the middles of the edges, shaded for light images.
  const double arm = std::min(20.0, std::min(crop.width(), crop.height()) / 2);
  QPainterPath handles;
  const auto corner = [&](QPointF at, double sx, double sy) {
    handles.moveTo(at + QPointF(sx * arm, 0));
    handles.lineTo(at);
    handles.lineTo(at + QPointF(0, sy * arm));
  };
  corner(crop.topLeft(), 1, 1);
  corner(crop.topRight(), -1, 1);
  corner(crop.bottomLeft(), 1, -1);
  corner(crop.bottomRight(), -1, -1);
  // Edge middles are drawn only when the side leaves room for them beside the corner arms.
  if (crop.width() > 4 * arm) {
    handles.moveTo(crop.center().x() - arm / 2, crop.top());
    handles.lineTo(crop.center().x() + arm / 2, crop.top());
    handles.moveTo(crop.center().x() - arm / 2, crop.bottom());
    handles.lineTo(crop.center().x() + arm / 2, crop.bottom());
  }
  if (crop.height() > 4 * arm) {
    handles.moveTo(crop.left(), crop.center().y() - arm / 2);
    handles.lineTo(crop.left(), crop.center().y() + arm / 2);
    handles.moveTo(crop.right(), crop.center().y() - arm / 2);
    handles.lineTo(crop.right(), crop.center().y() + arm / 2);
  }
  p.setPen(QPen(shade, 6, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  p.drawPath(handles);
  p.setPen(QPen(line, 4, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  p.drawPath(handles);
}

}  // namespace qb
