#pragma once

// Transfer sessions in both directions and the running server's state.

#include "core/model/DateTime.h"
#include "core/model/Device.h"
#include "core/model/Enums.h"
#include "core/model/Handles.h"
#include "core/model/Json.h"
#include "core/model/OrderedMap.h"
#include "core/model/ProtocolDtos.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

namespace qb {

// One file of an incoming transfer.
struct ReceivingFile {
  FileDto file;  // the part as the sender described it
  FileStatus status = FileStatus::queue;
  std::optional<QString> token;  // the upload token the sender must present
  std::optional<QString> desiredName;
  std::optional<QString> path;  // where it was saved
  std::optional<QString> errorMessage;

  static auto fields();
  bool operator==(const ReceivingFile&) const = default;
  Json toJson() const;
  static ReceivingFile fromJson(const Json& json);
  QString toString() const;
};

// The one incoming transfer.
struct ReceiveSessionState {
  QString sessionId;
  SessionStatus status = SessionStatus::waiting;
  Device sender;
  OrderedMap<QString, ReceivingFile> files;  // keyed by part id
  std::optional<qint64> startTime;  // milliseconds since the epoch
  std::optional<qint64> endTime;
  QString destinationDirectory;
  std::shared_ptr<BoolChannel> responseHandler;  // not filled by this program
  std::optional<QString> text;  // the inline text of the paste request
  std::optional<QString> textId;
  std::optional<QString> html;  // the inline HTML
  std::optional<QString> htmlId;
  std::optional<QString> imageId;
  DateTime timestamp;  // when the session began

  static auto fields();
  bool operator==(const ReceiveSessionState&) const = default;
  QString toString() const;
};

// One file of an outgoing transfer.
struct SendingFile {
  FileDto file;
  FileStatus status = FileStatus::queue;
  std::optional<QString> token;  // the upload token from the receiver
  std::optional<QByteArray> thumbnail;
  std::optional<QString> path;  // the local file to upload
  std::optional<QByteArray> bytes;
  std::optional<QString> errorMessage;

  static auto fields();
  bool operator==(const SendingFile&) const = default;
  // thumbnail and bytes show as their length.
  QString toString() const;
};

// One outgoing transfer.
struct SendSessionState {
  QString sessionId;
  std::optional<QString> remoteSessionId;  // PasteResponseDto.sessionId
  SessionStatus status = SessionStatus::waiting;
  Device target;
  OrderedMap<QString, SendingFile> files;  // keyed by part id
  std::optional<qint64> startTime;  // milliseconds since the epoch
  std::optional<qint64> endTime;
  std::shared_ptr<CancelToken> cancelToken;  // cancels the request under way
  std::optional<QString> errorMessage;

  static auto fields();
  bool operator==(const SendSessionState&) const = default;
  QString toString() const;
};

// The running HTTPS server; the server store holds none while it is stopped.
struct ServerState {
  std::shared_ptr<HttpServer> httpServer;
  QString alias;  // the name the server announces
  int port = 0;
  std::optional<ReceiveSessionState> session;
  std::optional<QString> pairFingerprint;  // the device whose pairing request waits for the user
  std::shared_ptr<BoolChannel> pairResponseHandler;  // receives the user's answer to that request
  std::optional<QString> copyId;  // the copy id this device waits for

  static auto fields();
  bool operator==(const ServerState&) const = default;
  QString toString() const;
};

}  // namespace qb
