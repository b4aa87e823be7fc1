/*
 * Builds a BMP in one buffer sized when constructed: the constructor writes the whole header,
 * setPixels copies the pixels behind it and setOpaque may then force alpha. readRawRgba yields
 * pixels in the byte order that the header's masks describe.
 */
#include "clipboard/BmpEncoder.h"

#include <QtEndian>

#include <cstring>
#include <stdexcept>

namespace qb {

namespace {

void put16(QByteArray& buffer, int offset, quint16 value) {
  qToLittleEndian(value, buffer.data() + offset);
}

void put32(QByteArray& buffer, int offset, quint32 value) {
  qToLittleEndian(value, buffer.data() + offset);
}

}  // namespace

BmpEncoder::BmpEncoder(int pixelBytes, int width, int height)
    : pixelBytes_(pixelBytes < 0 ? 0 : pixelBytes), buffer_(kHeaderSize + pixelBytes_, '\0') {
  buffer_[0] = 'B';
  buffer_[1] = 'M';
  put32(buffer_, 2, quint32(pixelBytes_ + kHeaderSize));
  put32(buffer_, 10, kHeaderSize);
  // 108 is the size of the version 4 info header: 14 + 108 = 122 = kHeaderSize.
  put32(buffer_, 14, 108);
  put32(buffer_, 18, quint32(width));
  put32(buffer_, 22, quint32(-height));  // negative: rows run from the top down
  put16(buffer_, 26, 1);
  put16(buffer_, 28, 32);
  put32(buffer_, 30, 3);  // bit fields
  put32(buffer_, 34, quint32(pixelBytes_));
  // Read little-endian, these masks put red in byte 0, green in 1, blue in 2 and alpha in 3, the
  // RGBA8888 byte order.
  put32(buffer_, 54, 0x000000FFu);
  put32(buffer_, 58, 0x0000FF00u);
  put32(buffer_, 62, 0x00FF0000u);
  put32(buffer_, 66, 0xFF000000u);
}

void BmpEncoder::setPixels(const QByteArray& rgba) {
  if (rgba.size() < pixelBytes_) {
    throw std::invalid_argument("BmpEncoder: " + std::to_string(rgba.size()) + " pixel bytes given, " +
                                std::to_string(pixelBytes_) + " needed");
  }
  std::memcpy(buffer_.data() + kHeaderSize, rgba.constData(), size_t(pixelBytes_));
}

void BmpEncoder::setOpaque() {
  char* data = buffer_.data();
  // Alpha is every fourth byte, starting 3 bytes past the header.
  for (int i = kHeaderSize + 3; i < kHeaderSize + pixelBytes_; i += 4) data[i] = char(0xFF);
}

std::optional<QByteArray> readRawRgba(const QImage& image) {
  if (image.isNull()) return std::nullopt;
  const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
  if (rgba.isNull()) return std::nullopt;
  const qsizetype rowBytes = qsizetype(rgba.width()) * 4;
  QByteArray out(rowBytes * rgba.height(), Qt::Uninitialized);
  for (int y = 0; y < rgba.height(); ++y) {
    std::memcpy(out.data() + rowBytes * y, rgba.constScanLine(y), size_t(rowBytes));
  }
  return out;
}

}  // namespace qb
