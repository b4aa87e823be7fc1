#pragma once

#include <QByteArray>
#include <QPixmap>
#include <QWidget>

#include <functional>

class QVariantAnimation;

namespace qb {

struct ColorScheme;

inline constexpr int kClipboardImageWidth = 500;

// The clipboard's image decoded on a worker at 500 x the pixel ratio in width; the previous image
// stays until the next is ready; an image that does not decode shows an error icon.
class ClipboardImageView : public QWidget {
  Q_OBJECT
 public:
  explicit ClipboardImageView(std::function<const ColorScheme&()> scheme, QWidget* parent = nullptr);
  void setImageBytes(const QByteArray& bytes);
  bool isDecoding() const { return pending_ > 0; }
  bool hasError() const { return error_; }
  QSize decodedSize() const { return image_.isNull() ? QSize() : image_.size(); }
  // Where the image is drawn: it covers the view less a margin, cut to the box's shape.
  QRect imageRect() const;
  // The part of the decoded image, in its pixels, that is drawn into `box`.
  QRectF sourceRect(const QRect& box) const;

 signals:
  void clicked();
  void decoded();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  std::function<const ColorScheme&()> scheme_;
  QByteArray bytes_;
  QPixmap image_;
  bool error_ = false;
  int generation_ = 0;
  int pending_ = 0;
  QVariantAnimation* grow_;
};

}  // namespace qb
