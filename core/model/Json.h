#pragma once

// JSON of the records: one object per record, keys in field order, compact UTF-8 text.
// Readers throw JsonReadError; parseJson<T> is the entry point for text that comes from a peer.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include "core/model/DateTime.h"
#include "core/model/Enums.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <stdexcept>
#include <string>

namespace qb {

using Json = nlohmann::ordered_json;

// A value that does not make the record: not an object, a required field missing, null or of
// the wrong type. No partial record is ever produced.
class JsonReadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Objects and arrays nested deeper than this make a document unreadable.
inline constexpr int kMaxJsonDepth = 64;

// Parses one JSON document. None for a syntax error, invalid UTF-8, nesting deeper than
// kMaxJsonDepth or trailing content. Duplicate keys: the last value wins at the first key's place.
// Never throws.
std::optional<Json> parseJsonText(QByteArrayView text) noexcept;

// Compact UTF-8 text of a value.
QByteArray toJsonText(const Json& value);

// A record from a parsed value; none where fromJson would throw.
template <class T>
std::optional<T> tryFromJson(const Json& value) noexcept {
  try {
    return T::fromJson(value);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// A record from JSON text, e.g. a request body; none for text that is no JSON or no such record.
template <class T>
std::optional<T> parseJson(QByteArrayView text) noexcept {
  std::optional<Json> value = parseJsonText(text);
  if (!value) return std::nullopt;
  return tryFromJson<T>(*value);
}

// Conversions and field readers used by the records' toJson/fromJson.
namespace json {

inline std::string str(const QString& text) { return text.toStdString(); }
inline QString qstr(const std::string& text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

Json of(const QString& text);
Json of(const std::optional<QString>& text);
Json of(const QStringList& list);
Json of(const std::optional<qint64>& number);
Json of(const std::optional<int>& number);

// Throws JsonReadError unless `value` is an object; `record` names the record in the message.
void requireObject(const Json& value, const char* record);

// The value under `key`, or nullptr when it is missing or null. `object` must be an object.
const Json* field(const Json& object, const char* key);

QString requireString(const Json& object, const char* key);
std::optional<QString> optionalString(const Json& object, const char* key);
qint64 requireInt64(const Json& object, const char* key);
std::optional<qint64> optionalInt64(const Json& object, const char* key);
// 32-bit fields (ports, codes): a value outside that range counts as the wrong type.
int requireInt(const Json& object, const char* key);
std::optional<int> optionalInt(const Json& object, const char* key);
bool boolOr(const Json& object, const char* key, bool fallback);
bool requireBool(const Json& object, const char* key);
// A list of texts; missing or null gives the empty list.
QStringList stringListOr(const Json& object, const char* key);
QStringList requireStringList(const Json& object, const char* key);

// Enums by value name; a device type that is text but no value name reads as `unknown`.
template <ModelEnum E>
Json of(E value) {
  return Json(str(enumName(value)));
}
inline Json of(const std::optional<DeviceType>& value) { return value ? of(*value) : Json(nullptr); }
DeviceType requireDeviceType(const Json& object, const char* key);
std::optional<DeviceType> optionalDeviceType(const Json& object, const char* key);

// Date-times as ISO-8601 text in UTC; reading takes any ISO-8601 text.
inline Json of(const DateTime& time) { return Json(str(time.toIsoString())); }
DateTime requireDateTime(const Json& object, const char* key);

// The value converted from one JSON value (not an object field); throws JsonReadError.
QString asString(const Json& value, const char* what);

}  // namespace json

}  // namespace qb
