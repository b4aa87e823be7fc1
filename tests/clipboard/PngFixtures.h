#pragma once

// Small PNG files made in the tests: any colour type and depth, padded to an exact file length,
// and a reader of the filter byte of every row.

#include <QByteArray>
#include <QList>
#include <QtEndian>

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <optional>
#include <stdexcept>

namespace qb::test {

struct PngSpec {
  int width = 1;
  int height = 1;
  int colourType = PNG_COLOR_TYPE_RGB;
  int bitDepth = 8;
  QByteArray pixels;            // packed rows, big-endian samples for 16-bit
  QList<QByteArray> palette;    // rgb triples, for palette images
  QByteArray paletteAlpha;      // tRNS for palette images
};

inline void appendTo(png_structp png, png_bytep data, png_size_t length) {
  static_cast<QByteArray*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), qsizetype(length));
}

inline QByteArray writePng(const PngSpec& spec) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  QByteArray out;
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw std::runtime_error("libpng failed");
  }
  png_set_write_fn(png, &out, appendTo, nullptr);
  png_set_IHDR(png, info, png_uint_32(spec.width), png_uint_32(spec.height), spec.bitDepth, spec.colourType,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
  std::vector<png_color> palette;
  for (const QByteArray& rgb : spec.palette)
    palette.push_back(png_color{png_byte(rgb[0]), png_byte(rgb[1]), png_byte(rgb[2])});
  if (!palette.empty()) png_set_PLTE(png, info, palette.data(), int(palette.size()));
  if (!spec.paletteAlpha.isEmpty())
    png_set_tRNS(png, info, reinterpret_cast<png_const_bytep>(spec.paletteAlpha.constData()),
                 int(spec.paletteAlpha.size()), nullptr);
  png_write_info(png, info);
  const qsizetype rowBytes = spec.pixels.size() / spec.height;
  for (int y = 0; y < spec.height; ++y)
    png_write_row(png, reinterpret_cast<png_const_bytep>(spec.pixels.constData() + y * rowBytes));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

inline QByteArray pngChunk(const char* type, const QByteArray& data) {
  QByteArray chunk(4, '\0');
  qToBigEndian(quint32(data.size()), chunk.data());
  QByteArray body = QByteArray(type, 4) + data;
  chunk += body;
  QByteArray crc(4, '\0');
  qToBigEndian(quint32(crc32(0, reinterpret_cast<const Bytef*>(body.constData()), uInt(body.size()))), crc.data());
  return chunk + crc;
}

// Pads a PNG file to exactly `length` bytes with a private ancillary chunk in front of IEND:
// decoders skip it, and it adds nothing to the image (a text chunk would travel into a JPEG made
// from it as a comment).
inline QByteArray padPng(const QByteArray& png, qsizetype length) {
  const qsizetype iend = png.size() - 12;
  const qsizetype dataLength = length - png.size() - 12;
  if (dataLength < 9) throw std::runtime_error("PNG too long to pad to the requested length");
  return png.left(iend) + pngChunk("qbPd", QByteArray(dataLength, 'x')) + png.mid(iend);
}

// The filter type byte of every row of an 8-bit non-interlaced PNG; none when it cannot be read.
inline std::optional<QList<int>> pngRowFilters(const QByteArray& png, int* zlibHeader = nullptr) {
  if (png.size() < 33) return std::nullopt;
  const auto be32 = [&](qsizetype at) { return qFromBigEndian<quint32>(png.constData() + at); };
  const quint32 width = be32(16);
  const quint32 height = be32(20);
  const int depth = png[24];
  const int colourType = png[25];
  const int channels = colourType == 0 ? 1 : colourType == 2 ? 3 : colourType == 3 ? 1 : colourType == 4 ? 2 : 4;
  QByteArray idat;
  for (qsizetype at = 8; at + 12 <= png.size();) {
    const quint32 length = be32(at);
    const QByteArray type = png.mid(at + 4, 4);
    if (type == "IDAT") idat += png.mid(at + 8, length);
    at += 12 + length;
  }
  if (idat.size() < 2) return std::nullopt;
  if (zlibHeader) *zlibHeader = (uchar(idat[0]) << 8) | uchar(idat[1]);
  const qsizetype stride = 1 + (qsizetype(width) * channels * depth + 7) / 8;
  QByteArray raw(stride * height, '\0');
  uLongf rawLength = uLongf(raw.size());
  if (uncompress(reinterpret_cast<Bytef*>(raw.data()), &rawLength, reinterpret_cast<const Bytef*>(idat.constData()),
                 uLong(idat.size())) != Z_OK ||
      rawLength != uLongf(raw.size()))
    return std::nullopt;
  QList<int> filters;
  for (quint32 y = 0; y < height; ++y) filters.append(uchar(raw[qsizetype(y) * stride]));
  return filters;
}

}  // namespace qb::test
