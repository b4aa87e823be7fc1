#pragma once

// A vertical list whose rows are dragged by a handle at their trailing edge into another order;
// Alt+Up and Alt+Down move the focused row. The list keeps its own copy of the items, so a drop
// shows the new order at once, and follows the items it is given after that.
//
//   auto* list = new ReorderableItemList<Device>(
//       devices, [](const Device& d) { return new DeviceRow(d); }, [](const Device& d) { return d.id; },
//       [](int from, int to) { store.move(from, to); });

#include <QColor>
#include <QList>
#include <QMargins>
#include <QPointer>
#include <QScrollArea>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <optional>

class QLabel;
class QVariantAnimation;

namespace qb {

// The new index of an item taken from `from` and dropped at `drop` (counted before it is taken out).
inline int reorderTarget(int from, int drop) { return from < drop ? drop - 1 : drop; }

class ReorderableListBase : public QScrollArea {
  Q_OBJECT
 public:
  // Room at the trailing edge of every row for its handle.
  static constexpr int kHandleSpace = 36;
  static constexpr int kHandleSize = 24;
  static constexpr int kLiftMs = 200;
  static constexpr double kLiftElevation = 6;

  // Decorates the row being dragged: `lift` runs from 0 to 1 along the lift curve while it rises
  // and back when it settles. Whatever the decorator connects with the row as context is
  // disconnected, and any graphics effect it sets removed, when the drag ends.
  using DragDecorator = std::function<void(QWidget* row, int index, QVariantAnimation* lift)>;

  explicit ReorderableListBase(QWidget* parent = nullptr);
  // The default decorator: a shadow under the row that grows with the lift to the elevation 6.
  static void raisedSurface(QWidget* row, int index, QVariantAnimation* lift);

  QList<QWidget*> rows() const { return rows_; }
  QStringList keys() const { return keys_; }
  QWidget* rowOf(const QString& key) const;
  QLabel* handleOf(int row) const { return handles_.value(row); }
  void setPadding(QMargins padding);
  QMargins padding() const { return padding_; }
  // The rows are at most this wide and centred (0: as wide as the view).
  void setMaxContentWidth(int width);
  // Extra room after the last row (under a floating button).
  void setBottomSpace(int space);
  void setHandleColor(const QColor& color);
  void setDragDecorator(DragDecorator decorator) { decorator_ = std::move(decorator); }

  bool isDragging() const { return dragged_ != nullptr; }
  int dragIndex() const { return dragFrom_; }
  // Where the dragged row would land now (its new index), -1 when nothing is dragged.
  int dragTarget() const;
  QVariantAnimation* liftAnimation() const { return lift_; }

  // Moves an item as a drop at `drop` would; false when the move is refused or changes nothing.
  bool dropAt(int from, int drop);

 signals:
  void reordered(int from, int to);

 protected:
  // The rows built for the current items, with their keys; replaces the rows shown.
  void showRows(const QList<QWidget*>& rows, const QStringList& keys);
  // The item copy follows a move; a drop may be refused (the items changed during the drag).
  virtual void moveItem(int from, int to) = 0;
  virtual bool acceptsDrop() const { return true; }
  virtual void dragEnded() {}
  virtual void afterReorder(int from, int to) = 0;

  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void startDrag(int row, QPoint globalPos);
  void moveDrag(QPoint globalPos);
  void finishDrag(bool drop);
  void autoScroll();
  void layoutRows();
  void placeHandles();
  QRect rowRect(int top, int height) const;
  QPixmap handlePixmap() const;

  QWidget* content_;
  QList<QWidget*> rows_;
  QStringList keys_;
  QList<QLabel*> handles_;
  QMargins padding_;
  int maxWidth_ = 0;
  int bottomSpace_ = 0;
  QColor handleColor_ = Qt::gray;
  DragDecorator decorator_;
  QPointer<QWidget> dragged_;
  int dragFrom_ = -1;
  int grabOffset_ = 0;
  QPoint pointer_;  // global, while dragging
  QVariantAnimation* lift_;
  QTimer scrollTimer_;
};

template <class T>
class ReorderableItemList : public ReorderableListBase {
 public:
  using ItemBuilder = std::function<QWidget*(const T& item)>;
  using KeyOf = std::function<QString(const T& item)>;
  using OnReorder = std::function<void(int from, int to)>;

  ReorderableItemList(QList<T> items, ItemBuilder builder, KeyOf keyOf, OnReorder onReorder,
                      DragDecorator decorator = {}, std::optional<QMargins> padding = std::nullopt,
                      QWidget* parent = nullptr)
      : ReorderableListBase(parent), builder_(std::move(builder)), keyOf_(std::move(keyOf)),
        onReorder_(std::move(onReorder)) {
    if (decorator) setDragDecorator(std::move(decorator));
    if (padding) setPadding(*padding);
    items_ = std::move(items);
    rebuild();
  }

  const QList<T>& items() const { return items_; }

  // Shows `items`. During a drag they wait for its end; the drop is then made only when the
  // items are still in the order that was dragged.
  void setItems(QList<T> items) {
    if (isDragging()) {
      pending_ = std::move(items);
      return;
    }
    if (items == items_) return;
    items_ = std::move(items);
    rebuild();
  }
  // Builds every row anew (a new look).
  void rebuildRows() { rebuild(); }

 protected:
  void moveItem(int from, int to) override {
    items_.move(from, to);
    if (pending_) pending_->move(from, to);
  }
  bool acceptsDrop() const override { return !pending_ || keysOf(*pending_) == keysOf(items_); }
  void dragEnded() override {
    if (!pending_) return;
    QList<T> next = std::move(*pending_);
    pending_.reset();
    setItems(std::move(next));
  }
  void afterReorder(int from, int to) override {
    if (onReorder_) onReorder_(from, to);
  }

 private:
  QStringList keysOf(const QList<T>& items) const {
    QStringList keys;
    for (const T& item : items) keys << keyOf_(item);
    return keys;
  }
  void rebuild() {
    QList<QWidget*> rows;
    for (const T& item : items_) rows << builder_(item);
    showRows(rows, keysOf(items_));
  }

  ItemBuilder builder_;
  KeyOf keyOf_;
  OnReorder onReorder_;
  QList<T> items_;
  std::optional<QList<T>> pending_;
};

}  // namespace qb
