/*
 * Builds the peer network's providers: the two HTTPS clients and the request service as derived
 * stores, this device as peers see it, and the server's environment. Each derived store gets a
 * lambda that reads the container afresh and the list of stores it depends on. The server
 * environment hands out functions over the container instead of values, and adds the exchange
 * routes built from the transfer, pairing and copy-and-paste contexts.
 */
#include "network/NetworkProviders.h"

#include "core/Providers.h"
#include "core/SettingsState.h"
#include "network/ExchangeWiring.h"
#include "network/copypaste/CopyPaste.h"
#include "network/discovery/DiscoveryProviders.h"
#include "network/pairing/Pairing.h"
#include "network/state/NetworkLog.h"
#include "network/transfer/ReceiveSessions.h"

namespace qb {

namespace {

// The transfer routes are made first because the copy-and-paste routes are given *transfers.
// Moving the unique_ptr into the vector afterwards keeps the object at the same address, so any
// reference to it stays valid while the vector owns both. Route order is pairing, copy and paste,
// transfers.
std::vector<std::unique_ptr<PeerRouteFeature>> exchangeRoutes(AppContainer& container, ServerContext& context,
                                                               const ServerEnvironment& environment) {
  auto transfers = std::make_unique<TransferRoutes>(context, containerTransferContext(container),
                                                    environment.receiveIdleTimeoutMs);
  std::vector<std::unique_ptr<PeerRouteFeature>> features;
  features.push_back(std::make_unique<PairingRoutes>(context, containerPairingContext(container)));
  features.push_back(std::make_unique<CopyPasteRoutes>(context, containerCopyPasteContext(container), *transfers));
  features.push_back(std::move(transfers));
  return features;
}

}  // namespace

// Both clients present this device's identity certificate and key; only the timeout differs
// between them.
std::shared_ptr<PeerClient> createPeerClient(std::chrono::milliseconds timeout, const StoredSecurityContext& identity) {
  return std::make_shared<PeerClient>(timeout, identityCertificate(identity), identityPrivateKey(identity));
}

// Each function reads the security context or settings when called, so a new identity or a changed
// port reaches whoever calls it after the change without rebuilding the environment.
ServerEnvironment containerServerEnvironment(AppContainer& container) {
  AppContainer* c = &container;
  ServerEnvironment environment;
  environment.certificate = [c] { return identityCertificate(c->read(securityContextProvider).state()); };
  environment.privateKey = [c] { return identityPrivateKey(c->read(securityContextProvider).state()); };
  environment.fingerprint = [c] { return c->read(securityContextProvider).state().certificateHash; };
  environment.deviceName = [c] { return c->read(settingsProvider).state().deviceName; };
  environment.port = [c] { return c->read(settingsProvider).state().port; };
  environment.device = containerDeviceRoutesContext(container);
  environment.features = [c](ServerContext& context, const ServerEnvironment& environment) {
    return exchangeRoutes(*c, context, environment);
  };
  return environment;
}

const Provider<DerivedStore<HttpClients>> httpClientsProvider{
    "httpClientsProvider", [](AppContainer& c) {
      // Read once here only so it can be listed as the dependency; the lambda reads it again
      // through the container, so both clients come from the same identity.
      auto& identity = c.read(securityContextProvider);
      AppContainer* container = &c;
      return std::make_shared<DerivedStore<HttpClients>>(
          [container] {
            const StoredSecurityContext& id = container->read(securityContextProvider).state();
            return HttpClients{createPeerClient(kShortClientTimeout, id), createPeerClient(kLongClientTimeout, id)};
          },
          std::initializer_list<StoreBase*>{&identity});
    }};

// The service gets the short client and its own fingerprint as values, but its register data and
// log as functions, so those stay current between rebuilds.
const Provider<DerivedStore<std::shared_ptr<PeerRequestService>>> peerRequestServiceProvider{
    "peerRequestServiceProvider", [](AppContainer& c) {
      auto& clients = c.read(httpClientsProvider);
      auto& identity = c.read(securityContextProvider);
      auto& device = c.read(deviceInfoProvider);
      AppContainer* container = &c;
      return std::make_shared<DerivedStore<std::shared_ptr<PeerRequestService>>>(
          [container] {
            return std::make_shared<PeerRequestService>(
                container->read(httpClientsProvider).state().shortClient,
                container->read(securityContextProvider).state().certificateHash,
                [container] { return ownRegisterDto(*container); },
                [container](const QString& line) { addLogLine(*container, line); });
          },
          std::initializer_list<StoreBase*>{&clients, &identity, &device});
    }};

const Provider<DerivedStore<Device>> thisDeviceProvider{
    "thisDeviceProvider", [](AppContainer& c) {
      auto& network = c.read(networkStateProvider);
      auto& server = c.read(serverProvider);
      auto& device = c.read(deviceInfoProvider);
      AppContainer* container = &c;
      return std::make_shared<DerivedStore<Device>>(
          [container] {
            return describeThisDevice(container->read(networkStateProvider).state(),
                                      container->read(serverProvider).state(),
                                      container->read(deviceInfoProvider).state(),
                                      container->read(securityContextProvider).state());
          },
          std::initializer_list<StoreBase*>{&network, &server, &device});
    }};

// Example: the settings say port 5000 but the running server listens on 5001; peers are told 5001.
RegisterDto ownRegisterDto(AppContainer& container) {
  const auto& running = container.read(serverProvider).state();
  const SettingsState& settings = container.read(settingsProvider).state();
  return ownRegisterDto(running ? running->alias : settings.deviceName,
                        container.read(securityContextProvider).state().certificateHash,
                        running ? running->port : settings.port, container.read(deviceInfoProvider).state());
}

std::shared_ptr<PeerRequestService> peerRequests(AppContainer& container) {
  return container.read(peerRequestServiceProvider).state();
}

// The log entry is written here, and the rethrow lets startNetworkServices pass the message to its
// onServerError callback.
QCoro::Task<std::optional<ServerState>> startServerFromSettings(AppContainer& container) {
  try {
    co_return co_await container.read(serverProvider).startServerFromSettings();
  } catch (const std::exception& e) {
    Logger("Server").warning("Failed to start server", QString::fromUtf8(e.what()));
    throw;
  }
}

}  // namespace qb
