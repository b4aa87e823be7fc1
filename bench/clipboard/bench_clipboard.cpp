// Received and copied photographs and a 10 MB text on a real X clipboard: the time until the
// clipboard holds it, the longest event-loop stall meanwhile, and the resident-memory peak.
//
//   xvfb-run -a bench_clipboard [--sizes 12,25,49,100] [--dir DIR] [--qt]
//
// Photograph-like images (colour fields under grain, JPEG at quality 90, which compress as
// photographs do) are generated once and kept in DIR. Each case runs in a process of its own, so
// that its memory peak is its own. "receive" is the receiver's clipboard step: the received
// JPEG decoded and offered as PNG and JPEG; "copy" is another program (xclip) owning the image
// as PNG, or the text, read into the clipboard state. --qt reads through Qt's own clipboard
// instead, for comparison.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QImageWriter>
#include <QProcess>
#include <QRandomGenerator>
#include <QTimer>
#include <QtEndian>

#include <qcoro/qcorotask.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "bench/BenchSupport.h"
#include "clipboard/ClipboardFacility.h"
#include "clipboard/ClipboardNotifier.h"
#include "clipboard/ClipboardOperations.h"
#include "core/AppContainer.h"
#include "platform/ClipboardImage.h"

using namespace qb;

namespace {

struct Size {
  int megapixels;
  int width;
  int height;
};

constexpr Size kSizes[] = {{12, 4000, 3000}, {25, 5800, 4350}, {49, 7000, 7000}, {100, 11550, 8660}};

// Smooth fields of colour under per-pixel grain: a JPEG of it at quality 90 takes about as many
// bytes per pixel as a photograph, and its PNG is as large as a photograph's.
QImage photoLike(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  QRandomGenerator random(20261217);
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    const double fy = y / double(height);
    for (int x = 0; x < width; ++x) {
      const double fx = x / double(width);
      const int grain = int(random.bounded(25u)) - 12;
      const int r = int(120 + 90 * std::sin(6.1 * fx + 2.3 * fy)) + grain;
      const int g = int(110 + 80 * std::sin(4.7 * fy - 1.9 * fx + 1.0)) + grain;
      const int b = int(100 + 70 * std::cos(3.3 * (fx + fy))) + grain;
      row[x] = qRgb(std::clamp(r, 0, 255), std::clamp(g, 0, 255), std::clamp(b, 0, 255));
    }
  }
  return image;
}

qint64 peakResidentBytes() {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
  return 0;
}

bool run(const QString& program, const QStringList& arguments, int timeoutMs = 600000) {
  QProcess process;
  process.setProcessChannelMode(QProcess::ForwardedChannels);
  process.start(program, arguments);
  return process.waitForFinished(timeoutMs) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// xclip owning the clipboard with `file` as `target` (it forks and serves in the background).
bool offerWithXclip(const QString& target, const QString& file) {
  return run(QStringLiteral("xclip"), {"-selection", "clipboard", "-i", "-t", target, file});
}

// The size in a PNG's header.
QSize pngSize(const QByteArray& png) {
  if (png.size() < 24 || !png.startsWith("\x89PNG")) return {};
  return {int(qFromBigEndian<quint32>(png.constData() + 16)), int(qFromBigEndian<quint32>(png.constData() + 20))};
}

// The PNG that the clipboard offers other programs (the end-to-end test reads it through xclip;
// here that would time Qt serving it in small chunks, not the program).
QByteArray offeredPng() {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  return data ? data->data(QStringLiteral("image/png")) : QByteArray();
}

// The resident memory of the case's process before its work began.
qint64 gBaseline = 0;

void printRow(const char* side, const QString& what, const bench::Timed& t, const QString& result) {
  const qint64 peak = peakResidentBytes();
  std::printf("%-8s %-26s %9.0f ms   stall %7.1f ms (ran %6.1f)   peak %5lld MB (+%lld)   %s\n", side,
              qPrintable(what), t.ms, t.stall, t.running, peak >> 20, (peak - gBaseline) >> 20, qPrintable(result));
  std::fflush(stdout);
}

int receiveCase(const QString& file, const QString& label) {
  platform::QtClipboardImageChannel channel;
  bool done = false;
  bool ok = false;
  const auto t = bench::until([&] { return done; }, [&] {
    QCoro::connect(channel.copyImage(file), &channel, [&](bool written) {
      ok = written;
      done = true;
    });
  });
  const QSize size = ok ? pngSize(offeredPng()) : QSize();
  printRow("receive", label, t, ok ? QStringLiteral("image/png %1 x %2").arg(size.width()).arg(size.height()) : "failed");
  return ok ? 0 : 1;
}

int receiveTextCase(const QString& file, const QString& label) {
  AppContainer container;
  QFile in(file);
  if (!in.open(QIODevice::ReadOnly)) return 1;
  const QString text = QString::fromUtf8(in.readAll());
  bool done = false;
  const auto t = bench::until([&] { return done; }, [&] {
    writeClipboardText(container, text, std::nullopt);
    done = true;
  });
  printRow("receive", label, t, QStringLiteral("%1 characters").arg(text.size()));
  return 0;
}

int copyCase(const QString& file, const QString& target, const QString& label, bool viaQt) {
  AppContainer container;
  if (viaQt) container.overrideWith<ClipboardFacility>(clipboardFacilityProvider, std::make_shared<QtClipboardFacility>());
  ClipboardNotifier& notifier = container.read(clipboardProvider);
  // The first read (of an empty clipboard) out of the way.
  bench::until([&] { return notifier.state() == ClipboardState{}; }, [] {});
  QElapsedTimer settle;
  settle.start();
  while (settle.elapsed() < 200) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  if (!offerWithXclip(target, file)) return 1;
  const qint64 expected = QFileInfo(file).size();
  const bool isText = target == u"UTF8_STRING";
  const auto holds = [&] {
    const ClipboardState& s = notifier.state();
    return isText ? s.text && s.text->size() == expected : s.image && s.image->size() == expected;
  };
  const auto t = bench::until(holds, [&] { onClipboardChanged(container); });
  printRow("copy", label + (viaQt ? " (Qt)" : ""), t, QStringLiteral("%1 bytes").arg(expected));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  QStringList args = app.arguments().mid(1);
  const auto option = [&](const QString& name, const QString& fallback) {
    const qsizetype i = args.indexOf(name);
    return i >= 0 && i + 1 < args.size() ? args[i + 1] : fallback;
  };
  const bool viaQt = args.contains(QStringLiteral("--qt"));
  if (args.value(0) == u"--case") {
    gBaseline = bench::residentBytes();
    const QString kind = args.value(1), file = args.value(2), label = args.value(3);
    if (kind == u"receive") return receiveCase(file, label);
    if (kind == u"receive-text") return receiveTextCase(file, label);
    if (kind == u"copy-image") return copyCase(file, QStringLiteral("image/png"), label, viaQt);
    if (kind == u"copy-text") return copyCase(file, QStringLiteral("UTF8_STRING"), label, viaQt);
    return 2;
  }
  if (QGuiApplication::platformName() != u"xcb") {
    std::fprintf(stderr, "needs an X server: run it under xvfb-run -a\n");
    return 2;
  }
  const QString dir = option(QStringLiteral("--dir"), QDir::temp().filePath(QStringLiteral("qb-bench-clipboard")));
  QDir().mkpath(dir);
  QList<int> wanted;
  for (const QString& n : option(QStringLiteral("--sizes"), QStringLiteral("12,25,49,100")).split(u','))
    wanted.append(n.toInt());

  // The fixtures, made once.
  const QString text = QDir(dir).filePath(QStringLiteral("text-10MB.txt"));
  if (!QFile::exists(text)) {
    QFile out(text);
    if (!out.open(QIODevice::WriteOnly)) return 1;
    QByteArray line = "The quick brown fox jumps over the lazy dog, and the clipboard carries every word of it. ";
    for (int i = 0; out.size() < 10 * 1024 * 1024; ++i) out.write(line + QByteArray::number(i) + '\n');
  }
  struct Photo {
    Size size;
    QString jpeg, png;
  };
  QList<Photo> photos;
  for (const Size& s : kSizes) {
    if (!wanted.contains(s.megapixels)) continue;
    const QString base = QDir(dir).filePath(QStringLiteral("photo-%1MP").arg(s.megapixels));
    Photo photo{s, base + ".jpg", base + ".png"};
    if (!QFile::exists(photo.jpeg) || !QFile::exists(photo.png)) {
      std::printf("making %s (%d x %d)...\n", qPrintable(photo.jpeg), s.width, s.height);
      std::fflush(stdout);
      const QImage image = photoLike(s.width, s.height);
      QImageWriter jpeg(photo.jpeg, "jpeg");
      jpeg.setQuality(90);
      if (!jpeg.write(image)) return 1;
      QImageWriter png(photo.png, "png");
      png.setQuality(90);  // zlib level 1: the fixture is made, not measured
      if (!png.write(image)) return 1;
    }
    photos.append(photo);
  }

  QFile load(QStringLiteral("/proc/loadavg"));
  if (load.open(QIODevice::ReadOnly)) std::printf("load average: %s", load.readAll().constData());
  std::fflush(stdout);
  const QString self = app.applicationFilePath();
  int failures = 0;
  const auto runCase = [&](const QStringList& caseArgs) {
    if (!run(self, QStringList{"--case"} + caseArgs + (viaQt ? QStringList{"--qt"} : QStringList{}))) ++failures;
  };
  for (const Photo& p : photos) {
    const QString label = QStringLiteral("%1 MP JPEG, %2 MB").arg(p.size.megapixels).arg(QFileInfo(p.jpeg).size() >> 20);
    std::printf("         %d x %d: decoded %lld MB\n", p.size.width, p.size.height,
                (qint64(p.size.width) * p.size.height * 4) >> 20);
    std::fflush(stdout);
    runCase({"receive", p.jpeg, label});
    runCase({"copy-image", p.png, QStringLiteral("%1 MP PNG, %2 MB").arg(p.size.megapixels).arg(QFileInfo(p.png).size() >> 20)});
  }
  runCase({"receive-text", text, QStringLiteral("10 MB text")});
  runCase({"copy-text", text, QStringLiteral("10 MB text")});
  return failures ? 1 : 0;
}
