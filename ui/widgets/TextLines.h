#pragma once

// A plain text laid out into word-wrapped lines, for the widgets that draw their text line by line.

#include <QList>
#include <QString>

class QFont;

namespace qb {

// One laid-out line: its first character in the text and how many it takes, with the line break or
// the space that ends it.
struct TextLineSpan {
  int start = 0;
  int length = 0;
};

// What a "\n" of the text does: it ends a line, or it is laid out as any other character.
enum class TextNewlines { breakLine, asText };

// The lines of `text` in `font` at `width` pixels (at least 1), wrapped at word boundaries or inside a
// word too long for its line; only the first `maxLines` are laid out (all when it is negative).
QList<TextLineSpan> wrapTextLines(const QString& text, const QFont& font, int width, int maxLines = -1,
                                  TextNewlines newlines = TextNewlines::breakLine);

}  // namespace qb
