/*
 * Keeps thumbnails of history images, keyed by entry id and width, in a cache bounded by their
 * bytes. thumbnail() answers from the failed set or the cache, else resolves the file and queues a
 * decode through request(). The worker reads a shared flag first, so dropDecodesOutside() can skip
 * decodes whose entry is no longer wanted. When a decode ends, its handler on this object's thread
 * caches the pixmap or marks the key failed, then emits finished(); a newly cached pixmap also
 * starts the fade timer, which emits fadeStep until no fade is under way.
 */
#include "ui/pages/home/HistoryThumbnails.h"

#include <QFutureWatcher>
#include <QImageReader>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <climits>
#include <cmath>

#include "clipboard/History.h"

namespace qb {

namespace {

struct Decoded {
  QImage image;
  bool ok = false;
  bool skipped = false;  // no longer wanted when its turn came
};

// The image at `width` pixels wide at most, decoded scaled where the format allows it; a file
// that is not an image (or too large to be one) fails.
Decoded decodeFileAtWidth(const QString& path, int width) {
  QImageReader reader(path);
  reader.setAutoTransform(true);
  const QSize size = reader.size();
  // Height is unbounded so the width decides: 4000×3000 asked at 200 reads as 200×150.
  if (size.isValid() && size.width() > width) reader.setScaledSize(size.scaled(width, INT_MAX, Qt::KeepAspectRatio));
  QImage image = reader.read();
  if (image.isNull()) return {};
  // Formats that ignore the scaled size come back at full size and are scaled here.
  if (image.width() > width) image = image.scaledToWidth(width, Qt::SmoothTransformation);
  return {std::move(image), true};
}

// Keys are id@width; cutting at the last '@' keeps an '@' inside the id.
QString idOfKey(const QString& key) { return key.left(key.lastIndexOf(QLatin1Char('@'))); }

}  // namespace

HistoryThumbnails::HistoryThumbnails(std::function<QString()> folder, QObject* parent)
    : QObject(parent), folder_(std::move(folder)) {
  clock_.start();
  // About 90 thumbnails at a pixel ratio of 1, 22 at 2: a few screens of images.
  thumbnails_.setMaxCost(kBudget);
  // The max keeps one worker where a single processor is reported.
  decodes_.setMaxThreadCount(std::max(1, QThread::idealThreadCount() - 1));
  fadeTimer_.setInterval(16);
  connect(&fadeTimer_, &QTimer::timeout, this, [this] {
    emit fadeStep();
    bool fading = false;
    for (auto it = shownAt_.cbegin(); it != shownAt_.cend(); ++it)
      if (clock_.elapsed() - it.value() < kFadeMs) fading = true;
    if (!fading) fadeTimer_.stop();
  });
}

// Removing the queued decodes leaves the pool's destructor only the running ones to wait for.
HistoryThumbnails::~HistoryThumbnails() { decodes_.clear(); }

std::optional<HistoryThumbnails::Thumbnail> HistoryThumbnails::thumbnail(const QString& id, const QString& file,
                                                                         int width, qreal dpr) {
  // Each width is cached apart: entry e1 at width 200 is e1@200.
  const QString key = id + QLatin1Char('@') + QString::number(width);
  if (failed_.contains(key)) return Thumbnail{{}, true, 1};
  if (const QPixmap* pixmap = thumbnails_.object(key)) {
    // A thumbnail 100 ms old is at 100/250 = 0.4 opacity; one with no recorded time counts as long
    // shown.
    const qint64 age = clock_.elapsed() - shownAt_.value(key, -1000);
    return Thumbnail{*pixmap, false, std::clamp(age / double(kFadeMs), 0.0, 1.0)};
  }
  const auto path = historyFilePath(folder_(), file);
  if (!path) {
    failed_.insert(key);
    return Thumbnail{{}, true, 1};
  }
  // None means not yet: the view waits for finished() and asks again.
  request(key, *path, width, dpr);
  return std::nullopt;
}

void HistoryThumbnails::request(const QString& key, const QString& path, int width, qreal dpr) {
  if (const auto it = decoding_.constFind(key); it != decoding_.cend()) {
    it.value()->store(true);  // wanted again before its turn
    return;
  }
  auto wanted = std::make_shared<std::atomic<bool>>(true);
  decoding_.insert(key, wanted);
  ++pending_;
  auto* watcher = new QFutureWatcher<Decoded>(this);
  connect(watcher, &QFutureWatcher<Decoded>::finished, this, [this, watcher, key, dpr] {
    const Decoded decoded = watcher->result();
    watcher->deleteLater();
    --pending_;
    decoding_.remove(key);
    if (decoded.skipped) {
      // Its row, if it is shown again by now, is drawn again and asks anew.
      ++decodesSkipped_;
      emit finished(idOfKey(key));
      return;
    }
    ++decodesRun_;
    if (!decoded.ok) {
      failed_.insert(key);
    } else {
      // The pixmap is made here, on the object's thread, from the worker's image; at width 400 and
      // ratio 2 it draws 200 logical pixels wide.
      QPixmap pixmap = QPixmap::fromImage(decoded.image);
      pixmap.setDevicePixelRatio(dpr);
      // Cost is 4 bytes a pixel, so 200×150 takes 120000 of the budget.
      const qint64 bytes = qint64(pixmap.width()) * pixmap.height() * 4;
      thumbnails_.insert(key, new QPixmap(std::move(pixmap)), int(std::min<qint64>(bytes, INT_MAX)));
      shownAt_.insert(key, clock_.elapsed());
      fadeTimer_.start();
    }
    emit finished(idOfKey(key));
  });
  watcher->setFuture(QtConcurrent::run(&decodes_, [path, width, wanted] {
    // Dropped before it started: reported as skipped, so nothing is cached or marked failed.
    if (!wanted->load()) return Decoded{{}, false, true};
    return decodeFileAtWidth(path, width);
  }));
}

// Only flips flags: a running decode goes on, and every width of a wanted entry is kept.
void HistoryThumbnails::dropDecodesOutside(const QSet<QString>& wanted) {
  for (auto it = decoding_.cbegin(); it != decoding_.cend(); ++it)
    if (!wanted.contains(idOfKey(it.key()))) it.value()->store(false);
}

}  // namespace qb
