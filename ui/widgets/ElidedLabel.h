#pragma once

#include <QLabel>

namespace qb {

// A one-line label that cuts its text with an ellipsis where it does not fit, and shows the whole
// text as its tooltip then. It starts at the layout's start edge (the right one right to left),
// whatever the script of its text.
class ElidedLabel : public QLabel {
  Q_OBJECT
 public:
  explicit ElidedLabel(QWidget* parent = nullptr);
  void setFullText(const QString& text);
  QString fullText() const { return full_; }
  QSize minimumSizeHint() const override;
  QSize sizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void elide();
  void alignToStart();
  QString full_;
};

}  // namespace qb
