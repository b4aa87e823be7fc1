#pragma once

// The peer routes under "/velmora/quillbay/" and their handlers.

#include "core/AppContainer.h"
#include "core/model/ProtocolDtos.h"
#include "network/http/HttpServer.h"
#include "network/client/PeerRequests.h"
#include "network/server/ServerNotifier.h"

#include <QString>
#include <QTimer>

#include <functional>
#include <memory>

namespace qb {

// The token of the show route; the single-instance probe of a second start sends it.
inline constexpr const char* applicationIdentifier = "com.velmora.quillbay";

// The largest JSON body a route reads.
inline constexpr qint64 kJsonBodyLimit = 4 * 1024 * 1024;

// The fingerprint of the certificate the caller presented; empty when it presented none.
QString presentedFingerprint(const HttpRequest& request);

// The paired favourite a request speaks for: the one with that pairing id, paired, and holding
// the key that the connection presented. None is answered 401 "Unpaired devices".
std::optional<FavoriteDevice> pairedCaller(const QList<FavoriteDevice>& favorites, const HttpRequest& request,
                                           const QString& pairId);

// How the network side brings the window to the front; the desktop layer fills it in.
struct PeerWindowHooks {
  std::function<QCoro::Task<void>()> showWindow;
};

inline const Provider<PeerWindowHooks> peerWindowHooksProvider{
    "peerWindowHooksProvider", [](AppContainer&) { return std::make_shared<PeerWindowHooks>(); }};

class PeerRouteHandlers {
 public:
  explicit PeerRouteHandlers(ServerContext& context, int receiveIdleTimeoutMs = kReceiveIdleTimeoutMs);

  ServerContext& context() { return context_; }

  QCoro::Task<HttpResponse> handleInfoRequest(std::shared_ptr<HttpRequest> request, QString alias, QString fingerprint,
                                              int port);
  QCoro::Task<HttpResponse> handleHelloRequest(std::shared_ptr<HttpRequest> request, QString alias,
                                               QString fingerprint, int port);
  QCoro::Task<HttpResponse> handleNotifyRequest(std::shared_ptr<HttpRequest> request);
  QCoro::Task<HttpResponse> handleShowRequest(std::shared_ptr<HttpRequest> request);

  // Pairing, copy and paste, uploads and cancel: defined in network/exchange/.
  QCoro::Task<HttpResponse> handlePairRequest(std::shared_ptr<HttpRequest> request, QString alias,
                                              QString fingerprint, int port);
  QCoro::Task<HttpResponse> handleCopyRequest(std::shared_ptr<HttpRequest> request);
  QCoro::Task<HttpResponse> handlePasteRequest(std::shared_ptr<HttpRequest> request);
  QCoro::Task<HttpResponse> handleUploadRequest(std::shared_ptr<HttpRequest> request);
  QCoro::Task<HttpResponse> handleCancelRequest(std::shared_ptr<HttpRequest> request);
  // Answers the pending pairing request once; later calls, and calls without one, do nothing.
  void respondToPairRequest(bool approved);
  // Records the copy id whose answering paste this device accepts; none forgets it.
  void setExpectedCopyId(std::optional<QString> copyId);
  // The local user cancels the incoming transfer.
  void cancelReceiveSession();

  // This device as the info, hello and pair routes describe it.
  RegisterDto ownDescription(const QString& alias, const QString& fingerprint, int port) const;

  // Probes a device that asked for this device's info, unless it is listed already.
  QCoro::Task<void> registerAfterInfo(QString ip, int port);

 private:
  // The receive session saw activity (it opened, or a part's bytes arrived).
  void noteReceiveActivity();
  void checkReceiveIdle();

  ServerContext& context_;
  int receiveIdleTimeoutMs_;
  qint64 receiveActivityMs_ = 0;
  std::unique_ptr<QTimer> receiveWatch_;
};

// Adds the peer routes, in the order of the route table.
void registerPeerRoutes(PeerRouteHandlers& handlers, const QString& alias, const QString& fingerprint, int port,
                        HttpRouter& router);

}  // namespace qb
