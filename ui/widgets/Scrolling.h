#pragma once

// Drag and kinetic scrolling for lists and page bodies.
//
//   enableDragScrolling(listView);      // a QListView, QScrollArea, QTextEdit, ...
//
// The view then follows a press-and-drag of the left mouse button (touch input arrives as the
// same mouse events), goes on with the speed of the release and slows down to a stop. A press
// that does not move further than the drag distance still reaches the widget under it (buttons,
// links, list rows); once it becomes a drag, that widget gets the release outside itself, so a
// button under the start of a drag is not clicked. The wheel and the scroll bars work as before.

#include <QElapsedTimer>
#include <QObject>
#include <QPoint>
#include <QPointer>

class QAbstractScrollArea;
class QVariantAnimation;
class QWidget;

namespace qb {

class DragScroller : public QObject {
  Q_OBJECT
 public:
  explicit DragScroller(QAbstractScrollArea* area);
  bool isDragging() const { return state_ == State::dragging; }
  bool isFlinging() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  enum class State { idle, pressed, dragging };
  void fling(double velocity);
  void stopFling();

  QAbstractScrollArea* area_;
  State state_ = State::idle;
  bool sendingRelease_ = false;
  QPointer<QWidget> pressed_;
  QPoint start_;
  int startValue_ = 0;
  QElapsedTimer clock_;
  qint64 lastTime_ = 0;
  int lastY_ = 0;
  double velocity_ = 0;  // pixels per millisecond
  QVariantAnimation* flingAnimation_ = nullptr;
};

void enableDragScrolling(QAbstractScrollArea* area);
bool hasDragScrolling(const QAbstractScrollArea* area);

}  // namespace qb
