/*
 * Splits a text into line spans with QTextLayout, wrapping at word boundaries or, for words too
 * long to fit, anywhere. Each span indexes the given text.
 */
#include "ui/widgets/TextLines.h"

#include <QTextLayout>

#include <algorithm>

namespace qb {

QList<TextLineSpan> wrapTextLines(const QString& text, const QFont& font, int width, int maxLines,
                                  TextNewlines newlines) {
  QString shaped = text;
  // Each character keeps its place: a line separator stands where the line break stood.
  if (newlines == TextNewlines::breakLine) shaped.replace(QLatin1Char('\n'), QChar::LineSeparator);
  QTextLayout layout(shaped, font);
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  QList<TextLineSpan> lines;
  layout.beginLayout();
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    // Widths of zero or less are laid out at 1 px, so each line still holds at least one
    // character.
    line.setLineWidth(std::max(1, width));
    lines << TextLineSpan{line.textStart(), line.textLength()};
    // Layout stops once maxLines lines exist, so the rest of a long text is never shaped.
    if (maxLines >= 0 && lines.size() >= maxLines) break;
  }
  layout.endLayout();
  return lines;
}

}  // namespace qb
