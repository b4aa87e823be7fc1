/*
 * Turns history entries into a HistoryShare of file paths plus one text and hands it to the
 * platform share facility. Paths are resolved through historyFilePath; files to share must exist,
 * or an exception names them. Texts come from the entry's text file or its inline text.
 * shareHistory shares the files, with the text attached when there is one; without files it shares
 * the text, and with neither it shares nothing.
 */
#include "ui/pages/home/HistorySharing.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <stdexcept>

#include "clipboard/History.h"

namespace qb {

namespace {

// The file `name` in the history folder; an error when it leads outside or does not exist.
QString existingHistoryFile(const QString& folder, const QString& name) {
  const auto path = historyFilePath(folder, name);
  if (!path) throw std::runtime_error(QStringLiteral("Invalid file name: %1").arg(name).toStdString());
  QFile file(*path);
  if (!file.exists())
    throw std::runtime_error(QStringLiteral("File not found: %1").arg(QDir::toNativeSeparators(*path)).toStdString());
  return *path;
}

// The text file's content (empty when it cannot be read), else the entry's text.
QString fullTextOf(const QString& folder, const ClipboardEntry& entry) {
  if (entry.textFile) {
    const auto path = historyFilePath(folder, *entry.textFile);
    // An unresolvable or unreadable text file gives an empty text instead of an error, unlike a
    // missing file to share.
    if (!path) return {};
    QFile file(*path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(file.readAll());
  }
  return entry.text.value_or(QString());
}

const ClipboardEntry* entryWithId(const QList<ClipboardEntry>& entries, const QString& id) {
  const auto it = std::find_if(entries.begin(), entries.end(), [&](const ClipboardEntry& e) { return e.id == id; });
  return it == entries.end() ? nullptr : &*it;
}

}  // namespace

HistoryShare historyShareOf(const QString& folder, const ClipboardEntry& entry) {
  // An image entry shares only its image file; its text is not included.
  if (entry.imageFile) return {{existingHistoryFile(folder, *entry.imageFile)}, {}};
  return {{}, fullTextOf(folder, entry)};
}

HistoryShare historyShareOf(const QString& folder, const QStringList& ids, const QList<ClipboardEntry>& shown,
                            const QList<ClipboardEntry>& history) {
  HistoryShare share;
  for (const QString& id : ids) {
    // Files come only from entries in `shown`, while texts are looked up in the whole history. For
    // ids a (text "x") and b (an image), the result is b's image path with the text "x".
    const ClipboardEntry* entry = entryWithId(shown, id);
    if (!entry) continue;
    if (entry->imageFile) share.files << existingHistoryFile(folder, *entry->imageFile);
    for (const QString& name : entry->files) share.files << existingHistoryFile(folder, name);
  }
  QStringList texts;
  for (const QString& id : ids) {
    const ClipboardEntry* entry = entryWithId(history, id);
    if (!entry) continue;
    // Empty texts are skipped, so the joined text has no blank lines from them.
    if (const QString text = fullTextOf(folder, *entry); !text.isEmpty()) texts << text;
  }
  share.text = texts.join(QLatin1Char('\n'));
  return share;
}

QCoro::Task<std::optional<platform::ShareResult>> shareHistory(platform::ShareFacility& facility, HistoryShare share,
                                                                QRect anchor) {
  if (!share.files.isEmpty()) {
    std::optional<QString> text;
    if (!share.text.isEmpty()) text = share.text;
    auto sharing = facility.shareFiles(share.files, text, anchor);
    co_return co_await std::move(sharing);
  }
  // With nothing to share, the facility is not called and the result is nullopt.
  if (share.text.isEmpty()) co_return std::nullopt;
  auto sharing = facility.shareText(share.text, anchor);
  co_return co_await std::move(sharing);
}

}  // namespace qb
