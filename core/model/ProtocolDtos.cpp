#include "core/model/ProtocolDtos.h"

#include "core/FileNames.h"
#include "core/model/TextForm.h"

#include <QHashFunctions>

namespace qb {

namespace {

void putIfSet(Json& j, const char* key, const std::optional<QString>& value) {
  if (value) j[key] = json::str(*value);
}

std::optional<QString> previewOf(const OrderedMap<QString, FileDto>& files, const std::optional<QString>& id) {
  if (!id) return std::nullopt;
  const FileDto* part = files.find(*id);
  return part ? part->preview : std::nullopt;
}

}  // namespace

// RegisterDto

namespace {
constexpr qsizetype kPeerNameLimit = 256;
}  // namespace

Device RegisterDto::toDevice(const QString& ip, int fallbackPort) const {
  Device d;
  d.ip = ip;
  d.port = port.value_or(fallbackPort);
  d.fingerprint = fingerprint;
  d.alias = alias;
  d.deviceModel = deviceModel;
  d.deviceType = deviceType.value_or(DeviceType::unknown);
  return d;
}

Json RegisterDto::toJson() const {
  Json j = Json::object();
  j["alias"] = json::of(alias);
  j["deviceModel"] = json::of(deviceModel);
  j["deviceType"] = json::of(deviceType);
  j["fingerprint"] = json::of(fingerprint);
  j["port"] = json::of(port);
  j["version"] = json::of(version);
  return j;
}

RegisterDto RegisterDto::fromJson(const Json& j) {
  json::requireObject(j, "RegisterDto");
  RegisterDto r;
  // A self-description comes from a peer: its names are cut where they arrive, so that no list,
  // page or log line has to lay out whatever length was sent.
  r.alias = text::leftOnGraphemes(json::requireString(j, "alias"), kPeerNameLimit);
  r.deviceModel = json::optionalString(j, "deviceModel");
  if (r.deviceModel) r.deviceModel = text::leftOnGraphemes(*r.deviceModel, kPeerNameLimit);
  r.deviceType = json::optionalDeviceType(j, "deviceType");
  r.fingerprint = json::requireString(j, "fingerprint");
  r.port = json::optionalInt(j, "port");
  r.version = json::requireString(j, "version");
  return r;
}

QString RegisterDto::toString() const {
  return text::TextForm("RegisterDto")
      .field("alias", alias)
      .field("deviceModel", deviceModel)
      .field("deviceType", deviceType)
      .field("fingerprint", fingerprint)
      .field("port", port)
      .field("version", version)
      .done();
}

// PairDto

Json PairDto::toJson() const {
  Json j = Json::object();
  j["info"] = info.toJson();
  j["pairId"] = json::of(pairId);
  return j;
}

PairDto PairDto::fromJson(const Json& j) {
  json::requireObject(j, "PairDto");
  PairDto p;
  const Json* info = json::field(j, "info");
  if (!info) throw JsonReadError("\"info\" is missing");
  p.info = RegisterDto::fromJson(*info);
  p.pairId = json::requireString(j, "pairId");
  return p;
}

QString PairDto::toString() const {
  return text::TextForm("PairDto").field("info", info).field("pairId", pairId).done();
}

// CopyDto

Json CopyDto::toJson() const {
  Json j = Json::object();
  j["pairId"] = json::of(pairId);
  j["copyId"] = json::of(copyId);
  return j;
}

CopyDto CopyDto::fromJson(const Json& j) {
  json::requireObject(j, "CopyDto");
  CopyDto c;
  c.pairId = json::requireString(j, "pairId");
  c.copyId = json::requireString(j, "copyId");
  return c;
}

QString CopyDto::toString() const {
  return text::TextForm("CopyDto").field("pairId", pairId).field("copyId", copyId).done();
}

// FileDto

Json FileDto::toJson() const {
  Json j = Json::object();
  j["id"] = json::of(id);
  j["fileName"] = json::of(fileName);
  j["size"] = size;
  j["fileType"] = json::str(fileMimeType(fileName));
  putIfSet(j, "hash", hash);
  putIfSet(j, "preview", preview);
  if (timestamp) j["timestamp"] = *timestamp;
  putIfSet(j, "fingerprint", fingerprint);
  putIfSet(j, "alias", alias);
  return j;
}

FileDto FileDto::fromJson(const Json& j) {
  json::requireObject(j, "FileDto");
  FileDto f;
  f.id = json::requireString(j, "id");
  f.fileName = json::requireString(j, "fileName");
  f.size = json::requireInt64(j, "size");
  const QString type = json::requireString(j, "fileType");
  if (type.contains(u'/')) {
    f.fileType = fileTypeFromMimeType(type);
  } else {
    f.fileType = enumFromName<FileType>(type).value_or(FileType::other);
  }
  f.hash = json::optionalString(j, "hash");
  f.preview = json::optionalString(j, "preview");
  f.timestamp = json::optionalInt64(j, "timestamp");
  f.fingerprint = json::optionalString(j, "fingerprint");
  f.alias = json::optionalString(j, "alias");
  return f;
}

QString FileDto::toString() const { return QStringLiteral("Instance of 'FileDto'"); }

size_t qHash(const FileDto& f, size_t seed) noexcept {
  return qHashMulti(seed, f.id, f.fileName, f.size, int(f.fileType), f.hash.value_or(QString()), f.hash.has_value(),
                    f.preview.value_or(QString()), f.preview.has_value());
}

// PasteRequestDto

std::optional<QString> PasteRequestDto::inlineText() const { return previewOf(files, textId); }

std::optional<QString> PasteRequestDto::inlineHtml() const { return previewOf(files, htmlId); }

QList<FileDto> PasteRequestDto::filesToUpload(bool preserveFormatting) const {
  const bool dropText = inlineText().has_value();
  const bool dropHtml = htmlId && (!preserveFormatting || inlineHtml().has_value());
  QList<FileDto> parts;
  for (const auto& [key, part] : files) {
    if (dropText && part.id == *textId) continue;
    if (dropHtml && part.id == *htmlId) continue;
    parts.append(part);
  }
  return parts;
}

Json PasteRequestDto::toJson() const {
  Json j = Json::object();
  j["pairId"] = json::of(pairId);
  j["copyId"] = json::of(copyId);
  j["textId"] = json::of(textId);
  j["htmlId"] = json::of(htmlId);
  j["imageId"] = json::of(imageId);
  Json map = Json::object();
  for (const auto& [key, part] : files) map[json::str(key)] = part.toJson();
  j["files"] = std::move(map);
  return j;
}

PasteRequestDto PasteRequestDto::fromJson(const Json& j) {
  json::requireObject(j, "PasteRequestDto");
  PasteRequestDto p;
  p.pairId = json::requireString(j, "pairId");
  p.copyId = json::optionalString(j, "copyId");
  p.textId = json::optionalString(j, "textId");
  p.htmlId = json::optionalString(j, "htmlId");
  p.imageId = json::optionalString(j, "imageId");
  if (const Json* map = json::field(j, "files")) {
    if (!map->is_object()) throw JsonReadError("\"files\" must be an object");
    for (const auto& [key, part] : map->items()) p.files.insert(json::qstr(key), FileDto::fromJson(part));
  }
  return p;
}

QString PasteRequestDto::toString() const {
  return text::TextForm("PasteRequestDto")
      .field("pairId", pairId)
      .field("copyId", copyId)
      .field("textId", textId)
      .field("htmlId", htmlId)
      .field("imageId", imageId)
      .field("files", files)
      .done();
}

// PasteResponseDto

Json PasteResponseDto::toJson() const {
  Json j = Json::object();
  j["sessionId"] = json::of(sessionId);
  Json map = Json::object();
  for (const auto& [key, token] : files) map[json::str(key)] = json::str(token);
  j["files"] = std::move(map);
  return j;
}

PasteResponseDto PasteResponseDto::fromJson(const Json& j) {
  json::requireObject(j, "PasteResponseDto");
  PasteResponseDto p;
  p.sessionId = json::requireString(j, "sessionId");
  const Json* map = json::field(j, "files");
  if (!map) throw JsonReadError("\"files\" is missing");
  if (!map->is_object()) throw JsonReadError("\"files\" must be an object");
  for (const auto& [key, token] : map->items()) p.files.insert(json::qstr(key), json::asString(token, "files"));
  return p;
}

QString PasteResponseDto::toString() const {
  return text::TextForm("PasteResponseDto").field("sessionId", sessionId).field("files", files).done();
}

// NotifyDto

Json NotifyDto::toJson() const {
  Json j = Json::object();
  j["pairId"] = json::of(pairId);
  j["code"] = code;
  j["text"] = json::of(text);
  return j;
}

NotifyDto NotifyDto::fromJson(const Json& j) {
  json::requireObject(j, "NotifyDto");
  NotifyDto n;
  n.pairId = json::requireString(j, "pairId");
  n.code = json::requireInt(j, "code");
  n.text = json::optionalString(j, "text");
  return n;
}

QString NotifyDto::toString() const {
  return text::TextForm("NotifyDto").field("pairId", pairId).field("code", code).field("text", text).done();
}

}  // namespace qb
