#include "clipboard/ImagePreparation.h"

#include <QBuffer>
#include <QImageReader>
#include <QImageWriter>
#include <QtConcurrent/QtConcurrentRun>
#include <QtEndian>

#include <qcoro/qcorofuture.h>

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <vector>

namespace qb {

namespace {

constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

bool hasPngSignature(const QByteArray& bytes) {
  return bytes.size() >= 8 && std::memcmp(bytes.constData(), kPngSignature, 8) == 0;
}

bool isSixteenBit(QImage::Format format) {
  switch (format) {
    case QImage::Format_RGBX64:
    case QImage::Format_RGBA64:
    case QImage::Format_RGBA64_Premultiplied:
    case QImage::Format_Grayscale16:
      return true;
    default:
      return false;
  }
}

// Palette formats (Mono, Indexed8) take their colours from the palette: not grey.
bool isGrey(QImage::Format format) {
  return format == QImage::Format_Grayscale8 || format == QImage::Format_Grayscale16;
}

// Channel count from the image header's colour type; a colour key (tRNS) counts as alpha.
int pngChannels(const QByteArray& bytes, const QImage& image) {
  if (bytes.size() < 26) return image.hasAlphaChannel() ? 4 : 3;
  const auto colourType = static_cast<unsigned char>(bytes[25]);
  const bool alpha = image.hasAlphaChannel();
  switch (colourType) {
    case 0: return alpha ? 2 : 1;
    case 4: return 2;
    case 6: return 4;
    default: return alpha ? 4 : 3;  // 2 (truecolour) and 3 (palette)
  }
}

template <class Pixel, class IsOpaque>
bool anyRowTransparent(const QImage& image, IsOpaque rowOpaque) {
  const int width = image.width();
  for (int y = 0; y < image.height(); ++y) {
    const auto* row = reinterpret_cast<const Pixel*>(image.constScanLine(y));
    if (!rowOpaque(row, width)) return true;
  }
  return false;
}

// Appends libpng's output to a byte array.
void appendPngData(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<QByteArray*>(png_get_io_ptr(png));
  out->append(reinterpret_cast<const char*>(data), static_cast<qsizetype>(length));
}

void flushNothing(png_structp) {}

struct PngLayout {
  int colourType = PNG_COLOR_TYPE_RGB;
  int bitDepth = 8;
  bool bgr = false;        // rows hold blue, green, red
  bool filler = false;     // rows hold a fourth byte to strip
  bool swap16 = false;     // 16-bit samples in little-endian order
};

// The part that libpng may leave through longjmp: only plain data lives here.
bool writePngRows(png_structp png, png_infop info, const QImage& image, const PngLayout& layout) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width()), static_cast<png_uint_32>(image.height()),
               layout.bitDepth, layout.colourType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE,
               PNG_FILTER_TYPE_BASE);
  png_set_compression_level(png, kPngCompressionLevel);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_PAETH);
  png_write_info(png, info);
  if (layout.bgr) png_set_bgr(png);
  if (layout.filler) png_set_filler(png, 0, PNG_FILLER_AFTER);
  if (layout.swap16) png_set_swap(png);
  for (int y = 0; y < image.height(); ++y) {
    png_write_row(png, const_cast<png_bytep>(image.constScanLine(y)));
  }
  png_write_end(png, nullptr);
  return true;
}

}  // namespace

std::optional<DecodedImage> decodeImage(const QByteArray& bytes, ImageCodec codec) {
  if (bytes.isEmpty()) return std::nullopt;
  if (codec == ImageCodec::Png && !hasPngSignature(bytes)) return std::nullopt;
  if (codec == ImageCodec::Bmp && !bytes.startsWith("BM")) return std::nullopt;
  QBuffer buffer;
  buffer.setData(bytes);
  if (!buffer.open(QIODevice::ReadOnly)) return std::nullopt;
  const QByteArray formatName = codec == ImageCodec::Png ? "png" : codec == ImageCodec::Bmp ? "bmp" : "";
  QImageReader reader(&buffer, formatName);
  if (codec != ImageCodec::Any) reader.setAutoDetectImageFormat(false);
  reader.setAllocationLimit(kImageDecodeLimitMb);
  QImage image;
  if (!reader.read(&image) || image.isNull()) return std::nullopt;
  DecodedImage decoded;
  decoded.maxValue = isSixteenBit(image.format()) ? 65535 : 255;
  if (hasPngSignature(bytes)) {
    decoded.channels = pngChannels(bytes, image);
  } else if (image.hasAlphaChannel()) {
    decoded.channels = 4;
  } else {
    decoded.channels = isGrey(image.format()) ? 1 : 3;
  }
  decoded.image = std::move(image);
  return decoded;
}

bool hasAlphaChannel(const DecodedImage& image) { return image.channels == 2 || image.channels == 4; }

bool hasTransparency(const DecodedImage& decoded) {
  if (!hasAlphaChannel(decoded)) return false;
  const QImage& image = decoded.image;
  switch (image.format()) {
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
      // AND over a row keeps the loop branch-free; a row is left at its first non-opaque pixel's end.
      return anyRowTransparent<quint32>(image, [](const quint32* row, int width) {
        quint32 all = 0xFFFFFFFFu;
        for (int x = 0; x < width; ++x) all &= row[x];
        return (all >> 24) == 0xFFu;
      });
    case QImage::Format_RGBA8888:
    case QImage::Format_RGBA8888_Premultiplied:
      return anyRowTransparent<uchar>(image, [](const uchar* row, int width) {
        uchar all = 0xFF;
        for (int x = 0; x < width; ++x) all &= row[4 * x + 3];
        return all == 0xFF;
      });
    case QImage::Format_RGBA64:
    case QImage::Format_RGBA64_Premultiplied:
      return anyRowTransparent<QRgba64>(image, [](const QRgba64* row, int width) {
        quint16 all = 0xFFFF;
        for (int x = 0; x < width; ++x) all &= row[x].alpha();
        return all == 0xFFFF;
      });
    case QImage::Format_Indexed8: {
      const QList<QRgb> table = image.colorTable();
      std::vector<bool> opaque(256, true);
      for (qsizetype i = 0; i < table.size() && i < 256; ++i) opaque[size_t(i)] = qAlpha(table[i]) == 255;
      return anyRowTransparent<uchar>(image, [&opaque](const uchar* row, int width) {
        for (int x = 0; x < width; ++x)
          if (!opaque[row[x]]) return false;
        return true;
      });
    }
    default: {
      if (!image.hasAlphaChannel()) return false;
      DecodedImage converted{image.convertToFormat(QImage::Format_ARGB32), 4, 255};
      return hasTransparency(converted);
    }
  }
}

bool imageBytesHaveTransparency(const QByteArray& bytes) {
  const auto decoded = decodeImage(bytes);
  return decoded && hasTransparency(*decoded);
}

bool isBelowSizeRatio(double pixels, qsizetype byteCount) {
  return byteCount > 0 && pixels / double(byteCount) < kImageSizeRatioThreshold;
}

std::optional<QByteArray> encodeJpeg(const DecodedImage& image) {
  QByteArray out;
  QBuffer buffer(&out);
  if (!buffer.open(QIODevice::WriteOnly)) return std::nullopt;
  QImageWriter writer(&buffer, "jpeg");
  writer.setQuality(kJpegQuality);
  if (!writer.write(image.image)) return std::nullopt;
  return out;
}

std::optional<QByteArray> encodePngPaeth(const DecodedImage& decoded) {
  const QImage& source = decoded.image;
  if (source.isNull()) return std::nullopt;
  constexpr bool littleEndian = Q_BYTE_ORDER == Q_LITTLE_ENDIAN;
  const bool alpha = hasAlphaChannel(decoded);
  const bool deep = isSixteenBit(source.format());

  QImage rows;
  PngLayout layout;
  if (isGrey(source.format()) && !alpha) {
    const bool grey16 = source.format() == QImage::Format_Grayscale16;
    rows = source.convertToFormat(grey16 ? QImage::Format_Grayscale16 : QImage::Format_Grayscale8);
    layout.colourType = PNG_COLOR_TYPE_GRAY;
    layout.bitDepth = grey16 ? 16 : 8;
    layout.swap16 = grey16 && littleEndian;
  } else if (deep) {
    rows = source.convertToFormat(alpha ? QImage::Format_RGBA64 : QImage::Format_RGBX64);
    layout.colourType = alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB;
    layout.bitDepth = 16;
    layout.filler = !alpha;
    layout.swap16 = littleEndian;
  } else if (littleEndian) {
    // 32-bit pixels are blue, green, red, alpha in memory: let libpng reorder them.
    rows = source.convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    layout.colourType = alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB;
    layout.bgr = true;
    layout.filler = !alpha;
  } else {
    rows = source.convertToFormat(alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    layout.colourType = alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB;
  }
  if (rows.isNull()) return std::nullopt;

  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return std::nullopt;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return std::nullopt;
  }
  QByteArray out;
  out.reserve(qsizetype(rows.sizeInBytes() / 4) + 1024);
  png_set_write_fn(png, &out, appendPngData, flushNothing);
  const bool ok = writePngRows(png, info, rows, layout);
  png_destroy_write_struct(&png, &info);
  if (!ok) return std::nullopt;
  return out;
}

std::optional<QByteArray> preparePngForSendingSync(const QByteArray& pngBytes) {
  const auto image = decodeImage(pngBytes, ImageCodec::Png);
  if (!image || hasTransparency(*image)) return std::nullopt;
  if (!isBelowSizeRatio(double(image->width()) * image->height(), pngBytes.size())) return std::nullopt;
  auto jpeg = encodeJpeg(*image);
  // A JPEG that is not smaller is a worse file for the same pixels: the PNG goes as it is.
  if (jpeg && jpeg->size() >= pngBytes.size()) return std::nullopt;
  return jpeg;
}

std::optional<QByteArray> prepareBmpForSendingSync(const QByteArray& bmpBytes) {
  const auto image = decodeImage(bmpBytes, ImageCodec::Bmp);
  if (!image) return std::nullopt;
  const bool transparent = hasTransparency(*image);
  auto png = encodePngPaeth(*image);
  if (!png) return std::nullopt;
  if (!transparent && isBelowSizeRatio(double(image->width()) * image->height(), png->size())) {
    if (auto jpeg = encodeJpeg(*image); jpeg && jpeg->size() < png->size()) return jpeg;
  }
  return png;
}

namespace {

template <class Work>
QCoro::Task<std::optional<QByteArray>> runInBackground(QByteArray bytes, Work work) {
  QFuture<std::optional<QByteArray>> future = QtConcurrent::run([bytes = std::move(bytes), work]() {
    try {
      return work(bytes);
    } catch (...) {
      // Out of memory for a huge image: the image is then sent as it is.
      return std::optional<QByteArray>{};
    }
  });
  co_return co_await future;
}

}  // namespace

QCoro::Task<std::optional<QByteArray>> preparePngForSending(QByteArray pngBytes) {
  return runInBackground(std::move(pngBytes), &preparePngForSendingSync);
}

QCoro::Task<std::optional<QByteArray>> prepareBmpForSending(QByteArray bmpBytes) {
  return runInBackground(std::move(bmpBytes), &prepareBmpForSendingSync);
}

}  // namespace qb
