/*
 * Drives the image crop page and the crop flow around it through real widgets and simulated input.
 * It covers ratio buttons, mouse drags on the handles and inside, arrow keys, flips, reset,
 * closing with or without a result, extreme and undecodable images, and picking an image file.
 * CropShell pushes a crop page built from encoded bytes onto a bare shell and waits until it has
 * loaded, keeping the outcome the page is closed with. CropHome instead puts an image on the fake
 * clipboard, waits for the home card to show it and opens the cropper by clicking it, so tests can
 * inspect what is written back to the clipboard and what the card and message bar show. FakePicker
 * stands in for the image picker so the pick action's answers and failures can be chosen per row.
 */
#include <QBuffer>
#include <QMenu>
#include <QPushButton>
#include <QtTest>

#include "CropTestSupport.h"
#include "HomeTestSupport.h"
#include "UiTestSupport.h"
#include "locales/LocaleSettings.h"
#include "tests/support/EncodedImage.h"
#include "texts/TextCatalog.h"
#include "ui/pages/crop/ImageActions.h"
#include "ui/pages/crop/ImageCropPage.h"
#include "ui/pages/home/ClipboardImageView.h"
#include "ui/widgets/FocusRing.h"
#include "tests/support/Widgets.h"

using qb::testing::named;
using namespace qb;
using namespace qb::test;

// Registering these types lets them be used as data columns and fetched with QFETCH.
Q_DECLARE_METATYPE(qb::CropAspect)
Q_DECLARE_METATYPE(Qt::KeyboardModifiers)

namespace {

// Uses ARGB32 so an alpha channel exists, even though the default colour is fully opaque.
QImage filled(int width, int height, QColor colour = QColor(40, 120, 200)) {
  QImage image(width, height, QImage::Format_ARGB32);
  image.fill(colour);
  return image;
}

// 2 x 2: red, green in the top row; blue, white below.
QImage quadrants() {
  // Each pixel has a distinct colour, so pixel (0, 0) of a result shows which source pixel landed
  // there; after a horizontal flip, for example, green is at (0, 0).
  QImage image(2, 2, QImage::Format_ARGB32);
  image.setPixelColor(0, 0, Qt::red);
  image.setPixelColor(1, 0, Qt::green);
  image.setPixelColor(0, 1, Qt::blue);
  image.setPixelColor(1, 1, Qt::white);
  return image;
}

// 100 x 100 opaque, with the 10 x 10 corners fully transparent.
QImage transparentCorners() {
  // A pixel is cleared only when both x and y lie in an outer 10-pixel band. For example, (5, 95)
  // becomes transparent, but (5, 50) on the left edge stays opaque.
  QImage image = filled(100, 100, QColor(250, 180, 0));
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x)
      if ((x < 10 || x >= 90) && (y < 10 || y >= 90)) image.setPixelColor(x, y, QColor(0, 0, 0, 0));
  return image;
}

// Screen pixels are rounded to image pixels: one pixel either way is the same drag.
bool nearlyEqual(const QRect& a, const QRect& b) {
  // Each of the four edges may differ by at most one pixel. For example, QRect(6, 5, 94, 95)
  // matches QRect(5, 5, 95, 95), because its left differs by 1 and both rights are 99.
  return std::abs(a.left() - b.left()) <= 1 && std::abs(a.top() - b.top()) <= 1 &&
         std::abs(a.right() - b.right()) <= 1 && std::abs(a.bottom() - b.bottom()) <= 1;
}

QString describe(const QRect& r) {
  // Formats a rectangle as position and size for failure messages.
  return QStringLiteral("(%1, %2, %3 x %4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Gives each test a fresh shell with one crop page on top of the navigator.
struct CropShell : Shell {
  ImageCropPage* page = nullptr;
  // Holds the value the page is popped with: a CropResult after Done, and no valid value after
  // Escape, the close button or a failed load, as the closing tests check.
  std::shared_ptr<Outcome<QVariant>> closed;

  explicit CropShell(const QByteArray& bytes, QSize size = {800, 600}) : Shell(size) {
    // The colour scheme is looked up through the shell's navigator whenever the page calls this
    // function, rather than being passed as a fixed value.
    page = new ImageCropPage(root->texts(), [this]() -> const ColorScheme& { return nav().colorScheme(); }, bytes);
    closed = capture(nav().pushPage(page, PageTransition::none()));
    // The long wait leaves room to decode the 8000 x 8000 image. A timeout only warns, so the test
    // carries on and its own checks fail.
    if (!QTest::qWaitFor([this] { return !page->isLoading(); }, 120000)) qWarning("the image did not load");
  }
  ImageCropper* cropper() const { return page->cropper(); }
};

// A picker that answers what the test says, or fails.
struct FakePicker : ImagePicker {
  // Returned from pickImageFile when no failure is set; an empty optional means nothing was
  // chosen.
  std::optional<QString> answer;
  // When set, pickImageFile throws a runtime_error carrying this text, so the awaiting code sees
  // the picker fail.
  std::optional<QString> failure;
  bool wasOpenWhileAsked = false;
  AppLifecycleWrapper* lifecycle = nullptr;
  int asked = 0;
  // Counts each call and, if a lifecycle is given, records whether it reported the picker open at
  // the moment of the call.
  QCoro::Task<std::optional<QString>> pickImageFile(QWidget*) override {
    ++asked;
    if (lifecycle) wasOpenWhileAsked = lifecycle->pickerOpen();
    if (failure) throw std::runtime_error(failure->toStdString());
    co_return answer;
  }
};

// The home page with an image on the fake clipboard, the card showing it.
struct CropHome : HomeShell {
  QByteArray original;
  // Publishes the image as PNG on the fake clipboard and emits changed so the home page reads it.
  // The test fails unless, within ten seconds, the card shows the image and its view has finished
  // decoding.
  explicit CropHome(const QByteArray& image) : original(image) {
    peer.clipboard->set({{{{"image/png", image}}}});
    emit peer.clipboard->changed();
    if (!QTest::qWaitFor(
            [this] {
              return card()->shownKind() == "image" &&
                     !named<ClipboardImageView>(card(), "ClipboardImage")->isDecoding();
            },
            10000))
      QTest::qFail("the card did not show the clipboard's image", __FILE__, __LINE__);
    QTest::qWait(300);  // the image grows into its place
  }
  ClipboardCard* card() { return clipboardPage()->card(); }
  // Clicks the centre of the shown image. It returns nullptr if no crop page reaches the top
  // within five seconds or the page does not finish loading within ten, which callers catch with
  // QVERIFY.
  ImageCropPage* openCropper() {
    ClipboardImageView* view = named<ClipboardImageView>(card(), "ClipboardImage");
    QTest::mouseClick(view, Qt::LeftButton, {}, view->imageRect().center());
    if (!QTest::qWaitFor([this] { return qobject_cast<ImageCropPage*>(nav().topRoute()) != nullptr; }, 5000))
      return nullptr;
    auto* page = qobject_cast<ImageCropPage*>(nav().topRoute());
    if (page && !QTest::qWaitFor([page] { return !page->isLoading(); }, 10000)) return nullptr;
    return page;
  }
  // Returns empty unless the clipboard holds exactly one entry; otherwise returns that entry's BMP
  // data.
  QByteArray clipboardBmp() const {
    if (peer.clipboard->content.size() != 1) return {};
    return peer.clipboard->content.front()->data("image/bmp");
  }
};

}  // namespace

class ImageCropTest : public QObject {
  Q_OBJECT

 private slots:
  // Runs before every test; test mode points QStandardPaths at test-specific locations instead of
  // the user's own.
  void init() { QStandardPaths::setTestModeEnabled(true); }

  void labelsComeFromTheCatalog_data() {
    QTest::addColumn<std::optional<AppLocale>>("locale");
    QTest::addColumn<QStringList>("labels");  // square, original, free, reset, flip v, flip h, done, cancel
    QTest::newRow("English") << std::optional<AppLocale>()
                             << QStringList{"Square", "Original", "Free", "Reset", "Flip Vertically",
                                            "Flip Horizontally", "Done", "Cancel"};
    QTest::newRow("German") << std::optional<AppLocale>(AppLocale::de)
                            << QStringList{"Quadrat", "Original", "Frei", "Zurücksetzen", "Vertikal spiegeln",
                                           "Horizontal spiegeln", "Fertig", "Abbrechen"};
  }
  // A row without a locale checks the default English labels. For German, the locale change is
  // awaited before the page is built, so the page reads its texts in that language.
  void labelsComeFromTheCatalog() {
    QFETCH(std::optional<AppLocale>, locale);
    QFETCH(QStringList, labels);
    Shell shell;
    if (locale) {
      auto applied = capture(shell.container->read(localeSettingsProvider).applyLocale(*locale, false));
      QTRY_VERIFY(applied->done);
    }
    ImageCropPage page(shell.root->texts(), [&]() -> const ColorScheme& { return shell.nav().colorScheme(); },
                       encodedImage(filled(4, 4), "PNG"));
    // The flip and back buttons show only icons, so their tooltips stand in for the text and are
    // compared in the same order as the labels column.
    const QStringList shown{page.aspectButton(CropAspect::square)->text(),
                            page.aspectButton(CropAspect::original)->text(),
                            page.aspectButton(CropAspect::free)->text(),
                            page.resetButton()->text(),
                            named<IconButton>(&page, "CropFlipVertically")->toolTip(),
                            named<IconButton>(&page, "CropFlipHorizontally")->toolTip(),
                            named<QPushButton>(&page, "CropDone")->text(),
                            page.backButton()->toolTip()};
    QCOMPARE(shown, labels);
    // Icon-only buttons are named for screen readers too.
    QCOMPARE(named<IconButton>(&page, "CropFlipVertically")->accessibleName(), labels[4]);
    QCOMPARE(named<IconButton>(&page, "CropFlipHorizontally")->accessibleName(), labels[5]);
    QCOMPARE(page.backButton()->accessibleName(), labels[7]);
  }

  // Choosing a ratio fits the largest rectangle of it into the current one, around its centre.
  void aspectRatios_data() {
    QTest::addColumn<QRect>("start");
    QTest::addColumn<CropAspect>("aspect");
    QTest::addColumn<QRect>("expected");
    QTest::newRow("square of the whole") << QRect(0, 0, 400, 200) << CropAspect::square << QRect(100, 0, 200, 200);
    QTest::newRow("original of the whole") << QRect(0, 0, 400, 200) << CropAspect::original << QRect(0, 0, 400, 200);
    // The original ratio is 400:200, which is 2:1. The widest 2:1 rectangle inside 100 x 200 is
    // 100 x 50, centred at top (200 - 50) / 2 = 75. In the row above, a 200 x 200 square inside
    // 400 x 200 sits at left (400 - 200) / 2 = 100.
    QTest::newRow("original of a tall part") << QRect(0, 0, 100, 200) << CropAspect::original << QRect(0, 75, 100, 50);
    QTest::newRow("square of a tall part") << QRect(10, 0, 100, 200) << CropAspect::square << QRect(10, 50, 100, 100);
    QTest::newRow("free keeps it") << QRect(10, 20, 30, 40) << CropAspect::free << QRect(10, 20, 30, 40);
  }
  void aspectRatios() {
    QFETCH(QRect, start);
    QFETCH(CropAspect, aspect);
    QFETCH(QRect, expected);
    CropShell shell(encodedImage(filled(400, 200), "PNG"));
    ImageCropper* cropper = shell.cropper();
    // The rectangle is set first because the chosen ratio is fitted inside the current rectangle,
    // not inside the whole image.
    cropper->setCropRect(start);
    QTest::mouseClick(shell.page->aspectButton(aspect), Qt::LeftButton);
    QCOMPARE(cropper->aspect(), aspect);
    QCOMPARE(cropper->cropRect(), expected);
    QVERIFY(shell.page->aspectButton(aspect)->isChecked());
  }

  // The corners, the edges and the inside, dragged with the mouse (image pixels given).
  void mouseDrags_data() {
    QTest::addColumn<CropAspect>("aspect");
    QTest::addColumn<QRect>("start");
    QTest::addColumn<QPointF>("from");
    QTest::addColumn<QPointF>("to");
    QTest::addColumn<QRect>("expected");
    const QRect whole(0, 0, 400, 200);
    const CropAspect free = CropAspect::free;
    // Points are in image pixels and are converted to screen points by onScreen before dragging.
    // Free rows start from the given rectangle.
    QTest::newRow("top-left corner") << free << whole << QPointF(0, 0) << QPointF(100, 50) << QRect(100, 50, 300, 150);
    QTest::newRow("bottom-right corner") << free << whole << QPointF(400, 200) << QPointF(250, 120)
                                         << QRect(0, 0, 250, 120);
    QTest::newRow("right edge") << free << whole << QPointF(400, 100) << QPointF(300, 100) << QRect(0, 0, 300, 200);
    QTest::newRow("top edge") << free << whole << QPointF(200, 0) << QPointF(200, 80) << QRect(0, 80, 400, 120);
    // The drag ends 8 pixels left of the image, and the left edge is held at 0, which gives the
    // whole image back.
    QTest::newRow("left edge held outside the image") << free << QRect(50, 0, 350, 200) << QPointF(50, 100)
                                                      << QPointF(-8, 100) << whole;
    QTest::newRow("inside moves it") << free << QRect(0, 0, 100, 100) << QPointF(50, 50) << QPointF(150, 80)
                                     << QRect(100, 30, 100, 100);
    // A move of (550, 350) would leave the image, so the rectangle is stopped at the right and
    // bottom edges: 400 - 100 = 300 and 200 - 100 = 100.
    QTest::newRow("moved past the corner stays inside") << free << QRect(0, 0, 100, 100) << QPointF(50, 50)
                                                        << QPointF(600, 400) << QRect(300, 100, 100, 100);
    // Setting the square ratio on the whole image gives (100, 0, 200, 200). Dragging its
    // bottom-right corner from (300, 200) to (250, 150) keeps the top-left corner and gives a 150
    // x 150 square.
    QTest::newRow("square, corner keeps the square") << CropAspect::square << whole << QPointF(300, 200)
                                                     << QPointF(250, 150) << QRect(100, 0, 150, 150);
    // The right edge of the (100, 0, 200, 200) square moves to 280, giving width 180. The height
    // follows to 180 and shrinks evenly top and bottom: top = (200 - 180) / 2 = 10.
    QTest::newRow("square, edge grows both ways") << CropAspect::square << whole << QPointF(300, 100)
                                                  << QPointF(280, 100) << QRect(100, 10, 180, 180);
    // The original ratio keeps the whole 400 x 200 image, and the top-left corner moved to (200,
    // 100) leaves 200 x 100, which is still 2:1.
    QTest::newRow("original, corner keeps 2:1") << CropAspect::original << whole << QPointF(0, 0)
                                                << QPointF(200, 100) << QRect(200, 100, 200, 100);
  }
  void mouseDrags() {
    QFETCH(CropAspect, aspect);
    QFETCH(QRect, start);
    QFETCH(QPointF, from);
    QFETCH(QPointF, to);
    QFETCH(QRect, expected);
    CropShell shell(encodedImage(filled(400, 200), "PNG"));
    ImageCropper* cropper = shell.cropper();
    cropper->setAspect(aspect);
    // For square and original rows, the rectangle that setAspect fitted into the image is the
    // start; the given start is applied only for free rows.
    if (aspect == CropAspect::free) cropper->setCropRect(start);
    drag(cropper, onScreen(cropper, from), onScreen(cropper, to));
    // Screen points round to image pixels, so a one-pixel difference per edge is accepted.
    QVERIFY2(nearlyEqual(cropper->cropRect(), expected),
             qPrintable(describe(cropper->cropRect()) + " instead of " + describe(expected)));
  }

  void rectangleKeepsItsLeastSize() {
    CropShell shell(encodedImage(filled(400, 200), "PNG"));
    ImageCropper* cropper = shell.cropper();
    // The right edge dragged past the left one.
    drag(cropper, onScreen(cropper, {400, 100}), onScreen(cropper, {-10, 100}));
    // Screen pixels per image pixel, used to turn the screen-side minimum into image pixels.
    const double scale = cropper->imageRect().width() / 400;
    // The right edge cannot cross the left one. The rectangle keeps at least kMinScreenSide on
    // screen, allowing one pixel of rounding, and the untouched left edge stays at 0.
    QVERIFY(cropper->cropRect().width() * scale >= ImageCropper::kMinScreenSide - 1);
    QCOMPARE(cropper->cropRect().left(), 0);
  }

  // Arrow keys move the rectangle, Shift resizes it, Ctrl steps by one image pixel.
  void keyboard_data() {
    QTest::addColumn<CropAspect>("aspect");
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QPoint>("move");  // in steps
    QTest::addColumn<QSize>("grow");   // in steps
    QTest::addColumn<bool>("onePixel");
    const CropAspect free = CropAspect::free;
    const Qt::KeyboardModifiers none;
    QTest::newRow("right") << free << int(Qt::Key_Right) << none << QPoint(1, 0) << QSize(0, 0) << false;
    QTest::newRow("up") << free << int(Qt::Key_Up) << none << QPoint(0, -1) << QSize(0, 0) << false;
    QTest::newRow("ctrl+left") << free << int(Qt::Key_Left) << Qt::KeyboardModifiers(Qt::ControlModifier)
                               << QPoint(-1, 0) << QSize(0, 0) << true;
    QTest::newRow("shift+right") << free << int(Qt::Key_Right) << Qt::KeyboardModifiers(Qt::ShiftModifier) << QPoint()
                                 << QSize(1, 0) << false;
    QTest::newRow("shift+up") << free << int(Qt::Key_Up) << Qt::KeyboardModifiers(Qt::ShiftModifier) << QPoint()
                              << QSize(0, -1) << false;
    QTest::newRow("square, shift+down") << CropAspect::square << int(Qt::Key_Down)
                                        << Qt::KeyboardModifiers(Qt::ShiftModifier) << QPoint() << QSize(1, 1) << false;
  }
  void keyboard() {
    QFETCH(CropAspect, aspect);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QPoint, move);
    QFETCH(QSize, grow);
    QFETCH(bool, onePixel);
    CropShell shell(encodedImage(filled(400, 200), "PNG"));
    ImageCropper* cropper = shell.cropper();
    // The page gives its focus to the rectangle when it opens.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(cropper->frame()));
    // A 100 x 100 rectangle is set before the ratio, so the square row starts from a rectangle the
    // square ratio leaves as it is.
    cropper->setCropRect(QRect(100, 50, 100, 100));
    cropper->setAspect(aspect);
    const QRect start = cropper->cropRect();
    const double scale = cropper->imageRect().width() / 400;
    // Plain and Shift steps are kKeyStep screen pixels converted to image pixels, rounded and kept
    // at least 1; Ctrl steps by exactly one image pixel. For instance, a step of 8 screen pixels
    // at scale 2 would move 4 image pixels.
    const int step = onePixel ? 1 : std::max(1, int(std::lround(ImageCropper::kKeyStep / scale)));
    // Through the window, as the keyboard delivers it: the focus ring sees it too.
    QTest::keyClick(shell.root->windowHandle(), Qt::Key(key), modifiers);
    // Moves shift the top-left corner by whole steps and keep the size, while Shift rows change
    // the size and keep the top-left corner. In the square row, both sides grow by one step.
    const QRect expected(start.topLeft() + move * step,
                         QSize(start.width() + grow.width() * step, start.height() + grow.height() * step));
    QCOMPARE(cropper->cropRect(), expected);
    // The window's focus ring is drawn around the rectangle.
    QTRY_COMPARE(shell.root->focusRing().target(), static_cast<QWidget*>(cropper->frame()));
    // The focusable frame widget follows the rectangle on screen, so its geometry equals the
    // on-screen crop rectangle aligned outward to whole pixels.
    QCOMPARE(cropper->frame()->geometry(), cropper->cropRectOnScreen().toAlignedRect());
  }

  // The flips mirror the image under the rectangle; the result is what the rectangle shows.
  void flips_data() {
    QTest::addColumn<bool>("horizontal");
    QTest::addColumn<bool>("vertical");
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<QColor>("topLeft");
    QTest::addColumn<QSize>("size");
    QTest::newRow("none") << false << false << QRect(0, 0, 2, 2) << QColor(Qt::red) << QSize(2, 2);
    QTest::newRow("horizontally") << true << false << QRect(0, 0, 2, 2) << QColor(Qt::green) << QSize(2, 2);
    QTest::newRow("vertically") << false << true << QRect(0, 0, 2, 2) << QColor(Qt::blue) << QSize(2, 2);
    QTest::newRow("both") << true << true << QRect(0, 0, 2, 2) << QColor(Qt::white) << QSize(2, 2);
    // After a horizontal flip, image pixel (0, 1) holds what was at (1, 1), which is white.
    QTest::newRow("horizontally, one pixel") << true << false << QRect(0, 1, 1, 1) << QColor(Qt::white) << QSize(1, 1);
    // After a vertical flip, pixel (1, 0) holds what was at (1, 1), so the top of the right column
    // is white.
    QTest::newRow("vertically, right column") << false << true << QRect(1, 0, 1, 2) << QColor(Qt::white)
                                              << QSize(1, 2);
  }
  void flips() {
    QFETCH(bool, horizontal);
    QFETCH(bool, vertical);
    QFETCH(QRect, rect);
    QFETCH(QColor, topLeft);
    QFETCH(QSize, size);
    CropShell shell(encodedImage(quadrants(), "PNG"));
    if (horizontal) QTest::mouseClick(named<IconButton>(shell.page, "CropFlipHorizontally"), Qt::LeftButton);
    if (vertical) QTest::mouseClick(named<IconButton>(shell.page, "CropFlipVertically"), Qt::LeftButton);
    // The rectangle is set after the flips and is read in the flipped image's coordinates.
    shell.cropper()->setCropRect(rect);
    // Renders the pixels under the rectangle with the flips applied.
    const QImage result = shell.cropper()->result().render();
    QCOMPARE(result.size(), size);
    QCOMPARE(result.pixelColor(0, 0), topLeft);
  }

  // Reset starts disabled and becomes enabled after a ratio, both flips and a drag. One click
  // restores the whole image, the free ratio and no flips, and disables Reset again.
  void resetUndoesEverything() {
    CropShell shell(encodedImage(filled(400, 200), "PNG"));
    ImageCropper* cropper = shell.cropper();
    QPushButton* reset = shell.page->resetButton();
    QVERIFY(!reset->isEnabled());
    QTest::mouseClick(shell.page->aspectButton(CropAspect::square), Qt::LeftButton);
    QTest::mouseClick(named<IconButton>(shell.page, "CropFlipHorizontally"), Qt::LeftButton);
    QTest::mouseClick(named<IconButton>(shell.page, "CropFlipVertically"), Qt::LeftButton);
    drag(cropper, onScreen(cropper, {300, 200}), onScreen(cropper, {250, 150}));
    QVERIFY(reset->isEnabled());
    QTest::mouseClick(reset, Qt::LeftButton);
    QCOMPARE(cropper->cropRect(), QRect(0, 0, 400, 200));
    QCOMPARE(cropper->aspect(), CropAspect::free);
    QVERIFY(!cropper->isFlippedHorizontally() && !cropper->isFlippedVertically());
    QVERIFY(shell.page->aspectButton(CropAspect::free)->isChecked());
    QVERIFY(!reset->isEnabled());
  }

  // Done closes the page with the crop; Escape, the close button and back close it with none.
  void closing_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("withResult");
    QTest::newRow("Done") << "done" << true;
    // Return pressed on the focused rectangle ends the page the same way Done does.
    QTest::newRow("Return") << "return" << true;
    QTest::newRow("Escape") << "escape" << false;
    QTest::newRow("close button") << "close" << false;
  }
  void closing() {
    QFETCH(QString, how);
    QFETCH(bool, withResult);
    CropShell shell(encodedImage(filled(40, 20), "PNG"));
    shell.cropper()->setCropRect(QRect(5, 5, 10, 10));
    if (how == "done") QTest::mouseClick(named<QPushButton>(shell.page, "CropDone"), Qt::LeftButton);
    if (how == "return") QTest::keyClick(shell.cropper()->frame(), Qt::Key_Return);
    if (how == "escape") shell.pressEscape();
    if (how == "close") QTest::mouseClick(shell.page->backButton(), Qt::LeftButton);
    QTRY_VERIFY(shell.closed->done);
    QCOMPARE(shell.closed->value.canConvert<CropResult>(), withResult);
    // The 10 x 10 rectangle set above becomes a 10 x 10 rendered crop.
    if (withResult) QCOMPARE(shell.closed->value.value<CropResult>().render().size(), QSize(10, 10));
  }

  void extremeSizes_data() {
    QTest::addColumn<QSize>("size");
    QTest::newRow("one pixel") << QSize(1, 1);
    QTest::newRow("8000 x 8000") << QSize(8000, 8000);
    QTest::newRow("a line of 3000 x 1") << QSize(3000, 1);
  }
  void extremeSizes() {
    QFETCH(QSize, size);
    CropShell shell(encodedImage(filled(size.width(), size.height()), "PNG"));
    QVERIFY(!shell.page->hasFailed());
    ImageCropper* cropper = shell.cropper();
    QCOMPARE(cropper->imageSize(), size);
    QCOMPARE(cropper->cropRect(), QRect(QPoint(0, 0), size));
    QVERIFY(named<QPushButton>(shell.page, "CropDone")->isEnabled());
    // Every handle and key leaves a rectangle inside the image of at least a pixel.
    drag(cropper, onScreen(cropper, {0, 0}), onScreen(cropper, QPointF(size.width(), size.height())));
    QTest::mouseClick(shell.page->aspectButton(CropAspect::square), Qt::LeftButton);
    for (auto key : {Qt::Key_Left, Qt::Key_Up}) QTest::keyClick(cropper->frame(), key, Qt::ShiftModifier);
    const QRect r = cropper->cropRect();
    QVERIFY2(r.width() >= 1 && r.height() >= 1 && QRect(QPoint(0, 0), size).contains(r), qPrintable(describe(r)));
    // A one-pixel image leaves no room for anything but its single pixel.
    if (size.width() == 1) QCOMPARE(r, QRect(0, 0, 1, 1));
  }

  void undecodableImage() {
    CropShell shell(QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(64, 'x'));
    // Bytes that cannot be decoded leave the page failed with Done disabled. Escape still closes
    // it, with no valid value.
    QVERIFY(shell.page->hasFailed());
    QVERIFY(!named<QPushButton>(shell.page, "CropDone")->isEnabled());
    shell.pressEscape();
    QTRY_VERIFY(shell.closed->done);
    QVERIFY(!shell.closed->value.isValid());
  }

  // --- The crop flow through the home page ---

  // The clipboard's image cropped with the mouse: the card shows its progress indicator while
  // the BMP is written, then the new image; the BMP keeps transparency only where the source had it.
  void cropFlowWritesABmp_data() {
    QTest::addColumn<QByteArray>("image");
    QTest::addColumn<bool>("keepsAlpha");
    QTest::newRow("PNG with transparent corners") << encodedImage(transparentCorners(), "PNG") << true;
    QTest::newRow("JPEG") << encodedImage(filled(100, 100), "JPEG") << false;
  }
  void cropFlowWritesABmp() {
    QFETCH(QByteArray, image);
    QFETCH(bool, keepsAlpha);
    CropHome home(image);
    ImageCropPage* page = home.openCropper();
    QVERIFY(page);
    // The top-left corner dragged in by 5 pixels: the corner of the crop lies in the transparent one.
    ImageCropper* cropper = page->cropper();
    // Dragging the top-left corner in by 5 gives (5, 5, 95, 95). Crop pixel (0, 0) is image pixel
    // (5, 5) and the last crop pixel is image pixel (99, 99), both in transparent corners; the
    // centre, image pixel (52, 52), is opaque.
    drag(cropper, onScreen(cropper, {0, 0}), onScreen(cropper, {5, 5}));
    QVERIFY(nearlyEqual(cropper->cropRect(), QRect(5, 5, 95, 95)));
    const QRect crop = cropper->cropRect();

    QStringList shownWhileWritten;
    // A direct connection records the card's state at the moment the write reports a change,
    // before any queued work can update the card.
    QObject::connect(home.peer.clipboard.get(), &ClipboardFacility::changed, home.root.get(),
                     [&] { shownWhileWritten << home.card()->shownKind(); }, Qt::DirectConnection);
    QTest::mouseClick(named<QPushButton>(page, "CropDone"), Qt::LeftButton);
    // writes counts the calls that wrote to the fake clipboard; exactly one is expected.
    QTRY_COMPARE(home.peer.clipboard->writes, 1);
    QCOMPARE(shownWhileWritten, QStringList{"progress"});
    QTRY_VERIFY(!home.clipboardPage()->isProcessing());

    // The one entry carries both formats, with BMP listed first.
    QCOMPARE(home.peer.clipboard->content.front()->formats(), (QStringList{"image/bmp", "image/png"}));
    const QImage bmp = QImage::fromData(home.clipboardBmp(), "BMP");
    QCOMPARE(bmp.size(), crop.size());
    // The PNG beside it holds the same pixels.
    const QImage png = QImage::fromData(home.peer.clipboard->content.front()->data("image/png"), "PNG");
    // Both formats are compared in one pixel format, so they must hold identical pixels.
    QCOMPARE(png.convertToFormat(QImage::Format_ARGB32), bmp.convertToFormat(QImage::Format_ARGB32));
    // JPEG has no alpha channel, so its corners come out fully opaque.
    QCOMPARE(bmp.pixelColor(0, 0).alpha(), keepsAlpha ? 0 : 255);
    QCOMPARE(bmp.pixelColor(bmp.width() - 1, bmp.height() - 1).alpha(), keepsAlpha ? 0 : 255);
    QCOMPARE(bmp.pixelColor(bmp.width() / 2, bmp.height() / 2).alpha(), 255);
    // The change report brings the new image, read as its PNG, to the card.
    QTRY_COMPARE(home.container().read(clipboardProvider).state().image,
                 std::optional<QByteArray>(home.peer.clipboard->content.front()->data("image/png")));
    QTRY_COMPARE(home.card()->shownKind(), QStringLiteral("image"));
  }

  void cancelledCropWritesNothing_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("Escape") << "escape";
    QTest::newRow("close button") << "close";
  }
  void cancelledCropWritesNothing() {
    QFETCH(QString, how);
    CropHome home(encodedImage(transparentCorners(), "PNG"));
    ImageCropPage* page = home.openCropper();
    QVERIFY(page);
    drag(page->cropper(), onScreen(page->cropper(), {0, 0}), onScreen(page->cropper(), {50, 50}));
    // Polls every millisecond, so even a brief processing state after the cancel would be
    // recorded.
    bool processed = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] { processed = processed || home.clipboardPage()->isProcessing(); });
    watch.start(1);
    if (how == "escape") QTest::keyClick(page->cropper()->frame(), Qt::Key_Escape);
    else QTest::mouseClick(page->backButton(), Qt::LeftButton);
    QTRY_COMPARE(home.nav().topRoute(), home.nav().home());
    // Waits longer after returning home, so a late write or message would still be caught by the
    // checks below.
    QTest::qWait(200);
    QCOMPARE(home.peer.clipboard->writes, 0);
    QCOMPARE(home.peer.clipboard->content.front()->data("image/png"), home.original);
    QVERIFY(!processed);
    QCOMPARE(home.card()->shownKind(), QStringLiteral("image"));
    QVERIFY(home.nav().messageBar()->isHidden());
  }

  void failedWriteIsShown() {
    CropHome home(encodedImage(filled(30, 30), "PNG"));
    ImageCropPage* page = home.openCropper();
    QVERIFY(page);
    // From here on the fake clipboard fails each write. The message bar shows the failure, while
    // the card and the clipboard keep the original image.
    home.peer.clipboard->failWrites = true;
    QTest::mouseClick(named<QPushButton>(page, "CropDone"), Qt::LeftButton);
    QTRY_VERIFY(home.nav().messageBar()->isVisible());
    QTRY_VERIFY(!home.clipboardPage()->isProcessing());
    QCOMPARE(home.nav().messageBar()->text(), QStringLiteral("cannot open the clipboard"));
    QCOMPARE(home.card()->shownKind(), QStringLiteral("image"));
    QCOMPARE(home.peer.clipboard->content.front()->data("image/png"), home.original);
  }

  // --- Picking an image file ---

  void pickImage_data() {
    QTest::addColumn<std::optional<QString>>("answer");
    QTest::addColumn<std::optional<QString>>("pickerFailure");
    QTest::addColumn<std::optional<QString>>("channelFailure");
    QTest::addColumn<QStringList>("copied");
    QTest::addColumn<QString>("info");
    QTest::addColumn<QString>("error");
    const std::optional<QString> none;
    const std::optional<QString> path("/pictures/cat.png");
    // copied lists the paths handed to the image channel. A channel failure still hands the path
    // over, and then its error text is shown; a picker failure copies nothing and shows the
    // exception's text.
    QTest::newRow("a file") << path << none << none << QStringList{*path} << "Copied to clipboard" << QString();
    QTest::newRow("nothing chosen") << none << none << none << QStringList{} << QString() << QString();
    QTest::newRow("the picker fails") << none << std::optional<QString>("no dialog") << none << QStringList{}
                                      << QString() << "no dialog";
    QTest::newRow("the image cannot be read") << path << none << std::optional<QString>("Cannot read the image")
                                              << QStringList{*path} << QString() << "Cannot read the image";
  }
  void pickImage() {
    QFETCH(std::optional<QString>, answer);
    QFETCH(std::optional<QString>, pickerFailure);
    QFETCH(std::optional<QString>, channelFailure);
    QFETCH(QStringList, copied);
    QFETCH(QString, info);
    QFETCH(QString, error);
    HomeShell shell;
    auto picker = std::make_shared<FakePicker>();
    picker->answer = answer;
    picker->failure = pickerFailure;
    // With the lifecycle set, the picker records whether the app reported a picker open during the
    // call.
    picker->lifecycle = &shell.root->lifecycle();
    // Replaces the image picker provider in the container with this fake.
    shell.container().overrideWith<ImagePicker>(imagePickerProvider, picker);
    shell.peer.images->failure = channelFailure;
    // Through the card's menu, as the user does it.
    QAction* image =
        named<QMenu>(shell.clipboardPage()->card(), "ClipboardMenu")->findChild<QAction*>("ClipboardMenuImage");
    QVERIFY(image);
    image->trigger();
    QTRY_COMPARE(picker->asked, 1);
    // The picker-open flag is raised before the picker is asked and cleared once the pick has
    // finished.
    QVERIFY(picker->wasOpenWhileAsked);
    QTRY_VERIFY(!shell.root->lifecycle().pickerOpen());
    QCOMPARE(shell.peer.images->copied, copied);
    MessageBar* bar = shell.nav().messageBar();
    if (info.isEmpty() && error.isEmpty()) {
      // With no message expected, this waits briefly so a late message would still show before the
      // bar is checked.
      QTest::qWait(100);
      QVERIFY(bar->isHidden());
    } else {
      QTRY_VERIFY(bar->isVisible());
      QCOMPARE(bar->text(), info.isEmpty() ? error : info);
      QCOMPARE(bar->kind(), info.isEmpty() ? MessageKind::error : MessageKind::info);
    }
  }

  void pickedWhileThePageIsGoneShowsNothing() {
    HomeShell shell;
    auto picker = std::make_shared<FakePicker>();
    picker->answer = QStringLiteral("/pictures/cat.png");
    shell.container().overrideWith<ImagePicker>(imagePickerProvider, picker);
    // Reports itself as not mounted and records any message it is given.
    struct GonePage : ClipboardUiContext {
      QStringList shown;
      bool isMounted() const override { return false; }
      void showMessage(const QString& text) override { shown << text; }
      void showInfoMessage(const QString& text) override { shown << text; }
    };
    auto gone = std::make_shared<GonePage>();
    // The copy still happens for an unmounted page, but no message reaches it.
    testing::await(pickImageAndCopy(shell.container(), shell.home(), gone));
    QCOMPARE(shell.peer.images->copied, QStringList{"/pictures/cat.png"});
    QVERIFY(gone->shown.isEmpty());
  }
};

// Generates main with an application object, which the widget tests need.
QTEST_MAIN(ImageCropTest)
#include "test_image_crop.moc"
