#pragma once

// An image as the bytes of a file in one of the toolkit's formats ("PNG", "JPEG", "BMP", ...).

#include <QBuffer>
#include <QByteArray>
#include <QImage>

namespace qb::test {

inline QByteArray encodedImage(const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, format)) qFatal("cannot encode the fixture as %s", format);
  return bytes;
}

}  // namespace qb::test
