#pragma once

// Re-encoding of clipboard images before they are sent: an opaque PNG that is large for its pixel
// count becomes a JPEG, a BMP becomes a PNG (or a JPEG under the same rule); a JPEG is only
// taken when it is smaller than the PNG.

#include <QByteArray>
#include <QImage>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qb {

// Pixels per byte of an encoded file below which an opaque image is sent as JPEG.
inline constexpr double kImageSizeRatioThreshold = 3.141592;
inline constexpr int kJpegQuality = 90;
inline constexpr int kPngCompressionLevel = 6;
// The most memory, in MB, that one decoded image may take (an image of 16000 x 16000 pixels).
inline constexpr int kImageDecodeLimitMb = 1024;

// An image as the codec decodes it.
struct DecodedImage {
  QImage image;
  int channels = 0;      // 1 grey, 2 grey+alpha, 3 colour, 4 colour+alpha
  int maxValue = 255;    // the largest channel value (65535 for 16-bit channels)

  int width() const { return image.width(); }
  int height() const { return image.height(); }
};

enum class ImageCodec { Any, Png, Bmp };

// Decodes `bytes` in the given codec (Any: whatever the content is); none when that fails.
std::optional<DecodedImage> decodeImage(const QByteArray& bytes, ImageCodec codec = ImageCodec::Any);

bool hasAlphaChannel(const DecodedImage& image);
// True when the image has an alpha channel and some pixel is not fully opaque; stops at the
// first such pixel.
bool hasTransparency(const DecodedImage& image);

// Decodes bytes of any known format; false when they cannot be decoded.
bool imageBytesHaveTransparency(const QByteArray& bytes);

// The size rule: an opaque image of `pixels` pixels whose encoded form takes `byteCount` bytes
// is sent as JPEG when pixels / byteCount, in floating point, is below the threshold.
bool isBelowSizeRatio(double pixels, qsizetype byteCount);

// A JPEG file of quality 90; none when encoding fails.
std::optional<QByteArray> encodeJpeg(const DecodedImage& image);
// A PNG file with the Paeth filter on every row at compression level 6; none when encoding fails.
std::optional<QByteArray> encodePngPaeth(const DecodedImage& image);

// The work of the two preparation steps, run on the calling thread.
std::optional<QByteArray> preparePngForSendingSync(const QByteArray& pngBytes);
std::optional<QByteArray> prepareBmpForSendingSync(const QByteArray& bmpBytes);

// The preparation steps on a background worker, awaited on the event loop.
// PNG in, JPEG or none (send the PNG as it is) out.
QCoro::Task<std::optional<QByteArray>> preparePngForSending(QByteArray pngBytes);
// BMP in, PNG (first byte 0x89) or JPEG out; none when the BMP cannot be decoded.
QCoro::Task<std::optional<QByteArray>> prepareBmpForSending(QByteArray bmpBytes);

}  // namespace qb
