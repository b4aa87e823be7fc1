#pragma once

// The network log's lines as a list model: one row a line, its time and its text as roles.

#include <QAbstractListModel>
#include <QList>
#include <QStringList>

#include "core/model/States.h"

namespace qb {

class LogTimeFormat;

class NetworkLogModel : public QAbstractListModel {
  Q_OBJECT
 public:
  enum Role {
    // The line's time, as the log shows it ("09:05:07" in English).
    timeRole = Qt::UserRole + 1,
    // The line's text.
    textRole,
  };

  explicit NetworkLogModel(const LogTimeFormat& format, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  // The display role is the line as copied: "[<time>] <text>".
  QVariant data(const QModelIndex& index, int role) const override;

  // Shows `entries`. Where the list only lost its oldest lines and gained new ones at its end
  // (the usual change), just those rows are removed and inserted; otherwise the model is reset.
  void setEntries(const QList<LogEntry>& entries);

 private:
  // How many of the oldest shown lines `entries` dropped, keeping the rest in order; -1 when it
  // is not such a change.
  qsizetype droppedBefore(const QList<LogEntry>& entries) const;

  const LogTimeFormat& format_;
  QList<LogEntry> entries_;
  QStringList times_;
};

}  // namespace qb
