// The real X11 clipboard under Xvfb, with xclip as the other program.

#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "clipboard/ClipboardNotifier.h"
#include "clipboard/ClipboardOperations.h"
#include "clipboard/ImagePreparation.h"
#include "platform/ClipboardImage.h"
#include "tests/support/AwaitTask.h"
#include "tests/support/Xclip.h"

using namespace qb;
using namespace qb::test;

// Each test gets a fresh AppContainer from init, with watching already started, and cleanup drops
// it, so no clipboard state carries from one test to the next.
class XvfbClipboardTest : public QObject {
  Q_OBJECT

  std::unique_ptr<AppContainer> container_;
  // Points into container_, so cleanup clears it before the container is destroyed.
  ClipboardNotifier* notifier_ = nullptr;
  // Holds the image files written by the image tests and is removed with the test object.
  QTemporaryDir dir_;

  // Sets the clipboard from xclip and waits for our change report to refresh the state.
  bool setByXclip(const char* target, const QByteArray& input) {
    // The spy exists before xclip writes, so a change report delivered at any time after the write
    // is counted.
    QSignalSpy changed(&container_->read(clipboardFacilityProvider), &ClipboardFacility::changed);
    if (!xclipIn(target, input)) return false;
    // A report already counted returns at once; otherwise this waits up to 5 s.
    return changed.count() > 0 || changed.wait(5000);
  }

 private slots:
  // Fails instead of skipping, so a missing environment cannot pass unnoticed.
  void initTestCase() {
    // Never the user's display: xvfb-run gives each run its own server and authority file.
    if (!qEnvironmentVariable("XAUTHORITY").contains(QStringLiteral("xvfb-run")) ||
        QGuiApplication::platformName() != QStringLiteral("xcb"))
      QFAIL("needs xvfb-run with the xcb platform (X server and xclip from scripts/setup)");
    if (QStandardPaths::findExecutable(QStringLiteral("xclip")).isEmpty()) QFAIL("xclip is missing");
    QVERIFY(dir_.isValid());
  }

  // Watching must start after the container exists and before any test sets the clipboard.
  void init() {
    container_ = std::make_unique<AppContainer>();
    notifier_ = &container_->read(clipboardProvider);
    startClipboardWatching(*container_);
  }
  void cleanup() {
    notifier_ = nullptr;
    container_.reset();
  }

  void textFromAnotherProgram() {
    QVERIFY(setByXclip("UTF8_STRING", QString("from xclip ✓").toUtf8()));
    // QTRY retries because the state updates asynchronously after the change report.
    QTRY_COMPARE(notifier_->state().text, std::optional<QString>("from xclip ✓"));
    QCOMPARE(notifier_->state().image, std::nullopt);
    QCOMPARE(notifier_->state().files, QStringList{});
  }

  // The hint with which KeePassXC and KDE's tools mark a copied password reaches the state.
  void passwordManagerHintMarksSecret() {
    QVERIFY(setByXclip("x-kde-passwordManagerHint", "secret"));
    QTRY_VERIFY(notifier_->state().secret);
  }

  // A second identical write still reaches the facility as a report, but the store must not emit a
  // change.
  void sameTextTwiceIsNoNewState() {
    QVERIFY(setByXclip("UTF8_STRING", "twice"));
    QTRY_COMPARE(notifier_->state().text, std::optional<QString>("twice"));
    QSignalSpy stateChanges(notifier_, &StoreBase::changed);
    QSignalSpy reports(&container_->read(clipboardFacilityProvider), &ClipboardFacility::changed);
    QVERIFY(setByXclip("UTF8_STRING", "twice"));
    QVERIFY(reports.count() >= 1);
    // 200 ms gives a late state change time to arrive before the count is checked.
    QTest::qWait(200);
    QCOMPARE(stateChanges.count(), 0);
  }

  void htmlFromAnotherProgram() {
    QVERIFY(setByXclip("text/html", "<p>Hello <b>there</b></p>"));
    QTRY_COMPARE(notifier_->state().html, std::optional<QString>("<p>Hello <b>there</b></p>"));
    // HTML alone shows, and is sent, with the text it reads as.
    QCOMPARE(notifier_->state().text, std::optional<QString>("Hello there"));
  }

  // Far over one X request: the owner sends it in INCR chunks.
  void largeTextFromAnotherProgram() {
    // 24 MiB of 'x', with every 1000th byte a letter cycling through a to z, so that a dropped or
    // reordered chunk changes the content.
    QByteArray text(24 * 1024 * 1024, 'x');
    for (qsizetype i = 0; i < text.size(); i += 1000) text[i] = char('a' + (i / 1000) % 26);
    QVERIFY(setByXclip("UTF8_STRING", text));
    QTRY_COMPARE_WITH_TIMEOUT(notifier_->state().text.value_or(QString()).size(), text.size(), 30000);
    // Every byte is ASCII, so Latin-1 gives back the exact bytes.
    QCOMPARE(notifier_->state().text->toLatin1(), text);
  }

  void pngFromAnotherProgram() {
    QImage image(7, 5, QImage::Format_RGB32);
    image.fill(QColor(20, 140, 220));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    QVERIFY(setByXclip("image/png", png));
    // The image must arrive byte for byte as xclip offered it.
    QTRY_COMPARE(notifier_->state().image, std::optional<QByteArray>(png));
    QCOMPARE(notifier_->state().imageFormat, std::optional(ClipboardImageFormat::png));
    QCOMPARE(notifier_->state().text, std::nullopt);
  }

  void fileListGivesPathsAndNoImage() {
    // The percent-encoded space must come back decoded in the path.
    QVERIFY(setByXclip("text/uri-list", "file:///home/user/My%20Report.pdf\nfile:///tmp/pic.png\n"));
    QTRY_COMPARE(notifier_->state().files, (QStringList{"/home/user/My Report.pdf", "/tmp/pic.png"}));
    QCOMPARE(notifier_->state().image, std::nullopt);
    QCOMPARE(notifier_->state().text, std::nullopt);
  }

  // A list holding only a web link must clear the earlier file path.
  void webLinkGivesNoPath() {
    QVERIFY(setByXclip("text/uri-list", "file:///tmp/before\n"));
    QTRY_COMPARE(notifier_->state().files, QStringList{"/tmp/before"});
    QVERIFY(setByXclip("text/uri-list", "https://example.org/page\n"));
    QTRY_COMPARE(notifier_->state().files, QStringList{});
  }

  void whatWeWriteOtherProgramsRead() {
    writeClipboardText(*container_, QString("written ✓"), QString("<i>written</i>"));
    QCOMPARE(xclipOut("UTF8_STRING").output, QString("written ✓").toUtf8());
    QCOMPARE(xclipOut("text/html").output, QByteArray("<i>written</i>"));
    QTRY_COMPARE(notifier_->state().text, std::optional<QString>("written ✓"));

    writeClipboardText(*container_, QString("text alone"), std::nullopt);
    QCOMPARE(xclipOut("UTF8_STRING").output, QByteArray("text alone"));
    // TARGETS lists every format offered, and text/html must be absent once the HTML argument is
    // nullopt.
    const QByteArray targets = xclipOut("TARGETS").output;
    QVERIFY2(!targets.contains("text/html"), targets.constData());
  }

  void clearedClipboardIsEmptyForOthers() {
    writeClipboardText(*container_, QString("to be cleared"), std::nullopt);
    QTRY_COMPARE(notifier_->state().text, std::optional<QString>("to be cleared"));
    // After clearing, other programs read nothing and the state returns to its default.
    QCoro::waitFor(clearClipboard(*container_, nullptr));
    QCOMPARE(xclipOut("UTF8_STRING").output, QByteArray());
    QTRY_COMPARE(notifier_->state(), ClipboardState{});
  }

  void imageFileOnTheClipboard_data() {
    QTest::addColumn<QString>("fileFormat");
    QTest::newRow("png file") << "png";
    QTest::newRow("jpeg file") << "jpg";
    QTest::newRow("bmp file") << "bmp";
  }
  void imageFileOnTheClipboard() {
    QFETCH(QString, fileFormat);
    QImage image(16, 9, QImage::Format_RGB32);
    image.fill(QColor(200, 30, 60));
    const QString path = dir_.filePath("picture." + fileFormat);
    QVERIFY(image.save(path));
    platform::QtClipboardImageChannel channel;
    QVERIFY(testing::await(channel.copyImage(path)));
    // Other programs get it as PNG and as BMP.
    for (const char* target : {"image/png", "image/bmp"}) {
      const XclipResult read = xclipOut(target);
      QVERIFY2(read.ok, target);
      const QImage back = QImage::fromData(read.output);
      QCOMPARE(back.size(), image.size());
      const QColor centre = back.pixelColor(8, 4);
      // A tolerance of 8 allows for JPEG loss; blue is not checked.
      QVERIFY2(qAbs(centre.red() - 200) < 8 && qAbs(centre.green() - 30) < 8, target);
    }
    // And our own state shows the image.
    QTRY_VERIFY(notifier_->state().image.has_value());
  }

  void imageFileThatIsNoImageFails() {
    const QString path = dir_.filePath("broken.png");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("not an image");
    file.close();
    platform::QtClipboardImageChannel channel;
    // A file that is not an image and a path that does not exist must both raise unreadable.
    for (const QString& file : {path, dir_.filePath("missing.png")}) {
      try {
        testing::await(channel.copyImage(file));
        QFAIL(qPrintable("no failure for " + file));
      } catch (const platform::ClipboardImageError& error) {
        QCOMPARE(error.problem, platform::ImageProblem::unreadable);
      }
    }
  }

  // Decoded, over Qt's own limit of 128 MB: the clipboard has it at full size.
  void imageOverQtsDefaultLimit() {
    // 8200 * 4200 * 4 bytes = 137,760,000, more than 128 MiB (134,217,728 bytes).
    QImage image(8200, 4200, QImage::Format_RGB32);
    image.fill(QColor(10, 120, 40));
    const QString path = dir_.filePath("large.jpg");
    QVERIFY(image.save(path, "JPEG", 80));
    platform::QtClipboardImageChannel channel;
    // Decoding and encoding an image this large gets 60 s instead of the default wait.
    QVERIFY(testing::await(channel.copyImage(path), 60000));
    const XclipResult read = xclipOut("image/png");
    QVERIFY(read.ok);
    QCOMPARE(QImage::fromData(read.output, "PNG").size(), QSize(8200, 4200));
  }
};

QTEST_MAIN(XvfbClipboardTest)
#include "xvfb_test_clipboard.moc"
