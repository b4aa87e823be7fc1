/*
 * Lays out and paints the network log's rows. layOutLogLine builds one wrapped QTextLayout for a
 * line and returns its height; LogView measures rows with it and the delegate paints with it, so
 * the measured line and the painted line agree. The delegate takes each row's size from the view
 * instead of laying the line out itself.
 */
#include "ui/pages/networklog/LogLineDelegate.h"

#include <QPainter>
#include <QTextLayout>

#include "ui/pages/networklog/LogView.h"
#include "ui/pages/networklog/NetworkLogModel.h"

namespace qb {

qreal layOutLogLine(QTextLayout& layout, const QString& time, const QString& text, const QFont& font, qreal width) {
  const QString prefix = u'[' + time + QStringLiteral("] ");
  QString line = prefix + text;
  // A line break of the text breaks the laid-out line, as in the copied log.
  line.replace(u'\n', QChar::LineSeparator);
  layout.setText(line);
  layout.setFont(font);
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  QTextLayout::FormatRange bold;
  bold.start = 0;
  // Only the "[time] " prefix is bold; its length counts the brackets and the space, e.g. 11 for
  // "[09:05:07] ".
  bold.length = int(prefix.size());
  bold.format.setFontWeight(QFont::Bold);
  layout.setFormats({bold});
  qreal height = 0;
  layout.beginLayout();
  // The rows are stacked from the top, each at the height summed so far; the prefix makes the text
  // non-empty, so there is always at least one row.
  for (QTextLine row = layout.createLine(); row.isValid(); row = layout.createLine()) {
    row.setLeadingIncluded(true);
    row.setLineWidth(width);
    row.setPosition(QPointF(0, height));
    height += row.height();
  }
  layout.endLayout();
  return height;
}

LogLineDelegate::LogLineDelegate(LogView& view) : QStyledItemDelegate(&view), view_(view) {}

QSize LogLineDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const {
  return {view_.viewport()->width(), view_.lineHeight(index)};
}

void LogLineDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const bool selected = option.state & QStyle::State_Selected;
  if (selected) painter->fillRect(option.rect, option.palette.brush(QPalette::Highlight));
  QTextLayout layout;
  layOutLogLine(layout, index.data(NetworkLogModel::timeRole).toString(),
                index.data(NetworkLogModel::textRole).toString(), view_.font(), option.rect.width());
  painter->save();
  painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
  // The layout starts at the row's top-left corner, since it was laid out from 0,0.
  layout.draw(painter, option.rect.topLeft());
  painter->restore();
}

}  // namespace qb
