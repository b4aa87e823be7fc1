#pragma once

#include <QList>
#include <QPoint>
#include <QPushButton>
#include <QScrollArea>
#include <QString>

#include <optional>

#include "ui/pages/home/HistoryChips.h"

namespace qb {

struct ColorScheme;

// A sideways row of chips that follows a mouse drag and turns the wheel into sideways scrolling.
class HistoryChipRow : public QScrollArea {
  Q_OBJECT
 public:
  // The widest label of a chip.
  static constexpr int kChipLabelWidth = 220;

  explicit HistoryChipRow(QWidget* parent = nullptr);
  // One chip a device, after a chip for all devices labelled `allLabel` (none: no such chip), in
  // `labelFont`; chip `selected` (-1 for all) is checked.
  void setChips(const QList<HistoryChip>& chips, int selected, const std::optional<QString>& allLabel,
                const ColorScheme& scheme, const QFont& labelFont);
  QList<QPushButton*> chips() const { return chips_; }
  // The space before the first chip and after the last, to line the chips up with the list.
  void setSideMargin(int margin);

 signals:
  // A chip was clicked: `index` of the chips, -1 for all. Which chip is checked stays until the
  // chips are set again.
  void chipClicked(int index);

 protected:
  void wheelEvent(QWheelEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void setButtons(const QList<QPushButton*>& chips);

  QWidget* strip_;
  QList<QPushButton*> chips_;
  int selected_ = -1;
  QPoint pressAt_;
  int pressValue_ = 0;
  bool pressed_ = false;
  bool dragging_ = false;
};

}  // namespace qb
