#pragma once

// Addresses of peer routes, the text of a failed request, and the small requests of discovery:
// the info probe, the hello and the probe of this machine's own server.

#include "core/Platform.h"
#include "core/model/Device.h"
#include "core/model/Enums.h"
#include "core/model/ProtocolDtos.h"
#include "network/client/PeerClient.h"

#include <QList>
#include <QPair>
#include <QString>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace qb {

inline constexpr const char* kProtocolVersionText = "Q10";

// This device's self-description under `alias` and `port`, with the identity's fingerprint and
// the device information's type and model.
RegisterDto ownRegisterDto(const QString& alias, const QString& fingerprint, int port, const DeviceInfo& info);

// "https://<ip>:<port><route path>".
QString peerUrl(ApiRoute route, const QString& ip, int port);
// peerUrl + "?" + key=value pairs joined by "&", in order, not percent-encoded.
QString peerUrlWithQuery(ApiRoute route, const QString& ip, int port,
                         const std::optional<QList<QPair<QString, QString>>>& query);

// The text a user sees for a failed request: "[<status>] <message>" for an answer, else the
// failure's own text.
QString peerErrorText(const std::exception& error);
QString peerErrorText(std::exception_ptr error);

// What went wrong with a request to a peer: fromClient when the client reported the failure,
// with its kind and the answer's status (0 without an answer).
struct PeerFailure {
  bool fromClient = false;
  PeerFailureKind kind = PeerFailureKind::other;
  int status = 0;
};
PeerFailure classifyPeerFailure(std::exception_ptr failure);

// The outcome of one call to a peer: its answer, or its failure with the failure's text and class.
struct PeerCall {
  std::optional<PeerResponse> response;
  std::exception_ptr failure;
  QString error;
  PeerFailure what;
};

// Posts `body` to `route` of `target`: logs "[TCP] Sending <label> to <alias>, <ip>" first and,
// on a failure, `errorLine` with the alias as %1 and the failure's text as %2. Never throws.
QCoro::Task<PeerCall> callPeer(std::shared_ptr<PeerClient> client, std::function<void(const QString&)> log,
                               ApiRoute route, QString label, Device target, nlohmann::ordered_json body,
                               QString errorLine, std::shared_ptr<CancelToken> cancelToken = nullptr);

// Posts the cancel route (with `sessionId` as its query) to `peer` without waiting: its answer
// and any failure are ignored, and the client is kept until the request ends.
void postCancel(std::shared_ptr<PeerClient> client, const Device& peer, const std::optional<QString>& sessionId);

class PeerRequestService {
 public:
  PeerRequestService(std::shared_ptr<PeerClient> shortClient, QString ownFingerprint,
                     std::function<RegisterDto()> ownRegisterDto, std::function<void(const QString&)> addLogLine);

  // The info probe. `expectedFingerprint` none: the certificate is accepted for the connection
  // and the answer counts only when it names the certificate's own fingerprint. None on any failure.
  QCoro::Task<std::optional<Device>> fetchDeviceInfo(bool announce, QString ip, int port,
                                                     std::optional<QString> expectedFingerprint = std::nullopt);
  // The hello request with this device's self-description; a failure is logged to the network
  // log and gives none.
  QCoro::Task<std::optional<Device>> sendHello(QString ip, int port,
                                               std::optional<QString> expectedFingerprint = std::nullopt);
  // True when the server at 127.0.0.1:<port> is this instance's own (it answers 412).
  QCoro::Task<bool> probeOwnServer(int port);

  const QString& ownFingerprint() const { return ownFingerprint_; }
  const std::shared_ptr<PeerClient>& shortClient() const { return client_; }

 private:
  std::shared_ptr<PeerClient> client_;
  QString ownFingerprint_;
  std::function<RegisterDto()> ownRegisterDto_;
  std::function<void(const QString&)> addLogLine_;
};

// The device of an info or hello answer from ip:port, none when the answer is no RegisterDto or
// (with `requiredFingerprint`) names another fingerprint.
std::optional<Device> deviceFromAnswer(const PeerResponse& response, const QString& ip, int port,
                                       const std::optional<QString>& requiredFingerprint);

}  // namespace qb
