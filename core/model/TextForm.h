#pragma once

// The text form of records: "Name(field: value, other: value)". Missing values show "null",
// lists "[a, b]", sets "{a, b}", maps "{key: value}", handles "Instance of 'Type'".

#include "core/model/DateTime.h"
#include "core/model/Enums.h"
#include "core/model/OrderedMap.h"

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace qb::text {

// The first `limit` UTF-16 units of `text`, fewer where the cut would split a surrogate pair or a
// letter from its combining marks. Only the units around the cut are looked at, so a huge text
// costs no more than a short one.
QString leftOnGraphemes(const QString& text, qsizetype limit);
// At most `shown` entries of a list, then "... and <n> more": "[a, b, ... and 998 more]".
QString ofFirst(const QStringList& values, qsizetype shown);

inline QString of(const QString& value) { return value; }
inline QString of(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }
inline QString of(int value) { return QString::number(value); }
inline QString of(qint64 value) { return QString::number(value); }
inline QString of(const DateTime& value) { return value.toString(); }
QString of(const QStringList& values);
QString of(const QSet<QString>& values);
// Bytes as the list of their values, "[1, 2, 3]".
QString of(const QByteArray& bytes);

template <ModelEnum E>
QString of(E value) {
  return toString(value);
}

template <class R>
  requires requires(const R& r) { { r.toString() } -> std::convertible_to<QString>; }
QString of(const R& record) {
  return record.toString();
}

template <class T>
QString of(const std::optional<T>& value) {
  return value ? of(*value) : QStringLiteral("null");
}

template <class K, class V>
QString of(const OrderedMap<K, V>& map) {
  QString out = QStringLiteral("{");
  bool first = true;
  for (const auto& [key, value] : map) {
    if (!first) out += QStringLiteral(", ");
    first = false;
    out += of(key) + QStringLiteral(": ") + of(value);
  }
  return out + u'}';
}

template <class T>
QString handle(const std::shared_ptr<T>& value, const char* typeName) {
  return value ? QStringLiteral("Instance of '%1'").arg(QLatin1StringView(typeName)) : QStringLiteral("null");
}

// Builds "Name(a: 1, b: 2)".
class TextForm {
 public:
  explicit TextForm(const char* record) : text_(QLatin1StringView(record) + u'(') {}

  // `value` is already in its text form.
  TextForm& raw(const char* name, const QString& value) {
    if (!first_) text_ += QStringLiteral(", ");
    first_ = false;
    text_ += QLatin1StringView(name) + QStringLiteral(": ") + value;
    return *this;
  }

  template <class V>
  TextForm& field(const char* name, const V& value) {
    return raw(name, of(value));
  }

  QString done() const { return text_ + u')'; }

 private:
  QString text_;
  bool first_ = true;
};

}  // namespace qb::text
