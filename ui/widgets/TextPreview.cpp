/*
 * Lays out a text in at most four lines, marking with "…" where it goes on. textPreviewOf puts "…"
 * in place of a line break that ends line four. textPreviewLines wraps that result again, keeps
 * four lines and elides the last. The widget's height, size hint and painting all take the lines
 * from these functions.
 */
#include "ui/widgets/TextPreview.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

#include "ui/widgets/TextLines.h"

namespace qb {

QString textPreviewOf(const QString& text, const QFont& font, int width) {
  const QList<TextLineSpan> lines = wrapTextLines(text, font, width);
  // Four lines or fewer need no marker.
  if (lines.size() < 5) return text;
  const auto [start, length] = lines[3];
  const qsizetype end = start + length;
  // The break may be counted inside line four's span or just after it, with line five starting
  // past it.
  const bool endsWithBreak = (end > 0 && end - 1 < text.size() && text[end - 1] == QLatin1Char('\n')) ||
                             (end < text.size() && text[end] == QLatin1Char('\n') && lines[4].start == end + 1);
  if (!endsWithBreak) return text;
  // The break that ends the fourth line: the one after the breaks of the first three lines.
  const qsizetype breaksBefore = text.left(start).count(QLatin1Char('\n'));
  qsizetype index = -1;
  for (qsizetype i = 0, seen = 0; i < text.size(); ++i) {
    if (text[i] != QLatin1Char('\n')) continue;
    if (seen == breaksBefore) {
      index = i;
      break;
    }
    ++seen;
  }
  if (index < 0) return text;
  QString result = text;
  result.replace(index, 1, QStringLiteral("…\n"));
  return result;
}

QStringList textPreviewLines(const QString& text, const QFont& font, int width) {
  const QString shown = textPreviewOf(text, font, width);
  const QList<TextLineSpan> laid = wrapTextLines(shown, font, width);
  QStringList lines;
  const QFontMetrics m(font);
  for (int i = 0; i < laid.size() && i < TextPreview::kMaxLines; ++i) {
    QString line = shown.mid(laid[i].start, laid[i].length);
    while (line.endsWith(QLatin1Char('\n'))) line.chop(1);
    // A fourth line that already ends with the "…" of a cut line break gets no second one.
    if (i == TextPreview::kMaxLines - 1 && laid.size() > TextPreview::kMaxLines)
      line = m.elidedText(line.endsWith(QStringLiteral("…")) ? line : line + QStringLiteral("…"), Qt::ElideRight, width);
    lines << line;
  }
  return lines;
}

TextPreview::TextPreview(QString text, QWidget* parent) : QWidget(parent), text_(std::move(text)) {
  setObjectName(QStringLiteral("TextPreview"));
  setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void TextPreview::setText(const QString& text) {
  text_ = text;
  updateGeometry();
  update();
}

QStringList TextPreview::shownLines() const { return textPreviewLines(text_, font(), width()); }

int TextPreview::heightForWidth(int width) const {
  const int laid = int(wrapTextLines(textPreviewOf(text_, font(), width), font(), width).size());
  // Empty text still reserves one line, and the height never exceeds four lines.
  const int lines = std::clamp(laid, 1, kMaxLines);
  return lines * QFontMetrics(font()).lineSpacing();
}

QSize TextPreview::sizeHint() const {
  // The longest line is the width basis.
  int longest = 0;
  const QFontMetrics m(font());
  for (const QString& line : text_.split(QLatin1Char('\n'))) longest = std::max(longest, m.horizontalAdvance(line));
  // The widest unwrapped line, capped at 600 px, gives the preferred width; empty text gives width
  // 0 and is measured at 1 px.
  const int w = std::min(longest, 600);
  return {w, heightForWidth(std::max(w, 1))};
}

void TextPreview::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setPen(palette().color(QPalette::WindowText));
  const QFontMetrics m(font());
  // Each line is drawn at its baseline, the first one an ascent below the top.
  int y = m.ascent();
  for (const QString& line : shownLines()) {
    p.drawText(QPoint(0, y), line);
    y += m.lineSpacing();
  }
}

}  // namespace qb
