#pragma once

// A 32-bit top-down BMP with a version 4 info header and RGBA bit fields, the form in which a
// cropped image goes onto the clipboard.

#include <QByteArray>
#include <QImage>

#include <optional>

namespace qb {

class BmpEncoder {
 public:
  static constexpr int kHeaderSize = 122;

  // `pixelBytes` bytes of pixels (4 per pixel) for an image of `width` x `height`.
  BmpEncoder(int pixelBytes, int width, int height);

  // Copies the first pixelBytes() bytes of `rgba` (red, green, blue, alpha per pixel, rows from
  // the top, unpadded) behind the header. Throws std::invalid_argument when `rgba` is shorter.
  void setPixels(const QByteArray& rgba);
  // Sets every pixel's alpha byte to 255.
  void setOpaque();

  int pixelBytes() const { return pixelBytes_; }
  // The BMP file.
  const QByteArray& buffer() const { return buffer_; }

 private:
  int pixelBytes_;
  QByteArray buffer_;
};

// The pixels of a rendered image as unpadded red, green, blue, alpha bytes (not premultiplied),
// rows from the top; none for a null image.
std::optional<QByteArray> readRawRgba(const QImage& image);

}  // namespace qb
