#pragma once

#include <QStyledItemDelegate>

class QTextLayout;

namespace qb {

class LogView;

// Lays out a line of the log at `width`: "[<time>] " in bold, then its text, wrapped between
// words or, within a word longer than the line, anywhere. Returns the layout's height.
qreal layOutLogLine(QTextLayout& layout, const QString& time, const QString& text, const QFont& font, qreal width);

// Paints a row of NetworkLogModel as its laid-out line, as wide as the view, and as high as the
// view measured it.
class LogLineDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  explicit LogLineDelegate(LogView& view);
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  LogView& view_;
};

}  // namespace qb
