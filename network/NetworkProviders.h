#pragma once

// The peer network's providers in the container: the server, the two HTTPS clients, the small
// discovery requests and this device as peers see it.

#include "core/AppContainer.h"
#include "core/Identity.h"
#include "core/Platform.h"
#include "core/State.h"
#include "core/model/Device.h"
#include "core/model/ProtocolDtos.h"
#include "core/model/States.h"
#include "network/client/PeerClient.h"
#include "network/client/PeerRequests.h"
#include "network/server/ServerNotifier.h"

#include <chrono>
#include <memory>

namespace qb {

// Connect and send time-outs of the two clients.
inline constexpr std::chrono::milliseconds kShortClientTimeout{2'000};
inline constexpr std::chrono::milliseconds kLongClientTimeout{30LL * 24 * 60 * 60 * 1000};

std::shared_ptr<PeerClient> createPeerClient(std::chrono::milliseconds timeout, const StoredSecurityContext& identity);

// The short client serves info, hello, cancel and the own-server probe; the long one pair, copy,
// paste and upload.
struct HttpClients {
  std::shared_ptr<PeerClient> shortClient;
  std::shared_ptr<PeerClient> longClient;

  bool operator==(const HttpClients&) const = default;
};

// The server's environment in the container: identity, settings' name and port, the context of its
// own routes, and the routes of pairing, copy and paste and the transfers.
ServerEnvironment containerServerEnvironment(AppContainer& container);

inline const Provider<ServerNotifier> serverProvider{
    "serverProvider",
    [](AppContainer& c) { return std::make_shared<ServerNotifier>(containerServerEnvironment(c)); }};

// Made anew when the identity changes; requests under way finish on the clients they started on.
extern const Provider<DerivedStore<HttpClients>> httpClientsProvider;
extern const Provider<DerivedStore<std::shared_ptr<PeerRequestService>>> peerRequestServiceProvider;
// ip: first local address or "-"; port and alias of the running server, else -1 and "-".
extern const Provider<DerivedStore<Device>> thisDeviceProvider;

// ... under the running server's alias and port, else the settings'.
RegisterDto ownRegisterDto(AppContainer& container);

// The current request service; hold the pointer while a request runs.
std::shared_ptr<PeerRequestService> peerRequests(AppContainer& container);

// The server start after the first frame; a failure is logged on "Server" and rethrown so that
// the caller can show it.
QCoro::Task<std::optional<ServerState>> startServerFromSettings(AppContainer& container);

}  // namespace qb
