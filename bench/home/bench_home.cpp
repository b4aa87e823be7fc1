// The home page under load, offscreen and without any network: the list of 200 nearby devices
// (building it, and updating it when one device changes), and the clipboard card for a
// 20480-character text, a 10 MB text and a 4K image, each timed from the clipboard's change to
// the card showing it, with the longest stall of the interface thread meanwhile.
//
//   unshare -rn taskset -c 6,7 build/bench/home/bench_home           offscreen, the state set directly
//   unshare -rn xvfb-run -a taskset -c 6,7 build/bench/home/bench_home --x11   the real X clipboard, via xclip
//
// (unshare -rn: a network namespace of its own, inside a user namespace of its own, though nothing
// here sends a packet.)

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTextBrowser>
#include <QTimer>

#include <cstdio>
#include <functional>

#include "bench/BenchSupport.h"
#include "tests/network/ExchangeFixture.h"
#include "ui/AppRoot.h"
#include "ui/nav/Navigator.h"
#include "ui/pages/home/ClipboardCard.h"
#include "ui/pages/home/ClipboardImageView.h"
#include "ui/pages/home/ClipboardPage.h"
#include "ui/pages/home/DeviceListPanel.h"
#include "ui/pages/home/HomePage.h"

using namespace qb;

namespace {

// Notes when `widget` is next painted.
struct PaintWatch : QObject {
  QWidget* widget;
  bool painted = false;
  explicit PaintWatch(QWidget* w) : widget(w) { widget->installEventFilter(this); }
  ~PaintWatch() override { widget->removeEventFilter(this); }
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) painted = true;
    return false;
  }
};

// The machine's load over the last minute, printed beside each figure.
double loadAverage() {
  QFile load(QStringLiteral("/proc/loadavg"));
  if (!load.open(QIODevice::ReadOnly)) return 0;
  return load.readAll().split(' ').value(0).toDouble();
}

// Runs the event loop until `done` and measures it; gives up after 30 s.
bench::Timed until(const char* what, const std::function<bool()>& done, const std::function<void()>& begin) {
  QElapsedTimer clock;
  clock.start();
  return bench::until(
      [&] {
        if (clock.elapsed() > 30000) {
          std::fprintf(stderr, "bench_home: %s did not happen within 30 s\n", what);
          std::exit(1);
        }
        return done();
      },
      begin);
}

// A 4K picture that compresses like a photograph: smooth colours with grain, about 20 MB as PNG.
QByteArray fourKImage() {
  QImage image(3840, 2160, QImage::Format_RGB32);
  QRandomGenerator random(7);
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<quint32*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      const quint32 grain = random.bounded(24u);
      line[x] = qRgb(int((x * 200) / 3840 + grain), int((y * 200) / 2160 + grain), int(((x + y) * 100) / 6000 + grain));
    }
  }
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

}  // namespace

int main(int argc, char** argv) {
  const bool x11 = argc > 1 && qstrcmp(argv[1], "--x11") == 0;
  qputenv("QT_QPA_PLATFORM", x11 ? "xcb" : "offscreen");
  QApplication app(argc, argv);
  std::setvbuf(stdout, nullptr, _IOLBF, 0);  // each figure as soon as it is measured
  QStandardPaths::setTestModeEnabled(true);
  test::ExchangePeer peer(QStringLiteral("Bench"), 0, false, kReceiveIdleTimeoutMs,
                          x11 ? std::make_shared<QtClipboardFacility>() : nullptr);
  AppContainer& c = *peer.container;
  AppRoot root(c);
  root.resize(1200, 800);
  root.show();
  if (!QTest::qWaitForWindowExposed(&root)) {
    std::fprintf(stderr, "bench_home: the window was not shown\n");
    return 1;
  }
  QTest::qWait(50);
  auto* home = qobject_cast<HomePage*>(root.navigator().home());
  auto* page = qobject_cast<ClipboardPage*>(home->tabPage(HomeTab::clipboard));
  DeviceListPanel* list = page->deviceList();

  // 200 devices arrive at once, as after a scan.
  NearbyDevicesState nearby;
  for (int i = 0; i < 200; ++i) {
    Device d;
    d.ip = QStringLiteral("10.77.%1.%2").arg(i / 200).arg(i % 200 + 20);
    d.port = 49282;
    d.alias = QStringLiteral("Device %1").arg(i);
    d.fingerprint = QString::number(i).rightJustified(40, QLatin1Char('0'));
    d.deviceType = DeviceType(i % 5);
    nearby.devices.insert(d.ip, d);
  }
  auto& devices = c.read(nearbyDevicesProvider);
  const bench::Timed build =
      until("the list of 200 devices", [&] { return list->visibleRows().size() + list->otherRows().size() == 200; },
            [&] { devices.setState(nearby); });
  QTest::qWait(20);
  std::printf("list of 200 devices: built in %.1f ms (%d cards), longest stall %.1f ms (running %.1f ms), load %.1f\n",
              build.ms, list->cardsBuilt(), build.stall, build.running, loadAverage());

  // One device changes its name.
  const int builtBefore = list->cardsBuilt();
  const int updatedBefore = list->cardsUpdated();
  NearbyDevicesState changed = devices.state();
  Device renamed = *changed.devices.find(QStringLiteral("10.77.0.120"));
  renamed.alias = QStringLiteral("Renamed");
  changed.devices.insert(renamed.ip, renamed);
  const bench::Timed update = until("the changed card", [&] { return list->cardsUpdated() > updatedBefore; },
                                    [&] { devices.setState(changed); });
  std::printf("one device changed: list updated in %.2f ms; cards built %d, cards updated %d, longest stall %.1f ms, "
              "load %.1f\n",
              update.ms, list->cardsBuilt() - builtBefore, list->cardsUpdated() - updatedBefore, update.stall,
              loadAverage());

  // From the clipboard's change to the card's paint of the new content. Offscreen the clipboard
  // state is set directly; with --x11 (under an X server) xclip owns the real clipboard and the
  // program reads it as it would any other program's copy.
  auto& clipboard = c.read(clipboardProvider);
  ClipboardCard* card = page->card();
  const auto copy = [&](const QByteArray& bytes, const char* mime, ClipboardState state) {
    if (!x11) {
      clipboard.setState(std::move(state));
      return;
    }
    auto* xclip = new QProcess(&app);
    QObject::connect(xclip, &QProcess::started, xclip, [xclip, bytes] {
      xclip->write(bytes);
      xclip->closeWriteChannel();
    });
    QObject::connect(xclip, &QProcess::finished, xclip, &QObject::deleteLater);
    xclip->start(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("clipboard"),
                                           QStringLiteral("-t"), QString::fromLatin1(mime), QStringLiteral("-i")});
  };
  const auto showText = [&](const QString& text, const char* what) {
    ClipboardState state;
    state.text = text;
    PaintWatch paint(card->textView()->viewport());
    // Only the program is measured: the bytes for xclip are made before the clock starts.
    const QByteArray bytes = x11 ? text.toUtf8() : QByteArray();
    const bench::Timed shown = until(
        what,
        [&] {
          return card->shownKind() == QLatin1String("text") && paint.painted &&
                 card->textView()->document()->characterCount() >= std::min<qsizetype>(text.size(), kClipboardTextLimit);
        },
        [&] {
          paint.painted = false;
          copy(bytes, "UTF8_STRING", state);
        });
    std::printf("%s: on the card in %.1f ms, longest stall %.1f ms (running %.1f ms), load %.1f\n", what, shown.ms,
                shown.stall, shown.running, loadAverage());
  };
  QString words;
  while (words.size() < 20480) words += QStringLiteral("word www.example.org and some more text\n");
  showText(words.left(20480), "20480-character text with links");
  showText(QString(10 * 1024 * 1024, QLatin1Char('x')), "10 MB text");

  const QByteArray image = fourKImage();
  ClipboardState state;
  state.image = image;
  state.imageFormat = ClipboardImageFormat::png;
  ClipboardImageView* view = card->imageView();
  PaintWatch imagePaint(view);
  const bench::Timed shownImage = until(
      "the 4K image",
      [&] { return !view->isDecoding() && view->decodedSize().isValid() && imagePaint.painted; },
      [&] {
        imagePaint.painted = false;
        copy(image, "image/png", state);
      });
  std::printf("4K PNG (%.1f MB): decoded at %dx%d and on the card in %.1f ms, longest stall %.1f ms (running %.1f ms), "
              "load %.1f\n",
              double(image.size()) / 1e6, view->decodedSize().width(), view->decodedSize().height(), shownImage.ms,
              shownImage.stall, shownImage.running, loadAverage());
  return 0;
}
