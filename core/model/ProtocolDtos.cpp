/*
 * Lists the fields of each peer protocol record, from which QB_RECORD_FORMS builds toJson,
 * fromJson and toString; FileDto builds its equality, hash and JSON members from the same list by
 * hand. Names in a self-description are cut as they are read. A part's type is written as the MIME
 * type of its file name and read back from either a MIME type or a bare enum name. PasteRequestDto
 * looks up its inline text and HTML in its files map by textId and htmlId, and leaves those parts
 * out of the upload list.
 */
#include "core/model/ProtocolDtos.h"

#include "core/FileNames.h"
#include "core/model/RecordFields.h"
#include "core/model/TextForm.h"

namespace qb {

using record::field;

namespace {

// Looks the id up as a map key, so a part is found only under its key; the part's own id field is
// not checked here.
std::optional<QString> previewOf(const OrderedMap<QString, FileDto>& files, const std::optional<QString>& id) {
  if (!id) return std::nullopt;
  const FileDto* part = files.find(*id);
  return part ? part->preview : std::nullopt;
}

// A self-description comes from a peer: its names are cut where they arrive, so that no list,
// page or log line has to lay out whatever length was sent.
constexpr qsizetype kPeerNameLimit = 256;

// Reading stays strict: requireString throws for a missing, null or non-text alias before any cut
// is made.
QString peerName(const Json& j, const char* key) {
  return text::leftOnGraphemes(json::requireString(j, key), kPeerNameLimit);
}

// A missing or null model stays none; only present text is cut.
std::optional<QString> optionalPeerName(const Json& j, const char* key) {
  std::optional<QString> name = json::optionalString(j, key);
  if (name) name = text::leftOnGraphemes(*name, kPeerNameLimit);
  return name;
}

// A part's type travels as the MIME type of its name; a reader also takes a bare type name.
Json mimeTypeOfName(const FileDto& f) { return json::str(fileMimeType(f.fileName)); }

// Any '/' selects the MIME path, e.g. "text/plain" goes to fileTypeFromMimeType. A bare name that
// names no FileType value reads as other instead of making the part unreadable.
FileType fileTypeOf(const Json& j, const char* key) {
  const QString type = json::requireString(j, key);
  if (type.contains(u'/')) return fileTypeFromMimeType(type);
  return enumFromName<FileType>(type).value_or(FileType::other);
}

}  // namespace

// RegisterDto

auto RegisterDto::fields() {
  using R = RegisterDto;
  // deviceType and port are optional, so when they are missing or null they read as none rather
  // than failing.
  return std::tuple{field("alias", &R::alias).readBy(peerName),
                    field("deviceModel", &R::deviceModel).readBy(optionalPeerName),
                    field("deviceType", &R::deviceType),
                    field("fingerprint", &R::fingerprint),
                    field("port", &R::port),
                    field("version", &R::version)};
}

// With port none and a fallbackPort of 8443, d.port is 8443; a missing device type becomes
// DeviceType::unknown.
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

QB_RECORD_FORMS(RegisterDto)

// PairDto

auto PairDto::fields() { return std::tuple{field("info", &PairDto::info), field("pairId", &PairDto::pairId)}; }

QB_RECORD_FORMS(PairDto)

// CopyDto

auto CopyDto::fields() { return std::tuple{field("pairId", &CopyDto::pairId), field("copyId", &CopyDto::copyId)}; }

QB_RECORD_FORMS(CopyDto)

// FileDto

auto FileDto::fields() {
  using R = FileDto;
  // fileType is written from fileName, not from the member. A record whose fileType disagrees with
  // its name is therefore written with the name's type, and reading that JSON back gives the
  // name's type. Omitted fields still read as none when they are missing or null.
  return std::tuple{field("id", &R::id),
                    field("fileName", &R::fileName),
                    field("size", &R::size),
                    field("fileType", &R::fileType).writtenAs(mimeTypeOfName).readBy(fileTypeOf),
                    field("hash", &R::hash).omittedWhenNone(),
                    field("preview", &R::preview).omittedWhenNone(),
                    field("timestamp", &R::timestamp).omittedWhenNone().notCompared(),
                    field("fingerprint", &R::fingerprint).omittedWhenNone().notCompared(),
                    field("alias", &R::alias).omittedWhenNone().notCompared()};
}

// Compares every field except timestamp, fingerprint and alias.
bool FileDto::operator==(const FileDto& other) const { return record::equal(*this, other); }
Json FileDto::toJson() const { return record::toJson(*this); }
FileDto FileDto::fromJson(const Json& j) { return record::fromJson<FileDto>(j, "FileDto"); }
QString FileDto::toString() const { return QStringLiteral("Instance of 'FileDto'"); }

// Hashes the same compared fields as operator==, so parts that are equal also hash alike.
size_t qHash(const FileDto& f, size_t seed) noexcept { return record::hash(f, seed); }

// PasteRequestDto

std::optional<QString> PasteRequestDto::inlineText() const { return previewOf(files, textId); }

std::optional<QString> PasteRequestDto::inlineHtml() const { return previewOf(files, htmlId); }

// With htmlId set and preserveFormatting false, the HTML part is dropped even when it has no
// preview. With preserveFormatting true it is uploaded only when it has no preview.
QList<FileDto> PasteRequestDto::filesToUpload(bool preserveFormatting) const {
  const bool dropText = inlineText().has_value();
  const bool dropHtml = htmlId && (!preserveFormatting || inlineHtml().has_value());
  QList<FileDto> parts;
  for (const auto& [key, part] : files) {
    // dropText and dropHtml can be true only when textId and htmlId are set, so the dereferences
    // here hold. Parts are matched by their id field.
    if (dropText && part.id == *textId) continue;
    if (dropHtml && part.id == *htmlId) continue;
    parts.append(part);
  }
  return parts;
}

// A missing or null "files" leaves the map empty. pairId is the only field that must be present.
auto PasteRequestDto::fields() {
  using R = PasteRequestDto;
  return std::tuple{field("pairId", &R::pairId),   field("copyId", &R::copyId),
                    field("textId", &R::textId),   field("htmlId", &R::htmlId),
                    field("imageId", &R::imageId), field("files", &R::files).orDefault()};
}

QB_RECORD_FORMS(PasteRequestDto)

// PasteResponseDto

auto PasteResponseDto::fields() {
  // Both fields are required, and each value in "files" must be text, or the whole response is
  // unreadable.
  return std::tuple{field("sessionId", &PasteResponseDto::sessionId), field("files", &PasteResponseDto::files)};
}

QB_RECORD_FORMS(PasteResponseDto)

// NotifyDto

auto NotifyDto::fields() {
  // code goes through requireInt, so a number outside the 32-bit range makes the notice
  // unreadable.
  return std::tuple{field("pairId", &NotifyDto::pairId), field("code", &NotifyDto::code),
                    field("text", &NotifyDto::text)};
}

QB_RECORD_FORMS(NotifyDto)

}  // namespace qb
