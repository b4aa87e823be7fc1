#pragma once

#include <QColor>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

namespace qb {

// A text that scrolls sideways in a loop when it does not fit: 40 apart, 30 px per second, a
// pause of 3 s after each round, the first start 2 s after it is shown.
class MarqueeLabel : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kGap = 40;
  static constexpr int kPixelsPerSecond = 30;
  static constexpr int kPauseMs = 3000;
  static constexpr int kFirstDelayMs = 2000;

  explicit MarqueeLabel(QWidget* parent = nullptr);
  void setText(const QString& text);
  QString text() const { return text_; }
  void setColor(const QColor& color);
  bool overflows() const;
  bool isScrolling() const { return tick_.isActive(); }
  double offset() const { return offset_; }
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void restart();
  void step();
  QString text_;
  QColor color_;
  QTimer delay_;
  QTimer tick_;
  QElapsedTimer clock_;
  double offset_ = 0;
};

}  // namespace qb
