#pragma once

#include <QHash>
#include <QListView>

namespace qb {

class NetworkLogModel;

// The log's lines, read-only, as high as they are while the tab has room, else as high as the room
// (a few lines at least), scrolling itself: the buttons under it stay in reach however long the
// log is. Lines can be selected with the mouse and copied from the context menu.
class LogView : public QListView {
  Q_OBJECT
 public:
  static constexpr int kMinimumHeight = 120;
  // Its share of the tab's room against the stretch at the tab's end.
  static constexpr int kStretch = 1000;

  // `copyLabel` names the context menu's action that copies the selected lines.
  LogView(NetworkLogModel& model, QString copyLabel, QWidget* parent = nullptr);
  // Whether the view keeps the newest line in sight: from the start, and again once scrolled
  // back to the end.
  bool followsNewest() const { return following_; }
  // The selected lines as copied: "[<time>] <text>" each, in the log's order, joined by "\n".
  QString selectedText() const;
  // The height of a row's line at the viewport's width, measured once for each line and width.
  int lineHeight(const QModelIndex& index) { return lineHeight(index, viewport()->width()); }
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  int lineHeight(const QModelIndex& index, int width);
  void updateHeight();
  void updateScrollBar();
  QString copyLabel_;
  // Laying out a long line takes milliseconds, and the list asks every row's height on each
  // change: heights by width (the viewport's, and the whole view's), then by line.
  QHash<int, QHash<QString, int>> heights_;
  int textHeight_ = 0;
  bool following_ = true;
};

}  // namespace qb
