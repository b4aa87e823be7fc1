#pragma once

// The HTTPS server of this device: its state, its start, stop and restart, and the context
// through which the route handlers reach the rest of the program.

#include "core/AppContainer.h"
#include "core/Logger.h"
#include "core/State.h"
#include "core/model/Sessions.h"
#include "network/http/HttpServer.h"
#include "network/server/DeviceRoutesContext.h"
#include "network/server/PeerRoute.h"

#include <QHostAddress>
#include <QSslCertificate>
#include <QSslKey>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace qb {

class ServerContext;
class ServerNotifier;
struct ServerEnvironment;

// The routes of the features beside the server's own, made once for a server.
using PeerRouteFeatures = std::function<std::vector<std::unique_ptr<PeerRouteFeature>>(
    ServerContext& context, const ServerEnvironment& environment)>;

// A receive session whose parts see no byte for this long ends as cancelled.
inline constexpr int kReceiveIdleTimeoutMs = 60'000;

// What the server is started with besides alias and port.
struct ServerEnvironment {
  // This device's certificate and private key, and the certificate's fingerprint.
  std::function<QSslCertificate()> certificate;
  std::function<QSslKey()> privateKey;
  std::function<QString()> fingerprint;
  // The settings' device name and port (startServerFromSettings).
  std::function<QString()> deviceName;
  std::function<int()> port;
  // Every IPv4 address; tests bind loopback.
  QHostAddress bindAddress = QHostAddress::AnyIPv4;
  HttpServerLimits limits;
  // A receive session without data for this long is cancelled.
  int receiveIdleTimeoutMs = kReceiveIdleTimeoutMs;
  // What the server's own routes use.
  DeviceRoutesContext device;
  // Pairing, copy and paste and the transfers; without it the server has only its own routes.
  PeerRouteFeatures features;
};

// The route handlers' access to the server: its state, and what its own routes use.
class ServerContext {
 public:
  ServerContext(DeviceRoutesContext device, ServerNotifier& notifier);

  const DeviceRoutesContext& device() const { return device_; }
  // The object that work started for the routes (timers) must not outlive.
  QObject* guard() const;
  // The running server's state; throws std::logic_error while no server runs.
  const ServerState& state() const;
  std::optional<ServerState> stateOrNull() const;
  // Replaces the state by `update(current)` in one step.
  void update(const std::function<std::optional<ServerState>(const std::optional<ServerState>&)>& update) const;

 private:
  DeviceRoutesContext device_;
  ServerNotifier& notifier_;
};

class ServerNotifier : public Store<std::optional<ServerState>> {
 public:
  // The routes reach the rest of the program through the contexts `environment` gives them.
  explicit ServerNotifier(ServerEnvironment environment);
  ~ServerNotifier() override;

  // Starts the server; none (and nothing else) when one runs already. A failure to bind throws.
  QCoro::Task<std::optional<ServerState>> startServer(QString alias, int port);
  QCoro::Task<std::optional<ServerState>> startServerFromSettings();
  void stopServer();
  QCoro::Task<std::optional<ServerState>> restartServer();
  QCoro::Task<std::optional<ServerState>> restartServerWith(QString alias, int port);

  // The port of the last start when it failed because another program holds that port.
  std::optional<int> portTaken() const { return portTaken_; }

  ServerContext& context() { return context_; }
  ServerEnvironment& environment() { return environment_; }

 private:
  ServerEnvironment environment_;
  ServerContext context_;
  // The server's own routes first, then those of `environment.features`.
  std::vector<std::unique_ptr<PeerRouteFeature>> features_;
  Logger logger_{"Server"};
  std::optional<int> portTaken_;
};

}  // namespace qb
