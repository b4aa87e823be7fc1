/*
 * Adapts the system clipboard to ClipboardFacility. Qt's application clipboard is read and written
 * directly. On X11, fetch first reads another program's content into a held item, which items()
 * returns until releaseFetched. startWatching connects the change signal once.
 */
#include "clipboard/ClipboardFacility.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPointer>

namespace qb {

void ClipboardFacility::startWatching() {
  if (watching_) return;
  connectChangeSource();
  // Set only after connecting succeeds, so a throwing connect leaves watching off and a later call
  // tries again.
  watching_ = true;
}

namespace {

QClipboard& systemClipboard() {
  // Only a QGuiApplication has a clipboard; under a plain QCoreApplication this throws.
  QClipboard* clipboard = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                              ? QGuiApplication::clipboard()
                              : nullptr;
  if (!clipboard) throw ClipboardError("The clipboard is not available");
  return *clipboard;
}

}  // namespace

QList<const QMimeData*> QtClipboardFacility::items() {
  const QMimeData* data = systemClipboard().mimeData(QClipboard::Clipboard);
  if (!data) throw ClipboardError("The clipboard content cannot be read");
  return {data};
}

void QtClipboardFacility::write(std::vector<std::unique_ptr<QMimeData>> items) {
  QClipboard& clipboard = systemClipboard();
  if (items.empty()) {
    clipboard.clear(QClipboard::Clipboard);
    return;
  }
  // Qt takes ownership of the released first item, and any further items are destroyed with the
  // vector.
  clipboard.setMimeData(items.front().release(), QClipboard::Clipboard);
}

void QtClipboardFacility::connectChangeSource() {
  QClipboard& clipboard = systemClipboard();
  connect(&clipboard, &QClipboard::dataChanged, this, &ClipboardFacility::changed);
}

X11ClipboardFacility::X11ClipboardFacility(std::unique_ptr<platform::X11SelectionReader> reader)
    : reader_(std::move(reader)) {}

X11ClipboardFacility::~X11ClipboardFacility() = default;

QCoro::Task<void> X11ClipboardFacility::fetch() {
  // Cleared first, so a read that ends early leaves no earlier result for items().
  fetched_.reset();
  failure_.reset();
  // This program's own content is Qt's to give, without a round trip through the X server.
  if (systemClipboard().ownsClipboard()) co_return;
  // The facility may be destroyed while the read is awaited; the QPointer reveals that afterwards.
  QPointer<X11ClipboardFacility> alive(this);
  platform::SelectionContent content;
  std::optional<QString> failure;
  try {
    content = co_await reader_->read();
  } catch (const std::exception& error) {
    // The failure is kept, and items() rethrows it as a ClipboardError.
    failure = QString::fromUtf8(error.what());
  }
  if (!alive) co_return;
  failure_ = failure;
  if (failure) co_return;
  auto item = std::make_unique<QMimeData>();
  for (const auto& [type, bytes] : content.formats) item->setData(type, bytes);
  if (content.text) item->setText(*content.text);
  if (content.html) item->setHtml(*content.html);
  fetched_ = std::move(item);
}

QList<const QMimeData*> X11ClipboardFacility::items() {
  if (failure_) throw ClipboardError(failure_->toStdString());
  if (fetched_) return {fetched_.get()};
  // With neither a failure nor a fetched item, Qt reads the clipboard itself, as it does for this
  // program's own content.
  return QtClipboardFacility::items();
}

void X11ClipboardFacility::releaseFetched() { fetched_.reset(); }

std::shared_ptr<ClipboardFacility> makeClipboardFacility() {
  if (QGuiApplication::platformName() == u"xcb")
    if (auto reader = platform::X11SelectionReader::connect())
      return std::make_shared<X11ClipboardFacility>(std::move(reader));
  return std::make_shared<QtClipboardFacility>();
}

}  // namespace qb
