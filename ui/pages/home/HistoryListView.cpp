/*
 * A list view of history entries painted by the page's delegate, with its own handling of presses,
 * taps and keys in place of QListView's selection. A left press on a row arms a single-shot
 * long-press timer; moving past the drag distance or scrolling the list cancels it. A release
 * while the timer is still running counts as a tap, or opens the entry menu when it lands on the
 * trailing control outside selection mode. Keys and context menus map onto HistoryPage's selection
 * and menu calls, and setBottomSpace adds scroll room after the last row.
 */
#include "ui/pages/home/HistoryListView.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>

#include "ui/pages/home/HistoryDelegate.h"
#include "ui/pages/home/HistoryPage.h"
#include "ui/widgets/Scrolling.h"

namespace qb {

HistoryListView::HistoryListView(HistoryPage& page) : QListView(&page), page_(page) {
  setObjectName(QStringLiteral("HistoryList"));
  setFrameShape(QFrame::NoFrame);
  // Qt's own selection is off; which entries are selected is kept by the page.
  setSelectionMode(QAbstractItemView::NoSelection);
  setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setMouseTracking(true);
  setResizeMode(QListView::Adjust);
  // Rows are laid out 50 at a time.
  setLayoutMode(QListView::Batched);
  setBatchSize(50);
  setUniformItemSizes(false);
  setFocusPolicy(Qt::StrongFocus);
  setProperty("ownFocusRing", true);  // the current entry shows the focus
  viewport()->setAutoFillBackground(false);
  setAutoFillBackground(false);
  verticalScrollBar()->setSingleStep(20);
  longPress_.setSingleShot(true);
  longPress_.setInterval(HistoryPage::kLongPressMs);
  connect(&longPress_, &QTimer::timeout, this, [this] {
    // pressed_ is a persistent index, so it becomes invalid if its row is removed before the timer
    // fires.
    if (!pressed_.isValid()) return;
    longPressed_ = true;
    page_.longPressEntry(pressed_.row());
  });
  // A drag that scrolls the list is no long press.
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { longPress_.stop(); });
  enableDragScrolling(this);
}

void HistoryListView::mousePressEvent(QMouseEvent* event) {
  longPressed_ = false;
  // Every press clears the old state, so a right or middle press leaves pressed_ empty and its
  // release does nothing.
  pressed_ = QPersistentModelIndex();
  if (event->button() == Qt::LeftButton) {
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid()) {
      pressed_ = index;
      pressAt_ = event->position().toPoint();
      longPress_.start();
      setCurrentIndex(index);
    }
  }
  // The base class is never called, so QListView's own press handling does not run; focus comes to
  // the list even on empty space.
  setFocus(Qt::MouseFocusReason);
  event->accept();
}

void HistoryListView::mouseMoveEvent(QMouseEvent* event) {
  // The distance is a Manhattan length: moving 6 pixels right and 5 down counts as 11.
  if (longPress_.isActive() &&
      (event->position().toPoint() - pressAt_).manhattanLength() >= QApplication::startDragDistance())
    longPress_.stop();
  QListView::mouseMoveEvent(event);
}

void HistoryListView::mouseReleaseEvent(QMouseEvent* event) {
  const bool wasPending = longPress_.isActive();
  longPress_.stop();
  // A tap needs a left release, no long press fired, a timer still running (so no move or scroll
  // cancelled it) and a row that still exists.
  if (event->button() != Qt::LeftButton || longPressed_ || !wasPending || !pressed_.isValid()) {
    pressed_ = QPersistentModelIndex();
    return;
  }
  const int row = pressed_.row();
  pressed_ = QPersistentModelIndex();
  // Releasing over another row, or over no row, drops the tap.
  if (indexAt(event->position().toPoint()).row() != row) return;
  auto* delegate = page_.delegate();
  const QRect rect = visualRect(model()->index(row, 0));
  // The menu opens at the bottom-left corner of the trailing control, in screen coordinates; in
  // selection mode the trailing control gets no menu.
  if (!page_.isSelecting() && delegate->trailingRect(rect).contains(event->position().toPoint())) {
    page_.openEntryMenu(row, viewport()->mapToGlobal(delegate->trailingRect(rect).bottomLeft()));
    return;
  }
  page_.tapEntry(row);
}

// Double clicks are swallowed, so QListView's double-click handling never runs.
void HistoryListView::mouseDoubleClickEvent(QMouseEvent* event) { event->accept(); }

void HistoryListView::contextMenuEvent(QContextMenuEvent* event) {
  // A right click acts on the row under the pointer like a long press; a keyboard menu key opens
  // the current row's menu under its trailing control.
  const QModelIndex index = event->reason() == QContextMenuEvent::Mouse ? indexAt(event->pos()) : currentIndex();
  if (!index.isValid()) return;
  if (event->reason() == QContextMenuEvent::Mouse) {
    page_.longPressEntry(index.row());
  } else {
    const QRect rect = visualRect(index);
    page_.openEntryMenu(index.row(), viewport()->mapToGlobal(page_.delegate()->trailingRect(rect).bottomLeft()));
  }
}

bool HistoryListView::event(QEvent* event) {
  // Escape ends selection mode before the window's own Escape shortcut sees it.
  if (event->type() == QEvent::ShortcutOverride && page_.isSelecting() &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    // Accepting the override sends Escape to keyPressEvent as an ordinary key press, where it ends
    // selection mode.
    event->accept();
    return true;
  }
  return QListView::event(event);
}

void HistoryListView::keyPressEvent(QKeyEvent* event) {
  const QModelIndex current = currentIndex();
  switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
      if (current.isValid()) page_.tapEntry(current.row());
      return;
    case Qt::Key_Space:
      if (current.isValid()) {
        // Space toggles the current entry while selecting, and otherwise starts selection with it.
        if (page_.isSelecting())
          page_.toggleHistorySelection(page_.shownEntries().at(current.row()));
        else
          page_.startHistorySelection(page_.shownEntries().at(current.row()).id);
      }
      return;
    case Qt::Key_Escape:
      if (page_.isSelecting()) {
        page_.endHistorySelection();
        return;
      }
      break;
    case Qt::Key_Delete:
      if (page_.isSelecting()) {
        page_.deleteSelectedHistory();
        return;
      }
      break;
    case Qt::Key_A:
      if (event->modifiers() & Qt::ControlModifier && !page_.shownEntries().isEmpty()) {
        // Ctrl+A starts selection with the first shown entry when needed, then selects all of
        // them.
        if (!page_.isSelecting()) page_.startHistorySelection(page_.shownEntries().front().id);
        page_.selectAllHistory();
        return;
      }
      break;
    default: break;
  }
  // Every other key, arrows included, goes to QListView.
  QListView::keyPressEvent(event);
}

void HistoryListView::setBottomSpace(int space) {
  // An unchanged value does not recompute the geometry.
  if (space == bottomSpace_) return;
  bottomSpace_ = space;
  updateGeometries();
}

void HistoryListView::updateGeometries() {
  QListView::updateGeometries();
  // The rows go on under the bar; the room after the last one lets it be scrolled above it.
  if (bottomSpace_ > 0) {
    // With content 1000, bottom space 88 and a viewport 600 tall, the maximum is 488 instead of
    // 400.
    const int content = contentsSize().height() + bottomSpace_;
    verticalScrollBar()->setRange(0, std::max(0, content - viewport()->height()));
  }
}

void HistoryListView::resizeEvent(QResizeEvent* event) {
  QListView::resizeEvent(event);
  // Heights depend on the width: lay the rows out again.
  scheduleDelayedItemsLayout();
  emit resized();
}

}  // namespace qb
