#include "clipboard/ClipboardFacility.h"

#include <QClipboard>
#include <QGuiApplication>

namespace qb {

void ClipboardFacility::startWatching() {
  if (watching_) return;
  connectChangeSource();
  watching_ = true;
}

namespace {

QClipboard& systemClipboard() {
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
  clipboard.setMimeData(items.front().release(), QClipboard::Clipboard);
}

void QtClipboardFacility::connectChangeSource() {
  QClipboard& clipboard = systemClipboard();
  connect(&clipboard, &QClipboard::dataChanged, this, &ClipboardFacility::changed);
}

}  // namespace qb
