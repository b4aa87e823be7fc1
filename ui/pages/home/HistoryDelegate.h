#pragma once

#include <QStyledItemDelegate>

#include <optional>

#include "core/model/Clipboard.h"
#include "texts/DateFormats.h"

namespace qb {

class HistoryPage;

// "<label> ↑ • <date> <time>" (no label: starts at the arrow), the date as "yMd", the time as "jm".
QString historyEntryHeader(const ClipboardEntry& entry, const std::optional<QString>& label,
                           const DateTimeFormatter& date, const DateTimeFormatter& time);

// What HistoryDelegate reads of a row of the history list.
enum HistoryRole {
  historyIdRole = Qt::UserRole + 1,  // the entry's id
  historyHeaderRole,                 // its header line, as historyEntryHeader makes it
  historyTextRole,                   // its text; none for an image
  historyImageRole,                  // its image file; none for a text
};

// Paints an entry: header, trailing control, text preview or thumbnail.
class HistoryDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  explicit HistoryDelegate(HistoryPage& page);
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  // The tile, the trailing control and the body inside a row's rectangle.
  QRect tileRect(const QRect& row) const;
  QRect trailingRect(const QRect& row) const;
  QRect bodyRect(const QRect& row) const;

 private:
  HistoryPage& page_;
};

}  // namespace qb
