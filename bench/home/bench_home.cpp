// The home page under load, offscreen and without any network: the list of 200 nearby devices
// (building it, and updating it when one device changes), and the clipboard card for a
// 20480-character text, a 10 MB text and a 4K image, each timed from the clipboard's change to
// the card showing it, with the longest stall of the interface thread meanwhile.
//
//   QT_QPA_PLATFORM=offscreen build/bench/home/bench_home

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTextBrowser>
#include <QTimer>

#include <cstdio>
#include <functional>

#include "tests/network/ExchangeFixture.h"
#include "ui/AppRoot.h"
#include "ui/nav/Navigator.h"
#include "ui/pages/home/ClipboardPage.h"
#include "ui/pages/home/HomePage.h"

using namespace qb;

namespace {

// The longest gap between two turns of the event loop while `done` is false.
struct StallMeter {
  QElapsedTimer clock;
  qint64 last = 0;
  qint64 longest = 0;
  QTimer tick;
  StallMeter() {
    tick.setInterval(1);
    QObject::connect(&tick, &QTimer::timeout, [this] {
      const qint64 now = clock.nsecsElapsed();
      longest = std::max(longest, now - last);
      last = now;
    });
  }
  void start() {
    clock.start();
    last = 0;
    longest = 0;
    tick.start();
  }
  double stop() {
    const qint64 now = clock.nsecsElapsed();
    longest = std::max(longest, now - last);
    tick.stop();
    return double(longest) / 1e6;
  }
};

// Runs the event loop until `done`, and gives the milliseconds it took and the longest stall.
std::pair<double, double> until(const std::function<bool()>& done, const std::function<void()>& begin) {
  StallMeter stall;
  QElapsedTimer clock;
  stall.start();
  clock.start();
  begin();
  while (!done()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  const double ms = double(clock.nsecsElapsed()) / 1e6;
  return {ms, stall.stop()};
}

QByteArray fourKImage() {
  QImage image(3840, 2160, QImage::Format_RGB32);
  auto* random = QRandomGenerator::global();
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<quint32*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) line[x] = 0xFF000000u | (((x / 40) * 2654435761u + y / 40) & 0xFFFFFF);
  }
  image.setPixelColor(0, 0, QColor(random->bounded(256), 0, 0));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  QApplication app(argc, argv);
  QStandardPaths::setTestModeEnabled(true);
  test::ExchangePeer peer(QStringLiteral("Bench"), 0, false);
  AppContainer& c = *peer.container;
  AppRoot root(c);
  root.resize(1200, 800);
  root.show();
  QTest::qWaitForWindowExposed(&root);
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
  const auto [build, buildStall] = until([&] { return list->visibleRows().size() + list->otherRows().size() == 200; },
                                         [&] { devices.setState(nearby); });
  QTest::qWait(20);
  std::printf("list of 200 devices: built in %.1f ms (%d cards), longest stall %.1f ms\n", build, list->cardsBuilt(),
              buildStall);

  // One device changes its name.
  const int builtBefore = list->cardsBuilt();
  const int updatedBefore = list->cardsUpdated();
  NearbyDevicesState changed = devices.state();
  Device renamed = *changed.devices.find(QStringLiteral("10.77.0.120"));
  renamed.alias = QStringLiteral("Renamed");
  changed.devices.insert(renamed.ip, renamed);
  const auto [update, updateStall] = until([&] { return list->cardsUpdated() > updatedBefore; },
                                           [&] { devices.setState(changed); });
  std::printf("one device changed: list updated in %.2f ms; cards built %d, cards updated %d, longest stall %.1f ms\n",
              update, list->cardsBuilt() - builtBefore, list->cardsUpdated() - updatedBefore, updateStall);

  auto& clipboard = c.read(clipboardProvider);
  ClipboardCard* card = page->card();
  const auto showText = [&](const QString& text, const char* what) {
    ClipboardState state;
    state.text = text;
    const QString shown = clipboardDisplayText(text);
    const auto [ms, stall] = until([&] { return card->shownKind() == QLatin1String("text") &&
                                                card->textView()->toPlainText() == shown; },
                                   [&] { clipboard.setState(state); });
    std::printf("%s: on the card in %.1f ms, longest stall %.1f ms\n", what, ms, stall);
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
  const auto [imageMs, imageStall] =
      until([&] { return !view->isDecoding() && view->decodedSize().isValid(); }, [&] { clipboard.setState(state); });
  std::printf("4K PNG (%.1f MB): decoded at %dx%d and on the card in %.1f ms, longest stall %.1f ms\n",
              double(image.size()) / 1e6, view->decodedSize().width(), view->decodedSize().height(), imageMs,
              imageStall);
  return 0;
}
