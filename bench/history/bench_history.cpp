// The history tab with 1,000 entries (the deepest history) of mixed kinds from four devices and
// this one: short texts, long texts kept in files with attached files, HTML, and images from a
// small screenshot to a 12-megapixel photo. Offscreen and without any network, it prints the
// time to build the tab, to open it, to filter by a chip and back, and to show a new entry; the
// thumbnails' memory against the same images decoded at full size; and the longest stall of the
// interface thread while the list scrolls through all 1,000 entries and jumps end to end. Each
// stall is given with the part of it that the thread ran (the rest it waited, on a loaded machine
// for a processor) and with the event that took longest.
//
//   QT_QPA_PLATFORM=offscreen taskset -c 6,7 build/bench/history/bench_history [--step PX]

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QStandardPaths>

#include <sys/resource.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>

#include "bench/BenchSupport.h"
#include "clipboard/History.h"
#include "core/SettingsState.h"
#include "network/state/FavoriteDevices.h"
#include "texts/TextCatalog.h"
#include "tests/network/ExchangeFixture.h"
#include "ui/AppRoot.h"
#include "ui/nav/Navigator.h"
#include "ui/pages/home/HistoryChipRow.h"
#include "ui/pages/home/HistoryListView.h"
#include "ui/pages/home/HistoryPage.h"
#include "ui/pages/home/HomePage.h"

using namespace qb;
using bench::residentBytes;
using bench::until;

namespace {

constexpr int kEntries = kMaxHistoryDepth;

// A photo-like picture: smooth colour fields with grain, so that it compresses as photos do.
QImage photoLike(QSize size, int seed) {
  QImage image(size, QImage::Format_RGB32);
  QRandomGenerator random(seed);
  for (int y = 0; y < size.height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < size.width(); ++x) {
      const double fx = x / double(size.width()), fy = y / double(size.height());
      const int grain = int(random.bounded(13)) - 6;
      row[x] = qRgb(std::clamp(int(120 + 80 * std::sin(5.0 * fx + seed)) + grain, 0, 255),
                    std::clamp(int(110 + 70 * std::cos(4.0 * fy)) + grain, 0, 255),
                    std::clamp(int(140 + 60 * std::sin(3.0 * (fx - fy))) + grain, 0, 255));
    }
  }
  return image;
}

struct ImageKind {
  QSize size;
  const char* format;
  QString file;
};

// Makes `name` in `folder` a hard link of `base`: the page reads it like any other file.
void linkAs(const QString& folder, const QString& base, const QString& name) {
  const QByteArray from = QFile::encodeName(QDir(folder).filePath(base));
  const QByteArray to = QFile::encodeName(QDir(folder).filePath(name));
  if (::link(from.constData(), to.constData()) != 0) qFatal("cannot link %s", to.constData());
}

QList<ClipboardEntry> mixedHistory(const QString& folder, const QList<FavoriteDevice>& devices,
                                   qint64& fullSizeBytes, int& imageCount) {
  QList<ImageKind> kinds{{{320, 240}, "PNG", "base-small.png"},
                         {{1280, 720}, "PNG", "base-720p.png"},
                         {{1920, 1080}, "JPEG", "base-1080p.jpg"},
                         {{4032, 3024}, "JPEG", "base-photo.jpg"}};
  for (int k = 0; k < kinds.size(); ++k)
    if (!photoLike(kinds[k].size, k).save(QDir(folder).filePath(kinds[k].file), kinds[k].format, 90))
      qFatal("cannot write %s", qPrintable(kinds[k].file));
  QString longText;
  while (longText.size() < 100 * 1024) longText += QStringLiteral("A long text that came from a document, line after line. ");
  {
    QFile f(QDir(folder).filePath(QStringLiteral("base-long.txt")));
    if (!f.open(QIODevice::WriteOnly)) qFatal("cannot write the long text");
    f.write(longText.toUtf8());
  }
  const QStringList shortTexts{QStringLiteral("Meeting moved to 3 pm, room 2.14"),
                               QStringLiteral("https://example.org/a/long/link/index.html?with=query&and=more"),
                               QStringLiteral("First line\nSecond line\nThird line\nFourth line\nFifth line"),
                               QStringLiteral("42"), QStringLiteral("Grüße aus Köln — «quotes» ✓")};
  QList<ClipboardEntry> entries;
  fullSizeBytes = 0;
  imageCount = 0;
  const qint64 now = QDateTime::currentMSecsSinceEpoch();
  for (int i = 0; i < kEntries; ++i) {
    ClipboardEntry e;
    e.id = QStringLiteral("entry-%1").arg(i);
    e.timestamp = DateTime::fromMSecsSinceEpoch(now - qint64(i) * 5 * 60 * 1000);
    e.pasted = i % 3 == 0;
    if (i % 5 != 4) {
      const FavoriteDevice& device = devices[(i / 5) % devices.size()];
      e.fingerprint = device.fingerprint;
      e.alias = device.alias;
    }
    switch (i % 10) {
      case 0:
      case 1:
      case 8: e.text = shortTexts[i % shortTexts.size()]; break;
      case 2:
      case 9: {
        // Long: the first 512 characters in the entry, the whole text in its file, two files with it.
        e.text = longText.left(512);
        e.textFile = QStringLiteral("text-%1.txt").arg(i);
        linkAs(folder, QStringLiteral("base-long.txt"), *e.textFile);
        e.files = {QStringLiteral("report-%1.txt").arg(i), QStringLiteral("notes-%1.txt").arg(i)};
        for (const QString& name : e.files) linkAs(folder, QStringLiteral("base-long.txt"), name);
        break;
      }
      case 3:
      case 5:
        e.text = shortTexts[(i + 1) % shortTexts.size()] + QStringLiteral(" (formatted)");
        e.html = QStringLiteral("<p><b>%1</b> <i>formatted</i></p>").arg(*e.text);
        break;
      default: {
        const ImageKind& kind = kinds[(i / 10 + i) % kinds.size()];
        e.imageFile = QStringLiteral("image-%1.%2").arg(i).arg(kind.file.section(u'.', -1));
        linkAs(folder, kind.file, *e.imageFile);
        fullSizeBytes += qint64(kind.size.width()) * kind.size.height() * 4;
        ++imageCount;
      }
    }
    entries << e;
  }
  return entries;
}

// Counts the paints of a widget.
struct PaintCounter : QObject {
  int paints = 0;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return QObject::eventFilter(watched, event);
  }
};

// Notes the event that took the interface thread longest, to name the cause of a stall.
class TimedApplication : public QApplication {
 public:
  using QApplication::QApplication;
  bool notify(QObject* receiver, QEvent* event) override {
    if (depth_++ > 0) {
      const bool handled = QApplication::notify(receiver, event);
      --depth_;
      return handled;
    }
    QElapsedTimer clock;
    clock.start();
    const qint64 cpuBefore = bench::threadCpuNs();
    rusage usageBefore{};
    getrusage(RUSAGE_THREAD, &usageBefore);
    const int type = event->type();
    const bool handled = QApplication::notify(receiver, event);
    --depth_;
    const qint64 ns = clock.nsecsElapsed();
    if (ns > longest_) {
      longest_ = ns;
      longestCpu_ = bench::threadCpuNs() - cpuBefore;
      rusage usage{};
      getrusage(RUSAGE_THREAD, &usage);
      waits_ = usage.ru_nvcsw - usageBefore.ru_nvcsw;
      preempted_ = usage.ru_nivcsw - usageBefore.ru_nivcsw;
      faults_ = usage.ru_majflt - usageBefore.ru_majflt;
      what_ = QStringLiteral("%1 (%2) to %3").arg(type).arg(receiver->metaObject()->className(), receiver->objectName());
    }
    return handled;
  }
  // The longest event since the last call: how long it took, how much of it the thread ran
  // (the rest it waited, for the processor or the disk), and what it was.
  QString takeLongest() {
    const QString text = QStringLiteral("%1 ms (%2 ms running; %4 waits, %5 preemptions, %6 major faults): event %3")
                             .arg(double(longest_) / 1e6, 0, 'f', 1)
                             .arg(double(longestCpu_) / 1e6, 0, 'f', 1)
                             .arg(what_)
                             .arg(waits_)
                             .arg(preempted_)
                             .arg(faults_);
    longest_ = 0;
    return text;
  }

 private:
  int depth_ = 0;
  qint64 longest_ = 0;
  qint64 longestCpu_ = 0;
  long waits_ = 0;
  long preempted_ = 0;
  long faults_ = 0;
  QString what_;
};

double mb(qint64 bytes) { return double(bytes) / (1024.0 * 1024.0); }

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
  TimedApplication app(argc, argv);
  QStandardPaths::setTestModeEnabled(true);
  int step = 200;  // pixels per frame of 16 ms: a brisk scroll of 12,500 px a second
  const QStringList args = app.arguments();
  if (const int at = int(args.indexOf(QStringLiteral("--step"))); at >= 0 && at + 1 < args.size())
    step = std::max(1, args[at + 1].toInt());

  test::ExchangePeer peer(QStringLiteral("Bench"), 0, false);
  AppContainer& c = *peer.container;
  testing::await(c.read(settingsProvider).set(settings::historyDepth, kMaxHistoryDepth));
  QList<FavoriteDevice> devices;
  const QStringList names{QStringLiteral("Office PC"), QStringLiteral("Anna's phone"), QStringLiteral("Living room Mac"),
                          QStringLiteral("build-server")};
  for (int i = 0; i < names.size(); ++i) {
    FavoriteDevice f;
    f.id = QStringLiteral("id-%1").arg(i);
    f.fingerprint = QString(40, QChar(u'a' + i));
    f.alias = names[i];
    f.deviceType = DeviceType(i % 4);
    f.ip = QStringLiteral("10.77.0.%1").arg(i + 2);
    f.port = 49282;
    devices << f;
    testing::await(c.read(favoriteDevicesProvider).dispatch(SaveFavoriteAction{f}));
  }
  qint64 fullSize = 0;
  int images = 0;
  QElapsedTimer clock;
  clock.start();
  const QList<ClipboardEntry> entries = mixedHistory(peer.historyPath(), devices, fullSize, images);
  std::printf("history: %d entries, %d of them images (%.1f MB at full size), files written in %.1f s\n", kEntries,
              images, mb(fullSize), double(clock.elapsed()) / 1000);
  auto& history = c.read(historyProvider);
  history.setState(entries);

  AppRoot root(c);
  root.resize(1200, 800);
  root.show();
  if (!QTest::qWaitForWindowExposed(&root)) qWarning("window not exposed");
  QTest::qWait(100);
  auto* home = qobject_cast<HomePage*>(root.navigator().home());
  auto* page = qobject_cast<HistoryPage*>(home->tabPage(HomeTab::history));
  QListView* list = page->listView();
  PaintCounter painted;
  list->viewport()->installEventFilter(&painted);
  const qint64 residentBefore = residentBytes();

  // The tab as the home page builds it at start, with the whole history.
  {
    clock.restart();
    auto built = std::make_unique<HistoryPage>(*home);
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    std::printf("history tab built with %d entries in %.1f ms\n", kEntries, ms);
  }

  const auto paintedAfter = [&](const std::function<void()>& action, const std::function<bool()>& ready) {
    const int before = painted.paints;
    return until([&] { return ready() && painted.paints > before; }, action);
  };
  // One line per step: the time, the longest stall and how much of it the thread ran, and the
  // event that took longest.
  const auto report = [&](const QString& what, const bench::Timed& t) {
    std::printf("%s: %.1f ms, longest stall %.1f ms (running %.1f ms of it at most)\n    longest event %s\n",
                qPrintable(what), t.ms, t.stall, t.running, qPrintable(app.takeLongest()));
  };
  app.takeLongest();
  report(QStringLiteral("open the tab, until its first rows are drawn"),
         paintedAfter([&] { home->selectHomeTab(int(HomeTab::history)); }, [] { return true; }));
  // The thumbnails of the first rows decode on workers and fade in.
  QElapsedTimer waited;
  waited.start();
  report(QStringLiteral("  then until the thumbnails on screen are drawn"),
         until([&, before = painted.paints] {
           return (page->thumbnails().pendingDecodes() == 0 && painted.paints > before) || waited.elapsed() > 5000;
         }, [] {}));

  const auto chipNamed = [&](const QString& label) -> QPushButton* {
    for (QPushButton* chip : page->chipRow()->chips())
      if (chip->text() == label) return chip;
    qFatal("no chip %s", qPrintable(label));
  };
  const int officeCount = int(std::count_if(entries.begin(), entries.end(), [&](const ClipboardEntry& e) {
    return e.fingerprint == devices[0].fingerprint;
  }));
  report(QStringLiteral("filter by a chip (%1 of %2 entries), until drawn").arg(officeCount).arg(kEntries),
         paintedAfter([&] { chipNamed(names[0])->click(); },
                      [&] { return page->shownEntries().size() == officeCount; }));
  report(QStringLiteral("back to All (%1 entries), until drawn").arg(kEntries),
         paintedAfter([&] { chipNamed(home->texts().general.all)->click(); },
                      [&] { return page->shownEntries().size() == kEntries; }));

  // A new text arrives while the tab is shown: stored, then drawn at the top.
  ClipboardEntry arriving;
  arriving.id = QStringLiteral("arriving");
  arriving.text = QStringLiteral("Just copied on the office PC");
  arriving.fingerprint = devices[0].fingerprint;
  arriving.alias = devices[0].alias;
  arriving.timestamp = DateTime::fromMSecsSinceEpoch(QDateTime::currentMSecsSinceEpoch());
  arriving.pasted = false;
  std::optional<QCoro::Task<>> adding;
  report(QStringLiteral("a new entry arrives, until stored and drawn at the top"),
         paintedAfter([&] { adding.emplace(history.addHistoryEntry(arriving)); },
                      [&] { return !page->shownEntries().isEmpty() && page->shownEntries().front().id == arriving.id; }));

  // Scrolling through the whole list, one step a frame, with thumbnails decoding on the way.
  QScrollBar* bar = list->verticalScrollBar();
  bar->setValue(0);
  QCoreApplication::processEvents();
  QTimer frames;
  frames.setInterval(16);
  int atEnd = 0;
  QObject::connect(&frames, &QTimer::timeout, [&] {
    if (bar->value() >= bar->maximum()) {
      ++atEnd;
      return;
    }
    atEnd = 0;
    bar->setValue(bar->value() + step);
  });
  const int paintsBefore = painted.paints;
  app.takeLongest();
  const bench::Timed scroll = until([&] { return atEnd >= 10 && page->thumbnails().pendingDecodes() == 0; }, [&] { frames.start(); });
  frames.stop();
  const int framesTotal = (bar->maximum() + step - 1) / step;
  report(QStringLiteral("scroll through %1 entries (%2 px, %3 px a frame, %4 frames drawn for %5 steps)")
             .arg(page->shownEntries().size())
             .arg(bar->maximum() + bar->pageStep())
             .arg(step)
             .arg(painted.paints - paintsBefore)
             .arg(framesTotal),
         scroll);

  // The scroll bar's thumb dragged from end to end at once, both ways.
  bench::Timed jumps;
  for (int value : {0, bar->maximum() / 2, bar->maximum(), 0}) {
    const bench::Timed jump = paintedAfter([&] { bar->setValue(value); }, [] { return true; });
    jumps = {jumps.ms + jump.ms, std::max(jumps.stall, jump.stall), std::max(jumps.running, jump.running)};
  }
  report(QStringLiteral("jumps to the top, the middle, the end and the top"), jumps);

  const qint64 residentAfter = residentBytes();
  std::printf("thumbnails: %d decoded, %d left out because their rows had been scrolled past; in memory %.1f MB "
              "(at most %.0f MB are kept), the same %d images at full size %.1f MB\n",
              page->thumbnails().decodesRun(), page->thumbnails().decodesSkipped(), mb(page->thumbnails().bytes()),
              mb(HistoryThumbnails::kBudget), images, mb(fullSize));
  std::printf("resident memory: %.1f MB with the tab built, %.1f MB after scrolling (+%.1f MB)\n", mb(residentBefore),
              mb(residentAfter), mb(residentAfter - residentBefore));
  return 0;
}
