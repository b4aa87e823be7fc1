#include "core/model/TextForm.h"

#include <algorithm>

namespace qb::text {

QString of(const QStringList& values) { return u'[' + values.join(QStringLiteral(", ")) + u']'; }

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
    out += QString::number(quint8(bytes[i]));
  }
  return out + u']';
}

}  // namespace qb::text
