#pragma once

// A record's fields listed once, in JSON and text-form order; its JSON form, text form, equality
// and hash are made from that list.
//
//   auto FileDto::fields() {
//     return std::tuple{record::field("id", &FileDto::id),
//                       record::field("hash", &FileDto::hash).omittedWhenNone()};
//   }
//   QB_RECORD_FORMS(FileDto)  // toJson, fromJson and toString
//
// (`static auto fields();` declared in the record, defined beside its other members.)
//
// A field is written as its value's JSON form and read by the reader of its type: a required
// field that is missing or null makes the record unreadable, a std::optional field reads as none,
// a field marked `orDefault()` keeps the member's default. The list must name every member: a
// record with a member the list leaves out does not compile.

#include "core/model/DateTime.h"
#include "core/model/Enums.h"
#include "core/model/Json.h"
#include "core/model/OrderedMap.h"
#include "core/model/TextForm.h"

#include <QHashFunctions>
#include <QSet>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <tuple>
#include <type_traits>

namespace qb::record {

namespace detail {

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
struct IsMap : std::false_type {};
template <class V>
struct IsMap<OrderedMap<QString, V>> : std::true_type {
  using Value = V;
};

template <class T>
concept JsonRecord = requires(const T& r, const Json& j) {
  { r.toJson() } -> std::same_as<Json>;
  { T::fromJson(j) } -> std::same_as<T>;
};

// Converts to any member type, so that R{AnyValue{}...} tells how many members R has. Optional
// members take it through their converting constructor, which would otherwise be ambiguous.
struct AnyValue {
  template <class T>
    requires(!IsOptional<T>::value)
  operator T() const;
};

template <class R, class... A>
constexpr std::size_t memberCount(A... values) {
  if constexpr (requires { R{values..., AnyValue{}}; }) {
    return memberCount<R>(values..., AnyValue{});
  } else {
    return sizeof...(A);
  }
}

}  // namespace detail

// One field: its name, its member, and what departs from the rules of its type.
template <class R, class T>
struct Field {
  using Record = R;
  using Value = T;

  const char* name;
  T R::*member;
  // Reads the value, present or not, in place of the type's reader.
  T (*reader)(const Json& object, const char* key) = nullptr;
  // The JSON value written in place of the member's own (it may depend on other fields).
  Json (*writer)(const R& record) = nullptr;
  // The text form in place of the value's own.
  QString (*texter)(const T& value) = nullptr;
  bool omitNone = false;
  bool keepDefault = false;
  bool compared = true;

  constexpr Field readBy(T (*read)(const Json&, const char*)) const {
    Field f = *this;
    f.reader = read;
    return f;
  }
  constexpr Field writtenAs(Json (*write)(const R&)) const {
    Field f = *this;
    f.writer = write;
    return f;
  }
  constexpr Field shownAs(QString (*text)(const T&)) const {
    Field f = *this;
    f.texter = text;
    return f;
  }
  // A none value is left out of the JSON object instead of written as null.
  constexpr Field omittedWhenNone() const {
    Field f = *this;
    f.omitNone = true;
    return f;
  }
  // A missing or null value keeps the member's default instead of making the record unreadable.
  constexpr Field orDefault() const {
    Field f = *this;
    f.keepDefault = true;
    return f;
  }
  // Equality and the hash leave the field out.
  constexpr Field notCompared() const {
    Field f = *this;
    f.compared = false;
    return f;
  }
};

template <class R, class T>
constexpr Field<R, T> field(const char* name, T R::*member) {
  return Field<R, T>{name, member};
}

// The JSON form of one value.
inline Json valueJson(const QString& v) { return json::of(v); }
inline Json valueJson(int v) { return Json(v); }
inline Json valueJson(qint64 v) { return Json(v); }
inline Json valueJson(bool v) { return Json(v); }
inline Json valueJson(const QStringList& v) { return json::of(v); }
inline Json valueJson(const DateTime& v) { return json::of(v); }
// A set as its sorted list, so that equal sets give equal text.
inline Json valueJson(const QSet<QString>& v) {
  QStringList sorted(v.begin(), v.end());
  std::sort(sorted.begin(), sorted.end());
  return json::of(sorted);
}
template <ModelEnum E>
Json valueJson(E v) {
  return json::of(v);
}
template <detail::JsonRecord T>
Json valueJson(const T& v) {
  return v.toJson();
}
template <class V>
Json valueJson(const OrderedMap<QString, V>& map) {
  Json object = Json::object();
  for (const auto& [key, value] : map) object[json::str(key)] = valueJson(value);
  return object;
}
template <class T>
Json valueJson(const std::optional<T>& v) {
  return v ? valueJson(*v) : Json(nullptr);
}

// Reads the value under `key` of `object`, which must be there and of the type.
template <class T>
T readValue(const Json& object, const char* key) {
  if constexpr (std::is_same_v<T, QString>) {
    return json::requireString(object, key);
  } else if constexpr (std::is_same_v<T, int>) {
    return json::requireInt(object, key);
  } else if constexpr (std::is_same_v<T, qint64>) {
    return json::requireInt64(object, key);
  } else if constexpr (std::is_same_v<T, bool>) {
    return json::requireBool(object, key);
  } else if constexpr (std::is_same_v<T, QStringList>) {
    return json::requireStringList(object, key);
  } else if constexpr (std::is_same_v<T, QSet<QString>>) {
    const QStringList list = json::requireStringList(object, key);
    return QSet<QString>(list.begin(), list.end());
  } else if constexpr (std::is_same_v<T, DateTime>) {
    return json::requireDateTime(object, key);
  } else if constexpr (std::is_same_v<T, DeviceType>) {
    return json::requireDeviceType(object, key);
  } else if constexpr (std::is_same_v<T, FileStatus>) {
    const std::optional<FileStatus> status = enumFromName<FileStatus>(json::requireString(object, key));
    if (!status) throw JsonReadError(std::string("\"") + key + "\" is no file status");
    return *status;
  } else if constexpr (ModelEnum<T>) {
    const std::optional<T> value = enumFromName<T>(json::requireString(object, key));
    if (!value) throw JsonReadError(std::string("\"") + key + "\" is no " + EnumInfo<T>::typeName);
    return *value;
  } else if constexpr (detail::JsonRecord<T>) {
    const Json* value = json::field(object, key);
    if (!value) throw JsonReadError(std::string("\"") + key + "\" is missing");
    return T::fromJson(*value);
  } else if constexpr (detail::IsMap<T>::value) {
    using V = typename detail::IsMap<T>::Value;
    const Json* value = json::field(object, key);
    if (!value) throw JsonReadError(std::string("\"") + key + "\" is missing");
    if (!value->is_object()) throw JsonReadError(std::string("\"") + key + "\" must be an object");
    T map;
    for (const auto& [name, item] : value->items()) {
      if constexpr (std::is_same_v<V, QString>) {
        map.insert(json::qstr(name), json::asString(item, key));
      } else {
        map.insert(json::qstr(name), V::fromJson(item));
      }
    }
    return map;
  } else {
    static_assert(sizeof(T) == 0, "no JSON reader for this type");
  }
}

// Calls `f` with each field of R, in list order.
template <class R, class F>
void forEachField(F&& f) {
  static_assert(std::tuple_size_v<decltype(R::fields())> == detail::memberCount<R>(),
                "the field list must name every member of the record");
  std::apply([&](const auto&... fields) { (f(fields), ...); }, R::fields());
}

template <class R>
Json toJson(const R& record) {
  Json object = Json::object();
  forEachField<R>([&](const auto& f) {
    const auto& value = record.*f.member;
    if constexpr (detail::IsOptional<std::decay_t<decltype(value)>>::value) {
      if (f.omitNone && !value) return;
    }
    object[f.name] = f.writer ? f.writer(record) : valueJson(value);
  });
  return object;
}

// The record read from `object`; `name` names it in the error of a value that is no object.
template <class R>
R fromJson(const Json& object, const char* name) {
  json::requireObject(object, name);
  R record;
  forEachField<R>([&](const auto& f) {
    using T = typename std::decay_t<decltype(f)>::Value;
    if (f.reader) {
      record.*f.member = f.reader(object, f.name);
    } else if constexpr (detail::IsOptional<T>::value) {
      if (json::field(object, f.name)) record.*f.member = readValue<typename T::value_type>(object, f.name);
    } else if (!f.keepDefault || json::field(object, f.name)) {
      record.*f.member = readValue<T>(object, f.name);
    }
  });
  return record;
}

// "Name(field: value, ...)".
template <class R>
QString toString(const R& record, const char* name) {
  text::TextForm form(name);
  forEachField<R>([&](const auto& f) {
    const auto& value = record.*f.member;
    if constexpr (requires { text::of(value); }) {
      form.raw(f.name, f.texter ? f.texter(value) : text::of(value));
    } else {
      form.raw(f.name, f.texter(value));
    }
  });
  return form.done();
}

// Equal in every compared field.
template <class R>
bool equal(const R& a, const R& b) {
  bool same = true;
  forEachField<R>([&](const auto& f) { same = same && (!f.compared || a.*f.member == b.*f.member); });
  return same;
}

namespace detail {
template <class T>
size_t hashValue(size_t seed, const T& v) {
  using ::qHash;
  if constexpr (IsOptional<T>::value) {
    return qHashMulti(seed, v.value_or(typename T::value_type()), v.has_value());
  } else if constexpr (std::is_enum_v<T>) {
    return qHash(int(v), seed);
  } else {
    return qHash(v, seed);
  }
}
}  // namespace detail

// The hash of the compared fields.
template <class R>
size_t hash(const R& record, size_t seed) noexcept {
  forEachField<R>([&](const auto& f) {
    if (f.compared) seed = detail::hashValue(seed, record.*f.member);
  });
  return seed;
}

}  // namespace qb::record

// Defines a record's toJson, fromJson and toString from its field list; QB_RECORD_TEXT only its
// toString.
#define QB_RECORD_TEXT(Type) \
  QString Type::toString() const { return ::qb::record::toString(*this, #Type); }
#define QB_RECORD_FORMS(Type)                                                                       \
  Json Type::toJson() const { return ::qb::record::toJson(*this); }                               \
  Type Type::fromJson(const Json& object) { return ::qb::record::fromJson<Type>(object, #Type); } \
  QB_RECORD_TEXT(Type)
