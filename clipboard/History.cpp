/*
 * Keeps the clipboard history in memory and in the persistence service. PersistenceHistoryStore
 * caches each loaded or saved entry with its JSON text by id, so a save serializes only new or
 * changed entries. HistoryNotifier runs each change through its serial queue in a fixed order. It
 * builds the new list from the current state and awaits the save, then sets the state. Last, it
 * deletes the removed entries' files, using only the paths historyFilePath accepts inside the
 * history folder.
 */
#include "clipboard/History.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include "clipboard/ClipboardNotifier.h"
#include "core/SettingsState.h"
#include "core/model/Json.h"

namespace qb {

namespace {

std::string entryText(const ClipboardEntry& entry) { return toJsonText(entry.toJson()).toStdString(); }

}  // namespace

QList<ClipboardEntry> PersistenceHistoryStore::load() {
  QList<ClipboardEntry> entries;
  // The cache is rebuilt from what was loaded, so texts that no longer parse are never reused by a
  // save.
  texts_.clear();
  const QStringList texts = persistence_.historyTexts();
  for (qsizetype i = 0; i < texts.size(); ++i) {
    const QByteArray text = texts[i].toUtf8();
    if (auto entry = parseJson<ClipboardEntry>(text)) {
      texts_.insert(entry->id, Stored{*entry, text.toStdString()});
      entries.append(std::move(*entry));
    } else {
      clipboardLogger().warning(QStringLiteral("Skipped history entry %1: not a valid entry").arg(i));
    }
  }
  return entries;
}

QCoro::Task<void> PersistenceHistoryStore::save(QList<ClipboardEntry> entries) {
  std::vector<std::string> texts;
  texts.reserve(entries.size());
  QHash<QString, Stored> next;
  next.reserve(entries.size());
  for (const ClipboardEntry& entry : entries) {
    const auto known = texts_.constFind(entry.id);
    // A cached text is reused only when the entry compares equal to the one it was made from; a
    // new id or an edited entry is serialized again.
    std::string text = known != texts_.constEnd() && known->entry == entry ? known->text : entryText(entry);
    texts.push_back(text);
    next.insert(entry.id, Stored{entry, std::move(text)});
  }
  // The texts are the entries' whatever the write's outcome: they are kept either way.
  texts_ = std::move(next);
  co_await persistence_.setHistoryTextsUtf8(std::move(texts));
}

QStringList entryFileNames(const ClipboardEntry& entry) {
  QStringList names;
  if (entry.textFile) names.append(*entry.textFile);
  if (entry.htmlFile) names.append(*entry.htmlFile);
  if (entry.imageFile) names.append(*entry.imageFile);
  names += entry.files;
  return names;
}

std::optional<QString> historyFilePath(const QString& folder, const QString& name) {
  if (folder.isEmpty() || name.isEmpty()) return std::nullopt;
  const QString relative = QDir::fromNativeSeparators(name);
  if (QDir::isAbsolutePath(relative)) return std::nullopt;
  const QString base = QDir::cleanPath(QDir(folder).absolutePath());
  const QString path = QDir::cleanPath(base + QLatin1Char('/') + relative);
  // The cleaned path must begin with the base and a slash. "../x" cleans to a path outside the
  // base and is refused, and "." cleans to the base itself and fails too.
  if (!path.startsWith(base + QLatin1Char('/'))) return std::nullopt;
  // A folder link inside the history folder must not lead elsewhere.
  const QString realBase = QFileInfo(base).canonicalFilePath();
  // canonicalFilePath resolves links but is empty for a path that does not exist. A name whose
  // parent folder is missing is therefore refused by the test below.
  const QString realParent = QFileInfo(QFileInfo(path).absolutePath()).canonicalFilePath();
  if (realBase.isEmpty() || realParent.isEmpty()) return std::nullopt;
  if (realParent != realBase && !realParent.startsWith(realBase + QLatin1Char('/'))) return std::nullopt;
  return path;
}

int clampedHistoryDepth(int depth) { return std::clamp(depth, kMinHistoryDepth, kMaxHistoryDepth); }

HistoryNotifier::HistoryNotifier(AppContainer& container) : container_(container) {}

QList<ClipboardEntry> HistoryNotifier::init() { return container_.read(historyStoreProvider).load(); }

QCoro::Task<> HistoryNotifier::addHistoryEntry(ClipboardEntry entry) {
  auto turn = co_await queue_.turn();
  const int depth = clampedHistoryDepth(container_.read(settingsProvider).state().historyDepth);
  QList<ClipboardEntry> next{std::move(entry)};
  // With depth 10 and 12 stored entries, the new entry plus the first 9 give 10; mid takes fewer
  // when the list is shorter.
  next += state().mid(0, depth - 1);
  co_await container_.read(historyStoreProvider).save(next);
  setState(std::move(next));
}

QCoro::Task<> HistoryNotifier::clearHistory() {
  auto turn = co_await queue_.turn();
  QStringList names;
  // The names are gathered before the save, because the state is replaced by an empty list
  // afterwards.
  for (const ClipboardEntry& entry : state()) names += entryFileNames(entry);
  // The task is made before it is awaited: g++ 12 destroys an argument temporary of an awaited call twice.
  auto saving = container_.read(historyStoreProvider).save(QList<ClipboardEntry>{});
  co_await std::move(saving);
  setState({});
  deleteFiles(names);
}

QCoro::Task<> HistoryNotifier::removeHistoryEntries(std::function<bool(const ClipboardEntry&)> test) {
  auto turn = co_await queue_.turn();
  QStringList names;
  QList<ClipboardEntry> remaining;
  for (const ClipboardEntry& entry : state()) {
    if (test(entry)) {
      names += entryFileNames(entry);
    } else {
      remaining.append(entry);
    }
  }
  co_await container_.read(historyStoreProvider).save(remaining);
  setState(std::move(remaining));
  deleteFiles(names);
}

QCoro::Task<> HistoryNotifier::removeHistoryEntry(QString id) {
  auto turn = co_await queue_.turn();
  const QList<ClipboardEntry>& current = state();
  const auto found = std::find_if(current.begin(), current.end(), [&id](const ClipboardEntry& e) { return e.id == id; });
  if (found == current.end()) co_return;
  const QStringList names = entryFileNames(*found);
  QList<ClipboardEntry> next = current;
  // The index comes from the iterator into current, which is still the unchanged state at this
  // point.
  next.removeAt(found - current.begin());
  co_await container_.read(historyStoreProvider).save(next);
  setState(std::move(next));
  deleteFiles(names);
}

void HistoryNotifier::deleteFiles(const QStringList& names) {
  const QString folder = container_.read(settingsProvider).state().historyPath;
  for (const QString& name : names) {
    if (const auto path = historyFilePath(folder, name)) QFile::remove(*path);
  }
}

}  // namespace qb
