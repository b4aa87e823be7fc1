#pragma once

// The program's native channel for images: puts an image file on the system clipboard.

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QThreadPool>
#include <QTimer>

#include <qcoro/qcorotask.h>

#include <atomic>
#include <memory>
#include <stdexcept>

namespace qb::platform {

// The most memory, in MB, that one decoded image may take: the sending side's limit too.
inline constexpr int kClipboardImageLimitMb = 1024;

// Why an image file cannot go on the clipboard.
enum class ImageProblem { unreadable, tooLarge };

struct ClipboardImageError : std::runtime_error {
  ClipboardImageError(ImageProblem problem, const std::string& what) : std::runtime_error(what), problem(problem) {}
  ImageProblem problem;
};

// An image file made ready for the clipboard: every format it is offered in with its bytes, and
// the decoded image from which the clipboard converts to further formats on request.
struct PreparedImage {
  QList<QPair<QString, QByteArray>> formats;  // MIME type, bytes
  QImage image;
  // The request's place in the order of requests and the clipboard's change count when it began.
  quint64 ticket = 0;
  quint64 changesAtStart = 0;
};

class ClipboardImageChannel {
 public:
  virtual ~ClipboardImageChannel() = default;
  // Reads and decodes the image file at `imagePath` off the interface thread. None when a newer
  // request or a newer clipboard change made it moot; throws ClipboardImageError when the file
  // cannot be read or decoded, or the image is too large.
  virtual QCoro::Task<std::shared_ptr<const PreparedImage>> prepare(QString imagePath) = 0;
  // Puts a prepared image on the clipboard, replacing its content, unless a newer request or a
  // newer clipboard change came since its preparation began: false then, and nothing changes.
  // Throws std::runtime_error when the clipboard cannot be written.
  virtual bool write(const PreparedImage& image) = 0;

  // Both steps.
  QCoro::Task<bool> copyImage(QString imagePath);
};

// Decodes on a worker of its own, one image at a time, and offers the file in its own format
// (PNG, JPEG, BMP, GIF, TIFF, WebP), as PNG, and in every format Qt converts images to. The
// file's own format is offered from a mapping of the file (platform/LargeBuffer.h).
class QtClipboardImageChannel : public QObject, public ClipboardImageChannel {
 public:
  QtClipboardImageChannel();
  ~QtClipboardImageChannel() override;

  QCoro::Task<std::shared_ptr<const PreparedImage>> prepare(QString imagePath) override;
  bool write(const PreparedImage& image) override;

  // The work of `prepare` on the calling thread.
  static PreparedImage prepareFile(const QString& imagePath);

 private:
  static constexpr int kMappingReleaseMs = 2000;

  QThreadPool pool_;
  QTimer mappingRelease_;
  std::shared_ptr<std::atomic<quint64>> latest_ = std::make_shared<std::atomic<quint64>>(0);
  quint64 changes_ = 0;
};

}  // namespace qb::platform
