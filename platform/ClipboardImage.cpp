#include "platform/ClipboardImage.h"

#include "platform/LargeBuffer.h"

#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QImageWriter>
#include <QMimeData>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

#include <new>
#include <optional>

namespace qb::platform {

namespace {

QByteArray mimeTypeOfFormat(const QByteArray& format) {
  if (format == "png") return "image/png";
  if (format == "jpeg" || format == "jpg") return "image/jpeg";
  if (format == "bmp") return "image/bmp";
  if (format == "gif") return "image/gif";
  if (format == "tiff" || format == "tif") return "image/tiff";
  if (format == "webp") return "image/webp";
  return {};
}

// PNG at zlib level 1: a photograph's PNG is large whatever the level, and level 6 takes several
// times as long for a few percent.
constexpr int kClipboardPngQuality = 90;

ClipboardImageError unreadable(const QString& text) {
  return ClipboardImageError(ImageProblem::unreadable, text.toStdString());
}

// The file from its start to its end, in one block of its size (readAll() grows a block of its
// own by doubling).
QByteArray readWhole(QFile& file) {
  const qint64 size = file.size();
  QByteArray bytes;
  reserveLargeBuffer(bytes, qsizetype(size));
  bytes.resize(qsizetype(size));
  qint64 got = 0;
  while (got < size) {
    const qint64 read = file.read(bytes.data() + got, size - got);
    if (read <= 0) break;
    got += read;
  }
  bytes.truncate(qsizetype(got));
  return bytes;
}

QClipboard* applicationClipboard() {
  return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard() : nullptr;
}

}  // namespace

QCoro::Task<bool> ClipboardImageChannel::copyImage(QString imagePath) {
  const std::shared_ptr<const PreparedImage> prepared = co_await prepare(std::move(imagePath));
  co_return prepared && write(*prepared);
}

QtClipboardImageChannel::QtClipboardImageChannel() {
  pool_.setMaxThreadCount(1);  // one decoded image at a time
  // A replaced clipboard drops its mapped file once nothing else holds a copy of its bytes
  // (another program's transfer still under way, the clipboard state read last).
  mappingRelease_.setInterval(kMappingReleaseMs);
  connect(&mappingRelease_, &QTimer::timeout, this, [this] {
    if (releaseUnusedFileMappings() == 0) mappingRelease_.stop();
  });
  if (QClipboard* clipboard = applicationClipboard()) {
    connect(clipboard, &QClipboard::changed, this, [this](QClipboard::Mode mode) {
      if (mode == QClipboard::Clipboard) ++changes_;
    });
  }
}

QtClipboardImageChannel::~QtClipboardImageChannel() {
  latest_->store(quint64(-1));  // what is still queued is moot
  pool_.waitForDone();
}

PreparedImage QtClipboardImageChannel::prepareFile(const QString& imagePath) {
  QFile file(imagePath);
  if (!file.open(QIODevice::ReadOnly))
    throw unreadable(QStringLiteral("Cannot open %1: %2").arg(imagePath, file.errorString()));
  PreparedImage prepared;
  try {
    // Decoded from the file itself: a file that is no image is never held in memory whole.
    QImageReader reader(&file);
    reader.setAllocationLimit(kClipboardImageLimitMb);
    const QByteArray format = reader.format();
    if (format.isEmpty()) throw unreadable(QStringLiteral("%1 is no image: %2").arg(imagePath, reader.errorString()));
    if (const QSize size = reader.size(); size.isValid() && qint64(size.width()) * size.height() * 4 >
                                                                 qint64(kClipboardImageLimitMb) * 1024 * 1024)
      throw ClipboardImageError(ImageProblem::tooLarge, QStringLiteral("%1 is an image of %2 x %3 pixels")
                                                             .arg(imagePath)
                                                             .arg(size.width())
                                                             .arg(size.height())
                                                             .toStdString());
    if (!reader.read(&prepared.image) || prepared.image.isNull())
      throw unreadable(QStringLiteral("Cannot read the image %1: %2").arg(imagePath, reader.errorString()));
    // The file's own bytes straight from the page cache, where it was just written: a read into
    // fresh memory would have the kernel clear a page for every 4 KiB of it first.
    QByteArray bytes = mapWholeFile(file);
    if (bytes.isNull()) {
      if (!file.seek(0)) throw unreadable(QStringLiteral("Cannot read %1: %2").arg(imagePath, file.errorString()));
      bytes = readWhole(file);
    }
    if (bytes.size() != file.size()) throw unreadable(QStringLiteral("Cannot read %1: %2").arg(imagePath, file.errorString()));
    const QByteArray ownType = mimeTypeOfFormat(format);
    if (!ownType.isEmpty()) prepared.formats.append({QString::fromLatin1(ownType), bytes});
    if (ownType != "image/png") {
      QByteArray png;
      QBuffer pngBuffer(&png);
      pngBuffer.open(QIODevice::WriteOnly);
      QImageWriter writer(&pngBuffer, "png");
      writer.setQuality(kClipboardPngQuality);
      if (writer.write(prepared.image)) prepared.formats.append({QStringLiteral("image/png"), png});
    }
  } catch (const std::bad_alloc&) {
    throw ClipboardImageError(ImageProblem::tooLarge, QStringLiteral("Out of memory for %1").arg(imagePath).toStdString());
  }
  return prepared;
}

QCoro::Task<std::shared_ptr<const PreparedImage>> QtClipboardImageChannel::prepare(QString imagePath) {
  const quint64 ticket = latest_->fetch_add(1) + 1;
  const quint64 changesAtStart = changes_;
  std::shared_ptr<std::atomic<quint64>> latest = latest_;
  QPointer<QtClipboardImageChannel> self(this);
  using Outcome = std::pair<std::shared_ptr<PreparedImage>, std::exception_ptr>;
  QFuture<Outcome> future = QtConcurrent::run(&pool_, [imagePath, ticket, latest]() -> Outcome {
    // A request overtaken while it waited is not decoded at all.
    if (latest->load() != ticket) return {};
    try {
      return {std::make_shared<PreparedImage>(prepareFile(imagePath)), nullptr};
    } catch (...) {
      return {nullptr, std::current_exception()};
    }
  });
  Outcome outcome = co_await future;
  if (self && !self->mappingRelease_.isActive()) self->mappingRelease_.start();
  if (outcome.second) std::rethrow_exception(outcome.second);
  if (!self || !outcome.first || latest->load() != ticket || changes_ != changesAtStart)
    co_return std::shared_ptr<const PreparedImage>();
  outcome.first->ticket = ticket;
  outcome.first->changesAtStart = changesAtStart;
  co_return outcome.first;
}

bool QtClipboardImageChannel::write(const PreparedImage& image) {
  if (image.ticket != latest_->load() || image.changesAtStart != changes_) return false;
  QClipboard* clipboard = applicationClipboard();
  if (!clipboard) throw std::runtime_error("The clipboard is not available");
  auto* mime = new QMimeData;
  // Qt converts the image to further formats (BMP, JPEG, ...) when another program asks for them.
  mime->setImageData(image.image);
  for (const auto& [type, bytes] : image.formats) mime->setData(type, bytes);
  clipboard->setMimeData(mime);
  return true;
}

}  // namespace qb::platform
