#pragma once

// The thumbnails of the history's images: decoded on workers at the width asked, kept within a
// budget of bytes, each fading in once it is ready.

#include <QCache>
#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QPixmap>
#include <QSet>
#include <QString>
#include <QThreadPool>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

namespace qb {

class HistoryThumbnails : public QObject {
  Q_OBJECT
 public:
  // The bytes the decoded thumbnails may take.
  static constexpr int kBudget = 48 * 1024 * 1024;
  static constexpr int kFadeMs = 250;

  // A thumbnail ready or failed, with its opacity while it fades in.
  struct Thumbnail {
    QPixmap pixmap;
    bool failed = false;
    double opacity = 1.0;
  };

  // `folder` gives the history folder that the entries' file names are in.
  explicit HistoryThumbnails(std::function<QString()> folder, QObject* parent = nullptr);
  ~HistoryThumbnails() override;

  // The thumbnail of entry `id`'s image `file` at `width` pixels wide: ready, failed, or none while
  // it is decoded (requested on the first ask).
  std::optional<Thumbnail> thumbnail(const QString& id, const QString& file, int width, qreal devicePixelRatio);
  // The decodes that have not started are dropped unless their entry is in `wanted`.
  void dropDecodesOutside(const QSet<QString>& wanted);
  bool isDecoding() const { return !decoding_.isEmpty(); }

  int pendingDecodes() const { return pending_; }
  // The workers that decode: one processor fewer than there are, so that drawing the list never
  // waits for one.
  QThreadPool& decodePool() { return decodes_; }
  // Decodes that ran, and those left out because they were no longer wanted when their turn came.
  int decodesRun() const { return decodesRun_; }
  int decodesSkipped() const { return decodesSkipped_; }
  qint64 bytes() const { return thumbnails_.totalCost(); }

 signals:
  // The decode of entry `id` ended: its thumbnail is ready or failed, or it was dropped and is asked
  // for again when the entry is drawn.
  void finished(const QString& id);
  // A thumbnail is fading in: the frame is to be drawn again.
  void fadeStep();

 private:
  void request(const QString& key, const QString& path, int width, qreal dpr);

  std::function<QString()> folder_;
  QCache<QString, QPixmap> thumbnails_;
  QSet<QString> failed_;
  // Each decode waiting or running, with the flag that lets it be dropped before it starts.
  QHash<QString, std::shared_ptr<std::atomic<bool>>> decoding_;
  QHash<QString, qint64> shownAt_;
  int pending_ = 0;
  int decodesRun_ = 0;
  int decodesSkipped_ = 0;
  QTimer fadeTimer_;
  QElapsedTimer clock_;
  // Last, so that it is the first to go: the running decodes end before the rest does.
  QThreadPool decodes_;
};

}  // namespace qb
