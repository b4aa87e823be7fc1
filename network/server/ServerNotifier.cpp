/*
 * Runs the server's lifecycle and holds the context that route handlers share. The state is empty
 * while stopped and holds the HttpServer, alias and port while running; ServerContext reads and
 * replaces it for the handlers. The constructor builds the feature list once. Each start asks
 * every feature for routes bound to that start's ServedDevice, sets up TLS from the stored
 * identity, and listens before the state is set. Restarts stop first, then start.
 */
#include "network/server/ServerNotifier.h"

#include "core/Persistence.h"
#include "network/server/PeerRoutes.h"

#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>

#include <stdexcept>

namespace qb {

// Used when the requested port is outside 0..65535; for example, 70000 or -1 becomes 49282, while
// 0 passes through.
inline constexpr int kDefaultPort = 49282;

ServerContext::ServerContext(DeviceRoutesContext device, ServerNotifier& notifier)
    : device_(std::move(device)), notifier_(notifier) {}

QObject* ServerContext::guard() const { return &notifier_; }

const ServerState& ServerContext::state() const {
  const auto& current = notifier_.state();
  // Handlers that can run while the server is stopped must use stateOrNull instead.
  if (!current) throw std::logic_error("Server is not running");
  return *current;
}

std::optional<ServerState> ServerContext::stateOrNull() const { return notifier_.state(); }

void ServerContext::update(
    const std::function<std::optional<ServerState>(const std::optional<ServerState>&)>& update) const {
  // An update that returns none leaves the notifier in the stopped state.
  notifier_.setState(update(notifier_.state()));
}

ServerNotifier::ServerNotifier(ServerEnvironment environment)
    : Store<std::optional<ServerState>>(std::nullopt),
      environment_(std::move(environment)),
      context_(environment_.device, *this) {
  // DeviceRoutes goes first, so its routes are added to every router before those of the other
  // features.
  features_.push_back(std::make_unique<DeviceRoutes>(context_));
  if (environment_.features)
    for (auto& feature : environment_.features(context_, environment_)) features_.push_back(std::move(feature));
}

ServerNotifier::~ServerNotifier() {
  if (state() && state()->httpServer) state()->httpServer->close();
}

QCoro::Task<std::optional<ServerState>> ServerNotifier::startServer(QString alias, int port) {
  // A start while running returns none and leaves both the state and portTaken_ unchanged.
  if (state()) {
    logger_.info("Server already running.");
    co_return std::nullopt;
  }
  alias = alias.trimmed();
  // An alias of only whitespace falls back to the default device name.
  if (alias.isEmpty()) alias = defaultDeviceName();
  if (port < 0 || port > 65535) port = kDefaultPort;

  const ServedDevice self{alias, environment_.fingerprint(), port};
  HttpRouter router;
  // A fresh router is built on every start, so a restart under a new alias or port describes the
  // device with the new values.
  for (const auto& feature : features_) addPeerRoutes(feature->routes(self), router);
  logger_.info("Starting server...");

  QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
  tls.setLocalCertificate(environment_.certificate());
  tls.setPrivateKey(environment_.privateKey());
  // A certificate or key that Qt cannot use is refused before any bind is tried.
  if (tls.localCertificate().isNull() || tls.privateKey().isNull())
    throw std::runtime_error("The stored identity cannot be used for the server");

  auto server = std::make_shared<HttpServer>(std::move(router), tls, environment_.limits);
  if (!server->listen(environment_.bindAddress, quint16(port))) {
    // The port is recorded only when the address was in use; any other listen error clears it.
    portTaken_ = server->addressInUse() ? std::optional<int>(port) : std::nullopt;
    throw std::runtime_error(
        QStringLiteral("Failed to start the server on port %1: %2").arg(port).arg(server->errorString()).toStdString());
  }
  portTaken_ = std::nullopt;

  ServerState next;
  next.httpServer = std::move(server);
  next.alias = alias;
  next.port = port;
  logger_.info(QStringLiteral("Server started. (Port: %1, HTTPS only)").arg(port));
  // The state is set only after listening succeeded, so a failed start leaves the notifier
  // stopped.
  setState(next);
  co_return next;
}

QCoro::Task<std::optional<ServerState>> ServerNotifier::startServerFromSettings() {
  co_return co_await startServer(environment_.deviceName(), environment_.port());
}

void ServerNotifier::stopServer() {
  logger_.info("Stopping server...");
  if (state() && state()->httpServer) state()->httpServer->close();
  setState(std::nullopt);
  logger_.info("Server stopped.");
}

QCoro::Task<std::optional<ServerState>> ServerNotifier::restartServer() {
  // Stopping first lets startServer's running check pass; if the start then fails, the server
  // stays stopped.
  stopServer();
  co_return co_await startServerFromSettings();
}

QCoro::Task<std::optional<ServerState>> ServerNotifier::restartServerWith(QString alias, int port) {
  stopServer();
  co_return co_await startServer(std::move(alias), port);
}

}  // namespace qb
