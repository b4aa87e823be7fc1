#pragma once

#include <QListView>
#include <QPersistentModelIndex>
#include <QPoint>
#include <QTimer>

namespace qb {

class HistoryPage;

// The list of entries: a click, a long press, a right-click and the keys of selection mode go to
// the page; room after the last row lets it be scrolled above the selection bar.
class HistoryListView : public QListView {
  Q_OBJECT
 public:
  explicit HistoryListView(HistoryPage& page);
  // Room after the last row, so that it can be scrolled above the bar that covers the bottom.
  void setBottomSpace(int space);
  int bottomSpace() const { return bottomSpace_; }

 protected:
  bool event(QEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void updateGeometries() override;

 signals:
  void resized();

 private:
  HistoryPage& page_;
  QTimer longPress_;
  QPersistentModelIndex pressed_;
  QPoint pressAt_;
  bool longPressed_ = false;
  int bottomSpace_ = 0;
};

}  // namespace qb
