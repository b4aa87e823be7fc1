#pragma once

// The image cropper: the image fitted into the widget with a rectangle over it that the mouse
// drags by its corners, its edges or its inside, and the keyboard moves (arrow keys) and resizes
// (Shift+arrow keys; with Ctrl one image pixel at a time). The rectangle may keep a square or the
// image's own aspect ratio; the image may be flipped either way. The rectangle is kept in pixels
// of the image as shown, that is after its flips.

#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QVariant>
#include <QWidget>

#include <functional>
#include <optional>

#include "ui/color/ColorScheme.h"

namespace qb {

enum class CropAspect { free, square, original };

// What the crop page closes with: the decoded image and the crop of it. render() makes the
// bitmap, on whatever thread calls it.
struct CropResult {
  QImage source;
  QRect rect;  // in pixels of the image as shown (after the flips)
  bool flippedHorizontally = false;
  bool flippedVertically = false;
  QImage render() const;
};

// The focusable rectangle: the window's focus ring is drawn around it.
class CropFrame : public QWidget {
  Q_OBJECT
 public:
  explicit CropFrame(QWidget* parent = nullptr);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

class ImageCropper : public QWidget {
  Q_OBJECT
 public:
  // Room around the image in which the handles can still be grabbed.
  static constexpr int kPadding = 16;
  // How far from a corner or an edge, on screen, a press grabs it.
  static constexpr int kHandleReach = 14;
  // The least side of the rectangle on screen, where the image is large enough for it.
  static constexpr int kMinScreenSide = 24;
  // An arrow key moves or resizes by this much on screen (at least one image pixel).
  static constexpr int kKeyStep = 10;

  enum class Handle { none, move, left, right, top, bottom, topLeft, topRight, bottomLeft, bottomRight };

  explicit ImageCropper(std::function<const ColorScheme&()> scheme, QWidget* parent = nullptr);

  // The image at its full size and a copy of at most screen size to paint; resets the crop.
  void setImage(QImage image, QImage preview);
  bool hasImage() const { return !image_.isNull(); }
  QSize imageSize() const { return image_.size(); }

  QRect cropRect() const { return rect_; }
  // Clamped to the image and to the least size; the aspect ratio is not applied.
  void setCropRect(const QRect& rect);
  CropAspect aspect() const { return aspect_; }
  // Fits the largest rectangle of the ratio into the current one, around its centre.
  void setAspect(CropAspect aspect);
  bool isFlippedHorizontally() const { return flipH_; }
  bool isFlippedVertically() const { return flipV_; }
  // Mirror the image left to right, or top to bottom; the rectangle stays where it is.
  void flipHorizontally();
  void flipVertically();
  // The whole image, free ratio, no flips.
  void reset();
  bool isReset() const;

  CropResult result() const;

  // Where the image is drawn, and the rectangle on screen.
  QRectF imageRect() const;
  QRectF cropRectOnScreen() const;
  // What a press at `point` would grab.
  Handle handleAt(QPointF point) const;
  CropFrame* frame() const { return frame_; }

  // The arrow keys of the rectangle (from the frame): move, or resize with Shift.
  bool handleKey(int key, Qt::KeyboardModifiers modifiers);

 signals:
  // The rectangle, the ratio or a flip changed.
  void changed();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  // Image pixels per screen pixel is 1 / scale().
  double scale() const;
  std::optional<double> ratio() const;
  int minSide() const;
  QRect fitRatio(const QRect& rect) const;
  QRectF dragged(QPointF delta) const;
  void apply(const QRect& rect);
  void placeFrame();
  void updateCursor(Handle handle);
  const QPixmap& shownPixmap();

  std::function<const ColorScheme&()> scheme_;
  CropFrame* frame_;
  QImage image_;
  QImage preview_;
  QPixmap shown_;  // the preview at the drawn size in device pixels
  QRect rect_;
  CropAspect aspect_ = CropAspect::free;
  bool flipH_ = false;
  bool flipV_ = false;
  Handle dragging_ = Handle::none;
  QPointF dragStart_;
  QRect dragRect_;
};

}  // namespace qb

Q_DECLARE_METATYPE(qb::CropResult)
