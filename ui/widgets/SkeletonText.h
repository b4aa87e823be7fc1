#pragma once

#include <QColor>
#include <QWidget>

#include <optional>

namespace qb {

// A rounded box of the size of a text at a font size; the text itself is not shown.
class SkeletonText : public QWidget {
  Q_OBJECT
 public:
  SkeletonText(QString text, QColor color, std::optional<int> fontSize = std::nullopt, QWidget* parent = nullptr);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }
  void setColor(const QColor& color);
  QColor color() const { return color_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QFont textFont() const;
  QString text_;
  QColor color_;
  std::optional<int> fontSize_;
};

}  // namespace qb
