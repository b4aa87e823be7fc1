// The crop page on the real X11 clipboard: an image put there by xclip, cropped by dragging the
// handles with the mouse, read back by xclip as "image/bmp" and decoded; and pictures of the page,
// light and dark, wide and narrow. The pictures go to $QB_SCREENSHOT_DIR when it is set (for
// looking at them), else to a temporary folder. Run with QT_SCALE_FACTOR=2 for a high-density
// display.

#include <QBuffer>
#include <QDir>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include "clipboard/ClipboardNotifier.h"
#include "core/Identity.h"
#include "core/Persistence.h"
#include "core/Providers.h"
#include "network/discovery/DiscoveryProviders.h"
#include "CropTestSupport.h"
#include "tests/support/AwaitTask.h"
#include "tests/support/EncodedImage.h"
#include "tests/support/Xclip.h"
#include "ui/AppRoot.h"
#include "ui/nav/Navigator.h"
#include "ui/pages/crop/ImageCropPage.h"
#include "ui/pages/home/ClipboardCard.h"
#include "ui/pages/home/ClipboardImageView.h"
#include "ui/pages/home/ClipboardPage.h"
#include "ui/pages/home/HomePage.h"
#include "ui/widgets/FocusRing.h"
#include "tests/support/Widgets.h"

using qb::testing::named;
using namespace qb;
using namespace qb::test;

namespace {

// 120 x 80 with a sky, a sun and a hill; `cornerSize` x `cornerSize` corners fully transparent.
QImage picture(int cornerSize) {
  // Pixels are set one at a time so each colour is exact; the crop tests then check the alpha of
  // particular pixels.
  QImage image(120, 80, QImage::Format_ARGB32);
  for (int y = 0; y < 80; ++y)
    for (int x = 0; x < 120; ++x) {
      // The hill's top edge is a sawtooth that repeats every 40 columns, falling from row 55 at
      // x=0 to row 46 at x=39; rows below it are green and rows above are sky.
      QColor c = y > 55 - (x % 40) / 4 ? QColor(60, 140, 60) : QColor(120, 180, 230);
      // The sun is the disc of squared distance under 120 around (85, 22), a radius of nearly 11
      // pixels.
      if ((x - 85) * (x - 85) + (y - 22) * (y - 22) < 120) c = QColor(250, 200, 40);
      // A pixel is transparent only when both x and y lie within cornerSize of an edge: with 10,
      // (5, 5) and (115, 75) are clear but (5, 40) is not; with 0, no pixel is.
      const bool corner = (x < cornerSize || x >= 120 - cornerSize) && (y < cornerSize || y >= 80 - cornerSize);
      image.setPixelColor(x, y, corner ? QColor(0, 0, 0, 0) : c);
    }
  return image;
}

// The program with its home page on the real clipboard; no network service is started.
struct App {
  // This is declared first, so the persistence folder outlives container and root, which are
  // destroyed before it.
  QTemporaryDir store;
  std::unique_ptr<AppContainer> container;
  std::unique_ptr<AppRoot> root;

  explicit App(QSize size = {900, 700}, bool dark = false) {
    // The store opens in a fresh temporary folder, so each App starts with empty saved state.
    auto persistence = qb::testing::await(PersistenceService::open(store.path()));
    container = createAppContainer({.persistence = persistence,
                                    .deviceRawInfo = DeviceInfo{DeviceType::linux, "Test model"},
                                    .arguments = QStringList{"--hidden"}});
    // A newly generated security context replaces the provider's own.
    container->overrideWith(securityContextProvider, std::make_shared<SecurityContextStore>(generateSecurityContext()));
    container->overrideWith(networkStateProvider,
                            std::make_shared<NetworkStateNotifier>(LocalAddressSource{
                                [] { return std::optional<QString>(); }, [] { return QStringList{"10.77.0.2"}; }}));
    root = std::make_unique<AppRoot>(*container);
    root->setThemeSelection({dark ? ThemeMode::dark : ThemeMode::light, std::nullopt});
    root->resize(size);
    root->show();
    root->activateWindow();
    // A window that is never exposed only warns; later waits and checks then fail with their own
    // messages.
    if (!QTest::qWaitForWindowExposed(root.get())) qWarning("window not exposed");
    QTest::qWait(50);
  }
  // root is built from *container, so it is released first.
  ~App() {
    root.reset();
    container.reset();
  }
  Navigator& nav() { return root->navigator(); }
  HomePage* home() { return qobject_cast<HomePage*>(nav().home()); }
  ClipboardPage* clipboardPage() { return qobject_cast<ClipboardPage*>(home()->tabPage(HomeTab::clipboard)); }
  // This is nullopt while the clipboard provider holds no image.
  std::optional<QByteArray> clipboardImage() { return container->read(clipboardProvider).state().image; }

  // The image from xclip, once the card shows it.
  bool offerImage(const char* type, const QByteArray& bytes) {
    // If xclip fails to take the bytes, this returns false without waiting.
    if (!xclip({"-i", "-t", type}, bytes).ok) return false;
    // Waits up to 10 s for the provider to hold exactly the offered bytes and for the view to
    // finish decoding them.
    const bool shown = QTest::qWaitFor(
        [&] {
          return clipboardImage() == bytes &&
                 !named<ClipboardImageView>(clipboardPage()->card(), "ClipboardImage")->isDecoding();
        },
        10000);
    QTest::qWait(300);  // the image grows into its place
    return shown;
  }
  ImageCropPage* openCropper() {
    ClipboardImageView* view = named<ClipboardImageView>(clipboardPage()->card(), "ClipboardImage");
    // A click on the centre of the shown image is what opens the cropper.
    QTest::mouseClick(view, Qt::LeftButton, {}, view->imageRect().center());
    // A null result on either timeout lets the caller fail with QVERIFY.
    if (!QTest::qWaitFor([this] { return qobject_cast<ImageCropPage*>(nav().topRoute()) != nullptr; }, 5000))
      return nullptr;
    auto* page = qobject_cast<ImageCropPage*>(nav().topRoute());
    if (!QTest::qWaitFor([page] { return !page->isLoading(); }, 10000)) return nullptr;
    QTest::qWait(400);  // the page's transition
    return page;
  }
};

}  // namespace

class XvfbImageCropTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    // Never the user's display: xvfb-run gives each run its own server and authority file.
    if (!qEnvironmentVariable("XAUTHORITY").contains(QStringLiteral("xvfb-run")) ||
        QGuiApplication::platformName() != QStringLiteral("xcb"))
      QFAIL("needs xvfb-run with the xcb platform (X server and xclip from scripts/setup)");
    if (QStandardPaths::findExecutable(QStringLiteral("xclip")).isEmpty()) QFAIL("xclip is missing");
    const QString dir = qEnvironmentVariable("QB_SCREENSHOT_DIR");
    // temp_ lives as long as the test object, so without the variable the pictures are removed
    // after the run.
    folder_ = dir.isEmpty() ? temp_.path() : dir;
    QDir().mkpath(folder_);
    suffix_ = qEnvironmentVariable("QT_SCALE_FACTOR").isEmpty() ? QString()
                                                                 : "@" + qEnvironmentVariable("QT_SCALE_FACTOR") + "x";
  }

  // Both corners dragged in by 4 pixels; the new corners lie in the transparent 10 x 10 ones.
  void cropReachesTheX11Clipboard_data() {
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<QByteArray>("image");
    QTest::addColumn<bool>("transparentCorners");
    // JPEG keeps no alpha, so its row uses picture(0) and expects opaque corners.
    QTest::newRow("PNG with transparent corners") << QByteArray("image/png") << encodedImage(picture(10), "PNG") << true;
    QTest::newRow("JPEG") << QByteArray("image/jpeg") << encodedImage(picture(0), "JPEG") << false;
  }
  void cropReachesTheX11Clipboard() {
    QFETCH(QByteArray, type);
    QFETCH(QByteArray, image);
    QFETCH(bool, transparentCorners);
    App app;
    QVERIFY2(app.offerImage(type.constData(), image), "the clipboard's image did not reach the card");
    ImageCropPage* page = app.openCropper();
    QVERIFY(page);
    ImageCropper* cropper = page->cropper();
    // The points are in the 120 x 80 image's pixels: (0, 0) to (4, 4) moves the top-left corner,
    // and (120, 80) to (116, 76) moves the bottom-right.
    drag(cropper, onScreen(cropper, {0, 0}), onScreen(cropper, {4, 4}));
    drag(cropper, onScreen(cropper, {120, 80}), onScreen(cropper, {116, 76}));
    const QRect crop = cropper->cropRect();
    // right() is inclusive, so an edge dragged to 116 gives 115; one pixel either way allows for
    // rounding between screen and image.
    QVERIFY2(std::abs(crop.left() - 4) <= 1 && std::abs(crop.right() - 115) <= 1, qPrintable(QString::number(crop.width())));
    QTest::mouseClick(named<QPushButton>(page, "CropDone"), Qt::LeftButton);
    // Waits until the provider holds an image other than the original bytes.
    QTRY_VERIFY_WITH_TIMEOUT(app.clipboardImage() && *app.clipboardImage() != image, 10000);

    // TARGETS lists every format the clipboard owner now offers.
    const XclipResult targets = xclip({"-o", "-t", "TARGETS"});
    QVERIFY(targets.ok);
    QVERIFY2(targets.output.contains("image/bmp"), targets.output.constData());
    QVERIFY2(targets.output.contains("image/png"), targets.output.constData());
    const XclipResult read = xclip({"-o", "-t", "image/bmp"});
    QVERIFY(read.ok);
    const QImage bmp = QImage::fromData(read.output, "BMP");
    // For the crop from (4, 4) to (115, 75) this is about 112 x 72.
    QCOMPARE(bmp.size(), crop.size());
    // Browsers and chat programs read the PNG: the same pixels.
    const XclipResult png = xclip({"-o", "-t", "image/png"});
    QVERIFY(png.ok);
    // Both are converted to one format because each decoder may return a different one.
    QCOMPARE(QImage::fromData(png.output, "PNG").convertToFormat(QImage::Format_ARGB32),
             bmp.convertToFormat(QImage::Format_ARGB32));
    // w and h are the last column and row, not the sizes.
    const int w = bmp.width() - 1, h = bmp.height() - 1;
    // Each crop corner falls inside a 10 x 10 transparent corner: (4, 4) has both values under 10,
    // and (115, 75) has x at least 110 and y at least 70.
    for (QPoint corner : {QPoint(0, 0), QPoint(w, 0), QPoint(0, h), QPoint(w, h)})
      QCOMPARE(bmp.pixelColor(corner).alpha(), transparentCorners ? 0 : 255);
    // Opaque pixels stay opaque, and a JPEG's BMP is opaque everywhere.
    bool allOpaque = true;
    for (int y = 0; y <= h; ++y)
      for (int x = 0; x <= w; ++x) allOpaque = allOpaque && bmp.pixelColor(x, y).alpha() == 255;
    // For the PNG row the clear corners make allOpaque false; for the JPEG row every pixel must be
    // 255.
    QCOMPARE(allOpaque, !transparentCorners);
    // The middle, near (64, 44) in the original, is hill or sky and must stay opaque.
    QCOMPARE(bmp.pixelColor(bmp.width() / 2, bmp.height() / 2).alpha(), 255);
    // The card is showing an image again once the crop is on the clipboard.
    QTRY_COMPARE(app.clipboardPage()->card()->shownKind(), QStringLiteral("image"));
  }

  void cancelLeavesTheClipboard() {
    App app;
    const QByteArray png = encodedImage(picture(10), "PNG");
    QVERIFY(app.offerImage("image/png", png));
    ImageCropPage* page = app.openCropper();
    QVERIFY(page);
    drag(page->cropper(), onScreen(page->cropper(), {0, 0}), onScreen(page->cropper(), {40, 30}));
    // Escape is sent to the frame after a drag, so a changed crop is also dropped.
    QTest::keyClick(page->cropper()->frame(), Qt::Key_Escape);
    // Waits for the cropper to close and the home page to be on top again.
    QTRY_COMPARE(app.nav().topRoute(), app.nav().home());
    QTest::qWait(300);
    const XclipResult targets = xclip({"-o", "-t", "TARGETS"});
    // No "image/bmp" target here, unlike after a finished crop, so nothing new was written.
    QVERIFY(!targets.output.contains("image/bmp"));
    const XclipResult read = xclip({"-o", "-t", "image/png"});
    QVERIFY(read.ok);
    // The original PNG is still offered, byte for byte.
    QCOMPARE(read.output, png);
  }

  void screens_data() {
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("state");
    // Three rows per theme, plus two light-only rows below: eight in all.
    for (bool dark : {false, true}) {
      const QString mode = dark ? "dark" : "light";
      QTest::newRow(qPrintable("crop-" + mode)) << dark << QSize(900, 700) << "square";
      QTest::newRow(qPrintable("crop-narrow-" + mode)) << dark << QSize(380, 640) << "free";
      QTest::newRow(qPrintable("crop-keyboard-" + mode)) << dark << QSize(900, 700) << "keyboard";
    }
    // 320 x 320 is the smallest window the pictures cover.
    QTest::newRow("crop-minimum") << false << QSize(320, 320) << "free";
    QTest::newRow("crop-broken") << false << QSize(900, 700) << "broken";
  }
  void screens() {
    QFETCH(bool, dark);
    QFETCH(QSize, size);
    QFETCH(QString, state);
    App app(size, dark);
    // Scaling by 10 makes the image 1200 x 800, so the drags below use those coordinates and the
    // transparent corners are 100 x 100.
    QByteArray bytes = encodedImage(picture(10).scaled(1200, 800), "PNG");
    // An eight-byte PNG signature followed by 64 'x' bytes is not a complete PNG, so the page
    // opens with data it cannot show as a picture.
    if (state == "broken") bytes = QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(64, 'x');
    // The page is pushed directly with these bytes, skipping the clipboard; the lambda reads the
    // navigator's current scheme on each call, so it follows the chosen theme.
    auto* page = new ImageCropPage(app.root->texts(), [&]() -> const ColorScheme& { return app.nav().colorScheme(); },
                                   bytes);
    // With no transition there is no animation to wait for before the picture.
    app.nav().pushPage(page, PageTransition::none());
    QTRY_VERIFY_WITH_TIMEOUT(!page->isLoading(), 10000);
    ImageCropper* cropper = page->cropper();
    if (state == "square" || state == "keyboard") {
      // Square aspect, then the bottom-right corner dragged from (900, 800) to (800, 650), then a
      // horizontal flip.
      QTest::mouseClick(page->aspectButton(CropAspect::square), Qt::LeftButton);
      drag(cropper, onScreen(cropper, {900, 800}), onScreen(cropper, {800, 650}));
      QTest::mouseClick(named<IconButton>(page, "CropFlipHorizontally"), Qt::LeftButton);
    }
    if (state == "free") drag(cropper, onScreen(cropper, {0, 0}), onScreen(cropper, {150, 100}));
    if (state == "keyboard") {
      cropper->frame()->setFocus();
      // The Left key goes through the window so the app registers keyboard use; the wait below
      // needs the focus ring to have a target.
      QTest::keyClick(app.root->windowHandle(), Qt::Key_Left);
      QTRY_VERIFY(app.root->focusRing().target() != nullptr);
    }
    // The pointer rests over the image so the picture includes its hover look.
    if (state == "square") QTest::mouseMove(cropper, onScreen(cropper, {300, 300}));
    QTest::qWait(300);
    const QImage shot = app.root->grab().toImage();
    QSet<QRgb> colours;
    // Sampling every seventh pixel in both directions is enough to tell a real page from a blank
    // grab.
    for (int y = 0; y < shot.height(); y += 7)
      for (int x = 0; x < shot.width(); x += 7) colours.insert(shot.pixel(x, y));
    QVERIFY(colours.size() > 3);
    QVERIFY(shot.save(folder_ + "/" + QString::fromLatin1(QTest::currentDataTag()) + suffix_ + ".png"));
  }

 private:
  QTemporaryDir temp_;
  QString folder_;
  QString suffix_;
};

QTEST_MAIN(XvfbImageCropTest)
#include "xvfb_test_image_crop.moc"
