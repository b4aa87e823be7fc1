#pragma once

// A text of at most four word-wrapped lines, with an ellipsis where the text goes on.

#include <QString>
#include <QStringList>
#include <QWidget>

class QFont;

namespace qb {

// What TextPreview shows at `width`: when the fourth line ends with a line break of the text, that
// line break becomes "…" and a line break.
QString textPreviewOf(const QString& text, const QFont& font, int width);

// The lines that TextPreview draws at `width`, the fourth cut with "…" when more follow.
QStringList textPreviewLines(const QString& text, const QFont& font, int width);

// A text of at most four lines, word-wrapped, with an ellipsis where a line is cut.
class TextPreview : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kMaxLines = 4;
  explicit TextPreview(QString text = {}, QWidget* parent = nullptr);
  void setText(const QString& text);
  QString text() const { return text_; }
  // The text with the "…" rule applied at the current width.
  // The lines as drawn at the current width.
  QStringList shownLines() const;
  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString text_;
};

}  // namespace qb
