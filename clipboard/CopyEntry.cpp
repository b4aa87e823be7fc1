#include "clipboard/ClipboardOperations.h"

#include <QDir>
#include <QFile>

#include <stdexcept>

#include "core/SettingsState.h"

namespace qb {

namespace {

QString readUtf8File(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    throw std::runtime_error(QStringLiteral("Cannot open %1: %2").arg(path, file.errorString()).toStdString());
  return QString::fromUtf8(file.readAll());
}

QString inHistoryFolder(const QString& folder, const QString& name) { return QDir(folder).filePath(name); }

}  // namespace

QCoro::Task<> copyEntryToClipboard(AppContainer& container, ClipboardEntry entry,
                                   std::shared_ptr<ClipboardUiContext> context, QString message) {
  try {
    const SettingsState settings = container.read(settingsProvider).state();
    if (entry.imageFile) {
      container.read(clipboardImageChannelProvider).copyImage(inHistoryFolder(settings.historyPath, *entry.imageFile));
    } else if (entry.text || entry.textFile) {
      const QString text =
          entry.textFile ? readUtf8File(inHistoryFolder(settings.historyPath, *entry.textFile)) : *entry.text;
      std::optional<QString> html;
      if ((entry.html || entry.htmlFile) && settings.preserveFormatting) {
        html = entry.htmlFile ? readUtf8File(inHistoryFolder(settings.historyPath, *entry.htmlFile)) : *entry.html;
      }
      writeClipboardText(container, text, html);
    } else {
      co_return;  // only other files: nothing goes on the clipboard
    }
  } catch (const std::exception& error) {
    if (context && context->isMounted()) context->showMessage(QString::fromUtf8(error.what()));
    co_return;
  }
  if (context && context->isMounted()) context->showInfoMessage(message);
}

}  // namespace qb
