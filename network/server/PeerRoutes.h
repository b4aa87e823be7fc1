#pragma once

// This device's own routes under "/velmora/quillbay/" (info, hello, notify, show), and what the
// routes of every feature share.

#include "core/AppContainer.h"
#include "core/model/ProtocolDtos.h"
#include "network/http/HttpServer.h"
#include "network/server/PeerRoute.h"
#include "network/server/ServerNotifier.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace qb {

// The token of the show route; the single-instance probe of a second start sends it.
inline constexpr const char* applicationIdentifier = "com.velmora.quillbay";
inline constexpr qint64 kShowIntervalMs = 1'000;

// The fingerprint of the certificate the caller presented; empty when it presented none.
QString presentedFingerprint(const HttpRequest& request);

// The paired favourite a request speaks for: the one with that pairing id, paired, and holding
// the key that the connection presented. None is answered 401 "Unpaired devices".
std::optional<FavoriteDevice> pairedCaller(const QList<FavoriteDevice>& favorites, const HttpRequest& request,
                                           const QString& pairId);

// This device as the info, hello and pair routes describe it.
RegisterDto ownDescription(const ServerContext& context, const ServedDevice& self);

// How the network side brings the window to the front; the desktop layer fills it in.
struct PeerWindowHooks {
  std::function<QCoro::Task<void>()> showWindow;
};

inline const Provider<PeerWindowHooks> peerWindowHooksProvider{
    "peerWindowHooksProvider", [](AppContainer&) { return std::make_shared<PeerWindowHooks>(); }};

// Info, hello, notify and show: every server has them.
class DeviceRoutes : public PeerRouteFeature {
 public:
  explicit DeviceRoutes(ServerContext& context);

  QList<PeerRoute> routes(const ServedDevice& self) override;

 private:
  QCoro::Task<HttpResponse> handleInfoRequest(std::shared_ptr<HttpRequest> request, ServedDevice self);
  QCoro::Task<HttpResponse> handleHelloRequest(std::shared_ptr<HttpRequest> request, qint64 bodyLimit,
                                               ServedDevice self);
  QCoro::Task<HttpResponse> handleNotifyRequest(std::shared_ptr<HttpRequest> request, qint64 bodyLimit);
  QCoro::Task<HttpResponse> handleShowRequest(std::shared_ptr<HttpRequest> request, ServedDevice self);
  // Probes a device that asked for this device's info, unless it is listed already.
  QCoro::Task<void> registerAfterInfo(QString ip, int port);

  ServerContext& context_;
  // When the show route last brought the window forward; it does so at most once an interval.
  std::optional<qint64> lastShowMs_;
};

}  // namespace qb
