/*
 * Lays out items left to right and wraps them onto further lines when the width runs out. arrange
 * is the one routine behind both placing and measuring: setGeometry calls it to set geometries,
 * and heightForWidth calls it with `apply` false to get only the height. sizeHint reports a single
 * unwrapped row, while minimumSize is just the largest item, so the layout can shrink to one item
 * per line. The layout owns its items and deletes them when it is destroyed.
 */
#include "ui/widgets/FlowRow.h"

#include <QWidget>

#include <algorithm>

namespace qb {

FlowLayout::FlowLayout(int spacing, int lineSpacing, Qt::Alignment alignment, QWidget* parent)
    : QLayout(parent), spacing_(spacing), lineSpacing_(lineSpacing), alignment_(alignment) {
  setContentsMargins(0, 0, 0, 0);
}

// Deleting a QLayoutItem leaves the widget it wraps alive; the widgets stay children of the parent
// widget.
FlowLayout::~FlowLayout() {
  while (QLayoutItem* item = takeAt(0)) delete item;
}

void FlowLayout::addItem(QLayoutItem* item) { items_.append(item); }

QLayoutItem* FlowLayout::takeAt(int index) {
  if (index < 0 || index >= items_.size()) return nullptr;
  return items_.takeAt(index);
}

QSize FlowLayout::sizeHint() const {
  // One row when there is room for it.
  int width = 0, height = 0, shown = 0;
  for (QLayoutItem* item : items_) {
    if (item->isEmpty()) continue;
    const QSize hint = item->sizeHint();
    // `shown++` is zero only for the first shown item, so spacing falls between neighbours and
    // never before the first.
    width += hint.width() + (shown++ ? spacing_ : 0);
    height = std::max(height, hint.height());
  }
  const QMargins m = contentsMargins();
  return {width + m.left() + m.right(), height + m.top() + m.bottom()};
}

QSize FlowLayout::minimumSize() const {
  QSize size;
  for (QLayoutItem* item : items_) size = size.expandedTo(item->minimumSize());
  const QMargins m = contentsMargins();
  return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

void FlowLayout::setGeometry(const QRect& rect) {
  QLayout::setGeometry(rect);
  arrange(rect, true);
}

int FlowLayout::arrange(const QRect& rect, bool apply) const {
  const QRect area = rect.marginsRemoved(contentsMargins());
  struct Line {
    QList<QLayoutItem*> items;
    int width = 0;
    int height = 0;
  };
  // It starts with one empty line, so the first item is always placed without a wrap check.
  QList<Line> lines(1);
  for (QLayoutItem* item : items_) {
    if (item->isEmpty()) continue;
    // A hint wider than the area is narrowed to it: area 200, hint 260 gives 200. The floor of 1
    // keeps the bound valid for a zero-width area.
    const QSize hint = item->sizeHint().boundedTo(QSize(std::max(area.width(), 1), QWIDGETSIZE_MAX));
    Line& line = lines.last();
    const int needed = line.items.isEmpty() ? hint.width() : line.width + spacing_ + hint.width();
    if (!line.items.isEmpty() && needed > area.width()) {
      lines.append(Line{{item}, hint.width(), hint.height()});
      continue;
    }
    line.items << item;
    line.width = needed;
    line.height = std::max(line.height, hint.height());
  }
  int y = area.y();
  for (int i = 0; i < lines.size(); ++i) {
    const Line& line = lines[i];
    // Only the first line can be empty, when every item is hidden, and it then adds no height.
    if (line.items.isEmpty()) continue;
    if (apply) {
      int x = area.x();
      if (alignment_ & Qt::AlignHCenter) x += std::max(0, (area.width() - line.width) / 2);
      else if (alignment_ & Qt::AlignRight) x += std::max(0, area.width() - line.width);
      for (QLayoutItem* item : line.items) {
        const QSize hint = item->sizeHint().boundedTo(QSize(std::max(area.width(), 1), QWIDGETSIZE_MAX));
        // Items lower than the line are centred vertically within it.
        item->setGeometry(QRect(QPoint(x, y + (line.height - hint.height()) / 2), hint));
        x += hint.width() + spacing_;
      }
    }
    // Line spacing goes only between lines, never after the last one.
    y += line.height + (i + 1 < lines.size() ? lineSpacing_ : 0);
  }
  const QMargins m = contentsMargins();
  // The result includes the top and bottom margins, as heightForWidth must report the layout's
  // whole height.
  return y - area.y() + m.top() + m.bottom();
}

QWidget* flowRow(const QList<QWidget*>& widgets, int spacing, int lineSpacing, Qt::Alignment alignment) {
  auto* row = new QWidget;
  // Giving the layout `row` as its parent installs it as row's layout; adding the widgets then
  // reparents them to `row`.
  auto* layout = new FlowLayout(spacing, lineSpacing, alignment, row);
  for (QWidget* w : widgets) layout->addWidget(w);
  return row;
}

}  // namespace qb
