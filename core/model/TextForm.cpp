/*
 * Renders values in the record text format, and cuts long text without splitting a character.
 */
#include "core/model/TextForm.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace qb::text {

QString leftOnGraphemes(const QString& text, qsizetype limit) {
  if (text.size() <= limit) return text;
  // The boundary finder gets only the units from 1024 before the cut to 64 after it; the units
  // after let it see marks that follow the cut. Example: a limit of 2000 gives from 976 and a
  // window of 1088 units, with the cut at 1024 inside it.
  constexpr qsizetype kBefore = 1024, kAfter = 64;
  const qsizetype from = std::max<qsizetype>(0, limit - kBefore);
  const QString around = text.mid(from, limit - from + kAfter);
  QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, around);
  finder.setPosition(limit - from);
  if (finder.isAtBoundary()) return text.left(limit);
  // toPreviousBoundary gives -1 when no boundary lies before the cut, so the clamp then cuts at
  // from.
  return text.left(from + std::max<qsizetype>(0, finder.toPreviousBoundary()));
}

QString of(const QStringList& values) { return u'[' + values.join(QStringLiteral(", ")) + u']'; }

QString ofFirst(const QStringList& values, qsizetype shown) {
  if (values.size() <= shown) return of(values);
  return u'[' + values.mid(0, shown).join(QStringLiteral(", ")) +
         QStringLiteral(", ... and %1 more]").arg(values.size() - shown);
}

QString of(const QSet<QString>& values) {
  // A set has no order of its own; sorted, the text is the same for equal sets.
  QStringList sorted(values.begin(), values.end());
  std::sort(sorted.begin(), sorted.end());
  return u'{' + sorted.join(QStringLiteral(", ")) + u'}';
}

QString of(const QByteArray& bytes) {
  QString out = QStringLiteral("[");
  for (qsizetype i = 0; i < bytes.size(); ++i) {
    if (i) out += QStringLiteral(", ");
    // The cast to quint8 makes bytes above 127 print as 128 to 255, not as negative chars.
    out += QString::number(quint8(bytes[i]));
  }
  return out + u']';
}

}  // namespace qb::text
