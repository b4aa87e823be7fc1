/*
 * Tests the home page's clipboard tab at two levels. Some tests call free helpers directly: the
 * device-list model, displayed and wrapped text, links, short addresses and progress figures.
 * Others build a HomeShell, feed its stores and read the clipboard card, device cards,
 * pull-to-refresh, filter menu, theme colours and splitter. Local helpers build nearby-device
 * states and PNG bytes, including a header-only PNG, and a StallMeter measures the longest time
 * the event loop went without running its timer. Most widget tests change a store through the
 * container and then let the event loop run, with processEvents, qWait or QTRY_*, before reading
 * the widgets.
 */
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocument>
#include <QToolButton>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QWheelEvent>
#include <QtTest>

#include "HomeTestSupport.h"
#include "UiTestSupport.h"
#include "network/pairing/OutgoingPairings.h"
#include "texts/TextCatalog.h"
#include "ui/ShellServices.h"
#include "ui/theme/AppTheme.h"
#include "ui/pages/home/ClipboardImageView.h"
#include "ui/pages/home/ClipboardSheets.h"
#include "ui/pages/home/ClipboardSplitter.h"
#include "ui/pages/home/DeviceCard.h"
#include "ui/pages/home/DevicePlaceholderCard.h"
#include "ui/pages/home/DeviceRow.h"
#include "ui/pages/home/DeviceTypeFilterButton.h"
#include "ui/widgets/SkeletonText.h"
#include "ui/pages/home/ScanButton.h"
#include "ui/widgets/AppWidgets.h"
#include "ui/widgets/Layouts.h"
#include "ui/widgets/MarqueeLabel.h"
#include "ui/widgets/ProgressActionButton.h"
#include "ui/widgets/PullToRefresh.h"
#include "ui/widgets/StayOpenMenu.h"
#include "ui/widgets/TextPreview.h"
#include "tests/support/Widgets.h"

using qb::testing::named;

// Declared so both types can serve as data columns and be read back with QFETCH.
Q_DECLARE_METATYPE(qb::ClipboardState)
Q_DECLARE_METATYPE(qb::test::ClipboardSpec)

using namespace qb;
using namespace qb::test;

namespace {

// Two different fingerprints of 40 characters; in these tests, devices made with one count as
// paired and devices made without one as unpaired.
const QString kFpA = QString(40, QLatin1Char('a'));
const QString kFpB = QString(40, QLatin1Char('b'));

// Builds a nearby state keyed by each device's ip, with the scanning flag set as given.
NearbyDevicesState nearbyOf(const QList<Device>& devices, bool scanning = false) {
  NearbyDevicesState state;
  for (const Device& d : devices) state.devices.insert(d.ip, d);
  state.scanningNow = scanning;
  return state;
}

// Transparent image with sparse red pixels: rows 32 apart, every 64 columns, shifted 32 on
// alternate rows. For example, row 0 has pixels at x = 0, 64, … and row 32 at x = 32, 96, ….
QImage checkerImage(int width, int height) {
  QImage image(width, height, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  for (int y = 0; y < height; y += 32)
    for (int x = (y / 32 % 2) * 32; x < width; x += 64) image.setPixelColor(x, y, Qt::red);
  return image;
}

// Encodes the image as PNG into an in-memory buffer and returns the bytes.
QByteArray pngBytes(const QImage& image) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

// A PNG signature and header that claim `width` x `height` pixels, with no image data after it.
QByteArray pngHeaderOnly(quint32 width, quint32 height) {
  // Big-endian 32-bit encoding, most significant byte first: 13 becomes 00 00 00 0D.
  const auto be32 = [](quint32 v) {
    const char bytes[] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    return QByteArray(bytes, 4);
  };
  // Chunk type plus data: width, height and five further bytes, which makes the 13 data bytes
  // whose length is written in front of the chunk below.
  const QByteArray chunk = QByteArray("IHDR") + be32(width) + be32(height) + QByteArray("\x08\x06\x00\x00\x00", 5);
  // Bitwise CRC over the chunk's type and data, starting from all ones. The mask 0u - (crc & 1u)
  // is all ones when the low bit is set and zero otherwise, so the constant is XORed in only in
  // that case.
  quint32 crc = 0xFFFFFFFFu;
  for (char byte : chunk) {
    crc ^= quint8(byte);
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  // Signature, data length 13, the chunk and the inverted CRC. Nothing follows, so a decoder can
  // read the claimed size but never reaches any pixels.
  return QByteArray("\x89PNG\r\n\x1a\n", 8) + be32(13) + chunk + be32(~crc);
}

// The longest time the event loop went without running a 5 ms timer while it was on.
class StallMeter : public QObject {
 public:
  // The timer and the clock start together, so last_ = 0 matches the moment of construction.
  StallMeter() {
    timer_.setInterval(5);
    connect(&timer_, &QTimer::timeout, this, [this] { tick(); });
    timer_.start();
    clock_.start();
  }
  // Ticks once more before answering, so a gap still running at the moment of asking is counted
  // too.
  qint64 longestMs() {
    tick();
    return longest_;
  }

 private:
  void tick() {
    const qint64 now = clock_.elapsed();
    // Each tick compares the time since the last tick with the longest gap so far. With a 5 ms
    // interval an idle loop keeps this near 5 ms; a 300 ms block in between raises it to about
    // 300.
    longest_ = std::max(longest_, now - last_);
    last_ = now;
  }
  QTimer timer_;
  QElapsedTimer clock_;
  qint64 last_ = 0;
  qint64 longest_ = 0;
};

}  // namespace

class ClipboardTabTest : public QObject {
  Q_OBJECT
 private slots:
  void init() { QStandardPaths::setTestModeEnabled(true); }

  // Which devices are listed and in what order.
  void listedDevices_data() {
    QTest::addColumn<bool>("hideUnpaired");
    QTest::addColumn<int>("hiddenTypes");
    QTest::addColumn<bool>("hideFavoriteB");
    QTest::addColumn<QStringList>("visible");
    QTest::addColumn<QStringList>("others");
    // Map order: Phone (unpaired android), A, Stranger (unpaired windows), B. Favourites stored B, A.
    QTest::newRow("favourites first, in their order") << false << 0 << false
                                                      << QStringList{"B", "A", "Phone", "Stranger"} << QStringList{};
    // Both unpaired devices move to the other list; the favourites stay in their stored order, B
    // then A.
    QTest::newRow("hide unpaired") << true << 0 << false << QStringList{"B", "A"}
                                   << QStringList{"Phone", "Stranger"};
    // A favourite marked hideDevice goes to the other list even though it is paired.
    QTest::newRow("hidden favourite") << false << 0 << true << QStringList{"A", "Phone", "Stranger"}
                                      << QStringList{"B"};
    // Mask 1 hides android devices whether paired or not, so both A and Phone move out.
    QTest::newRow("android hidden, paired or not") << false << 1 << false << QStringList{"B", "Stranger"}
                                                   << QStringList{"A", "Phone"};
  }
  void listedDevices() {
    QFETCH(bool, hideUnpaired);
    QFETCH(int, hiddenTypes);
    QFETCH(bool, hideFavoriteB);
    QFETCH(QStringList, visible);
    QFETCH(QStringList, others);
    const Device phone = nearbyDevice("Phone", "10.77.0.5", DeviceType::android);
    const Device a = nearbyDevice("A", "10.77.0.2", DeviceType::android, kFpA);
    const Device stranger = nearbyDevice("Stranger", "10.77.0.7", DeviceType::windows);
    const Device b = nearbyDevice("B", "10.77.0.3", DeviceType::windows, kFpB);
    FavoriteDevice favB = favoriteOf(b);
    favB.hideDevice = hideFavoriteB;
    // The last argument carries hideUnpaired and the hidden-type mask exactly as each row gives
    // them.
    const HomeViewModel model = computeHomeViewModel({}, nearbyOf({phone, a, stranger, b}), {favB, favoriteOf(a)},
                                                     HomeDeviceSettings{false, hideUnpaired, hiddenTypes});
    QCOMPARE(names(model.visibleDevices), visible);
    QCOMPARE(names(model.otherDevices), others);
  }

  void hiddenTypesFollowTheBits() {
    QCOMPARE(hiddenDeviceTypes(0), QList<DeviceType>{});
    // Bits 1, 8 and 64 map to android, windows and thisDevice, in that order.
    QCOMPARE(hiddenDeviceTypes(1 | 8 | 64), (QList<DeviceType>{DeviceType::android, DeviceType::windows, DeviceType::thisDevice}));
  }

  // The model follows only its three settings.
  void unrelatedSettingRebuildsNothing() {
    HomeShell shell;
    auto& model = shell.container().read(homeViewModelProvider);
    QSignalSpy changes(&model, &StoreBase::changed);
    // historyDepth is not one of the model's settings, so changing it must not emit changed at
    // all.
    testing::await(shell.settings().set(settings::historyDepth, 7));
    QCOMPARE(changes.count(), 0);
    // shortenIp is one of them, so changing it must emit changed exactly once.
    testing::await(shell.settings().set(settings::shortenIp, true));
    QCOMPARE(changes.count(), 1);
    QVERIFY(model.state().shortenIp);
  }

  void displayedText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    // A text of exactly kClipboardTextLimit characters, 20480 by the row names, is shown whole.
    // One character more cuts it at the limit and appends a line reading "...".
    const QString limit(kClipboardTextLimit, QLatin1Char('x'));
    QTest::newRow("20480 whole") << limit << limit;
    QTest::newRow("20481 cut") << limit + "y" << limit + "\n...";
    // An emoji across the limit is not split in half.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    // before ends one short of the limit, so the emoji's two UTF-16 units straddle the limit and
    // the whole emoji is dropped.
    const QString before(kClipboardTextLimit - 1, QLatin1Char('x'));
    QTest::newRow("surrogate pair at the limit") << before + emoji + "z" << before + "\n...";
    // Nor a letter from its combining mark.
    const QString combined = QStringLiteral("e\u0301");
    // In the same way, "e" and its combining accent straddle the limit, and both are dropped
    // together.
    QTest::newRow("combining mark at the limit") << before + combined + "z" << before + "\n...";
  }
  void displayedText() {
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QCOMPARE(clipboardDisplayText(text), shown);
  }

  // Words wrap at their boundaries; a token too long to measure once per line wraps anywhere.
  void textWrapMode_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("anywhere");
    // The rows place the measure at 1024. A run of 1024 letters between spaces still wraps at word
    // boundaries.
    const QString run(1024, QLatin1Char('x'));
    QTest::newRow("words") << QStringLiteral("some words\nand a line") << false;
    QTest::newRow("a run of 1024") << "a " + run + " b" << false;
    // "a " plus the run plus "x" ends in a run of 1025 letters, one past the measure, so the text
    // wraps anywhere.
    QTest::newRow("a run of 1025 at the end") << "a " + run + "x" << true;
    // Three runs of 1024, separated by a space and a newline: no single run exceeds the measure.
    QTest::newRow("long runs cut by spaces") << run + " " + run + "\n" + run << false;
    // A single word as long as the display limit wraps anywhere.
    QTest::newRow("20480 characters of one word") << QString(kClipboardTextLimit, QLatin1Char('x')) << true;
  }
  void textWrapMode() {
    QFETCH(QString, text);
    QFETCH(bool, anywhere);
    QCOMPARE(clipboardTextWrapMode(text),
             anywhere ? QTextOption::WrapAnywhere : QTextOption::WrapAtWordBoundaryOrAnywhere);
  }

  // A text of one long word is shown whole, wrapping anywhere; the next text of words wraps at
  // their boundaries again.
  void longWordWrapsAnywhere() {
    HomeShell shell({900, 700});
    ClipboardCard* card = shell.clipboardPage()->card();
    auto& clipboard = shell.container().read(clipboardProvider);
    ClipboardState state;
    // Ten million identical letters, far past the display limit, so the view must hold only the
    // cut text.
    state.text = QString(10 * 1024 * 1024, QLatin1Char('x'));
    clipboard.setState(state);
    // Polled, as the card may update on a later turn of the event loop.
    QTRY_COMPARE(card->shownKind(), QStringLiteral("text"));
    QCOMPARE(card->textView()->wordWrapMode(), QTextOption::WrapAnywhere);
    QCOMPARE(card->textView()->toPlainText(), clipboardDisplayText(*state.text));
    state.text = QStringLiteral("short words");
    clipboard.setState(state);
    // The wrap mode must follow each new text rather than keep the previous one.
    QTRY_COMPARE(card->textView()->toPlainText(), QStringLiteral("short words"));
    QCOMPARE(card->textView()->wordWrapMode(), QTextOption::WrapAtWordBoundaryOrAnywhere);
  }

  void linksInText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("targets");
    // The trailing full stop is left outside the link.
    QTest::newRow("scheme, full stop outside") << "see https://example.org/a." << QStringList{"https://example.org/a"};
    QTest::newRow("no scheme opens as https") << "www.example.org, then" << QStringList{"https://www.example.org"};
    QTest::newRow("mail") << "write to ann@example.org" << QStringList{"mailto:ann@example.org"};
    // Markup in the text stays literal text; only the URL inside it becomes a link.
    QTest::newRow("markup stays text") << "<b>https://x.org</b>" << QStringList{"https://x.org"};
  }
  void linksInText() {
    QFETCH(QString, text);
    QFETCH(QStringList, targets);
    QTextDocument doc;
    // The HTML is loaded into a document, then every anchor fragment's href is collected in
    // document order.
    doc.setHtml(linkifiedHtml(text, Qt::blue));
    QStringList found;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
      for (auto it = block.begin(); !it.atEnd(); ++it)
        if (it.fragment().charFormat().isAnchor()) found << it.fragment().charFormat().anchorHref();
    QCOMPARE(found, targets);
    // Linkifying must leave the visible text exactly as it was.
    QCOMPARE(doc.toPlainText(), text);
  }

  void cardShowsTheClipboard_data() {
    QTest::addColumn<ClipboardState>("state");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("note");
    ClipboardState one;
    one.files = {"/tmp/a"};
    ClipboardState two;
    two.files = {"/tmp/a", "/tmp/b"};
    // A clipboard holding only HTML and no plain text is shown as empty.
    ClipboardState html;
    html.html = "<b>x</b>";
    ClipboardState text;
    text.text = "hello";
    // Files are reported by count only, in the card's note.
    QTest::newRow("one file") << one << "files" << "1 file (not supported yet)";
    QTest::newRow("two files") << two << "files" << "2 files (not supported yet)";
    QTest::newRow("formatted only is empty") << html << "empty" << "Clipboard is empty";
    QTest::newRow("text") << text << "text" << QString();
  }
  void cardShowsTheClipboard() {
    QFETCH(ClipboardState, state);
    QFETCH(QString, kind);
    QFETCH(QString, note);
    HomeShell shell;
    shell.setClipboard(state);
    ClipboardCard* card = shell.clipboardPage()->card();
    QCOMPARE(card->shownKind(), kind);
    // The note is checked only for the rows that give one.
    if (!note.isEmpty()) QCOMPARE(named<QLabel>(card, "ClipboardNote")->text(), note);
    if (kind == "text") QCOMPARE(card->textView()->toPlainText(), QStringLiteral("hello"));
  }

  void imageIsDecodedSmallOnAWorker() {
    HomeShell shell;
    ClipboardState state;
    // A 2000 x 1000 image; the view is expected to decode it at its display width, keeping the 2:1
    // shape.
    state.image = pngBytes(checkerImage(2000, 1000));
    state.imageFormat = ClipboardImageFormat::png;
    shell.setClipboard(state);
    ClipboardImageView* view = named<ClipboardImageView>(shell.clipboardPage()->card(), "ClipboardImage");
    QCOMPARE(shell.clipboardPage()->card()->shownKind(), QStringLiteral("image"));
    QTRY_VERIFY(!view->isDecoding());
    // The expected width is the display width in device pixels, rounded up; with a width of 300 at
    // ratio 1.5 the size would be 450 x 225.
    const int width = int(std::ceil(kClipboardImageWidth * view->devicePixelRatioF()));
    QCOMPARE(view->decodedSize(), QSize(width, width / 2));
    QVERIFY(!view->hasError());

    // Bytes that are no image: the error icon, the state untouched.
    ClipboardState broken = state;
    // A PNG signature followed by text: the view must show its error while the store keeps the
    // bytes unchanged.
    broken.image = QByteArray("\x89PNG\r\n\x1a\nnot really", 18);
    shell.setClipboard(broken);
    QTRY_VERIFY(view->hasError());
    // The failed decode must leave the clipboard state's image exactly as it was set.
    QCOMPARE(*shell.container().read(clipboardProvider).state().image, *broken.image);
  }

  // The image covers its box, the view less 16 on each side: a wide image in a taller box is cut
  // at its sides and fills the box to its edges.
  void imageCoversItsBox() {
    HomeShell shell({900, 800});
    QImage wide(1000, 100, QImage::Format_RGB32);
    wide.fill(Qt::green);
    QPainter paint(&wide);
    paint.fillRect(0, 0, 100, 100, Qt::red);    // cut away
    paint.fillRect(900, 0, 100, 100, Qt::blue);  // cut away
    paint.end();
    ClipboardState state;
    state.image = pngBytes(wide);
    state.imageFormat = ClipboardImageFormat::png;
    shell.setClipboard(state);
    ClipboardImageView* view = named<ClipboardImageView>(shell.clipboardPage()->card(), "ClipboardImage");
    QTRY_VERIFY(!view->isDecoding());
    QTest::qWait(400);  // it has grown in
    const QRect box = view->imageRect();
    QCOMPARE(box, view->rect().adjusted(16, 16, -16, -16));
    QVERIFY(box.height() * 5 > box.width());  // far taller than the image's shape
    const QRectF source = view->sourceRect(box);
    // The part of the image that is drawn has the box's shape, within 0.01, so the image is
    // cropped rather than stretched.
    QVERIFY(qAbs(source.width() / source.height() - double(box.width()) / box.height()) < 0.01);
    const QImage drawn = view->grab().toImage();
    const qreal ratio = drawn.devicePixelRatio();
    // Points just inside the box's four edges must all be green: the red and blue ends are cropped
    // away, and the picture reaches the top and bottom of the box.
    for (const QPoint at : {QPoint(box.left() + 12, box.center().y()), QPoint(box.right() - 12, box.center().y()),
                            QPoint(box.center().x(), box.top() + 2), QPoint(box.center().x(), box.bottom() - 2)}) {
      // Widget coordinates are scaled by the grab's device pixel ratio to reach the right pixel.
      const QColor c = drawn.pixelColor(at * ratio);
      QVERIFY2(c.green() > 200 && c.red() < 60 && c.blue() < 60, qPrintable(c.name()));
    }
  }

  // Dragging the list down at its top, with the mouse or a touchpad's scroll, pulls the indicator
  // down and, past the threshold, refreshes as the refresh button does; the clipboard is read
  // again too. A short pull, a mouse wheel and a press that did not pull refresh nothing, and a
  // card's button under the start of a pull is not pressed.
  void pullToRefresh_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("refreshes");
    QTest::newRow("long drag") << "drag 300" << 1;
    // An 80 px drag stays short of the refresh threshold.
    QTest::newRow("short drag") << "drag 80" << 0;
    QTest::newRow("drag over a card's button") << "drag from paste" << 1;
    QTest::newRow("touchpad") << "touchpad" << 1;
    // The list is scrolled down first; the scroll only brings it back to the top and must not
    // pull.
    QTest::newRow("touchpad after scrolling to the top") << "touchpad from below" << 0;
    // Wheel events with an angle delta and no pixel delta must not pull.
    QTest::newRow("mouse wheel") << "wheel" << 0;
    QTest::newRow("click") << "click" << 0;
  }
  void pullToRefresh() {
    QFETCH(QString, how);
    QFETCH(int, refreshes);
    HomeShell shell({900, 800});
    int scans = 0;
    // The refresh service is replaced by a counter, so a refresh is counted instead of starting a
    // real scan.
    shell.container().read(shellServicesProvider).refreshDevices = [&scans](AppContainer&) -> QCoro::Task<void> {
      ++scans;
      co_return;
    };
    const Device desk = nearbyDevice("Desk", "10.77.0.9");
    shell.setFavorites({favoriteOf(desk)});
    shell.addNearby(desk);
    // Twelve more devices make the list tall enough to scroll.
    if (how == "touchpad from below")
      for (int i = 0; i < 12; ++i) shell.addNearby(nearbyDevice(QStringLiteral("More %1").arg(i), QStringLiteral("10.77.0.%1").arg(20 + i)));
    QCoreApplication::processEvents();
    // A change is known, so a refresh reads the clipboard.
    shell.container().read(clipboardProvider).noteChange();
    QTest::qWait(50);
    // Reads are counted from here, so only a read caused by the refresh makes a difference.
    const int readsBefore = shell.peer.clipboard->reads;
    QAbstractScrollArea* area = shell.list()->scrollArea();
    PullToRefresh* pull = area->findChild<PullToRefresh*>();
    QVERIFY(pull);
    QWindow* window = shell.root->windowHandle();
    // Maps a point in a widget to the root's coordinates, where the mouse events are sent.
    const auto inWindow = [&](QWidget* w, QPoint at) { return w->mapTo(shell.root.get(), at); };
    int sends = 0;
    ProgressActionButton* paste = shell.list()->visibleRows().front()->card()->pasteButton();
    // Counts clicks on the first card's paste button; none of the gestures here may press it.
    QObject::connect(paste, &QAbstractButton::clicked, paste, [&sends] { ++sends; });
    if (how.startsWith("drag")) {
      // One drag starts on the paste button's centre; the others start 40 px left of and 10 px
      // below the scan button's origin.
      const QPoint start = how == "drag from paste" ? inWindow(paste, paste->rect().center())
                                                    : inWindow(shell.list()->scanButton(), QPoint(-40, 10));
      const int distance = how == "drag 80" ? 80 : 300;
      QTest::mousePress(window, Qt::LeftButton, {}, start);
      // Moves in 10 px steps, 5 ms apart, up to the chosen distance.
      for (int dy = 10; dy <= distance; dy += 10) QTest::mouseMove(window, start + QPoint(0, dy), 5);
      QVERIFY(pull->indicator()->isVisible());
      // Progress reaches 1 exactly when the drag covers at least kThreshold + 10.
      QCOMPARE(pull->indicator()->progress() >= 1, distance >= PullToRefresh::kThreshold + 10);
      // The indicator comes down from the list's top edge, centred.
      const QRect ring = pull->indicator()->geometry();
      QVERIFY(qAbs(ring.center().x() - area->viewport()->geometry().center().x()) <= 1);
      QVERIFY(ring.top() >= area->viewport()->geometry().top() - PullIndicator::kSize);
      QTest::mouseRelease(window, Qt::LeftButton, {}, start + QPoint(0, distance));
    } else if (how.startsWith("touchpad") || how == "wheel") {
      QScrollBar* bar = area->verticalScrollBar();
      if (how == "touchpad from below") {
        // The scroll range is awaited before the list is scrolled 60 px down.
        QTRY_VERIFY(bar->maximum() > 0);
        bar->setValue(60);
      }
      const QPoint at = inWindow(area->viewport(), QPoint(40, 40));
      for (int i = 0; i < 20; ++i) {
        // Touchpad rows send a pixel delta of 15 per event; the wheel row sends none, only the 120
        // angle delta.
        const QPoint pixels = how == "wheel" ? QPoint() : QPoint(0, 15);
        QWheelEvent wheel(at, area->viewport()->mapToGlobal(QPoint(40, 40)), pixels, QPoint(0, 120), Qt::NoButton,
                          Qt::NoModifier, Qt::ScrollUpdate, false);
        QCoreApplication::sendEvent(area->viewport(), &wheel);
        QTest::qWait(10);
      }
    } else {
      QTest::mouseClick(window, Qt::LeftButton, {}, inWindow(area->viewport(), QPoint(40, 10)));
    }
    // Waits kWheelRestMs plus 50 ms, so a wheel-driven pull has time to end before anything is
    // counted.
    QTest::qWait(PullToRefresh::kWheelRestMs + 50);
    QCOMPARE(scans, refreshes);
    // Every refresh must also read the clipboard again; without a refresh, no new read may happen.
    QTRY_COMPARE(shell.peer.clipboard->reads > readsBefore, refreshes > 0);
    // After every gesture the indicator is gone and the paste button has not been clicked.
    QVERIFY(!pull->indicator()->isVisible());
    QCOMPARE(sends, 0);
  }

  void placeholderAndShimmer_data() {
    QTest::addColumn<bool>("withDevice");
    QTest::addColumn<bool>("scanning");
    QTest::addColumn<bool>("placeholder");
    QTest::addColumn<bool>("shimmer");
    // The placeholder shows with no devices, or while a scan runs, and shimmers only during the
    // scan; with devices and no scan it is hidden.
    QTest::newRow("empty, idle") << false << false << true << false;
    QTest::newRow("devices, scanning") << true << true << true << true;
    QTest::newRow("devices, idle") << true << false << false << false;
  }
  void placeholderAndShimmer() {
    QFETCH(bool, withDevice);
    QFETCH(bool, scanning);
    QFETCH(bool, placeholder);
    QFETCH(bool, shimmer);
    HomeShell shell;
    auto& nearby = shell.container().read(nearbyDevicesProvider);
    if (withDevice) shell.addNearby(nearbyDevice("Desk", "10.77.0.9"));
    nearby.setScanning(scanning);
    QCoreApplication::processEvents();
    DeviceListPanel* list = shell.list();
    QCOMPARE(list->placeholder()->isVisible(), placeholder);
    QCOMPARE(list->placeholder()->isShimmering(), shimmer);
    QCOMPARE(list->scanButton()->isScanning(), scanning);
    if (placeholder) QVERIFY(list->placeholder()->card()->isPlaceholder());
  }

  void hiddenDevicesBehindShowMore() {
    HomeShell shell;
    testing::await(shell.settings().set(settings::hideUnpaired, true));
    const Device paired = nearbyDevice("Paired", "10.77.0.2", DeviceType::windows, kFpA);
    FavoriteDevice hidden = favoriteOf(nearbyDevice("Hidden", "10.77.0.3", DeviceType::mac, kFpB));
    hidden.hideDevice = true;
    shell.setFavorites({favoriteOf(paired), hidden});
    shell.addNearby(paired);
    shell.addNearby(nearbyDevice("Hidden", "10.77.0.3", DeviceType::mac, kFpB));
    shell.addNearby(nearbyDevice("Stranger", "10.77.0.4"));
    QCoreApplication::processEvents();
    DeviceListPanel* list = shell.list();
    // Only Paired stays visible: Hidden is a hidden favourite and Stranger is unpaired with
    // hideUnpaired on, so both wait behind Show More.
    QCOMPARE(list->visibleRows().size(), 1);
    QCOMPARE(list->otherRows().size(), 2);
    QVERIFY(!list->expandable()->isVisible());
    QCOMPARE(list->expandButton()->toolTip(), QStringLiteral("Show More"));
    list->expandButton()->click();
    QCOMPARE(list->expandButton()->toolTip(), QStringLiteral("Show Less"));
    // Expanding may take time, so the first hidden row's visibility is polled.
    QTRY_VERIFY(list->otherRows().front()->isVisible());
    QVERIFY(list->helpButton()->isVisible());
    QCOMPARE(list->helpButton()->text(), QStringLiteral("Need help?"));
    list->expandButton()->click();
    QTRY_VERIFY(!list->expandable()->isVisible());
  }

  void cardLabels_data() {
    QTest::addColumn<int>("favorite");  // 0 none, 1 paired, 2 paired with an edited name, 3 unpaired favourite
    QTest::addColumn<QString>("label");
    QTest::newRow("unpaired device") << 0 << "Desk *";
    QTest::newRow("paired favourite") << 1 << "Desk";
    QTest::newRow("edited name") << 2 << "My desk";
    // A favourite without pairing still gets the asterisk that the unpaired row shows.
    QTest::newRow("favourite without pairing") << 3 << "Desk *";
  }
  void cardLabels() {
    QFETCH(int, favorite);
    QFETCH(QString, label);
    HomeShell shell;
    const Device desk = nearbyDevice("Desk", "10.77.0.9");
    if (favorite) {
      // The second argument of favoriteOf is false only for case 3, the unpaired favourite.
      FavoriteDevice f = favoriteOf(desk, favorite != 3);
      if (favorite == 2) f.editedAlias = "My desk";
      shell.setFavorites({f});
    }
    shell.addNearby(desk);
    QCoreApplication::processEvents();
    QCOMPARE(shell.list()->visibleRows().front()->card()->nameLabel()->text(), label);
  }

  // A pair request to a device shows on its card while it waits, then the answer for a while;
  // another device's card shows nothing.
  void pairingWaitAndAnswerOnTheCard_data() {
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("failed");
    QTest::newRow("approved") << int(PairingProgress::approved) << "Pairing approved" << false;
    QTest::newRow("declined") << int(PairingProgress::declined) << "Pairing declined" << true;
    QTest::newRow("no answer") << int(PairingProgress::noAnswer) << "No answer" << true;
  }
  void pairingWaitAndAnswerOnTheCard() {
    QFETCH(int, outcome);
    QFETCH(QString, text);
    QFETCH(bool, failed);
    HomeShell shell;
    const Device desk = nearbyDevice("Desk", "10.77.0.9");
    shell.addNearby(desk);
    shell.addNearby(nearbyDevice("Other", "10.77.0.10"));
    QCoreApplication::processEvents();
    auto& pairings = shell.container().read(outgoingPairingsProvider);
    // Shortened times, so the wait and the shown answer both end within the test's polling.
    pairings.setTimes(std::chrono::seconds(10), std::chrono::milliseconds(300));
    const QList<DeviceRow*> rows = shell.list()->visibleRows();
    DeviceCard* card = rows[0]->card();
    DeviceCard* other = rows[1]->card();
    QVERIFY(!card->statusLabel()->isVisible());
    // begin gives a serial for a new request and nothing while one to the same fingerprint is
    // still open.
    const std::optional<quint64> serial = pairings.begin(desk.fingerprint);
    QVERIFY(serial);
    QVERIFY(!pairings.begin(desk.fingerprint));
    QTRY_VERIFY(card->statusLabel()->isVisible());
    QCOMPARE(card->statusLabel()->text(), QStringLiteral("Waiting for approval…"));
    QVERIFY(!other->statusLabel()->isVisible());
    // The line stands under the name, inside the card, above the buttons.
    const QRect line(card->statusLabel()->mapTo(card, QPoint()), card->statusLabel()->size());
    QVERIFY(card->rect().contains(line));
    QVERIFY(line.bottom() < card->pasteButton()->mapTo(card, QPoint()).y());
    QCOMPARE(line.left(), card->nameLabel()->mapTo(card, QPoint()).x());

    // Finishing with the serial from begin makes the card show the answer, then hide the line.
    pairings.finish(desk.fingerprint, *serial, PairingProgress(outcome));
    QTRY_COMPARE(card->statusLabel()->text(), text);
    const ColorScheme& s = shell.root->theme().scheme;
    // Declined and no-answer texts are styled in the scheme's error colour; approval is not.
    QCOMPARE(card->statusLabel()->styleSheet().contains(cssColor(s.error)), failed);
    QTRY_VERIFY(!card->statusLabel()->isVisible());
    // Once the answer is gone, no progress is kept for the device.
    QVERIFY(!pairings.progressOf(desk.fingerprint));
  }

  // Texts to be read reach 4.5:1 against what they stand on, the text field's placeholder 3:1,
  // in both themes, measured on what is drawn: the most contrasting pixel of the text's box.
  void textsAreReadable_data() {
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("needed");
    for (bool dark : {false, true}) {
      const QString mode = dark ? " dark" : " light";
      // Each theme gets five rows: four texts that need 4.5:1 and the field placeholder that needs
      // 3:1.
      QTest::newRow(qPrintable("device address" + mode)) << dark << "address" << 4.5;
      QTest::newRow(qPrintable("clipboard is empty" + mode)) << dark << "empty" << 4.5;
      QTest::newRow(qPrintable("files on the clipboard" + mode)) << dark << "files" << 4.5;
      QTest::newRow(qPrintable("hint under the devices" + mode)) << dark << "hint" << 4.5;
      QTest::newRow(qPrintable("placeholder of the text field" + mode)) << dark << "placeholder" << 3.0;
    }
  }
  void textsAreReadable() {
    QFETCH(bool, dark);
    QFETCH(QString, text);
    QFETCH(double, needed);
    HomeShell shell({900, 800});
    shell.root->setThemeSelection({dark ? ThemeMode::dark : ThemeMode::light, std::nullopt});
    // Waits out the theme animation, so the colours are final before the grab.
    QTest::qWait(AppRoot::kThemeAnimationMs + 100);
    const ColorScheme& s = shell.root->theme().scheme;
    shell.addNearby(nearbyDevice("Desk", "10.77.0.9"));
    // A one-file clipboard makes the card show its files note.
    if (text == "files") shell.setClipboard(ClipboardState{.files = {QStringLiteral("/tmp/a.txt")}});
    QCoreApplication::processEvents();
    QWidget* shown = nullptr;
    QColor background;
    if (text == "address") {
      shown = shell.list()->visibleRows().front()->card()->addressButton();
      background = cardSurfaceColor(s);
    } else if (text == "empty" || text == "files") {
      shown = named<QLabel>(shell.clipboardPage()->card(), "ClipboardNote");
      QCOMPARE(static_cast<QLabel*>(shown)->text(),
               text == "empty" ? QStringLiteral("Clipboard is empty") : QStringLiteral("1 file (not supported yet)"));
      background = s.surfaceContainerLow;
    } else if (text == "hint") {
      shell.list()->setExpanded(true);
      shown = shell.list()->hintLabel();
      QTRY_VERIFY(shown->isVisible() && shown->height() > 10);
      background = s.surface;
    } else {
      // The dialog is shown directly, parented to the root, rather than opened through the
      // navigator.
      auto* dialog = new TextEditDialog(shell.root->texts(), std::nullopt, shell.root.get());
      dialog->show();
      shown = dialog->field();
      background = s.secondaryContainer;
    }
    QTest::qWait(50);
    QVERIFY(shown->isVisible());
    // A label's own box may reach under other controls: only its text's box is measured.
    QRect box = shown->rect();
    // For labels, the box becomes the bounding rect of the wrapped text within the contents,
    // clipped to the label.
    if (auto* label = qobject_cast<QLabel*>(shown))
      box = label->fontMetrics().boundingRect(label->contentsRect(), int(label->alignment()) | Qt::TextWordWrap,
                                              label->text()) & label->rect();
    // The box is moved into the root's coordinates and the root is grabbed, so whatever is drawn
    // over the widget is measured as well.
    const QImage image = shell.root->grab(box.translated(shown->mapTo(shell.root.get(), QPoint()))).toImage();
    // best starts at 1, a colour's ratio against itself. Taking the maximum over all pixels means
    // a single pixel in full text colour meets the bar.
    double best = 1;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) best = std::max(best, contrastRatio(image.pixelColor(x, y), background));
    QVERIFY2(best >= needed, qPrintable(QStringLiteral("%1:1").arg(best, 0, 'f', 2)));
  }

  void shortAddressTogglesForAllCards() {
    HomeShell shell;
    testing::await(shell.settings().set(settings::shortenIp, true));
    shell.addNearby(nearbyDevice("One", "192.168.1.23"));
    shell.addNearby(nearbyDevice("Two", "10.77.0.40"));
    QCoreApplication::processEvents();
    QList<DeviceRow*> rows = shell.list()->visibleRows();
    QToolButton* address = rows[0]->card()->addressButton();
    // With shortenIp on, an IPv4 address shows as "#" plus its last part, and the full address
    // goes in the tooltip.
    QCOMPARE(address->text(), QStringLiteral("#23"));
    QCOMPARE(address->toolTip(), QStringLiteral("192.168.1.23"));
    QCOMPARE(rows[1]->card()->addressButton()->text(), QStringLiteral("#40"));
    // A click on one address turns the setting off, and the second card follows.
    address->click();
    QTRY_VERIFY(!shell.settings().state().shortenIp);
    QTRY_COMPARE(rows[1]->card()->addressButton()->text(), QStringLiteral("10.77.0.40"));
    // An address with no dot is shown whole after "#".
    QCOMPARE(shortIpLabel("fe80::1"), QStringLiteral("#fe80::1"));
  }

  void shortLabel_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("label");
    QTest::newRow("ipv4") << "192.168.1.23" << "#23";
    QTest::newRow("one digit") << "10.77.0.5" << "#5";
    QTest::newRow("no dot") << "localhost" << "#localhost";
    // A trailing dot leaves nothing after it, so only "#" remains; an empty address gives the
    // same.
    QTest::newRow("trailing dot") << "10.0.0." << "#";
    QTest::newRow("empty") << "" << "#";
  }
  void shortLabel() {
    QFETCH(QString, address);
    QFETCH(QString, label);
    QCOMPARE(shortIpLabel(address), label);
  }

  // Percentages of the card's buttons from the sessions and the progress.
  void sendProgress_data() {
    QTest::addColumn<QList<qint64>>("sizes");
    QTest::addColumn<QList<double>>("progress");
    QTest::addColumn<QList<bool>>("tokens");
    QTest::addColumn<double>("expected");
    QTest::addColumn<int>("percent");  // -1: spinning without a number
    // Progress is weighted by size: half of the 1000-byte file is 500 of 4000 bytes, 0.125, shown
    // as 13 percent.
    QTest::newRow("500 of 4000") << QList<qint64>{1000, 3000} << QList<double>{0.5, 0} << QList<bool>{true, true}
                                 << 0.125 << 13;
    // A file without a token is left out of the total: 500 of 1000 gives 0.5.
    QTest::newRow("untokened files left out") << QList<qint64>{1000, 3000} << QList<double>{0.5, 0}
                                              << QList<bool>{true, false} << 0.5 << 50;
    // 0.996 is shown as 99, never rounded up to 100.
    QTest::newRow("99.6 shows 99") << QList<qint64>{1000} << QList<double>{0.996} << QList<bool>{true} << 0.996 << 99;
    // Progress of exactly 0 spins without a number.
    QTest::newRow("exactly 0 spins") << QList<qint64>{1000} << QList<double>{0} << QList<bool>{true} << 0.0 << -1;
    // With no file tokened yet, progress is 0 and the button spins.
    QTest::newRow("no tokens yet") << QList<qint64>{1000} << QList<double>{0} << QList<bool>{false} << 0.0 << -1;
  }
  void sendProgress() {
    QFETCH(QList<qint64>, sizes);
    QFETCH(QList<double>, progress);
    QFETCH(QList<bool>, tokens);
    QFETCH(double, expected);
    QFETCH(int, percent);
    HomeShell shell;
    const Device desk = nearbyDevice("Desk", "10.77.0.9");
    shell.addNearby(desk);
    auto& sessions = shell.container().read(sendSessionsProvider);
    auto& transfer = shell.container().read(transferProgressProvider);
    SendSessionState session;
    session.sessionId = "s1";
    session.target = desk;
    for (int i = 0; i < sizes.size(); ++i) {
      SendingFile file;
      file.file.id = QString::number(i);
      file.file.size = sizes[i];
      // The token is set only where the row says so; untokened files are left out of the progress.
      if (tokens[i]) file.token = "t";
      session.files.insert(file.file.id, file);
    }
    sessions.put(session);
    // Each file's progress is set under the session id and the file's index as its id.
    for (int i = 0; i < sizes.size(); ++i) transfer.setTransferProgress("s1", QString::number(i), progress[i]);
    QCoreApplication::processEvents();
    ProgressActionButton* paste = shell.list()->visibleRows().front()->card()->pasteButton();
    QVERIFY(paste->progress());
    QCOMPARE(*paste->progress(), expected);
    QCOMPARE(paste->shownPercent().value_or(-1), percent);
    QCOMPARE(paste->isSpinning(), percent < 0);
    QVERIFY(!shell.list()->visibleRows().front()->card()->copyButton()->progress());
    // The end of the session takes the indicator away without a spinning moment in between.
    QList<std::optional<double>> shown;
    QObject watcher;
    // Each notification from either store records the paste button's progress at that moment.
    const auto sample = [&shown, paste] { shown << paste->progress(); };
    sessions.listen(&watcher, [sample](const SendSessionMap&) { sample(); });
    QObject::connect(&transfer, &TransferProgressNotifier::changed, &watcher, sample);
    sessions.removeSendSession("s1");
    QCoreApplication::processEvents();
    QVERIFY(!paste->progress());
    // Every sample taken during the removal must be empty; a 0 would mean a spinning moment.
    for (const std::optional<double>& value : shown) QVERIFY2(!value, qPrintable(QString::number(value.value_or(-1))));
  }

  void receiveProgress() {
    ReceiveSessionState session;
    session.sessionId = "r";
    session.sender = nearbyDevice("Desk", "10.77.0.9");
    ReceivingFile skipped;
    skipped.file.id = "f";
    skipped.file.size = 500;
    skipped.status = FileStatus::skipped;
    session.files.insert("f", skipped);
    TransferProgressNotifier::ProgressMap progress;
    // Every file skipped: total 0 gives 0, an indeterminate indicator.
    QCOMPARE(receiveProgressFor(session, "10.77.0.9", progress), std::optional<double>(0.0));
    // An address other than the sender's gets no progress.
    QCOMPARE(receiveProgressFor(session, "10.77.0.8", progress), std::nullopt);
    ReceivingFile image;
    image.file.id = "g";
    image.file.size = 1000;
    session.files.insert("g", image);
    progress["r"]["g"] = 0.25;
    // The skipped file's 500 bytes are left out: 0.25 of 1000 over 1000 bytes gives 0.25.
    QCOMPARE(*receiveProgressFor(session, "10.77.0.9", progress), 0.25);
    // Without a session there is no progress.
    QCOMPARE(receiveProgressFor(std::nullopt, "10.77.0.9", progress), std::nullopt);
  }

  void filterMenuTogglesAndStaysOpen() {
    HomeShell shell;
    // Windows and android start hidden, so only their bits are set.
    testing::await(shell.settings().setHiddenDeviceTypes({DeviceType::windows, DeviceType::android}));
    QCoreApplication::processEvents();
    DeviceTypeFilterButton* filter = shell.list()->filterButton();
    QCOMPARE(filter->toolTip(), QStringLiteral("Filter"));
    filter->click();
    StayOpenMenu* menu = filter->typeMenu();
    QTRY_VERIFY(menu->isVisible());
    QStringList labels;
    for (QAction* a : menu->actions()) labels << a->text();
    // Six type entries in this order, with no entry for thisDevice.
    QCOMPARE(labels, (QStringList{"Android", "iOS", "Mac", "Windows", "Linux", "Unknown"}));
    // Windows is the fourth entry; clicking it must leave the menu open and mark the type as
    // shown.
    QAction* windows = menu->actions()[3];
    QVERIFY(!windows->property("typeShown").toBool());
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(windows).center());
    QVERIFY(menu->isVisible());
    QVERIFY(windows->property("typeShown").toBool());
    // Only android's bit, 1, stays set after windows is shown again.
    QTRY_COMPARE(shell.settings().state().hideDeviceTypes, 1);
    menu->close();
  }

  // The peers of a Linux user are all "linux": hiding that type moves them behind "Show More".
  void filterHidesLinuxPeers() {
    HomeShell shell;
    shell.addNearby(nearbyDevice("Laptop", "10.77.0.9", DeviceType::linux));
    shell.addNearby(nearbyDevice("Phone", "10.77.0.10", DeviceType::android));
    QCoreApplication::processEvents();
    QCOMPARE(shell.list()->visibleRows().size(), 2);
    DeviceTypeFilterButton* filter = shell.list()->filterButton();
    filter->click();
    StayOpenMenu* menu = filter->typeMenu();
    QTRY_VERIFY(menu->isVisible());
    QAction* linuxItem = nullptr;
    for (QAction* a : menu->actions())
      if (a->data().toInt() == int(DeviceType::linux)) linuxItem = a;
    QVERIFY(linuxItem);
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(linuxItem).center());
    // The mask has one bit per type, shifted by the type's value.
    QTRY_COMPARE(shell.settings().state().hideDeviceTypes, 1 << int(DeviceType::linux));
    menu->close();
    QTRY_COMPARE(shell.list()->visibleRows().size(), 1);
    // Laptop moves out, so Phone is the only visible row.
    QCOMPARE(shell.list()->visibleRows()[0]->device().alias, QStringLiteral("Phone"));
  }

  // A theme switch while cards and a text are shown gives every card the new colours.
  void themeSwitchRecoloursShownCards() {
    HomeShell shell;
    shell.root->setThemeSelection({ThemeMode::light, std::nullopt});
    shell.addNearby(nearbyDevice("Desk", "10.77.0.9"));
    shell.addNearby(nearbyDevice("Laptop", "10.77.0.10"));
    shell.setClipboard(ClipboardState{.text = QStringLiteral("Hello")});
    QCoreApplication::processEvents();
    // The switch happens after the cards and the text already exist, so the cards must be
    // recoloured rather than built in dark colours.
    shell.root->setThemeSelection({ThemeMode::dark, std::nullopt});
    QCoreApplication::processEvents();
    const ColorScheme& dark = shell.root->theme().scheme;
    QVERIFY(shell.root->theme().isDark());
    QCOMPARE(shell.list()->visibleRows().size(), 2);
    for (DeviceRow* row : shell.list()->visibleRows()) {
      QCOMPARE(row->card()->content().foreground, cardContentColor(dark));
      QVERIFY(row->card()->styleSheet().contains(cssColor(cardSurfaceColor(dark))));
    }
  }

  // Content a password manager marked secret: masked by bullets of one length whatever its own,
  // nothing of it in the card's views, shown by the keyboard on request, masked again when the
  // content changes; the edit action does not hand it to the editor while masked.
  void secretContentIsMasked() {
    HomeShell shell;
    ClipboardCard* card = shell.clipboardPage()->card();
    const QString password = QStringLiteral("correct horse battery staple");
    // True when neither the text view nor any label of the card contains the secret.
    const auto nothingShows = [card](const QString& secret) {
      if (card->textView()->toPlainText().contains(secret)) return false;
      for (QLabel* label : card->findChildren<QLabel*>())
        if (label->text().contains(secret)) return false;
      return true;
    };
    // A long password and a short pin must give the same mask, so the mask's length reveals
    // nothing.
    for (const QString& secret : {password, QStringLiteral("pin")}) {
      shell.setClipboard(ClipboardState{.text = secret, .secret = true});
      QCOMPARE(card->shownKind(), QStringLiteral("secret"));
      // Always kSecretMaskLength bullets (U+2022), whatever the secret's length.
      QCOMPARE(named<QLabel>(card, "ClipboardSecretMask")->text(), QString(kSecretMaskLength, QChar(0x2022)));
      QVERIFY(nothingShows(secret));
      QVERIFY(card->revealButton()->isVisible());
      QCOMPARE(card->revealButton()->text(), QStringLiteral("Show"));
    }
    shell.setClipboard(ClipboardState{.text = password, .secret = true});
    // The editor opens empty while the text is masked.
    named<QMenu>(card, "ClipboardMenu")->findChild<QAction*>(QStringLiteral("ClipboardMenuText"))->trigger();
    QTRY_VERIFY(qobject_cast<TextEditDialog*>(shell.nav().topRoute()));
    auto* editor = qobject_cast<TextEditDialog*>(shell.nav().topRoute());
    QCOMPARE(editor->field()->toPlainText(), QString());
    named<QPushButton>(editor, "CancelButton")->click();
    QTRY_VERIFY(!qobject_cast<TextEditDialog*>(shell.nav().topRoute()));

    // Space on the focused button reveals the text, so the reveal works from the keyboard.
    card->revealButton()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(card->revealButton(), Qt::Key_Space);
    QCOMPARE(card->shownKind(), QStringLiteral("text"));
    QVERIFY(card->textView()->toPlainText().contains(password));
    QCOMPARE(card->revealButton()->text(), QStringLiteral("Hide"));
    // Other changes of the tab keep it shown; a new content is masked again.
    shell.addNearby(nearbyDevice("Desk", "10.77.0.9"));
    QCoreApplication::processEvents();
    QCOMPARE(card->shownKind(), QStringLiteral("text"));
    // A second press masks the text again.
    QTest::keyClick(card->revealButton(), Qt::Key_Space);
    QCOMPARE(card->shownKind(), QStringLiteral("secret"));
    QVERIFY(nothingShows(password));
    // Revealed once more, so the next content has to be masked again on its own.
    QTest::keyClick(card->revealButton(), Qt::Key_Space);
    shell.setClipboard(ClipboardState{.text = QStringLiteral("another secret"), .secret = true});
    QCOMPARE(card->shownKind(), QStringLiteral("secret"));
    QVERIFY(nothingShows(QStringLiteral("another secret")));
    // Content that is not secret is shown with no button.
    shell.setClipboard(ClipboardState{.text = QStringLiteral("plain")});
    QCOMPARE(card->shownKind(), QStringLiteral("text"));
    // Non-secret text hides the reveal button.
    QVERIFY(!card->revealButton()->isVisible());
  }

  // The placeholder card, drawn with no device listed, takes the new theme's colours as well.
  void themeSwitchRecoloursThePlaceholder() {
    HomeShell shell;
    shell.root->setThemeSelection({ThemeMode::light, std::nullopt});
    QCoreApplication::processEvents();
    shell.root->setThemeSelection({ThemeMode::dark, std::nullopt});
    // Waits out the theme animation before the colours are read.
    QTest::qWait(AppRoot::kThemeAnimationMs + 50);
    const ColorScheme& dark = shell.root->theme().scheme;
    DeviceCard* card = shell.list()->placeholder()->card();
    QVERIFY(card->isVisible());
    // The placeholder uses the card colours faded: the background by 0.5, the foreground and
    // skeleton lines by 0.15.
    QCOMPARE(card->content().background, faded(cardSurfaceColor(dark), 0.5));
    QCOMPARE(card->content().foreground, faded(cardContentColor(dark), 0.15));
    for (SkeletonText* skeleton : card->findChildren<SkeletonText*>())
      QCOMPARE(skeleton->color(), faded(cardContentColor(dark), 0.15));
    QVERIFY(card->styleSheet().contains(cssColor(faded(cardSurfaceColor(dark), 0.5))));
  }

  void changedDeviceRebuildsOnlyItsCard() {
    HomeShell shell;
    for (int i = 1; i <= 20; ++i) shell.addNearby(nearbyDevice(QString("D%1").arg(i), QString("10.77.1.%1").arg(i)));
    QCoreApplication::processEvents();
    DeviceListPanel* list = shell.list();
    // cardsBuilt counts the cards created so far.
    QCOMPARE(list->cardsBuilt(), 20);
    DeviceRow* fifth = list->visibleRows()[4];
    Device renamed = fifth->device();
    renamed.alias = "Renamed";
    // The same ip again updates the existing device rather than adding a new one.
    shell.addNearby(renamed);
    QCoreApplication::processEvents();
    // The count stays at 20 and the fifth row is the same object, now showing the new name.
    QCOMPARE(list->cardsBuilt(), 20);
    QCOMPARE(list->visibleRows()[4], fifth);
    QCOMPARE(fifth->card()->nameLabel()->text(), QStringLiteral("Renamed *"));
  }

  // Devices that keep arriving are laid out together instead of once each; a device found after a
  // quiet spell, and a scan that starts, show at once; Tab then visits the gathered cards in order.
  void devicesArrivingTogetherAreGathered() {
    HomeShell shell;
    ClipboardPage* page = shell.clipboardPage();
    DeviceListPanel* list = shell.list();
    auto& nearby = shell.container().read(nearbyDevicesProvider);
    // Waits until no scan or gathering is running, then one full interval, so the next device
    // arrives after a quiet spell.
    QTRY_VERIFY(!nearby.state().scanningNow && !page->isGathering());
    QTest::qWait(int(ClipboardPage::kGatherInterval.count()));
    const int before = page->passes();
    nearby.addOrUpdateDevice(nearbyDevice("D0", "10.77.0.10"));
    // The first device after quiet is listed at once, with no wait.
    QCOMPARE(list->visibleRows().size(), 1);
    for (int i = 1; i <= 10; ++i)
      nearby.addOrUpdateDevice(nearbyDevice(QString("D%1").arg(i), QString("10.77.0.%1").arg(10 + i)));
    // (A pause of the test's thread longer than the interval lets one of them through alone.)
    QVERIFY(page->isGathering());
    // The ten that follow right away are held back, so not all of them are listed yet.
    QVERIFY(list->visibleRows().size() < 11);
    // Starting a scan ends the gathering at once and shows the placeholder.
    nearby.setScanning(true);
    QVERIFY(!page->isGathering());
    QVERIFY(list->placeholder()->isVisible());
    QTRY_COMPARE(list->visibleRows().size(), 11);
    nearby.setScanning(false);
    nearby.addOrUpdateDevice(nearbyDevice("D11", "10.77.0.21"));
    nearby.addOrUpdateDevice(nearbyDevice("D12", "10.77.0.22"));
    QTRY_COMPARE(list->visibleRows().size(), 13);
    // D0, the scan's start and end, D11 with D12: 4; a pass for every change would be 15.
    QVERIFY2(page->passes() - before < 8, qPrintable(QString::number(page->passes() - before)));

    // Starting from the filter button, Tab is pressed until focus reaches the expand button, at
    // most 100 times.
    list->filterButton()->setFocus(Qt::TabFocusReason);
    QList<QWidget*> seen;
    for (int i = 0; i < 100 && QApplication::focusWidget() != list->expandButton(); ++i) {
      QTest::keyClick(shell.root->windowHandle(), Qt::Key_Tab);
      seen << QApplication::focusWidget();
    }
    QCOMPARE(seen.last(), list->expandButton());
    qsizetype at = -1;
    for (DeviceRow* row : list->visibleRows()) {
      const qsizetype next = seen.indexOf(row->card()->focusOrder().front());
      QVERIFY2(next > at, qPrintable(row->device().alias));
      at = next;
    }
  }

  // A scan's worth of devices at once is built over several turns of the event loop; in the end
  // every device has one card, in the model's order, placed in that order in the list.
  void manyDevicesAtOnceAllListedInOrder() {
    HomeShell shell;
    QList<Device> devices;
    NearbyDevicesState nearby;
    for (int i = 0; i < 150; ++i) {
      const Device d = nearbyDevice(QString("D%1").arg(i), QString("10.77.%1.%2").arg(i / 100).arg(i % 100 + 1));
      nearby.devices.insert(d.ip, d);
      devices << d;
    }
    // The favourites D120 and then D7 must lead the list in that order.
    shell.setFavorites({favoriteOf(devices[120]), favoriteOf(devices[7])});
    shell.container().read(nearbyDevicesProvider).setState(nearby);
    DeviceListPanel* list = shell.list();
    // 150 cards take far longer than one slice of the event loop.
    QVERIFY(list->visibleRows().size() < 150);
    QTRY_COMPARE(list->visibleRows().size(), 150);
    const HomeViewModel& model = shell.container().read(homeViewModelProvider).state();
    QStringList shown, placed;
    for (DeviceRow* row : list->visibleRows()) shown << row->device().alias;
    QCOMPARE(shown, names(model.visibleDevices));
    QCOMPARE(shown.mid(0, 2), (QStringList{"D120", "D7"}));
    // The layout's order must match the rows list too, not only the list itself.
    QWidget* column = list->visibleRows().front()->parentWidget();
    for (int i = 0; i < column->layout()->count(); ++i)
      if (auto* row = qobject_cast<DeviceRow*>(column->layout()->itemAt(i)->widget())) placed << row->device().alias;
    QCOMPARE(placed, shown);
    // Exactly one card per device, with none built twice.
    QCOMPARE(list->cardsBuilt(), 150);
  }

  void longNameScrollsSideways() {
    HomeShell shell({1000, 700});
    // A mixed-script start followed by 500 letters, long enough to overflow the card's name label.
    const QString longName = QString("Wohnzimmer ") + QString::fromUtf8("\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D ") +
                             QStringLiteral("e\u0301") + QString(500, QLatin1Char('n'));
    shell.addNearby(nearbyDevice(longName, "10.77.0.9"));
    QCoreApplication::processEvents();
    MarqueeLabel* name = shell.list()->visibleRows().front()->card()->nameLabel();
    QVERIFY(name->overflows());
    // Scrolling starts only after a pause, which may take up to 3 s here.
    QVERIFY(!name->isScrolling());
    QTRY_VERIFY_WITH_TIMEOUT(name->isScrolling(), 3000);
    QTRY_VERIFY(name->offset() > 0);
    // The name is kept whole, with " *" appended for an unpaired device.
    QCOMPARE(name->text(), longName + " *");
  }

  // What another program or a peer can hand the page. The card says what it can, lays out no more
  // than it shows, cuts no glyph and decodes off the interface thread; device cards keep their
  // buttons in the window; the interface does not freeze on the way.
  void hostileInput_data() {
    QTest::addColumn<ClipboardSpec>("clipboard");
    QTest::addColumn<QString>("deviceName");
    QTest::addColumn<QString>("kind");   // what the card shows
    QTest::addColumn<QString>("shown");  // the note, or the text shown
    // Each line carries a link and a mail address, so linking has work in every line.
    const QString line = QStringLiteral("Line with https://example.org/a and ann@example.org ");
    QString huge;
    // About ten million characters, made of lines numbered by the length so far.
    huge.reserve(10'000'000);
    while (huge.size() < 10'000'000) huge += line + QString::number(huge.size()) + QLatin1Char('\n');
    // A clipboard of one item with a single text/plain entry.
    const auto textItem = [](const QString& text) { return ClipboardSpec{{{{"text/plain", text.toUtf8()}}}}; };
    // An emoji whose two halves stand on both sides of the cut.
    QString emoji = huge;
    // Replaces the two characters at limit - 1 and limit, so the emoji's two halves lie on either
    // side of the cut and the whole emoji is dropped.
    emoji.replace(kClipboardTextLimit - 1, 2, QString::fromUtf8("\xF0\x9F\x98\x80"));
    QTest::newRow("10 MB of text, an emoji across the cut")
        << textItem(emoji) << QString() << "text" << emoji.left(kClipboardTextLimit - 1) + "\n...";
    // A letter with three combining marks across the cut.
    QString marks = huge;
    // Four characters starting two before the limit: the cut falls inside the letter and its three
    // marks, so all four are dropped.
    marks.replace(kClipboardTextLimit - 2, 4, QStringLiteral("a\u0301\u0323\u0308"));
    QTest::newRow("10 MB of text, combining marks across the cut")
        << textItem(marks) << QString() << "text" << marks.left(kClipboardTextLimit - 2) + "\n...";
    // A PNG signature followed by 4096 filler bytes; it must end as an image with its error shown.
    QTest::newRow("an image that does not decode")
        << ClipboardSpec{{{{"image/png", QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(4096, '\x7f')}}}} << QString()
        << "broken image" << QString();
    // A header alone that claims 100000 x 100000 pixels; it must end in the same error state.
    QTest::newRow("an image that claims 100000 x 100000 pixels")
        << ClipboardSpec{{{{"image/png", pngHeaderOnly(100000, 100000)}}}} << QString() << "broken image" << QString();
    QByteArray uris;
    // One thousand file URIs, offered both as a uri-list and as plain text; the card must count
    // the files rather than show the text.
    for (int i = 0; i < 1000; ++i) uris += "file:///home/ann/Pictures/holiday%20" + QByteArray::number(i) + ".jpg\r\n";
    QTest::newRow("a uri-list of 1000 files")
        << ClipboardSpec{{{{"text/uri-list", uris}, {"text/plain", uris}}}} << QString() << "files"
        << "1000 files (not supported yet)";
    QTest::newRow("a device name of 500 characters")
        << ClipboardSpec{} << QString(500, QLatin1Char('W')) << "empty" << "Clipboard is empty";
    QTest::newRow("a right-to-left device name with combining marks")
        << ClipboardSpec{}
        << QString::fromUtf8("\xD9\x85\xD9\x8E\xD9\x83\xD9\x92\xD8\xAA\xD9\x8E\xD8\xA8 \xD7\xA9\xD6\xB8\xD7\x9C\xD7\x95\xD6\xB9\xD7\x9D ") +
               QString(40, QChar(0x0644)) + QStringLiteral("e\u0301\u0302")
        << "empty" << "Clipboard is empty";
  }
  void hostileInput() {
    QFETCH(ClipboardSpec, clipboard);
    QFETCH(QString, deviceName);
    QFETCH(QString, kind);
    QFETCH(QString, shown);
    HomeShell shell({900, 700});
    ClipboardCard* card = shell.clipboardPage()->card();
    StallMeter stalls;
    // The peer's clipboard is set and its change signal is emitted by hand.
    shell.peer.clipboard->set(clipboard);
    emit shell.peer.clipboard->changed();
    if (kind == "broken image") {
      // Broken images keep the kind "image", with the error shown.
      QTRY_VERIFY(named<ClipboardImageView>(card, "ClipboardImage")->hasError());
      QCOMPARE(card->shownKind(), QStringLiteral("image"));
    } else {
      QTRY_COMPARE(card->shownKind(), kind);
    }
    // Devices arriving one by one while it is shown: the card does not redo its work for each.
    QElapsedTimer arrivals;
    arrivals.start();
    // Forty devices arrive one at a time, with the event loop run after each; all of them together
    // must take under 2 s.
    for (int i = 0; i < 40; ++i) {
      const QString ip = QStringLiteral("10.77.0.%1").arg(10 + i);
      shell.addNearby(nearbyDevice(i == 0 && !deviceName.isEmpty() ? deviceName : QStringLiteral("Desk %1").arg(i), ip));
      QCoreApplication::processEvents();
    }
    QVERIFY2(arrivals.elapsed() < 2000, qPrintable(QStringLiteral("40 devices took %1 ms").arg(arrivals.elapsed())));
    if (kind == "text") {
      const QString plain = card->textView()->toPlainText();
      // Sizes are compared first so a mismatch fails with a short message instead of ten megabytes
      // of text.
      QCOMPARE(plain.size(), shown.size());
      QVERIFY(plain == shown);
      // The document holds at most the limit plus a few characters for the cut marker.
      QVERIFY(card->textView()->document()->characterCount() <= kClipboardTextLimit + 5);
    } else if (!shown.isEmpty()) {
      QCOMPARE(named<QLabel>(card, "ClipboardNote")->text(), shown);
    }
    const qint64 longest = stalls.longestMs();
    // No gap of a second or more in the event loop during any of this.
    QVERIFY2(longest < 1000, qPrintable(QStringLiteral("the interface stalled for %1 ms").arg(longest)));

    DeviceRow* row = shell.list()->visibleRows().front();
    DeviceCard* device = row->card();
    const QString name = deviceName.isEmpty() ? QStringLiteral("Desk 0") : deviceName;
    QCOMPARE(device->nameLabel()->text(), name + QStringLiteral(" *"));
    // The card and its buttons stay whole inside the list, however long the name.
    QWidget* viewport = shell.list()->scrollArea()->viewport();
    // The card must lie wholly within the viewport's width.
    const QRect inView(device->mapTo(viewport, QPoint(0, 0)), device->size());
    QVERIFY2(inView.left() >= 0 && inView.right() < viewport->width(),
             qPrintable(QStringLiteral("card at %1..%2 in %3").arg(inView.left()).arg(inView.right()).arg(viewport->width())));
    for (QWidget* button : {static_cast<QWidget*>(device->copyButton()), static_cast<QWidget*>(device->pasteButton())}) {
      QVERIFY(button->isVisible());
      // Each button keeps at least 80 px of width and lies wholly inside the card.
      QVERIFY(button->width() >= 80);
      QVERIFY(device->rect().contains(QRect(button->mapTo(device, QPoint(0, 0)), button->size())));
    }
    // A message that names the device fits the window: wrapped, no taller than half of it, and any
    // cut ends on a whole character.
    const QString message = shell.home()->texts().transfer.pastedToClipboard(name);
    showMessage(shell.nav(), message);
    MessageBar* bar = shell.nav().messageBar();
    QTRY_VERIFY(bar->isShowing());
    auto* label = bar->findChild<WrappedLabel*>(QStringLiteral("MessageText"));
    QVERIFY(label->width() > 0 && bar->geometry().right() < shell.root->width());
    const int width = label->contentsRect().width();
    const QStringList lines = label->linesAt(width);
    QVERIFY(!lines.isEmpty());
    // At most half the window's height in lines, but never fewer than three lines allowed.
    QVERIFY(lines.size() <= std::max(3, shell.root->height() / 2 / label->fontMetrics().lineSpacing()));
    QString drawn;
    for (const QString& line : lines) {
      QVERIFY2(label->fontMetrics().horizontalAdvance(line) <= width,
               qPrintable(QStringLiteral("a line of %1 px in %2 px").arg(label->fontMetrics().horizontalAdvance(line)).arg(width)));
      // No line may be empty or end on the first half of a surrogate pair.
      QVERIFY(!line.isEmpty() && !line.back().isHighSurrogate());
      drawn += line;
    }
    // With the ellipsis and all spaces removed, the drawn lines must be the start of the message,
    // so wrapping only split at spaces or cut off the tail.
    if (drawn.endsWith(QStringLiteral("…"))) drawn.chop(1);
    QVERIFY(QString(message).remove(QLatin1Char(' ')).startsWith(drawn.remove(QLatin1Char(' '))));
    // The bar is tall enough for the label's wrapped height.
    QVERIFY(bar->height() >= label->heightForWidth(label->width()));
    QCOMPARE(bar->text(), message);
  }

  void textPreviewOfSixLines() {
    QFont font;
    font.setPixelSize(14);
    const QString six = "one\ntwo\nthree\nfour\nfive\nsix";
    // With six lines, textPreviewOf puts "…" after the fourth line and keeps the rest; three lines
    // come back unchanged.
    QCOMPARE(textPreviewOf(six, font, 400), QStringLiteral("one\ntwo\nthree\nfour…\nfive\nsix"));
    QCOMPARE(textPreviewOf("one\ntwo\nthree", font, 400), QStringLiteral("one\ntwo\nthree"));
    TextPreview preview(six);
    preview.setFont(font);
    preview.resize(400, 100);
    // At 400 x 100 the widget shows four lines, the last ending in "…".
    const QStringList lines = preview.shownLines();
    QCOMPARE(lines.size(), 4);
    QVERIFY(lines.last().endsWith(QStringLiteral("…")));
    QCOMPARE(lines.first(), QStringLiteral("one"));
  }

  void dividerSizeSurvivesARestart() {
    auto shell = std::make_unique<HomeShell>(QSize(1000, 700));
    QTRY_VERIFY(shell->clipboardPage()->hasAreas());
    ClipboardSplitter* split = named<ClipboardSplitter>(shell->clipboardPage(), "ClipboardSplit");
    // 236 is the first area's size before any size has been saved.
    QCOMPARE(split->sizes().front(), 236);
    QSplitterHandle* handle = split->handle(1);
    const QPoint start = handle->rect().center();
    QTest::mousePress(handle, Qt::LeftButton, {}, start);
    // The move is sent by hand with the left button held, so the handle receives it as part of a
    // drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(start + QPoint(0, 64)), handle->mapToGlobal(QPointF(start + QPoint(0, 64))),
                     Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(handle, &move);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, start + QPoint(0, 64));
    // Dragging 64 px down gives 236 + 64 = 300, which is stored as the split size.
    QTRY_COMPARE(shell->settings().state().splitSize, 300.0);
    // The store is the shell's own: build the shell again over the same store.
    AppContainer& c = shell->container();
    // The old root is destroyed before a new one is built over the same container and its store.
    shell->root.reset();
    shell->root = std::make_unique<AppRoot>(c);
    shell->root->resize(1000, 700);
    shell->root->show();
    QTRY_VERIFY(shell->clipboardPage()->hasAreas());
    // The new page reads 300 back from the store.
    QCOMPARE(named<ClipboardSplitter>(shell->clipboardPage(), "ClipboardSplit")->sizes().front(), 300);
  }
};

QTEST_MAIN(ClipboardTabTest)
#include "test_clipboard_tab.moc"
