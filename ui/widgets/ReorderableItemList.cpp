/*
 * Implements the list base. Rows built elsewhere are parented into one content widget and stacked
 * by layoutRows, and each row gets a handle label. eventFilter sees mouse events on the handles
 * and key events on the rows. A handle press starts a drag: it records the pointer, lifts the row
 * through the lift animation and the decorator, and starts a timer that scrolls near the edges.
 * Each move lays the rows out again, so the other rows open a gap at dragTarget. Release or Escape
 * goes through finishDrag, which undoes the lift and hands the drop to dropAt. dropAt also serves
 * Alt+Up/Down and calls the subclass hooks moveItem, acceptsDrop and afterReorder.
 */
#include "ui/widgets/ReorderableItemList.h"

#include <QApplication>
#include <QEasingCurve>
#include <QGraphicsDropShadowEffect>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QVariantAnimation>

#include <algorithm>

#include "ui/widgets/Icons.h"

namespace qb {

namespace {

// A drag auto-scrolls when the pointer is this many pixels from the viewport's top or bottom, by
// kScrollStep pixels on each 16 ms timer tick.
constexpr int kScrollEdge = 32;
constexpr int kScrollStep = 14;

// Ease in and out: cubic (0.42, 0, 0.58, 1).
QEasingCurve liftCurve() {
  QEasingCurve curve(QEasingCurve::BezierSpline);
  curve.addCubicBezierSegment(QPointF(0.42, 0), QPointF(0.58, 1), QPointF(1, 1));
  return curve;
}

// The shadow of a surface raised by `elevation` (0..6).
void setShadow(QGraphicsDropShadowEffect* shadow, double elevation) {
  // Example: elevation 6 gives blur 18, an offset of 3 down and alpha min(80, 84) = 80; elevation
  // 0 gives blur, offset and alpha 0.
  shadow->setBlurRadius(elevation * 3);
  shadow->setOffset(0, elevation / 2);
  shadow->setColor(QColor(0, 0, 0, int(std::min(80.0, elevation * 14))));
}

}  // namespace

void ReorderableListBase::raisedSurface(QWidget* row, int, QVariantAnimation* lift) {
  auto* shadow = new QGraphicsDropShadowEffect(row);
  setShadow(shadow, 0);
  row->setGraphicsEffect(shadow);
  // The connection uses the row as its context, so finishDrag's lift_->disconnect(row) removes it
  // together with the captured shadow pointer.
  connect(lift, &QVariantAnimation::valueChanged, row,
          [shadow](const QVariant& value) { setShadow(shadow, value.toDouble() * kLiftElevation); });
}

ReorderableListBase::ReorderableListBase(QWidget* parent) : QScrollArea(parent) {
  setObjectName(QStringLiteral("ReorderableItemList"));
  setFrameShape(QFrame::NoFrame);
  // Not resizable: layoutRows sets content_'s size itself from the row heights.
  setWidgetResizable(false);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setFocusPolicy(Qt::NoFocus);
  content_ = new QWidget;
  content_->setObjectName(QStringLiteral("ReorderableContent"));
  content_->setAttribute(Qt::WA_TranslucentBackground);
  setWidget(content_);
  viewport()->setAutoFillBackground(false);
  // The default decorator, which setDragDecorator or the subclass constructor may replace.
  decorator_ = raisedSurface;
  lift_ = new QVariantAnimation(this);
  lift_->setDuration(kLiftMs);
  lift_->setStartValue(0.0);
  lift_->setEndValue(1.0);
  lift_->setEasingCurve(liftCurve());
  // Roughly one auto-scroll tick per frame; autoScroll stops the timer itself once nothing is
  // dragged.
  scrollTimer_.setInterval(16);
  connect(&scrollTimer_, &QTimer::timeout, this, [this] { autoScroll(); });
}

QWidget* ReorderableListBase::rowOf(const QString& key) const {
  const int index = keys_.indexOf(key);
  return index < 0 ? nullptr : rows_[index];
}

void ReorderableListBase::setPadding(QMargins padding) {
  if (padding == padding_) return;
  padding_ = padding;
  layoutRows();
}

void ReorderableListBase::setMaxContentWidth(int width) {
  if (width == maxWidth_) return;
  maxWidth_ = width;
  layoutRows();
}

void ReorderableListBase::setBottomSpace(int space) {
  if (space == bottomSpace_) return;
  bottomSpace_ = space;
  layoutRows();
}

QPixmap ReorderableListBase::handlePixmap() const {
  return glyphPixmap(Glyph::dragHandle, handleColor_, kHandleSize, devicePixelRatioF());
}

void ReorderableListBase::setHandleColor(const QColor& color) {
  handleColor_ = color;
  for (QLabel* handle : handles_) handle->setPixmap(handlePixmap());
}

void ReorderableListBase::showRows(const QList<QWidget*>& rows, const QStringList& keys) {
  Q_ASSERT(!dragged_);
  QString focusedKey;
  // Remembers the key of the row holding focus, so that the new row with the same key can take
  // focus back after the rebuild.
  if (QWidget* focused = QApplication::focusWidget())
    for (int i = 0; i < rows_.size(); ++i)
      if (rows_[i] == focused || rows_[i]->isAncestorOf(focused)) focusedKey = keys_.value(i);
  for (QWidget* old : rows_) {
    // Old rows are hidden at once and deleted from the event loop, taking their handle labels with
    // them as children.
    old->hide();
    old->deleteLater();
  }
  rows_ = rows;
  keys_ = keys;
  handles_.clear();
  const QPixmap pixmap = handlePixmap();
  for (QWidget* row : rows_) {
    row->setParent(content_);
    // The row filter handles keys (Escape, Alt+arrows); the handle filter below handles the mouse.
    row->installEventFilter(this);
    auto* handle = new QLabel(row);
    handle->setObjectName(QStringLiteral("DragHandle"));
    handle->setFixedSize(kHandleSize, kHandleSize);
    handle->setCursor(Qt::OpenHandCursor);
    handle->setPixmap(pixmap);
    handle->installEventFilter(this);
    handles_ << handle;
    row->show();
  }
  layoutRows();
  // An empty key means no row had focus.
  if (QWidget* row = focusedKey.isEmpty() ? nullptr : rowOf(focusedKey)) row->setFocus(Qt::OtherFocusReason);
}

void ReorderableListBase::resizeEvent(QResizeEvent* event) {
  QScrollArea::resizeEvent(event);
  layoutRows();
}

void ReorderableListBase::changeEvent(QEvent* event) {
  QScrollArea::changeEvent(event);
  if (event->type() == QEvent::LayoutDirectionChange) layoutRows();
}

QRect ReorderableListBase::rowRect(int top, int height) const {
  const int view = viewport()->width();
  const int width = maxWidth_ > 0 ? std::min(maxWidth_, view) : view;
  // Example: viewport 800, max width 600, padding 16 each side gives width 600, left 100 + 16 =
  // 116 and row width 568; with max width 0 the row spans the view.
  const int left = (view - width) / 2 + padding_.left();
  return {left, top, std::max(0, width - padding_.left() - padding_.right()), height};
}

int ReorderableListBase::dragTarget() const {
  if (!dragged_) return -1;
  // The dragged row takes the place of every other row whose middle its top has passed, counted
  // in the list without it.
  const int top = dragged_->y();
  // Example: the other rows are 40 and 60 high and the top padding is 0, so their middles lie at
  // 20 and 70. A dragged top at 30 passes only the first, giving target 1.
  int y = padding_.top();
  int target = 0;
  for (QWidget* row : rows_) {
    if (row == dragged_) continue;
    const int height = row->sizeHint().height();
    if (top > y + height / 2) ++target;
    y += height;
  }
  return target;
}

void ReorderableListBase::layoutRows() {
  int y = padding_.top();
  if (dragged_) {
    // The dragged row follows the pointer inside the list; the others leave a gap where it would land.
    const int height = dragged_->height();
    const int total = content_->height();
    // The row keeps the grabbed point under the pointer, clamped inside content_. The drag branch
    // does not resize content_, so total is the height from the last layout without a drag.
    const int top = std::clamp(content_->mapFromGlobal(pointer_).y() - grabOffset_, 0, std::max(0, total - height));
    dragged_->setGeometry(rowRect(top, height));
    dragged_->raise();
    const int target = dragTarget();
    int shown = 0;
    for (QWidget* row : rows_) {
      if (row == dragged_) continue;
      // The gap opens before the row counted at `target`; when target equals the number of other
      // rows, no row opens it and the gap sits at the end.
      if (shown++ == target) y += height;
      const int rowHeight = row->sizeHint().height();
      row->setGeometry(rowRect(y, rowHeight));
      y += rowHeight;
    }
    placeHandles();
    return;
  }
  for (QWidget* row : rows_) {
    const int height = row->sizeHint().height();
    row->setGeometry(rowRect(y, height));
    y += height;
  }
  // Height is the row heights plus bottom padding and bottom space; the width follows the viewport
  // because the widget isn't resizable.
  content_->resize(viewport()->width(), y + padding_.bottom() + bottomSpace_);
  placeHandles();
}

void ReorderableListBase::placeHandles() {
  const bool rtl = layoutDirection() == Qt::RightToLeft;
  const int inset = (kHandleSpace - kHandleSize) / 2;
  for (int i = 0; i < rows_.size(); ++i) {
    QWidget* row = rows_[i];
    // The handle is centred in a kHandleSpace strip at the trailing edge: inset (36 − 24) / 2 = 6,
    // so in left-to-right x = width − 30.
    const int x = rtl ? inset : row->width() - kHandleSpace + inset;
    handles_[i]->move(x, (row->height() - kHandleSize) / 2);
    handles_[i]->raise();
  }
}

bool ReorderableListBase::eventFilter(QObject* watched, QEvent* event) {
  auto* widget = qobject_cast<QWidget*>(watched);
  // A handle is found by its position in handles_, which stays index-parallel with rows_ and
  // keys_.
  const auto found = std::find(handles_.cbegin(), handles_.cend(), watched);
  if (const int handle = found == handles_.cend() ? -1 : int(found - handles_.cbegin()); handle >= 0) {
    switch (event->type()) {
      case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        // Another button, or a press while a drag is on, falls through to the base filter.
        if (e->button() != Qt::LeftButton || dragged_) break;
        startDrag(handle, e->globalPosition().toPoint());
        return true;
      }
      case QEvent::MouseMove:
        if (!dragged_) break;
        moveDrag(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
        return true;
      case QEvent::MouseButtonRelease:
        if (!dragged_ || static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) break;
        // The release's own position is applied first, so the target matches where the pointer let
        // go.
        moveDrag(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
        finishDrag(true);
        return true;
      // Double clicks on a handle are swallowed, so they never reach the row.
      case QEvent::MouseButtonDblClick: return true;
      default: break;
    }
    return QScrollArea::eventFilter(watched, event);
  }
  const int row = rows_.indexOf(widget);
  // Escape ends a drag before any shortcut sees it.
  if (row >= 0 && dragged_ && event->type() == QEvent::ShortcutOverride &&
      static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    // Accepting ShortcutOverride makes Escape arrive at the row as a KeyPress instead of firing a
    // shortcut.
    event->accept();
    return true;
  }
  if (row >= 0 && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (dragged_ && key->key() == Qt::Key_Escape) {
      finishDrag(false);
      return true;
    }
    if (!dragged_ && key->modifiers() == Qt::AltModifier && (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down)) {
      const bool up = key->key() == Qt::Key_Up;
      QWidget* moved = rows_[row];
      // Drop positions count the row before it is taken out. Example: Up from 3 drops at 2, so the
      // row moves to 2; Down from 3 drops at 5, and reorderTarget gives 4. At either end, the drop
      // of −1 or size + 1 is refused.
      if (dropAt(row, up ? row - 1 : row + 2)) {
        moved->setFocus(Qt::ShortcutFocusReason);
        ensureWidgetVisible(moved, 0, 0);
      }
      return true;
    }
  }
  return QScrollArea::eventFilter(watched, event);
}

void ReorderableListBase::startDrag(int row, QPoint globalPos) {
  dragged_ = rows_[row];
  dragFrom_ = row;
  pointer_ = globalPos;
  // The vertical distance from the row's top to the press, kept constant while the row follows the
  // pointer.
  grabOffset_ = content_->mapFromGlobal(globalPos).y() - dragged_->y();
  handles_[row]->setCursor(Qt::ClosedHandCursor);
  // The dragged row takes the keyboard, so Escape can end the drag.
  dragged_->setFocus(Qt::MouseFocusReason);
  // The decorator connects before the animation starts, so it sees every value from 0.
  if (decorator_) decorator_(dragged_, row, lift_);
  lift_->stop();
  lift_->setDirection(QAbstractAnimation::Forward);
  lift_->start();
  scrollTimer_.start();
  layoutRows();
}

void ReorderableListBase::moveDrag(QPoint globalPos) {
  pointer_ = globalPos;
  layoutRows();
}

void ReorderableListBase::autoScroll() {
  if (!dragged_) return scrollTimer_.stop();
  // Near the top or bottom edge the list scrolls along with the dragged row.
  const int y = viewport()->mapFromGlobal(pointer_).y();
  QScrollBar* bar = verticalScrollBar();
  const int before = bar->value();
  if (y < kScrollEdge) bar->setValue(before - kScrollStep);
  else if (y > viewport()->height() - kScrollEdge) bar->setValue(before + kScrollStep);
  if (bar->value() != before) layoutRows();
}

void ReorderableListBase::finishDrag(bool drop) {
  const int from = dragFrom_;
  const int target = dragTarget();
  QWidget* row = dragged_;
  scrollTimer_.stop();
  lift_->stop();
  // Emitting 0 directly drops the row at once through the decorator's connections before they are
  // disconnected.
  emit lift_->valueChanged(QVariant(0.0));
  lift_->disconnect(row);
  row->setGraphicsEffect(nullptr);
  if (QLabel* handle = handles_.value(from)) handle->setCursor(Qt::OpenHandCursor);
  // Cleared before dropAt, which refuses any move while a drag is on.
  dragged_ = nullptr;
  dragFrom_ = -1;
  // target counts the list without the row; dropAt wants a position counted with it. Example: from
  // 2, target 4 gives drop 5 and index 4; target 1 gives drop 1. A cancelled or refused drop lays
  // the rows back out. dragEnded runs last, so pending items apply after the move.
  if (!drop || !dropAt(from, target <= from ? target : target + 1)) layoutRows();
  dragEnded();
}

bool ReorderableListBase::dropAt(int from, int drop) {
  // drop may equal the row count, meaning after the last row.
  if (dragged_ || from < 0 || from >= rows_.size() || drop < 0 || drop > rows_.size()) return false;
  const int to = reorderTarget(from, drop);
  if (to == from || !acceptsDrop()) return false;
  // The subclass copy moves first, then rows_, keys_ and handles_, keeping all four parallel
  // before the layout, the signal and afterReorder.
  moveItem(from, to);
  rows_.move(from, to);
  keys_.move(from, to);
  handles_.move(from, to);
  layoutRows();
  emit reordered(from, to);
  afterReorder(from, to);
  return true;
}

}  // namespace qb
