/*
 * Puts a cropped image on the clipboard off the UI thread. Rendering with pixel reading, the
 * transparency test of the uncropped bytes, and the BMP and PNG encoding each run through
 * QtConcurrent::run and are awaited in turn. The PNG is built from the BMP's pixel bytes, so both
 * carry the same alpha. Running out of memory yields no pixels, no transparency or no PNG, rather
 * than an exception.
 */
#include "clipboard/CroppedImage.h"

#include <QMimeData>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

#include <limits>
#include <new>
#include <stdexcept>

#include "clipboard/BmpEncoder.h"
#include "clipboard/ClipboardFacility.h"
#include "clipboard/ImagePreparation.h"

namespace qb {

namespace {

// The largest pixel area whose BMP, header included, still has an int size. With 4 bytes a pixel,
// a 16384 x 16384 crop needs 1 GiB and passes, while 32768 x 32768 needs 4 GiB and is refused.
constexpr qint64 kMaxBmpPixelBytes = std::numeric_limits<int>::max() - BmpEncoder::kHeaderSize;

struct RawPixels {
  QByteArray rgba;
  int width = 0;
  int height = 0;
};

// Out of memory for a huge image counts as no pixels: nothing is written.
std::optional<RawPixels> renderPixels(const std::function<QImage()>& render) {
  try {
    const QImage image = render();
    // A BMP holds at most 2 GB of pixels.
    if (image.isNull() || qint64(image.width()) * image.height() * 4 > kMaxBmpPixelBytes) return std::nullopt;
    std::optional<QByteArray> rgba = readRawRgba(image);
    if (!rgba || rgba->isEmpty()) return std::nullopt;
    return RawPixels{std::move(*rgba), image.width(), image.height()};
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

}  // namespace

QCoro::Task<bool> hasTransparencyInBackground(QByteArray bytes) {
  QFuture<bool> future = QtConcurrent::run([bytes = std::move(bytes)] {
    try {
      return imageBytesHaveTransparency(bytes);
    } catch (const std::bad_alloc&) {
      return false;  // as an image that cannot be decoded
    }
  });
  co_return co_await future;
}

QByteArray encodeRgbaAsBmp(const QByteArray& rgba, int width, int height, bool opaque) {
  const qint64 pixelBytes = qint64(width) * height * 4;
  if (width < 0 || height < 0 || pixelBytes > kMaxBmpPixelBytes)
    throw std::invalid_argument("A BMP cannot hold an image of " + std::to_string(width) + " x " + std::to_string(height));
  BmpEncoder encoder(int(pixelBytes), width, height);
  encoder.setPixels(rgba);
  if (opaque) encoder.setOpaque();
  return encoder.buffer();
}

std::optional<QByteArray> encodeRgbaAsPng(const QByteArray& rgba, int width, int height, bool opaque) {
  // Refuses a buffer shorter than width*height*4, since QImage reads it in place with a stride of
  // width*4 bytes.
  if (width <= 0 || height <= 0 || rgba.size() < qint64(width) * height * 4) return std::nullopt;
  QImage image(reinterpret_cast<const uchar*>(rgba.constData()), width, height, width * 4,
               opaque ? QImage::Format_RGBX8888 : QImage::Format_RGBA8888);
  // The QImage wraps rgba without copying, so rgba must stay alive until the encoding inside this
  // call has finished.
  return encodePngPaeth(DecodedImage{image, opaque ? 3 : 4, 255});
}

void writeClipboardBmp(AppContainer& container, const QByteArray& bmp, const std::optional<QByteArray>& png) {
  auto item = std::make_unique<QMimeData>();
  item->setData(QStringLiteral("image/bmp"), bmp);
  // Browsers and chat programs on X11 read images as PNG only.
  if (png) item->setData(QStringLiteral("image/png"), *png);
  std::vector<std::unique_ptr<QMimeData>> items;
  items.push_back(std::move(item));
  container.read(clipboardFacilityProvider).write(std::move(items));
}

QCoro::Task<bool> writeCroppedImage(AppContainer& container, QByteArray sourceBytes, std::function<QImage()> render) {
  QFuture<std::optional<RawPixels>> rendering = QtConcurrent::run([render = std::move(render)] { return renderPixels(render); });
  std::optional<RawPixels> pixels = co_await rendering;
  if (!pixels) co_return false;
  // The transparency test runs only after pixels were obtained, so a crop without pixels never
  // decodes the whole source.
  const bool transparent = co_await hasTransparencyInBackground(std::move(sourceBytes));
  struct Encoded {
    QByteArray bmp;
    std::optional<QByteArray> png;
  };
  QFuture<Encoded> encoding = QtConcurrent::run([pixels = std::move(*pixels), transparent] {
    Encoded encoded{encodeRgbaAsBmp(pixels.rgba, pixels.width, pixels.height, !transparent), std::nullopt};
    // fromRawData views the bytes after the BMP header without copying them. encoded.bmp must
    // therefore stay unchanged until encodeRgbaAsPng returns.
    try {
      // From the BMP's pixels, whose alpha is already set as the crop keeps it.
      encoded.png = encodeRgbaAsPng(QByteArray::fromRawData(encoded.bmp.constData() + BmpEncoder::kHeaderSize,
                                                            encoded.bmp.size() - BmpEncoder::kHeaderSize),
                                    pixels.width, pixels.height, !transparent);
    } catch (const std::bad_alloc&) {
      // Out of memory for the PNG: the BMP goes alone.
    }
    return encoded;
  });
  const Encoded encoded = co_await encoding;
  writeClipboardBmp(container, encoded.bmp, encoded.png);
  co_return true;
}

}  // namespace qb
