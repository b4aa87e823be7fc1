// Times the preparation of large clipboard images and ImageMagick's convert doing the same
// re-encoding of the same files, and prints both with their ratio.
//
//   bench_images [--runs N] [--convert /usr/bin/convert] [--keep DIR]

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

#include "clipboard/BmpEncoder.h"
#include "clipboard/ImagePreparation.h"

using namespace qb;

namespace {

// A 3840 x 2160 desktop: a photo wallpaper with grain, windows of flat colour with lines of text,
// a task bar. Opaque, and large as a PNG, as a screenshot over a photo is.
QImage screenshotLike(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  // A fixed seed makes every run draw the same pixels, so both tools get the same input each time.
  QRandomGenerator random(20240611);
  // Wallpaper: smooth colour fields plus per-pixel grain.
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < width; ++x) {
      const double fx = x / double(width), fy = y / double(height);
      const double r = 90 + 70 * std::sin(6.1 * fx + 2.3 * fy) + 30 * std::sin(23 * fx * fy);
      const double g = 110 + 60 * std::sin(4.7 * fy + 1.1) + 25 * std::cos(17 * fx);
      const double b = 140 + 50 * std::cos(5.3 * fx - 3.9 * fy);
      // bounded(17) gives 0 to 16, so the grain is -8 to +8. The clamps keep each channel in
      // 0..255: a red of 251 with grain 8 becomes 255.
      const int grain = int(random.bounded(17)) - 8;
      row[x] = qRgb(std::clamp(int(r) + grain, 0, 255), std::clamp(int(g) + grain, 0, 255),
                    std::clamp(int(b) + grain, 0, 255));
    }
  }
  QPainter painter(&image);
  const QColor surfaces[] = {QColor(250, 250, 252), QColor(36, 38, 44), QColor(240, 244, 236)};
  for (int w = 0; w < 6; ++w) {
    // Six overlapping 1500 x 1100 windows with left edges 180 to 2880 and tops cycling 140, 560,
    // 980. The rightmost windows run past 3840, and the painter clips them.
    const QRect frame(180 + w * 540, 140 + (w % 3) * 420, 1500, 1100);
    const QColor surface = surfaces[w % 3];
    const QColor ink = surface.lightness() > 128 ? QColor(30, 30, 34) : QColor(220, 222, 228);
    painter.fillRect(frame.adjusted(6, 6, 6, 6), QColor(0, 0, 0, 60));
    painter.fillRect(frame, surface);
    painter.fillRect(QRect(frame.topLeft(), QSize(frame.width(), 44)), surface.darker(112));
    // Text: runs of small glyph-like marks, word gaps, line after line.
    for (int line = 0; line < 48; ++line) {
      int x = frame.left() + 24;
      const int y = frame.top() + 70 + line * 21;
      // Each line fills to 60 px short of the right edge with words of 3 to 10 marks at a 9 px
      // pitch, each word followed by one extra 9 px gap.
      while (x < frame.right() - 60) {
        const int word = 3 + int(random.bounded(8));
        for (int c = 0; c < word; ++c, x += 9) {
          const int h = 9 + int(random.bounded(5));
          painter.fillRect(QRect(x, y + 14 - h, 6, h), ink);
          // The inner rectangle in the surface colour hollows each mark into an outline.
          painter.fillRect(QRect(x + 1, y + 15 - h, 4, h - 4), surface);
        }
        x += 9;
      }
    }
  }
  // A 64 px task bar across the bottom, nearly opaque (alpha 235).
  painter.fillRect(QRect(0, height - 64, width, 64), QColor(24, 26, 30, 235));
  painter.end();
  return image;
}

// Qt's PNG writer with its default settings. These bytes are both the input of
// preparePngForSending and the file that convert reads.
QByteArray pngOf(const QImage& image) {
  QByteArray out;
  QBuffer buffer(&out);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter(&buffer, "png").write(image);
  return out;
}

// Opaque RGB32 converts to RGBA with alpha 255. For 3840 x 2160 that is 33177600 pixel bytes
// behind the 122-byte header.
QByteArray bmpOf(const QImage& image) {
  const auto rgba = readRawRgba(image);
  BmpEncoder encoder(int(rgba->size()), image.width(), image.height());
  encoder.setPixels(*rgba);
  return encoder.buffer();
}

bool writeFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Each run is timed on its own, and a failing run returns -1 at once. After sorting, index size/2
// is taken: with 3 runs the second value, with 4 the third.
double medianMs(int runs, const std::function<bool()>& work) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) {
    QElapsedTimer timer;
    timer.start();
    if (!work()) return -1;
    times.push_back(double(timer.nsecsElapsed()) / 1e6);
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

bool runConvert(const QString& convert, const QStringList& arguments) {
  QProcess process;
  process.start(convert, arguments);
  // Waits up to 300 s. A timeout, a crash or a nonzero exit code each count as failure, and
  // convert's error output is printed.
  if (!process.waitForFinished(300000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
    std::fprintf(stderr, "convert failed: %s\n", process.readAllStandardError().constData());
    return false;
  }
  return true;
}

const char* kindOf(const std::optional<QByteArray>& result) {
  if (!result) return "unchanged";
  // 0x89 is the first byte of the PNG signature, and anything else is reported as JPEG. No result
  // means preparation kept the input.
  return uchar(result->at(0)) == 0x89 ? "PNG" : "JPEG";
}

void report(const char* name, qsizetype inputBytes, const std::optional<QByteArray>& result, double oursMs,
            double magickMs) {
  // Sizes are in MiB (1048576 bytes). The ratio is 0 when convert's time is not positive, as with
  // a failed run's -1.
  std::printf("%-26s in %6.2f MB -> %-9s %6.2f MB | ours %8.1f ms | convert %8.1f ms | ratio ours/convert %.2f\n",
              name, inputBytes / 1048576.0, kindOf(result), result ? result->size() / 1048576.0 : 0.0, oursMs,
              magickMs, magickMs > 0 ? oursMs / magickMs : 0.0);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  int runs = 3;
  QString convert = QStringLiteral("/usr/bin/convert");
  QString keep;
  const QStringList args = app.arguments();
  // Each flag reads the argument after it, so a trailing flag without a value is ignored. A --runs
  // value below 1 or not a number becomes 1.
  for (qsizetype i = 1; i + 1 < args.size(); ++i) {
    if (args[i] == "--runs") runs = std::max(1, args[i + 1].toInt());
    if (args[i] == "--convert") convert = args[i + 1];
    if (args[i] == "--keep") keep = args[i + 1];
  }
  QTemporaryDir temporary;
  // The temporary directory and its files are removed when the program ends; files in a --keep
  // directory stay.
  const QString dir = keep.isEmpty() ? temporary.path() : keep;

  const QImage screen = screenshotLike(3840, 2160);
  const QByteArray png = pngOf(screen);
  const QByteArray bmp = bmpOf(screen);
  const QString pngPath = dir + "/screen.png", bmpPath = dir + "/screen.bmp";
  if (!writeFile(pngPath, png) || !writeFile(bmpPath, bmp)) {
    std::fprintf(stderr, "cannot write the input files to %s\n", qPrintable(dir));
    return 1;
  }
  std::printf("input: 3840 x 2160 opaque screenshot-like image, %d runs each, median times\n", runs);
  std::printf("convert: %s (process start included)\n", qPrintable(convert));

  std::optional<QByteArray> pngResult;
  const double oursPng = medianMs(runs, [&] {
    // waitFor runs the coroutine to its end. The last run's result decides convert's command
    // below.
    pngResult = QCoro::waitFor(preparePngForSending(png));
    return true;
  });
  // The same work: decode the PNG and write a JPEG of quality 90 (or only decode when ours keeps it).
  const QStringList pngArgs = pngResult ? QStringList{pngPath, "-quality", "90", dir + "/magick.jpg"}
                                        : QStringList{pngPath, "null:"};
  // The null: output makes convert decode without writing anything.
  const double magickPng = medianMs(runs, [&] { return runConvert(convert, pngArgs); });
  report("PNG screenshot", png.size(), pngResult, oursPng, magickPng);

  std::optional<QByteArray> bmpResult;
  const double oursBmp = medianMs(runs, [&] {
    bmpResult = QCoro::waitFor(prepareBmpForSending(bmp));
    return true;
  });
  // The same work: the Paeth-filtered PNG at level 6, and the JPEG when ours chose it.
  QStringList bmpArgs{bmpPath, "-define", "png:compression-filter=4", "-define", "png:compression-level=6",
                      "-define", "png:compression-strategy=1"};
  // When ours produced a JPEG, convert writes the PNG as a side output with -write and then a
  // quality 90 JPEG; otherwise it writes only the PNG.
  if (bmpResult && uchar(bmpResult->at(0)) != 0x89) {
    bmpArgs << "-write" << "png:" + dir + "/magick.png" << "-quality" << "90" << dir + "/magick-bmp.jpg";
  } else {
    bmpArgs << "png:" + dir + "/magick.png";
  }
  const double magickBmp = medianMs(runs, [&] { return runConvert(convert, bmpArgs); });
  report("BMP 32-bit screenshot", bmp.size(), bmpResult, oursBmp, magickBmp);
  return 0;
}
