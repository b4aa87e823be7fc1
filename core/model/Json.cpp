/*
 * Reads JSON text into a Json document and writes it back, and offers json:: helpers that fetch
 * typed fields from an object. parseJsonText feeds parser events to DocumentBuilder and reports
 * every failure, thrown or not, as an empty optional. The readers treat a null field like a
 * missing one and throw JsonReadError with the key in the message, e.g. "\"port\" must be an
 * integer, not string". The of overloads write an absent optional as null, so it reads back as
 * absent.
 */
#include "core/model/Json.h"

#include <limits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace qb {

namespace {

// Builds the document from parser events. Unlike the library's own builder it finds a repeated
// key through a hash per open object (the ordered object type searches linearly, which a peer
// could make quadratic) and refuses nesting beyond kMaxJsonDepth.
class DocumentBuilder {
 public:
  using Entries = std::vector<std::pair<const std::string, Json>>;

  bool null() { return place(Json(nullptr)); }
  bool boolean(bool value) { return place(Json(value)); }
  bool number_integer(Json::number_integer_t value) { return place(Json(value)); }
  bool number_unsigned(Json::number_unsigned_t value) { return place(Json(value)); }
  bool number_float(Json::number_float_t value, const Json::string_t&) { return place(Json(value)); }
  bool string(Json::string_t& value) { return place(Json(std::move(value))); }
  bool binary(Json::binary_t&) { return false; }

  bool start_object(std::size_t) { return open(Json::object()); }
  bool start_array(std::size_t) { return open(Json::array()); }
  bool end_object() { return close(); }
  bool end_array() { return close(); }

  // A repeated key gets the slot of its first occurrence, so the later value overwrites the
  // earlier one and keeps its position: {"a":1,"b":2,"a":3} reads as {"a":3,"b":2}. The cast
  // reaches the vector beneath the ordered object type, so a new entry is appended without that
  // type's linear search. slot_ is used by the very next value, before another key can grow the
  // vector.
  bool key(Json::string_t& name) {
    Frame& top = frames_.back();
    auto& entries = static_cast<Entries&>(top.container->get_ref<Json::object_t&>());
    auto [it, inserted] = top.keys.try_emplace(name, entries.size());
    if (inserted) entries.emplace_back(std::move(name), Json());
    slot_ = &entries[it->second].second;
    return true;
  }

  // Returning false from any callback makes sax_parse stop and return false.
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) { return false; }

  Json takeRoot() { return std::move(root_); }

 private:
  // container points into the parent's storage; it stays valid because a container gets no new
  // element while a child frame is open above it.
  struct Frame {
    Json* container;
    std::unordered_map<std::string, std::size_t> keys;
  };

  // The value goes to the root when nothing is open, to the end of an open array, or else to the
  // slot chosen by the preceding key().
  Json* put(Json&& value) {
    if (frames_.empty()) {
      root_ = std::move(value);
      return &root_;
    }
    Json* container = frames_.back().container;
    if (container->is_array()) {
      auto& items = container->get_ref<Json::array_t&>();
      items.push_back(std::move(value));
      return &items.back();
    }
    *slot_ = std::move(value);
    return slot_;
  }

  bool place(Json&& value) {
    put(std::move(value));
    return true;
  }

  bool open(Json&& container) {
    // With kMaxJsonDepth containers already open, a further one ends the parse with failure, which
    // bounds the frame stack.
    if (int(frames_.size()) >= kMaxJsonDepth) return false;
    Json* placed = put(std::move(container));
    frames_.push_back(Frame{placed, {}});
    return true;
  }

  bool close() {
    // The parser reports a close only after a matching open, so frames_ is not empty here.
    frames_.pop_back();
    return true;
  }

  Json root_;
  std::vector<Frame> frames_;
  Json* slot_ = nullptr;
};

const char* typeName(const Json& value) { return value.type_name(); }

[[noreturn]] void fail(const char* key, const char* expected, const Json* found) {
  std::string message = std::string("\"") + key + "\" ";
  if (!found) {
    message += "is missing";
  } else {
    message += std::string("must be ") + expected + ", not " + typeName(*found);
  }
  throw JsonReadError(message);
}

const Json& require(const Json& object, const char* key, const char* expected) {
  const Json* value = json::field(object, key);
  if (!value) fail(key, expected, nullptr);
  return *value;
}

// nlohmann counts unsigned numbers as integers too, so unsigned values are checked separately
// against the qint64 maximum; a float such as 1.0 is not an integer and is refused.
bool fitsInt64(const Json& value) {
  if (value.is_number_integer() && !value.is_number_unsigned()) return true;
  return value.is_number_unsigned() &&
         value.get<Json::number_unsigned_t>() <= Json::number_unsigned_t(std::numeric_limits<qint64>::max());
}

qint64 int64Of(const Json& value, const char* key) {
  if (!fitsInt64(value)) fail(key, "an integer", &value);
  return value.is_number_unsigned() ? qint64(value.get<Json::number_unsigned_t>())
                                    : qint64(value.get<Json::number_integer_t>());
}

int intOf(const Json& value, const char* key) {
  const qint64 number = int64Of(value, key);
  if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) {
    // Example: 3000000000 passes int64Of but throws here as "\"port\" is out of range".
    throw JsonReadError(std::string("\"") + key + "\" is out of range");
  }
  return int(number);
}

QStringList stringListOf(const Json& value, const char* key) {
  if (!value.is_array()) fail(key, "an array", &value);
  QStringList list;
  list.reserve(qsizetype(value.size()));
  for (const Json& item : value) {
    // The error names the list's key and the type of the offending item.
    if (!item.is_string()) fail(key, "an array of strings", &item);
    list.append(json::qstr(item.get_ref<const std::string&>()));
  }
  return list;
}

}  // namespace

std::optional<Json> parseJsonText(QByteArrayView text) noexcept {
  try {
    // The parser takes a NUL byte for the end of the text and would ignore what follows; JSON
    // allows none outside strings, and inside strings only escaped.
    if (text.contains('\0')) return std::nullopt;
    DocumentBuilder builder;
    // An empty view may have a null data pointer; the empty literal gives the parser a real range,
    // which then fails because it holds no value.
    const char* begin = text.data() ? text.data() : "";
    // strict set to true makes any text after the value an error; the final false turns comments
    // off.
    if (!Json::sax_parse(begin, begin + text.size(), &builder, nlohmann::detail::input_format_t::json, true, false)) {
      return std::nullopt;
    }
    return builder.takeRoot();
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

QByteArray toJsonText(const Json& value) {
  // Compact output without ASCII escaping; invalid UTF-8 in a string is replaced instead of
  // throwing.
  const std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
  return QByteArray(text.data(), qsizetype(text.size()));
}

namespace json {

Json of(const QString& text) { return Json(str(text)); }
Json of(const std::optional<QString>& text) { return text ? Json(str(*text)) : Json(nullptr); }
Json of(const std::optional<qint64>& number) { return number ? Json(*number) : Json(nullptr); }
Json of(const std::optional<int>& number) { return number ? Json(*number) : Json(nullptr); }

Json of(const QStringList& list) {
  Json array = Json::array();
  for (const QString& item : list) array.push_back(str(item));
  return array;
}

void requireObject(const Json& value, const char* record) {
  if (!value.is_object()) {
    throw JsonReadError(std::string(record) + " must be a JSON object, not " + typeName(value));
  }
}

const Json* field(const Json& object, const char* key) {
  auto it = object.find(key);
  // A null value counts as absent, so every optional reader and fallback below treats null like a
  // missing key, and the require helpers report it as missing.
  if (it == object.end() || it->is_null()) return nullptr;
  return &*it;
}

QString requireString(const Json& object, const char* key) {
  const Json& value = require(object, key, "a string");
  if (!value.is_string()) fail(key, "a string", &value);
  return qstr(value.get_ref<const std::string&>());
}

std::optional<QString> optionalString(const Json& object, const char* key) {
  const Json* value = field(object, key);
  if (!value) return std::nullopt;
  if (!value->is_string()) fail(key, "a string", value);
  return qstr(value->get_ref<const std::string&>());
}

qint64 requireInt64(const Json& object, const char* key) { return int64Of(require(object, key, "an integer"), key); }

std::optional<qint64> optionalInt64(const Json& object, const char* key) {
  const Json* value = field(object, key);
  if (!value) return std::nullopt;
  return int64Of(*value, key);
}

int requireInt(const Json& object, const char* key) { return intOf(require(object, key, "an integer"), key); }

std::optional<int> optionalInt(const Json& object, const char* key) {
  const Json* value = field(object, key);
  if (!value) return std::nullopt;
  return intOf(*value, key);
}

bool requireBool(const Json& object, const char* key) {
  const Json& value = require(object, key, "a boolean");
  if (!value.is_boolean()) fail(key, "a boolean", &value);
  return value.get<bool>();
}

bool boolOr(const Json& object, const char* key, bool fallback) {
  const Json* value = field(object, key);
  if (!value) return fallback;
  if (!value->is_boolean()) fail(key, "a boolean", value);
  return value->get<bool>();
}

QStringList stringListOr(const Json& object, const char* key) {
  const Json* value = field(object, key);
  return value ? stringListOf(*value, key) : QStringList();
}

QStringList requireStringList(const Json& object, const char* key) {
  return stringListOf(require(object, key, "an array"), key);
}

DeviceType requireDeviceType(const Json& object, const char* key) {
  // An unrecognised name is read as unknown, not refused.
  return deviceTypeFromName(requireString(object, key));
}

std::optional<DeviceType> optionalDeviceType(const Json& object, const char* key) {
  const std::optional<QString> name = optionalString(object, key);
  if (!name) return std::nullopt;
  return deviceTypeFromName(*name);
}

DateTime requireDateTime(const Json& object, const char* key) {
  const QString text = requireString(object, key);
  const std::optional<DateTime> time = DateTime::parseIso(text);
  if (!time) throw JsonReadError(std::string("\"") + key + "\" is no ISO-8601 date-time");
  return *time;
}

// what takes the place of a key in the error message, for values that are not object members.
QString asString(const Json& value, const char* what) {
  if (!value.is_string()) fail(what, "a string", &value);
  return qstr(value.get_ref<const std::string&>());
}

}  // namespace json

}  // namespace qb
