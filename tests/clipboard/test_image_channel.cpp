// The image channel's worker hand-off: images decoded off the interface thread, one at a time,
// with the newest request or clipboard change winning; the problems an image file can have.

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QTemporaryDir>
#include <QtTest>

#include "platform/ClipboardImage.h"
#include "tests/support/AwaitTask.h"

using namespace qb;
using namespace qb::platform;

Q_DECLARE_METATYPE(qb::platform::ImageProblem)

class ImageChannelTest : public QObject {
  Q_OBJECT

  QTemporaryDir dir_;

  QString imageFile(const QString& name, QSize size, const char* format, QColor colour = QColor(200, 30, 60)) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    const QString path = dir_.filePath(name);
    if (!image.save(path, format)) qFatal("cannot write the fixture");
    return path;
  }

  static QClipboard* clipboard() { return QGuiApplication::clipboard(); }

 private slots:
  void init() { clipboard()->clear(); }

  // A JPEG is offered as itself and as PNG, at full size.
  void preparedFormats() {
    const QString path = imageFile("photo.jpg", {64, 48}, "JPEG");
    QtClipboardImageChannel channel;
    QVERIFY(testing::await(channel.copyImage(path)));
    const QMimeData* data = clipboard()->mimeData();
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(data->data("image/jpeg"), file.readAll());
    QCOMPARE(QImage::fromData(data->data("image/png"), "PNG").size(), QSize(64, 48));
  }

  // A second image asked for while the first is still being decoded: only the second lands.
  void newerRequestWins() {
    const QString first = imageFile("first.png", {3000, 2000}, "PNG", Qt::red);
    const QString second = imageFile("second.png", {20, 10}, "PNG", Qt::blue);
    QtClipboardImageChannel channel;
    auto firstTask = channel.copyImage(first);
    auto secondTask = channel.copyImage(second);
    QVERIFY(!testing::await(std::move(firstTask)));
    QVERIFY(testing::await(std::move(secondTask)));
    QCOMPARE(QImage::fromData(clipboard()->mimeData()->data("image/png")).size(), QSize(20, 10));
  }

  // The user copies something else while an image is decoded: the clipboard keeps it.
  void newerClipboardChangeWins() {
    const QString path = imageFile("late.png", {3000, 2000}, "PNG");
    QtClipboardImageChannel channel;
    auto task = channel.prepare(path);
    clipboard()->setText(QStringLiteral("copied meanwhile"));
    QCOMPARE(testing::await(std::move(task)), nullptr);
    QCOMPARE(clipboard()->text(), QStringLiteral("copied meanwhile"));
    QVERIFY(!clipboard()->mimeData()->hasImage());
  }

  // Prepared, then overtaken before it is written: the write changes nothing.
  void writeOfAnOvertakenImage() {
    QtClipboardImageChannel channel;
    const auto prepared = testing::await(channel.prepare(imageFile("a.bmp", {8, 8}, "BMP")));
    QVERIFY(prepared);
    clipboard()->setText(QStringLiteral("newer"));
    QVERIFY(!channel.write(*prepared));
    QCOMPARE(clipboard()->text(), QStringLiteral("newer"));
  }

  void problems_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<ImageProblem>("problem");
    QTest::newRow("no image") << QByteArray("plain words, no pixels") << ImageProblem::unreadable;
    QTest::newRow("cut short") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) << ImageProblem::unreadable;
    // A valid header of 20000 x 20000 pixels: 1.6 GB decoded, over the limit; refused unread.
    const QByteArray huge = QByteArray::fromHex(
        "89504e470d0a1a0a0000000d4948445200004e2000004e2008020000006c12d16e0000000b49444154789c636040050000"
        "10000139bd8f650000000049454e44ae426082");
    QTest::newRow("too large") << huge << ImageProblem::tooLarge;
  }
  void problems() {
    QFETCH(QByteArray, content);
    QFETCH(ImageProblem, problem);
    const QString path = dir_.filePath("bad.png");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
    file.close();
    QtClipboardImageChannel channel;
    try {
      testing::await(channel.prepare(path));
      QFAIL("no failure");
    } catch (const ClipboardImageError& error) {
      QCOMPARE(error.problem, problem);
    }
  }
};

QTEST_MAIN(ImageChannelTest)
#include "test_image_channel.moc"
