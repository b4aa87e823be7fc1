/*
 * Keeps the log entries and their formatted times side by side, one row each, and updates them
 * from a new list with the narrowest model signals it can. droppedBefore finds how far the new
 * list has moved past the old one. setEntries removes that many leading rows and appends the rest,
 * and it resets the model when the lists do not line up that way.
 */
#include "ui/pages/networklog/NetworkLogModel.h"

#include <algorithm>

#include "ui/pages/networklog/NetworkLogPage.h"

namespace qb {

NetworkLogModel::NetworkLogModel(const LogTimeFormat& format, QObject* parent)
    : QAbstractListModel(parent), format_(format) {}

int NetworkLogModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(entries_.size()); }

QVariant NetworkLogModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= entries_.size()) return {};
  const qsizetype row = index.row();
  switch (role) {
    case Qt::DisplayRole: return u'[' + times_[row] + QStringLiteral("] ") + entries_[row].log;
    case timeRole: return times_[row];
    case textRole: return entries_[row].log;
    default: return {};
  }
}

qsizetype NetworkLogModel::droppedBefore(const QList<LogEntry>& entries) const {
  if (entries_.isEmpty()) return 0;
  // Going from some lines to none counts as no such change, so setEntries resets.
  if (entries.isEmpty()) return -1;
  for (qsizetype i = 0; i < entries_.size(); ++i) {
    // Example: shown A B C D, new C D E. At i=2 the kept C D equal the new list's start, so 2 rows
    // are dropped and E is appended.
    if (entries_[i] != entries.first()) continue;
    const qsizetype kept = entries_.size() - i;
    if (kept <= entries.size() && std::equal(entries_.begin() + i, entries_.end(), entries.begin())) return i;
  }
  return -1;
}

void NetworkLogModel::setEntries(const QList<LogEntry>& entries) {
  const qsizetype dropped = droppedBefore(entries);
  if (dropped < 0) {
    beginResetModel();
    entries_ = entries;
    times_.clear();
    // The times are formatted once, as each entry comes in, not on each paint.
    for (const LogEntry& entry : entries_) times_ << format_.format(entry.timestamp);
    endResetModel();
    return;
  }
  if (dropped > 0) {
    beginRemoveRows({}, 0, int(dropped) - 1);
    entries_.remove(0, dropped);
    times_.remove(0, dropped);
    endRemoveRows();
  }
  if (entries.size() > entries_.size()) {
    beginInsertRows({}, int(entries_.size()), int(entries.size()) - 1);
    for (qsizetype i = entries_.size(); i < entries.size(); ++i) {
      entries_ << entries[i];
      times_ << format_.format(entries[i].timestamp);
    }
    endInsertRows();
  }
}

}  // namespace qb
