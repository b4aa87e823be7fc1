#pragma once

// A row of widgets that wraps onto further rows when it is too narrow: button rows.

#include <QLayout>
#include <QList>

namespace qb {

class FlowLayout : public QLayout {
  Q_OBJECT
 public:
  // `spacing` between neighbours, `lineSpacing` between rows; each row is aligned by `alignment`
  // (left, centre or right).
  FlowLayout(int spacing, int lineSpacing, Qt::Alignment alignment = Qt::AlignLeft, QWidget* parent = nullptr);
  ~FlowLayout() override;

  void addItem(QLayoutItem* item) override;
  int count() const override { return int(items_.size()); }
  QLayoutItem* itemAt(int index) const override { return items_.value(index); }
  QLayoutItem* takeAt(int index) override;
  Qt::Orientations expandingDirections() const override { return {}; }
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override { return arrange(QRect(0, 0, width, 0), false); }
  QSize sizeHint() const override;
  QSize minimumSize() const override;
  void setGeometry(const QRect& rect) override;

 private:
  int arrange(const QRect& rect, bool apply) const;
  QList<QLayoutItem*> items_;
  int spacing_;
  int lineSpacing_;
  Qt::Alignment alignment_;
};

// A widget holding the given widgets in a FlowLayout.
QWidget* flowRow(const QList<QWidget*>& widgets, int spacing, int lineSpacing, Qt::Alignment alignment = Qt::AlignLeft);

}  // namespace qb
