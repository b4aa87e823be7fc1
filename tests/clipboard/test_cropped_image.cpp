#include <QBuffer>
#include <QImage>
#include <QtEndian>
#include <QtTest>

#include "clipboard/CroppedImage.h"
#include "tests/clipboard/FakeClipboard.h"
#include "tests/support/AwaitTask.h"
#include "tests/support/EncodedImage.h"

using namespace qb;
using namespace qb::test;

namespace {

// A w x h picture: opaque red, with a fully transparent top-left pixel when `transparentCorner`.
QImage picture(int width, int height, bool transparentCorner) {
  QImage image(width, height, QImage::Format_ARGB32);
  image.fill(QColor(200, 30, 40));
  if (transparentCorner) image.setPixelColor(0, 0, QColor(0, 0, 0, 0));
  return image;
}

// The crop result: a 3 x 2 bitmap whose first pixel is half transparent blue.
QImage cropResult() {
  QImage image(3, 2, QImage::Format_ARGB32);
  image.fill(QColor(10, 200, 30));
  image.setPixelColor(0, 0, QColor(0, 0, 255, 128));
  return image;
}

qint32 le32(const QByteArray& data, int at) { return qFromLittleEndian<qint32>(data.constData() + at); }

struct Fixture {
  std::shared_ptr<FakeClipboardFacility> facility = std::make_shared<FakeClipboardFacility>();
  AppContainer container;
  Fixture() {
    container.overrideWith<ClipboardFacility>(clipboardFacilityProvider, facility);
    facility->set({{{{"text/plain", "old"}}}});
  }
};

}  // namespace

class CroppedImageTest : public QObject {
  Q_OBJECT

 private slots:
  // The BMP keeps the crop's alpha only when the uncropped image had transparency.
  void alphaFollowsTheSource_data() {
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<int>("firstAlpha");
    QTest::newRow("PNG with a transparent pixel") << encodedImage(picture(8, 8, true), "PNG") << 128;
    QTest::newRow("PNG with alpha, all opaque") << encodedImage(picture(8, 8, false), "PNG") << 255;
    QTest::newRow("JPEG") << encodedImage(picture(8, 8, false), "JPEG") << 255;
    QTest::newRow("bytes that are no image") << QByteArray("\x89PNG\r\n\x1a\nbroken", 14) << 255;
    // Larger than the toolkit's default decoding limit of 128 MB.
    QTest::newRow("6000 x 6000 PNG with a transparent pixel") << encodedImage(picture(6000, 6000, true), "PNG") << 128;
  }
  void alphaFollowsTheSource() {
    QFETCH(QByteArray, source);
    QFETCH(int, firstAlpha);
    Fixture f;
    QVERIFY(testing::await(writeCroppedImage(f.container, source, [] { return cropResult(); })));
    QCOMPARE(f.facility->writes, 1);
    QCOMPARE(f.facility->content.size(), size_t(1));
    const QMimeData& item = *f.facility->content.front();
    QCOMPARE(item.formats(), (QStringList{"image/bmp", "image/png"}));
    const QByteArray bmp = item.data("image/bmp");
    QCOMPARE(bmp.size(), 122 + 3 * 2 * 4);
    QCOMPARE(le32(bmp, 18), 3);
    QCOMPARE(le32(bmp, 22), -2);
    // Red, green, blue, alpha from the top row down.
    QCOMPARE(bmp.mid(122, 4), QByteArray("\x00\x00\xff", 3) + char(firstAlpha));
    QCOMPARE(bmp.mid(126, 4), QByteArray("\x0a\xc8\x1e\xff", 4));
    // The toolkit's own reader sees the same pixels.
    const QImage back = QImage::fromData(bmp, "BMP");
    QCOMPARE(back.size(), QSize(3, 2));
    QCOMPARE(back.pixelColor(0, 0).alpha(), firstAlpha);
    QCOMPARE(back.pixelColor(2, 1), QColor(10, 200, 30));
    // The PNG beside it, for programs that read no BMP: the same pixels, with alpha only when kept.
    const QImage png = QImage::fromData(item.data("image/png"), "PNG");
    QCOMPARE(png.hasAlphaChannel(), firstAlpha != 255);
    QCOMPARE(png.convertToFormat(QImage::Format_ARGB32), back.convertToFormat(QImage::Format_ARGB32));
  }

  void nothingIsWrittenWithoutPixels() {
    Fixture f;
    QVERIFY(!testing::await(writeCroppedImage(f.container, encodedImage(picture(4, 4, true), "PNG"), [] { return QImage(); })));
    QCOMPARE(f.facility->writes, 0);
    QCOMPARE(f.facility->content.front()->text(), QStringLiteral("old"));
  }

  void aFailedWriteThrows() {
    Fixture f;
    f.facility->failWrites = true;
    QVERIFY_THROWS_EXCEPTION(ClipboardError,
                             testing::await(writeCroppedImage(f.container, QByteArray(), [] { return cropResult(); })));
    QCOMPARE(f.facility->content.front()->text(), QStringLiteral("old"));
  }

  void onePixel() {
    const QByteArray bmp = encodeRgbaAsBmp(QByteArray("\x01\x02\x03\x00", 4), 1, 1, false);
    QCOMPARE(bmp.size(), 126);
    QCOMPARE(QImage::fromData(bmp, "BMP").pixelColor(0, 0), QColor(1, 2, 3, 0));
    QCOMPARE(encodeRgbaAsBmp(QByteArray("\x01\x02\x03\x00", 4), 1, 1, true).back(), char(0xFF));
  }
};

QTEST_MAIN(CroppedImageTest)
#include "test_cropped_image.moc"
