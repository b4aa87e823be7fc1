#pragma once

#include <QList>
#include <QPoint>
#include <QPushButton>
#include <QScrollArea>

namespace qb {

// A sideways row of chips that follows a mouse drag and turns the wheel into sideways scrolling.
class HistoryChipRow : public QScrollArea {
  Q_OBJECT
 public:
  explicit HistoryChipRow(QWidget* parent = nullptr);
  void setChips(const QList<QPushButton*>& chips);
  QList<QPushButton*> chips() const { return chips_; }
  // The space before the first chip and after the last, to line the chips up with the list.
  void setSideMargin(int margin);

 protected:
  void wheelEvent(QWheelEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* strip_;
  QList<QPushButton*> chips_;
  QPoint pressAt_;
  int pressValue_ = 0;
  bool pressed_ = false;
  bool dragging_ = false;
};

}  // namespace qb
