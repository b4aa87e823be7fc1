#pragma once

// The clipboard history: entries newest first in the settings store under "history", their long
// texts, HTML and images as files in the history folder.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

#include "core/SerialQueue.h"
#include "core/AppContainer.h"
#include "core/Persistence.h"
#include "core/Providers.h"
#include "core/State.h"
#include "core/model/Clipboard.h"

namespace qb {

inline constexpr int kMinHistoryDepth = 10;
inline constexpr int kMaxHistoryDepth = 1000;

// Where the notifier keeps its list: the settings store, or a test's own.
class HistoryStore {
 public:
  virtual ~HistoryStore() = default;
  virtual QList<ClipboardEntry> load() = 0;
  virtual QCoro::Task<void> save(QList<ClipboardEntry> entries) = 0;
};

// Loads the stored entries in stored order (a text that is not an entry is left out, with a
// warning); a save stores their JSON texts under "history", replacing the list, and waits for the write.
// Keeps the JSON text of each entry it loaded or saved last: a save serializes only the entries
// that are new or changed since.
class PersistenceHistoryStore : public HistoryStore {
 public:
  explicit PersistenceHistoryStore(PersistenceService& persistence) : persistence_(persistence) {}
  QList<ClipboardEntry> load() override;
  QCoro::Task<void> save(QList<ClipboardEntry> entries) override;

 private:
  struct Stored {
    ClipboardEntry entry;
    std::string text;  // UTF-8, as the store holds it
  };

  PersistenceService& persistence_;
  QHash<QString, Stored> texts_;  // by entry id
};

inline const Provider<HistoryStore> historyStoreProvider{
    "historyStoreProvider", [](AppContainer& container) -> std::shared_ptr<HistoryStore> {
      return std::make_shared<PersistenceHistoryStore>(container.read(persistenceProvider));
    }};

// textFile, htmlFile and imageFile (each when set), then every name of files.
QStringList entryFileNames(const ClipboardEntry& entry);

// The file that `name` gives inside `folder`; none for an absolute name, one that leads out of
// the folder (also through a link inside it), or an empty folder or name.
std::optional<QString> historyFilePath(const QString& folder, const QString& name);

// The history depth in use: the setting clamped to 10..1000.
int clampedHistoryDepth(int depth);

class HistoryNotifier : public Notifier<QList<ClipboardEntry>> {
 public:
  explicit HistoryNotifier(AppContainer& container);

  // Every operation starts from the result of the one before: they run one at a time, each
  // writing the store first, then replacing the list, then deleting files. A failed store write
  // ends the operation (and reaches the caller) before the list changes.

  // The entry in front, then the first depth - 1 entries; the files of dropped entries stay.
  QCoro::Task<> addHistoryEntry(ClipboardEntry entry);
  // Removes every entry and its files.
  QCoro::Task<> clearHistory();
  // Removes the entries for which `test` is true, and their files.
  QCoro::Task<> removeHistoryEntries(std::function<bool(const ClipboardEntry&)> test);
  // Removes the first entry with that id and its files; nothing is written when there is none.
  QCoro::Task<> removeHistoryEntry(QString id);

 protected:
  QList<ClipboardEntry> init() override;

 private:
  // Deletes each name inside the history folder as it is set now; failures are ignored.
  void deleteFiles(const QStringList& names);

  AppContainer& container_;
  SerialQueue queue_;
};

inline const Provider<HistoryNotifier> historyProvider{
    "historyProvider", [](AppContainer& container) { return std::make_shared<HistoryNotifier>(container); }};

}  // namespace qb
