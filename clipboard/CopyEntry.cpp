/*
 * Turns a stored history entry back into clipboard content in two steps: prepareEntryForClipboard
 * reads its files or decodes its image through the image channel, and writePreparedEntry puts the
 * result on the clipboard. copyEntryToClipboard runs both, turns any exception into a message and
 * shows the outcome only on a mounted context.
 */
#include "clipboard/ClipboardOperations.h"

#include <QDir>
#include <QFile>

#include <stdexcept>

#include "core/SettingsState.h"
#include "locales/LocaleSettings.h"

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

QCoro::Task<PreparedEntry> prepareEntryForClipboard(AppContainer& container, ClipboardEntry entry) {
  // Settings are read once at the start, so the history folder and preserveFormatting stay fixed
  // across the image wait.
  const SettingsState settings = container.read(settingsProvider).state();
  PreparedEntry prepared;
  if (entry.imageFile) {
    prepared.hasImage = true;
    auto task = container.read(clipboardImageChannelProvider).prepare(inHistoryFolder(settings.historyPath, *entry.imageFile));
    prepared.image = co_await std::move(task);
  } else if (entry.text || entry.textFile) {
    // A text file takes priority over inline text. HTML is added only when formatting is
    // preserved, and it also prefers its file.
    prepared.text = entry.textFile ? readUtf8File(inHistoryFolder(settings.historyPath, *entry.textFile)) : *entry.text;
    if ((entry.html || entry.htmlFile) && settings.preserveFormatting)
      prepared.html = entry.htmlFile ? readUtf8File(inHistoryFolder(settings.historyPath, *entry.htmlFile)) : *entry.html;
  }
  co_return prepared;
}

bool writePreparedEntry(AppContainer& container, const PreparedEntry& prepared) {
  // An image entry writes only its image. A null prepared image (the entry overtaken by a newer
  // change) returns false; otherwise the channel's own result is returned.
  if (prepared.hasImage) return prepared.image && container.read(clipboardImageChannelProvider).write(*prepared.image);
  if (!prepared.text) return false;  // only other files: nothing goes on the clipboard
  writeClipboardText(container, prepared.text, prepared.html);
  return true;
}

QString imageProblemText(AppContainer& container, platform::ImageProblem problem) {
  const auto& t = currentTranslations(container).clipboardTab;
  return problem == platform::ImageProblem::tooLarge ? t.imageTooLarge : t.imageUnreadable;
}

QCoro::Task<> copyEntryToClipboard(AppContainer& container, ClipboardEntry entry,
                                   std::shared_ptr<ClipboardUiContext> context, QString message) {
  QString failure;
  try {
    auto preparing = prepareEntryForClipboard(container, std::move(entry));
    const PreparedEntry prepared = co_await std::move(preparing);
    // Returning here skips the message too, so an entry with nothing to write shows neither a
    // confirmation nor an error.
    if (!writePreparedEntry(container, prepared)) co_return;
  } catch (const platform::ClipboardImageError& error) {
    failure = imageProblemText(container, error.problem);
  } catch (const std::exception& error) {
    failure = QString::fromUtf8(error.what());
  }
  if (!context || !context->isMounted()) co_return;
  if (failure.isEmpty()) {
    context->showInfoMessage(message);
  } else {
    context->showMessage(failure);
  }
}

}  // namespace qb
