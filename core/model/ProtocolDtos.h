#pragma once

// The records that travel between peers in the bodies of the HTTPS routes.

#include "core/model/Device.h"
#include "core/model/Enums.h"
#include "core/model/Json.h"
#include "core/model/OrderedMap.h"

#include <QList>
#include <QString>

#include <optional>

namespace qb {

// A device's self-description (info and hello routes, inside PairDto).
struct RegisterDto {
  QString alias;
  std::optional<QString> deviceModel;
  std::optional<DeviceType> deviceType;
  QString fingerprint;
  std::optional<int> port;
  QString version;

  // The device for a self-description received from `ip`; `port` stands in for a missing port.
  Device toDevice(const QString& ip, int port) const;

  static auto fields();
  bool operator==(const RegisterDto&) const = default;
  Json toJson() const;
  static RegisterDto fromJson(const Json& json);
  QString toString() const;
};

// A pairing request and its answer.
struct PairDto {
  RegisterDto info;
  QString pairId;

  static auto fields();
  bool operator==(const PairDto&) const = default;
  Json toJson() const;
  static PairDto fromJson(const Json& json);
  QString toString() const;
};

// A copy request.
struct CopyDto {
  QString pairId;
  QString copyId;

  static auto fields();
  bool operator==(const CopyDto&) const = default;
  Json toJson() const;
  static CopyDto fromJson(const Json& json);
  QString toString() const;
};

// One part of a paste request. Its JSON form writes the MIME type of `fileName` as "fileType"
// and leaves absent values out; equality leaves out timestamp, fingerprint and alias.
struct FileDto {
  QString id;
  QString fileName;  // for clipboard parts the bare extension: "txt", "html", "png", ...
  qint64 size = 0;
  FileType fileType = FileType::other;
  std::optional<QString> hash;
  std::optional<QString> preview;  // the content itself when it travels inline
  std::optional<qint64> timestamp;  // milliseconds since the epoch
  std::optional<QString> fingerprint;
  std::optional<QString> alias;

  static auto fields();
  bool operator==(const FileDto& other) const;
  Json toJson() const;
  static FileDto fromJson(const Json& json);
  // "Instance of 'FileDto'": the record has no text form of its own.
  QString toString() const;
};

size_t qHash(const FileDto& file, size_t seed = 0) noexcept;

// A paste request.
struct PasteRequestDto {
  QString pairId;
  std::optional<QString> copyId;
  std::optional<QString> textId;
  std::optional<QString> htmlId;
  std::optional<QString> imageId;
  OrderedMap<QString, FileDto> files;  // keyed by the part's id

  // The preview of the part named by textId (htmlId); none when unset, unknown or not inline.
  std::optional<QString> inlineText() const;
  std::optional<QString> inlineHtml() const;
  // The parts that must be uploaded, in the map's order: all but the inline text and, unless
  // the receiver keeps formatting and it travelled inline, the HTML.
  QList<FileDto> filesToUpload(bool preserveFormatting) const;

  static auto fields();
  bool operator==(const PasteRequestDto&) const = default;
  Json toJson() const;
  static PasteRequestDto fromJson(const Json& json);
  QString toString() const;
};

// The answer to a paste request whose parts must be uploaded: part id to upload token.
struct PasteResponseDto {
  QString sessionId;
  OrderedMap<QString, QString> files;

  static auto fields();
  bool operator==(const PasteResponseDto&) const = default;
  Json toJson() const;
  static PasteResponseDto fromJson(const Json& json);
  QString toString() const;
};

// A notice sent to a peer.
struct NotifyDto {
  QString pairId;
  int code = 0;
  std::optional<QString> text;

  static auto fields();
  bool operator==(const NotifyDto&) const = default;
  Json toJson() const;
  static NotifyDto fromJson(const Json& json);
  QString toString() const;
};

}  // namespace qb
