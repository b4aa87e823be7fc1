#include "ui/widgets/ElidedLabel.h"

#include <QEvent>

#include <algorithm>

namespace qb {

ElidedLabel::ElidedLabel(QWidget* parent) : QLabel(parent) {
  setTextFormat(Qt::PlainText);
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  alignToStart();
}

void ElidedLabel::alignToStart() {
  // A label aligns by its text's own direction: a Latin name would stay left in a mirrored window.
  const Qt::Alignment vertical = alignment() & Qt::AlignVertical_Mask;
  setAlignment(vertical | Qt::AlignAbsolute | (isRightToLeft() ? Qt::AlignRight : Qt::AlignLeft));
}

void ElidedLabel::setFullText(const QString& text) {
  full_ = text;
  updateGeometry();
  elide();
}

QSize ElidedLabel::minimumSizeHint() const { return {0, fontMetrics().height()}; }

QSize ElidedLabel::sizeHint() const {
  return {std::min(fontMetrics().horizontalAdvance(full_), 4000), fontMetrics().height()};
}

void ElidedLabel::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  elide();
}

void ElidedLabel::changeEvent(QEvent* event) {
  QLabel::changeEvent(event);
  if (event->type() == QEvent::FontChange) elide();
  if (event->type() == QEvent::LayoutDirectionChange) alignToStart();
}

void ElidedLabel::elide() {
  // One line: breaks and tabs inside the text are shown as spaces.
  QString line = full_;
  for (QChar& c : line)
    if (c == u'\n' || c == u'\r' || c == u'\t' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator) c = u' ';
  const QString shown = fontMetrics().elidedText(line, Qt::ElideRight, width());
  setText(shown);
  setToolTip(shown == line ? QString() : full_);
}

}  // namespace qb
