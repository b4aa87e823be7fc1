#include "clipboard/ClipboardNotifier.h"

#include "clipboard/HtmlText.h"

#include "core/NextSignal.h"

#include <QPointer>
#include <QScopeGuard>
#include <QUrl>

#include <qcoro/qcorotimer.h>

#include <array>
#include <chrono>

namespace qb {

using namespace std::chrono_literals;

namespace {

struct ImageMime {
  const char* mimeType;
  ClipboardImageFormat format;
};

// Tried in this order; only the first one an item offers is read.
constexpr std::array<ImageMime, 5> kImageFormats{{
    {"image/png", ClipboardImageFormat::png},
    {"image/jpeg", ClipboardImageFormat::jpeg},
    {"image/tiff", ClipboardImageFormat::tiff},
    {"image/webp", ClipboardImageFormat::webp},
    {"image/bmp", ClipboardImageFormat::bmp},
}};

// Plain text proper: Qt's hasText() also counts a URI list as text.
bool offersPlainText(const QMimeData* item) { return item->hasFormat(QStringLiteral("text/plain")); }

// KeePassXC and KDE's tools mark a copied password this way.
bool markedSecret(const QMimeData* item) {
  return item->data(QStringLiteral("x-kde-passwordManagerHint")).trimmed() == "secret";
}

std::optional<QString> nonEmpty(QString text) {
  if (text.isEmpty()) return std::nullopt;
  return text;
}

}  // namespace

const Logger& clipboardLogger() {
  static const Logger logger(QStringLiteral("ClipboardInfo"));
  return logger;
}

std::optional<ClipboardState> readClipboardOnce(ClipboardFacility& facility) {
  try {
    ClipboardState state;
    const QList<const QMimeData*> items = facility.items();
    bool anyText = false, anyHtml = false;
    for (const QMimeData* item : items) {
      anyText = anyText || offersPlainText(item);
      anyHtml = anyHtml || item->hasHtml();
      state.secret = state.secret || markedSecret(item);
    }
    for (const QMimeData* item : items) {
      // File URIs become paths; other URIs (web links) are skipped.
      if (item->hasUrls()) {
        for (const QUrl& url : item->urls()) {
          if (!url.isLocalFile()) continue;
          const QString path = url.toLocalFile();
          if (!path.isEmpty()) state.files.append(path);
        }
      }
      if (state.files.isEmpty() && !state.image) {
        for (const ImageMime& candidate : kImageFormats) {
          const QString mimeType = QString::fromLatin1(candidate.mimeType);
          if (!item->hasFormat(mimeType)) continue;
          state.imageFormat = candidate.format;
          const QByteArray bytes = item->data(mimeType);
          // Data that the owner cannot deliver leaves the image empty; the format stays recorded.
          if (bytes.isEmpty()) {
            state.image.reset();
          } else {
            state.image = bytes;
          }
          break;
        }
      }
      if (!state.text && anyText) {
        for (const QMimeData* source : items)
          if (offersPlainText(source)) {
            state.text = nonEmpty(source->text());
            break;
          }
      }
      if (!state.html && anyHtml) {
        for (const QMimeData* source : items)
          if (source->hasHtml()) {
            state.html = nonEmpty(source->html());
            break;
          }
      }
    }
    // A clipboard of HTML alone is shown and sent as that HTML, with the text a reader sees.
    if (!state.text && state.html) state.text = nonEmpty(plainTextOfHtml(*state.html));
    return state;
  } catch (const std::exception& error) {
    clipboardLogger().warning(QStringLiteral("Failed to read clipboard: ") + QString::fromUtf8(error.what()));
    return std::nullopt;
  }
}

bool sameClipboardContent(const ClipboardState& a, const ClipboardState& b) {
  return a.text == b.text && a.html == b.html && a.image == b.image && a.files == b.files && a.secret == b.secret;
}

QCoro::Task<ClipboardState> readClipboard(ClipboardNotifier& notifier) {
  QPointer<StoreBase> alive(&notifier);
  const auto pause = [&alive](std::chrono::milliseconds duration) -> QCoro::Task<> {
    co_await QCoro::sleepFor(duration);
    if (!alive) throw std::logic_error("clipboard container destroyed during a read");
  };
  ClipboardFacility& facility = notifier.facility();
  const auto readOnce = [&facility, &alive]() -> QCoro::Task<std::optional<ClipboardState>> {
    co_await facility.fetch();
    if (!alive) throw std::logic_error("clipboard container destroyed during a read");
    std::optional<ClipboardState> read = readClipboardOnce(facility);
    facility.releaseFetched();
    co_return read;
  };
  const bool reported = facility.isWatching();
  const quint64 changes = notifier.changes();
  if (reported && notifier.readAt() == changes) co_return notifier.state();
  if (const std::shared_ptr<PendingClipboardRead> running = notifier.pendingRead();
      reported && running && running->changes == changes) {
    if (!running->done) co_await nextSignal(running.get(), &PendingClipboardRead::finished);
    if (!alive) throw std::logic_error("clipboard container destroyed during a read");
    if (running->result) co_return *running->result;
    // A newer change has a read of its own: pulling the clipboard again here would be stale too.
    if (notifier.changes() != changes) co_return notifier.state();
  }
  const auto pending = std::make_shared<PendingClipboardRead>(changes);
  notifier.setPendingRead(pending);
  // Whatever ends this read, those waiting for it go on (and read themselves without a result).
  const auto released = qScopeGuard([pending, &alive, &notifier] {
    pending->finish(std::nullopt);
    if (alive && notifier.pendingRead() == pending) notifier.setPendingRead(nullptr);
  });
  std::optional<ClipboardState> read = co_await readOnce();
  if (!read) {
    clipboardLogger().info(QStringLiteral("Read clipboard: first attempt failed, trying again"));
    co_await pause(100ms);
    read = co_await readOnce();
  }
  if (!read) {
    clipboardLogger().info(QStringLiteral("Read clipboard: second attempt failed, trying again"));
    co_await pause(300ms);
    read = co_await readOnce();
  }
  // A change reported while this read ran has a read of its own, which may already have ended:
  // the state is that read's to set, not this older one's. That holds as well for the first
  // read, which starts before the changes are reported.
  if (notifier.changes() != changes) co_return notifier.state();
  // A format whose data the owner did not deliver is asked for again next time.
  const bool whole = read && !(read->imageFormat && !read->image);
  notifier.setReadAt(reported && whole ? std::optional(changes) : std::nullopt);
  ClipboardState next = read ? std::move(*read) : ClipboardState{};
  const ClipboardState& current = notifier.state();
  if (sameClipboardContent(next, current)) {
    if (whole) pending->finish(current);
    co_return current;
  }
  if (whole) pending->finish(next);
  // The content itself only when asked for with -v, and never a secret's: a log that reaches the
  // user's journal would keep a copied password on disk.
  const bool verbose = rootLogLevel() <= LogLevel::Fine && !next.secret;
  clipboardLogger().info(QStringLiteral("Clipboard state: ") + (verbose ? next.toString() : next.summary()));
  co_return next;
}

QCoro::Task<ClipboardState> RefreshClipboardAction::reduce(ClipboardNotifier& notifier) {
  return readClipboard(notifier);
}

QCoro::Task<> onClipboardChanged(AppContainer& container) {
  ClipboardNotifier& notifier = container.read(clipboardProvider);
  notifier.noteChange();
  auto refresh = notifier.dispatch(RefreshClipboardAction{});
  co_await std::move(refresh);
}

void startClipboardWatching(AppContainer& container) {
  ClipboardFacility& facility = container.read(clipboardFacilityProvider);
  if (facility.isWatching()) return;
  QObject::connect(&facility, &ClipboardFacility::changed, &facility,
                   [&container] { onClipboardChanged(container); });
  facility.startWatching();
}

}  // namespace qb
