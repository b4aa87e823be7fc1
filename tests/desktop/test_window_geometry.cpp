/*
 * Tests the window geometry helpers. defaultWindowSize picks a size from the display's available
 * size, and isOnScreen checks a point against displays placed side by side. restoreWindow reads
 * stored bounds through WindowService and either applies them, kept on the display, or gives the
 * default size and asks the AppWindowsChannel to centre the window. The save functions write the
 * position, the bounds and the size. Store gives each test a fresh persistence in a temporary
 * folder, and FakeChannel records each centring request.
 */
#include <QtTest>

#include <cmath>
#include <limits>

#include "desktop/WindowGeometry.h"
#include "tests/support/AwaitTask.h"

using namespace qb;
using qb::testing::await;

namespace {

// Records the centring requests; can be told to fail.
struct FakeChannel : platform::AppWindowsChannel {
  // Counts every call, including the ones that throw.
  int centred = 0;
  bool fail = false;
  bool centerWindow(QWidget& window) override {
    ++centred;
    if (fail) throw std::runtime_error("no channel");
    // A fixed spot, so that restore can tell a centred window by its position.
    window.move(11, 22);
    return true;
  }
};

struct Store {
  QTemporaryDir dir;
  // Members are built in declaration order: the folder exists before the persistence opens it, and
  // the persistence before the service that takes it.
  std::shared_ptr<PersistenceService> persistence = await(PersistenceService::open(dir.path()));
  WindowService service{persistence};

  // Writes the raw JSON value to the store, so tests can place strings where numbers belong.
  void set(const char* key, nlohmann::ordered_json value) { await(persistence->store().set(key, std::move(value))); }
  std::optional<double> get(const char* key) const { return persistence->getDouble(key); }
};

}  // namespace

class TestWindowGeometry : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

  // The minimum is 400 x 500 and the size is capped. So 1920 x 1040 gives 540 x 860, 500 x 450
  // keeps its width but grows to a height of 500, and 450 x 700 fits as it is.
  void defaultSize_data() {
    QTest::addColumn<QSize>("visible");
    QTest::addColumn<QSize>("expected");
    QTest::newRow("large display: the cap") << QSize(1920, 1040) << QSize(540, 860);
    QTest::newRow("small display: the minimum wins") << QSize(500, 450) << QSize(500, 500);
    QTest::newRow("tiny display") << QSize(300, 200) << QSize(400, 500);
    QTest::newRow("between") << QSize(450, 700) << QSize(450, 700);
  }
  void defaultSize() {
    QFETCH(QSize, visible);
    QFETCH(QSize, expected);
    QCOMPARE(defaultWindowSize(visible), expected);
  }

  // Displays laid out from (0, 0) to the right, the first display's height for all.
  void onScreen_data() {
    QTest::addColumn<QList<QSizeF>>("displays");
    QTest::addColumn<QPointF>("position");
    QTest::addColumn<bool>("expected");
    const QList<QSizeF> one{{1920, 1080}};
    const QList<QSizeF> two{{1920, 1080}, {1280, 1440}};
    const double nan = std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("origin") << one << QPointF(0, 0) << true;
    QTest::newRow("inside") << one << QPointF(1919, 1079) << true;
    // The right and bottom edges lie outside: a display 1920 wide spans x from 0 up to 1919.
    QTest::newRow("right edge") << one << QPointF(1920, 10) << false;
    QTest::newRow("bottom edge") << one << QPointF(10, 1080) << false;
    QTest::newRow("display to the left") << one << QPointF(-1200, 100) << false;
    QTest::newRow("negative y") << one << QPointF(10, -1) << false;
    QTest::newRow("on the second display") << two << QPointF(2500, 100) << true;
    // Only the first display's height counts, so y = 1200 is outside even though the second
    // display is 1440 tall.
    QTest::newRow("second display, below the first's height") << two << QPointF(2500, 1200) << false;
    QTest::newRow("beyond both") << two << QPointF(3200, 10) << false;
    QTest::newRow("huge") << two << QPointF(1e300, 1e300) << false;
    QTest::newRow("not a number") << one << QPointF(nan, 10) << false;
    QTest::newRow("no displays") << QList<QSizeF>{} << QPointF(0, 0) << false;
  }
  void onScreen() {
    QFETCH(QList<QSizeF>, displays);
    QFETCH(QPointF, position);
    QFETCH(bool, expected);
    QCOMPARE(isOnScreen(position, displays), expected);
  }
  void noPositionIsNotOnScreen() { QVERIFY(!isOnScreen(std::nullopt, {{1920, 1080}})); }

  // On the offscreen platform's one display; (0, 0) stands for the default size there, (1, 1) for
  // the display's size.
  void restore_data() {
    QTest::addColumn<QVariantMap>("stored");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QPoint>("position");
    QTest::addColumn<bool>("centred");
    QTest::newRow("nothing stored") << QVariantMap{} << QSize(0, 0) << QPoint(11, 22) << true;
    QTest::newRow("stored on screen")
        << QVariantMap{{"x", 100}, {"y", 50}, {"w", 700}, {"h", 550}} << QSize(700, 550) << QPoint(100, 50) << false;
    QTest::newRow("display to the left: default size, centred")
        << QVariantMap{{"x", -1200}, {"y", 100}, {"w", 700}, {"h", 550}} << QSize(0, 0) << QPoint(11, 22) << true;
    // With no stored size the default size is used, and y moves from 10 to 0 to keep that window
    // on the display.
    QTest::newRow("position without size")
        << QVariantMap{{"x", 30}, {"y", 10}} << QSize(0, 0) << QPoint(30, 0) << false;
    QTest::newRow("size without position")
        << QVariantMap{{"w", 700}, {"h", 550}} << QSize(0, 0) << QPoint(11, 22) << true;
    QTest::newRow("huge size: within the displays")
        << QVariantMap{{"x", 10}, {"y", 10}, {"w", 1e12}, {"h", 1e300}} << QSize(1, 1) << QPoint(0, 0) << false;
    // The whole window on the display (800 x 800 here), not its top-left corner alone.
    QTest::newRow("low on the display: moved up")
        << QVariantMap{{"x", 100}, {"y", 500}, {"w", 540}, {"h", 500}} << QSize(540, 500) << QPoint(100, 300) << false;
    // x 700 plus width 400 passes 800, so x becomes 400.
    QTest::newRow("at the right edge: moved left")
        << QVariantMap{{"x", 700}, {"y", 10}, {"w", 400}, {"h", 500}} << QSize(400, 500) << QPoint(400, 10) << false;
    QTest::newRow("taller than the display: its height, at the top")
        << QVariantMap{{"x", 100}, {"y", 50}, {"w", 540}, {"h", 900}} << QSize(540, 800) << QPoint(100, 0) << false;
    // Each dimension below its minimum is raised to it, the negative height included.
    QTest::newRow("size below the minimum")
        << QVariantMap{{"x", 10}, {"y", 10}, {"w", 5}, {"h", -50}} << QSize(400, 500) << QPoint(10, 10) << false;
    QTest::newRow("huge position")
        << QVariantMap{{"x", 1e300}, {"y", 1e300}, {"w", 700}, {"h", 550}} << QSize(0, 0) << QPoint(11, 22) << true;
    QTest::newRow("not numbers")
        << QVariantMap{{"x", "left"}, {"y", 10}, {"w", "wide"}, {"h", 550}} << QSize(0, 0) << QPoint(11, 22)
        << true;
  }
  void restore() {
    QFETCH(QVariantMap, stored);
    QFETCH(QSize, size);
    QFETCH(QPoint, position);
    QFETCH(bool, centred);
    Store store;
    const std::map<QString, const char*> keys{
        {"x", "window_pos_x"}, {"y", "window_pos_y"}, {"w", "window_width"}, {"h", "window_height"}};
    for (auto it = stored.cbegin(); it != stored.cend(); ++it) {
      const QVariant v = it.value();
      // Strings are stored as JSON strings and everything else as a double, so the "not numbers"
      // row reaches the store unconverted.
      store.set(keys.at(it.key()), v.typeId() == QMetaType::QString ? nlohmann::ordered_json(v.toString().toStdString())
                                                                     : nlohmann::ordered_json(v.toDouble()));
    }
    FakeChannel channel;
    QWidget window;
    restoreWindow(window, store.service, channel);
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Resolves the (0, 0) and (1, 1) markers against the primary screen at run time.
    if (size == QSize(0, 0)) size = defaultWindowSize(screen->availableSize());
    if (size == QSize(1, 1)) size = screen->size();
    // Every row, centred or not, ends with the 400 x 500 minimum set.
    QCOMPARE(window.minimumSize(), QSize(400, 500));
    QCOMPARE(window.size(), size);
    QCOMPARE(window.pos(), position);
    QCOMPARE(channel.centred, centred ? 1 : 0);
  }

  // The thrown error does not leave restoreWindow, and the window still gets the default size.
  void failedCentringIsIgnored() {
    Store store;
    FakeChannel channel;
    channel.fail = true;
    QWidget window;
    restoreWindow(window, store.service, channel);
    QCOMPARE(window.size(), defaultWindowSize(QGuiApplication::primaryScreen()->availableSize()));
  }

  // Off screen, a position (and with it the bounds) is not stored; a size always is.
  void saving() {
    Store store;
    // (-50, 20) is off the display, so neither call writes anything, not even the size given with
    // the bounds.
    await(saveWindowPosition(store.service, {-50, 20}));
    await(saveWindowBounds(store.service, {-50, 20}, {600, 700}));
    QCOMPARE(store.get("window_pos_x"), std::nullopt);
    QCOMPARE(store.get("window_width"), std::nullopt);
    // A size on its own is written whatever the position.
    await(saveWindowSize(store.service, {610, 720}));
    QCOMPARE(store.get("window_width"), 610.0);
    QCOMPARE(store.get("window_height"), 720.0);

    await(saveWindowPosition(store.service, {40, 30}));
    QCOMPARE(store.get("window_pos_x"), 40.0);
    QCOMPARE(store.get("window_pos_y"), 30.0);
    await(saveWindowBounds(store.service, {70, 80}, {500, 650}));
    // Bounds on the display write size and position together, and they read back as one
    // WindowGeometry.
    QCOMPARE(store.persistence->readWindowGeometry(), (WindowGeometry{QSizeF(500, 650), QPointF(70, 80)}));
  }
};

QTEST_MAIN(TestWindowGeometry)
#include "test_window_geometry.moc"
