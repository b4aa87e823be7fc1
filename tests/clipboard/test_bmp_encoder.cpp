/*
 * Tests for a BMP encoder built from a byte count, a width and a height, which takes straight RGBA
 * rows and returns a whole BMP file from buffer(). setPixels fills the pixel area and setOpaque
 * then forces every alpha byte to 0xFF while leaving the header as it is. The file is checked byte
 * by byte in the header, and again by decoding it with QImage and with the identify and convert
 * command-line tools. readRawRgba, which turns a QImage into tightly packed straight RGBA, is
 * tested separately.
 */
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include "clipboard/BmpEncoder.h"

using namespace qb;

namespace {

qint32 le32(const QByteArray& data, int at) { return qFromLittleEndian<qint32>(data.constData() + at); }
quint16 le16(const QByteArray& data, int at) { return qFromLittleEndian<quint16>(data.constData() + at); }

// Red, green, blue, alpha bytes of a w x h picture whose pixels all differ.
QByteArray distinctPixels(int width, int height) {
  QByteArray rgba;
  for (int i = 0; i < width * height; ++i) {
    rgba += char(10 + i);
    rgba += char(100 + i);
    rgba += char(200 - i);
    rgba += char(i * 37 % 256);
  }
  return rgba;
}

// Returns an empty array, after a warning that carries stderr, when the tool runs longer than 30
// s, crashes or exits non-zero. Comparing that empty result with the expected output then fails
// the test and points to the warning.
QByteArray runTool(const QString& program, const QStringList& arguments) {
  QProcess process;
  process.start(program, arguments);
  if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
    qWarning() << program << arguments << process.readAllStandardError();
    return {};
  }
  return process.readAllStandardOutput();
}

}  // namespace

class BmpEncoderTest : public QObject {
  Q_OBJECT

 private slots:
  void twoByOneHeader() {
    // A 2 x 1 picture has 2 * 4 = 8 pixel bytes, so the file is 14 header bytes + 108 info-header
    // bytes + 8 pixel bytes = 130.
    const QByteArray pixels("\x01\x02\x03\x04\x05\x06\x07\x08", 8);
    BmpEncoder encoder(8, 2, 1);
    encoder.setPixels(pixels);
    const QByteArray& bmp = encoder.buffer();
    QCOMPARE(bmp.size(), 130);
    QCOMPARE(bmp.left(2), QByteArray("BM"));
    QCOMPARE(le32(bmp, 2), 130);
    QCOMPARE(le32(bmp, 6), 0);
    // The pixels start at offset 122 = 14 + 108, straight after a 108-byte info header with 32
    // bits per pixel and bitfield compression (3).
    QCOMPARE(le32(bmp, 10), 122);
    QCOMPARE(le32(bmp, 14), 108);
    QCOMPARE(le32(bmp, 18), 2);
    // A height of -1 marks the rows as stored top-down, so the bytes are in the same row order as
    // the input.
    QCOMPARE(le32(bmp, 22), -1);
    QCOMPARE(le16(bmp, 26), quint16(1));
    QCOMPARE(le16(bmp, 28), quint16(32));
    QCOMPARE(le32(bmp, 30), 3);
    QCOMPARE(le32(bmp, 34), 8);
    QCOMPARE(bmp.mid(38, 16), QByteArray(16, '\0'));
    // The channel masks put red in the first byte in memory, then green, blue and alpha, so RGBA
    // input is stored unchanged.
    QCOMPARE(quint32(le32(bmp, 54)), 0x000000FFu);
    QCOMPARE(quint32(le32(bmp, 58)), 0x0000FF00u);
    QCOMPARE(quint32(le32(bmp, 62)), 0x00FF0000u);
    QCOMPARE(quint32(le32(bmp, 66)), 0xFF000000u);
    QCOMPARE(bmp.mid(70, 52), QByteArray(52, '\0'));
    QCOMPARE(bmp.mid(122), pixels);

    encoder.setOpaque();
    // Only every fourth byte, the alpha one, changes; the header stays byte for byte the same.
    QCOMPARE(encoder.buffer().mid(122), QByteArray("\x01\x02\x03\xFF\x05\x06\x07\xFF", 8));
    QCOMPARE(encoder.buffer().left(122), bmp.left(122));
  }

  void setPixelsTakesExactlyTheDeclaredBytes() {
    BmpEncoder encoder(8, 2, 1);
    // Fewer bytes than the constructor declared throw. More bytes are accepted, but only the
    // declared 8 are kept, so the file stays 130 bytes long.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, encoder.setPixels(QByteArray(7, 'a')));
    encoder.setPixels(QByteArray(8, 'a') + QByteArray(8, 'b'));
    QCOMPARE(encoder.buffer().size(), 130);
    QCOMPARE(encoder.buffer().mid(122), QByteArray(8, 'a'));
  }

  // The written file reads back with the same pixels, alpha included, in Qt and in ImageMagick.
  void readersSeeThePixels_data() {
    QTest::addColumn<bool>("opaque");
    QTest::newRow("with alpha") << false;
    QTest::newRow("opaque") << true;
  }
  void readersSeeThePixels() {
    QFETCH(bool, opaque);
    const int width = 5, height = 3;
    QByteArray rgba = distinctPixels(width, height);
    BmpEncoder encoder(int(rgba.size()), width, height);
    encoder.setPixels(rgba);
    // For the opaque row the expected alpha bytes are set to 0xFF as well, to match what setOpaque
    // writes.
    if (opaque) {
      encoder.setOpaque();
      for (qsizetype i = 3; i < rgba.size(); i += 4) rgba[i] = char(0xFF);
    }

    const QImage decoded = QImage::fromData(encoder.buffer(), "BMP");
    QCOMPARE(decoded.size(), QSize(width, height));
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const qsizetype at = (qsizetype(y) * width + x) * 4;
        const QRgb expected = qRgba(uchar(rgba[at]), uchar(rgba[at + 1]), uchar(rgba[at + 2]), uchar(rgba[at + 3]));
        // Converting to ARGB32 gives a QRgb that can be compared with qRgba built from the
        // straight expected bytes.
        QCOMPARE(decoded.convertToFormat(QImage::Format_ARGB32).pixel(x, y), expected);
      }

    QTemporaryDir dir;
    const QString path = dir.filePath("crop.bmp");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(encoder.buffer());
    file.close();
    QCOMPARE(runTool("/usr/bin/identify", {"-format", "%m %w %h", path}), QByteArray("BMP 5 3"));
    // With depth 8 and the rgba: output format, convert writes raw top-down RGBA bytes, which can
    // be compared with the input byte for byte.
    const QByteArray fromMagick = runTool("/usr/bin/convert", {path, "-depth", "8", "rgba:-"});
    QCOMPARE(fromMagick, rgba);
  }

  void readRawRgba_data() {
    QTest::addColumn<QImage>("image");
    QTest::addColumn<QByteArray>("expected");
    // Rows of a 3-pixel RGB888 image are padded to 12 bytes in memory; the output is not.
    QImage padded(3, 2, QImage::Format_RGB888);
    // In memory each row takes 3 * 3 = 9 bytes, rounded up to 12. The expected output has 6 pixels
    // of 4 bytes each, 24 bytes with no gaps and an alpha of 0xFF.
    padded.fill(QColor(1, 2, 3));
    padded.setPixelColor(2, 1, QColor(7, 8, 9));
    QByteArray paddedExpected;
    for (int i = 0; i < 5; ++i) paddedExpected += QByteArray("\x01\x02\x03\xFF", 4);
    paddedExpected += QByteArray("\x07\x08\x09\xFF", 4);
    QTest::newRow("padded rows") << padded << paddedExpected;
    // Premultiplied pixels come out straight.
    QImage premultiplied(1, 1, QImage::Format_ARGB32_Premultiplied);
    premultiplied.fill(QColor(200, 100, 50, 128));
    // The expected colour is read back from the image rather than written as 200, 100, 50, because
    // storing premultiplied values at alpha 128 loses precision. Only the alpha byte, 128, is
    // fixed.
    const QColor back = premultiplied.pixelColor(0, 0);
    const char straight[4] = {char(back.red()), char(back.green()), char(back.blue()), char(128)};
    QTest::newRow("premultiplied") << premultiplied << QByteArray(straight, 4);
  }
  void readRawRgba() {
    QFETCH(QImage, image);
    QFETCH(QByteArray, expected);
    QCOMPARE(qb::readRawRgba(image), std::optional<QByteArray>(expected));
  }

  void readRawRgbaOfNullImageIsNone() { QCOMPARE(qb::readRawRgba(QImage()), std::nullopt); }
};

QTEST_MAIN(BmpEncoderTest)
#include "test_bmp_encoder.moc"
