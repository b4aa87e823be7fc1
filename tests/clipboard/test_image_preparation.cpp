/*
 * Tests how clipboard images are prepared for sending. It checks decoding and alpha detection on
 * PNGs, the pixels-per-byte rule, and the choice between keeping a PNG, turning it into JPEG, or
 * turning a BMP into PNG or JPEG. Fixtures are built in memory with the PNG fixture writer,
 * BmpEncoder or Qt's own writer. Each result is classified only by its leading signature bytes.
 * The synchronous and coroutine entry points are compared against each other, and one test asks
 * ImageMagick's identify for the JPEG quality.
 */
#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <qcoro/qcorotask.h>

#include "clipboard/BmpEncoder.h"
#include "clipboard/ImagePreparation.h"
#include "tests/clipboard/PngFixtures.h"

using namespace qb;
using qb::test::PngSpec;

namespace {

// 8-bit samples: `channels` per pixel, every sample `fill`, except the alpha of pixel `oddPixel`.
QByteArray samples(int width, int height, int channels, uchar fill, int oddPixel = -1, uchar oddAlpha = 0) {
  // Every sample gets the fill value; an 8 x 8 RGBA image, for instance, is 8 * 8 * 4 = 256 bytes.
  QByteArray data(qsizetype(width) * height * channels, char(fill));
  // The changed byte is the last channel of that pixel, which is the alpha for RGBA and
  // grey+alpha: pixel 63 of 8 x 8 RGBA is byte 63 * 4 + 3 = 255, the final byte.
  if (oddPixel >= 0) data[qsizetype(oddPixel) * channels + channels - 1] = char(oddAlpha);
  return data;
}

// 16-bit RGBA samples, every sample 65535 except the alpha of pixel `oddPixel`.
QByteArray samples16(int width, int height, int oddPixel, quint16 oddAlpha) {
  // Eight bytes per pixel hold four 16-bit channels, so a fill of 0xFF makes every channel 65535.
  QByteArray data(qsizetype(width) * height * 8, char(0xFF));
  // PNG stores 16-bit samples big-endian, and alpha is the fourth channel at byte offset 6: pixel
  // 9 writes bytes 78 and 79.
  if (oddPixel >= 0) qToBigEndian(oddAlpha, data.data() + qsizetype(oddPixel) * 8 + 6);
  return data;
}

QByteArray png(int width, int height, int colourType, QByteArray pixels, int depth = 8) {
  PngSpec spec;
  spec.width = width;
  spec.height = height;
  spec.colourType = colourType;
  spec.bitDepth = depth;
  spec.pixels = std::move(pixels);
  return qb::test::writePng(spec);
}

// A 4 x 4 image with two palette entries, all pixels index 0. The alpha table marks entry 1
// transparent, and only useAlphaEntry makes the last pixel use it, so an alpha table can exist
// without any transparent pixel.
QByteArray palettePng(bool withAlphaEntry, bool useAlphaEntry) {
  PngSpec spec;
  spec.width = 4;
  spec.height = 4;
  spec.colourType = PNG_COLOR_TYPE_PALETTE;
  spec.palette = {QByteArray("\x10\x20\x30", 3), QByteArray("\x40\x50\x60", 3)};
  if (withAlphaEntry) spec.paletteAlpha = QByteArray("\xFF\x00", 2);  // entry 1 fully transparent
  spec.pixels = QByteArray(16, '\0');
  if (useAlphaEntry) spec.pixels[15] = 1;
  return qb::test::writePng(spec);
}

// The fixed seed makes each row repeatable, and different seeds give different images.
QByteArray noise(qsizetype length, quint32 seed) {
  QRandomGenerator random(seed);
  QByteArray data(length, Qt::Uninitialized);
  for (char& c : data) c = char(random.bounded(256));
  return data;
}

// Random samples of `levels` evenly spaced values: hard for JPEG, fair for PNG.
QByteArray fewLevels(qsizetype length, int levels) {
  QRandomGenerator random(9);
  QByteArray data(length, Qt::Uninitialized);
  // Values are spaced by the integer 255 / (levels - 1): with 8 levels the step is 36, giving 0,
  // 36, ..., 252. levels must be at least 2.
  for (char& c : data) c = char(random.bounded(levels) * (255 / (levels - 1)));
  return data;
}

// Used for the 24-bit, grey and palette BMPs below; a failed write leaves the returned array
// empty.
QByteArray encodeWithQt(const QImage& image, const char* format) {
  QByteArray out;
  QBuffer buffer(&out);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter(&buffer, format).write(image);
  return out;
}

// rgba must hold width * height * 4 bytes, since its size is passed to the encoder along with the
// dimensions.
QByteArray bmpOf(int width, int height, const QByteArray& rgba, bool opaque) {
  BmpEncoder encoder(int(rgba.size()), width, height);
  encoder.setPixels(rgba);
  if (opaque) encoder.setOpaque();
  return encoder.buffer();
}

// None covers both an absent result and bytes of any other kind.
enum class Outcome { None, Jpeg, Png };

// PNG files begin with 0x89 'P' 'N' 'G', and JPEG files with the start-of-image marker 0xFF 0xD8.
Outcome outcomeOf(const std::optional<QByteArray>& bytes) {
  if (!bytes) return Outcome::None;
  if (bytes->startsWith("\x89PNG")) return Outcome::Png;
  if (bytes->startsWith("\xFF\xD8")) return Outcome::Jpeg;
  return Outcome::None;
}

// Waits up to 30 s. On a timeout or a nonzero exit it logs the error output and returns an empty
// array, so the caller's comparison fails instead of hanging.
QByteArray run(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForFinished(30000) || process.exitCode() != 0) {
    qWarning() << program << arguments << process.readAllStandardError();
    return {};
  }
  return process.readAllStandardOutput();
}

}  // namespace

// Registers Outcome so it can serve as a column type in the data-driven tests.
Q_DECLARE_METATYPE(Outcome)

class ImagePreparationTest : public QObject {
  Q_OBJECT

 private slots:
  // alphaChannel says whether the decoded image carries alpha at all; transparent says whether any
  // pixel's alpha is below the maximum.
  void transparency_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("alphaChannel");
    QTest::addColumn<bool>("transparent");
    QTest::newRow("rgb") << png(8, 8, PNG_COLOR_TYPE_RGB, samples(8, 8, 3, 0x80)) << false << false;
    QTest::newRow("grey") << png(8, 8, PNG_COLOR_TYPE_GRAY, samples(8, 8, 1, 0x80)) << false << false;
    QTest::newRow("rgba all opaque") << png(8, 8, PNG_COLOR_TYPE_RGBA, samples(8, 8, 4, 0xFF)) << true << false;
    QTest::newRow("rgba first pixel clear")
        << png(8, 8, PNG_COLOR_TYPE_RGBA, samples(8, 8, 4, 0xFF, 0, 0)) << true << true;
    // A single pixel at 254 in the last place must already count as transparent.
    QTest::newRow("rgba last pixel 254")
        << png(8, 8, PNG_COLOR_TYPE_RGBA, samples(8, 8, 4, 0xFF, 63, 254)) << true << true;
    QTest::newRow("grey+alpha all opaque")
        << png(8, 8, PNG_COLOR_TYPE_GRAY_ALPHA, samples(8, 8, 2, 0xFF)) << true << false;
    // Pixel 41 with two channels changes byte 41 * 2 + 1 = 83.
    QTest::newRow("grey+alpha one 254")
        << png(8, 8, PNG_COLOR_TYPE_GRAY_ALPHA, samples(8, 8, 2, 0xFF, 41, 254)) << true << true;
    QTest::newRow("16-bit rgba all opaque")
        << png(4, 4, PNG_COLOR_TYPE_RGBA, samples16(4, 4, -1, 0), 16) << true << false;
    // 65534 would round to 255 in 8 bits.
    QTest::newRow("16-bit rgba one 65534")
        << png(4, 4, PNG_COLOR_TYPE_RGBA, samples16(4, 4, 9, 65534), 16) << true << true;
    // The three palette rows separate having no alpha table, having one that no pixel uses, and
    // having one that a pixel uses.
    QTest::newRow("palette without alpha") << palettePng(false, false) << false << false;
    QTest::newRow("palette alpha entry unused") << palettePng(true, false) << true << false;
    QTest::newRow("palette alpha entry used") << palettePng(true, true) << true << true;
  }
  void transparency() {
    QFETCH(QByteArray, file);
    QFETCH(bool, alphaChannel);
    QFETCH(bool, transparent);
    // Decoding must succeed for every row, because all the inputs are valid PNGs.
    const auto image = decodeImage(file, ImageCodec::Png);
    QVERIFY(image);
    QCOMPARE(hasAlphaChannel(*image), alphaChannel);
    QCOMPARE(hasTransparency(*image), transparent);
  }

  // pixels / bytes is compared with 3.141592: 392699 / 125000 is exactly 3.141592 and is not below
  // it, so the comparison is strict; 392698 / 125000 = 3.141584 is below.
  void sizeRule_data() {
    QTest::addColumn<double>("pixels");
    QTest::addColumn<qsizetype>("bytes");
    QTest::addColumn<bool>("below");
    QTest::newRow("2.5 per byte") << 5000.0 << qsizetype(2000) << true;
    QTest::newRow("3.5 per byte") << 7000.0 << qsizetype(2000) << false;
    QTest::newRow("exactly 3.141592") << 392699.0 << qsizetype(125000) << false;
    QTest::newRow("just below") << 392698.0 << qsizetype(125000) << true;
    // Below pi itself, above the threshold: a more precise constant would say JPEG.
    QTest::newRow("between threshold and pi") << 3141592.6 << qsizetype(1000000) << false;
    // With zero bytes the answer is false instead of coming from a division by zero.
    QTest::newRow("no bytes") << 100.0 << qsizetype(0) << false;
  }
  void sizeRule() {
    QFETCH(double, pixels);
    QFETCH(qsizetype, bytes);
    QFETCH(bool, below);
    QCOMPARE(isBelowSizeRatio(pixels, bytes), below);
  }

  // padPng grows each file to 2000 bytes, so the ratio depends only on the dimensions.
  void preparePng_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<Outcome>("outcome");
    // 100 x 50 = 5000 pixels in 2000 bytes is 2.5 pixels per byte; 70 x 100 in 2000 is 3.5.
    const auto padded = [](int w, int h, int type, const QByteArray& pixels) {
      return qb::test::padPng(png(w, h, type, pixels), 2000);
    };
    QTest::newRow("opaque 2.5") << padded(100, 50, PNG_COLOR_TYPE_RGB, samples(100, 50, 3, 0x40)) << Outcome::Jpeg;
    QTest::newRow("opaque 3.5") << padded(70, 100, PNG_COLOR_TYPE_RGB, samples(70, 100, 3, 0x40)) << Outcome::None;
    QTest::newRow("rgba opaque 2.5") << padded(100, 50, PNG_COLOR_TYPE_RGBA, samples(100, 50, 4, 0xFF))
                                     << Outcome::Jpeg;
    // Pixel 4999 is the last of the 100 x 50 = 5000 pixels.
    QTest::newRow("rgba one 254 at 2.5")
        << padded(100, 50, PNG_COLOR_TYPE_RGBA, samples(100, 50, 4, 0xFF, 4999, 254)) << Outcome::None;
    QTest::newRow("grey+alpha opaque 2.5")
        << padded(100, 50, PNG_COLOR_TYPE_GRAY_ALPHA, samples(100, 50, 2, 0xFF)) << Outcome::Jpeg;
    QTest::newRow("grey+alpha one 254 at 2.5")
        << padded(100, 50, PNG_COLOR_TYPE_GRAY_ALPHA, samples(100, 50, 2, 0xFF, 77, 254)) << Outcome::None;
    QTest::newRow("grey 2.5") << padded(100, 50, PNG_COLOR_TYPE_GRAY, samples(100, 50, 1, 0x40)) << Outcome::Jpeg;
    // Random RGB hardly compresses, so 4096 pixels take at least about 12 KB as PNG, well below
    // the ratio, and JPEG is smaller.
    const QByteArray noisy = png(64, 64, PNG_COLOR_TYPE_RGB, noise(64 * 64 * 3, 1));
    QTest::newRow("noisy photo-like") << noisy << Outcome::Jpeg;
    // Half a valid PNG fails to decode and yields nothing.
    QTest::newRow("truncated") << noisy.left(noisy.size() / 2) << Outcome::None;
    // Grey noise of eight levels: below the ratio as PNG, and larger still as JPEG.
    QTest::newRow("jpeg would be larger") << png(128, 128, PNG_COLOR_TYPE_GRAY, fewLevels(128 * 128, 8)) << Outcome::None;
    // A BMP handed to the PNG path is not accepted.
    QTest::newRow("a BMP") << bmpOf(2, 1, QByteArray(8, char(0x7F)), true) << Outcome::None;
    QTest::newRow("empty") << QByteArray() << Outcome::None;
  }
  void preparePng() {
    QFETCH(QByteArray, file);
    QFETCH(Outcome, outcome);
    const auto result = preparePngForSendingSync(file);
    QCOMPARE(outcomeOf(result), outcome);
    // Any JPEG produced must keep the source's width and height.
    if (result) {
      const QImage source = QImage::fromData(file, "PNG");
      QCOMPARE(QImage::fromData(*result, "JPEG").size(), source.size());
    }
  }

  // ImageMagick's identify prints with %Q the quality it estimates from the JPEG's quantization
  // tables, so this needs identify at /usr/bin.
  void jpegHasQuality90() {
    const QByteArray noisy = png(64, 64, PNG_COLOR_TYPE_RGB, noise(64 * 64 * 3, 2));
    const auto jpeg = preparePngForSendingSync(noisy);
    QVERIFY(jpeg);
    QTemporaryDir dir;
    QFile file(dir.filePath("out.jpg"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(*jpeg);
    file.close();
    QCOMPARE(run("/usr/bin/identify", {"-format", "%Q", file.fileName()}), QByteArray("90"));
  }

  // The rows, as their expected outcomes show, cover these cases: input that is not a BMP gives
  // nothing, transparency keeps PNG, opaque noise becomes JPEG, and opaque images that compress
  // well or would grow as JPEG stay PNG.
  void prepareBmp_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<Outcome>("outcome");
    QTest::newRow("garbage") << QByteArray("not an image at all") << Outcome::None;
    // The BMP signature followed by random bytes is not a usable header.
    QTest::newRow("bmp magic then junk") << QByteArray("BM") + noise(60, 3) << Outcome::None;
    QTest::newRow("empty") << QByteArray() << Outcome::None;
    QTest::newRow("a PNG") << png(8, 8, PNG_COLOR_TYPE_RGB, samples(8, 8, 3, 0)) << Outcome::None;
    // Random bytes in the fourth channel make almost every pixel partly transparent.
    QTest::newRow("transparent noise") << bmpOf(64, 64, noise(64 * 64 * 4, 4), false) << Outcome::Png;
    QTest::newRow("opaque noise") << bmpOf(64, 64, noise(64 * 64 * 4, 5), true) << Outcome::Jpeg;
    QTest::newRow("opaque uniform") << bmpOf(64, 64, QByteArray(64 * 64 * 4, char(0x33)), true) << Outcome::Png;
    // Copying raw bytes over bits() works because 128 one-byte pixels and 64 three-byte pixels
    // (192 bytes) are both whole multiples of 4, so rows have no padding.
    QImage levels(128, 128, QImage::Format_Grayscale8);
    const QByteArray levelNoise = fewLevels(levels.sizeInBytes(), 8);
    std::memcpy(levels.bits(), levelNoise.constData(), size_t(levelNoise.size()));
    QTest::newRow("jpeg would be larger") << encodeWithQt(levels, "bmp") << Outcome::Png;
    QImage rgb(64, 64, QImage::Format_RGB888);
    const QByteArray rgbNoise = noise(rgb.sizeInBytes(), 6);
    std::memcpy(rgb.bits(), rgbNoise.constData(), size_t(rgbNoise.size()));
    QTest::newRow("24-bit opaque noise") << encodeWithQt(rgb, "bmp") << Outcome::Jpeg;
    QImage uniform(32, 32, QImage::Format_RGB888);
    uniform.fill(QColor(10, 200, 30));
    QTest::newRow("24-bit uniform") << encodeWithQt(uniform, "bmp") << Outcome::Png;
    // Palette BMPs keep their colours (a two-colour palette is not grey).
    QImage twoColours(240, 80, QImage::Format_Mono);
    // Red and blue entries, not grey: index 0 everywhere, and every third pixel of row 3 set to
    // index 1.
    twoColours.setColorTable({qRgb(200, 0, 0), qRgb(0, 0, 220)});
    twoColours.fill(0);
    for (int x = 0; x < 240; x += 3) twoColours.setPixel(x, 3, 1);
    QTest::newRow("1-bit two colours") << encodeWithQt(twoColours, "bmp") << Outcome::Png;
    // A single colour with one differing pixel, stored through an 8-bit colour table.
    QImage indexed(160, 160, QImage::Format_Indexed8);
    indexed.setColorTable({qRgb(10, 200, 30), qRgb(250, 250, 0), qRgb(0, 0, 0)});
    indexed.fill(1);
    indexed.setPixel(5, 5, 2);
    QTest::newRow("8-bit palette") << encodeWithQt(indexed, "bmp") << Outcome::Png;
  }
  void prepareBmp() {
    QFETCH(QByteArray, file);
    QFETCH(Outcome, outcome);
    const auto result = prepareBmpForSendingSync(file);
    QCOMPARE(outcomeOf(result), outcome);
    // Only PNG results are compared pixel by pixel, because JPEG is lossy.
    if (outcome == Outcome::Png) {
      // Lossless: the PNG holds the BMP's pixels, alpha included.
      const QImage fromBmp = QImage::fromData(file, "BMP").convertToFormat(QImage::Format_ARGB32);
      QCOMPARE(QImage::fromData(*result, "PNG").convertToFormat(QImage::Format_ARGB32), fromBmp);
    }
  }

  // Checks that the PNG made from a BMP uses filter type 4 (Paeth) on each of the 30 rows and zlib
  // level 6, for both noisy and uniform content.
  void bmpPngUsesPaethOnEveryRowAtLevel6_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::newRow("transparent noise") << bmpOf(40, 30, noise(40 * 30 * 4, 7), false);
    QTest::newRow("opaque uniform") << bmpOf(40, 30, QByteArray(40 * 30 * 4, char(0x55)), true);
  }
  void bmpPngUsesPaethOnEveryRowAtLevel6() {
    QFETCH(QByteArray, file);
    const auto result = prepareBmpForSendingSync(file);
    QCOMPARE(outcomeOf(result), Outcome::Png);
    int zlibHeader = 0;
    // pngRowFilters returns each row's filter byte and stores the zlib stream header through the
    // pointer.
    const auto filters = qb::test::pngRowFilters(*result, &zlibHeader);
    QVERIFY(filters);
    QCOMPARE(filters->size(), 30);
    QCOMPARE(*filters, QList<int>(30, 4));
    QCOMPARE((zlibHeader >> 6) & 3, 2);  // FLEVEL 2: compression level 6
  }

  // Awaiting the coroutine versions must give exactly the bytes of the synchronous ones, and junk
  // input must give an empty optional.
  void preparationRunsInTheBackground() {
    const QByteArray noisy = png(64, 64, PNG_COLOR_TYPE_RGB, noise(64 * 64 * 3, 8));
    const QByteArray bmp = bmpOf(16, 16, noise(16 * 16 * 4, 9), false);
    const auto jpeg = QCoro::waitFor(preparePngForSending(noisy));
    QCOMPARE(jpeg, preparePngForSendingSync(noisy));
    const auto fromBmp = QCoro::waitFor(prepareBmpForSending(bmp));
    QCOMPARE(fromBmp, prepareBmpForSendingSync(bmp));
    QCOMPARE(QCoro::waitFor(prepareBmpForSending(QByteArray("junk"))), std::optional<QByteArray>());
  }
};

QTEST_MAIN(ImagePreparationTest)
#include "test_image_preparation.moc"
