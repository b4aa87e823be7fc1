/*
 * Runs both sides of pairing two devices. On the server, handlePairRequest checks a /PAIR body
 * against the caller's TLS fingerprint and the settings, records a BoolChannel as the one pending
 * request in the server state, shows the pairing page and waits for the answer that
 * respondToPairRequest puts on that channel. On approval it replies with this device's description
 * and a fresh pair id. On the client, sendPairRequest may ask the user first, posts the request,
 * maps each failure status to a message and saves the peer as a favourite with the pair id the
 * other side returned.
 */
#include "network/exchange/Pairing.h"

#include "core/LogText.h"
#include "core/Logger.h"
#include "core/SettingsState.h"
#include "core/model/Json.h"
#include "network/NetworkProviders.h"
#include "network/discovery/DiscoveryProviders.h"
#include "network/exchange/BoolChannel.h"
#include "network/exchange/ExchangeIds.h"
#include "network/exchange/ExchangeUi.h"
#include "network/server/RouteBodies.h"
#include "network/http/JsonResponse.h"
#include "network/server/PeerRoutes.h"
#include "network/state/FavoriteDevices.h"
#include "network/state/NetworkLog.h"
#include "texts/TextCatalog.h"
#include "locales/LocaleSettings.h"

namespace qb {

namespace {

// A linear search of the stored favourites: the first one with that fingerprint is returned, and
// none when nothing matches.
std::optional<FavoriteDevice> favoriteByFingerprint(AppContainer& container, const QString& fingerprint) {
  for (const FavoriteDevice& favorite : container.read(favoriteDevicesProvider).state())
    if (favorite.fingerprint == fingerprint) return favorite;
  return std::nullopt;
}

// Brings the window forward unless it is visible with the focus.
QCoro::Task<void> bringWindowForward(ExchangeUi& ui) {
  // A minimized window only needs showing, so its visibility and focus are asked about only when
  // it is not minimized.
  if (co_await ui.isWindowMinimized()) {
    co_await ui.showWindow();
    co_return;
  }
  const bool visible = co_await ui.isWindowVisible();
  // Focus is queried only for a visible window, so a hidden one costs a single query.
  const bool focused = visible && co_await ui.isWindowFocused();
  if (visible && focused) co_return;
  co_await ui.showWindow();
}

// A free coroutine rather than a coroutine lambda: g++ 12 mishandles by-value parameters of those.
QCoro::Task<void> saveFavoriteDevice(AppContainer* container, FavoriteDevice favorite) {
  SaveFavoriteAction action{std::move(favorite)};
  co_await container->read(favoriteDevicesProvider).dispatch(std::move(action));
}

}  // namespace

// The user's edited alias when one is set, else the alias the device announced.
QString favoriteDisplayName(const FavoriteDevice& favorite) { return favorite.editedAlias.value_or(favorite.alias); }

// ---------------------------------------------------------------------------------------------
// Server side

QCoro::Task<HttpResponse> PeerRouteHandlers::handlePairRequest(std::shared_ptr<HttpRequest> request, QString alias,
                                                               QString fingerprint, int port) {
  AppContainer& container = context_.container();
  const PairDto body = co_await readJsonBody<PairDto>(*request);

  // Only one pairing request may be pending at a time. A repeat from the same fingerprint gets
  // 429, which the client shows as still waiting for approval; any other device gets 409.
  if (const auto state = context_.stateOrNull(); state && state->pairResponseHandler) {
    const bool sameDevice = state->pairFingerprint == body.info.fingerprint;
    co_return jsonResponse(sameDevice ? 429 : 409, "Blocked by another session");
  }
  if (!body.info.version.startsWith(QLatin1Char('Q'))) co_return jsonResponse(405, "Not allowed");
  // A pairing binds the key the connection presented: the request may name no other.
  if (body.info.fingerprint != presentedFingerprint(*request)) co_return jsonResponse(403, "No permission");

  // With blockUnpaired set, only a device already stored as a favourite with a pair id may ask;
  // every other caller gets 404.
  const std::optional<FavoriteDevice> existing = favoriteByFingerprint(container, body.info.fingerprint);
  if (container.read(settingsProvider).state().blockUnpaired && !(existing && existing->pairId))
    co_return jsonResponse(404, "Not available");

  const QString ip = callerIpOf(*request);
  addLogLine(container, QStringLiteral("[TCP] Received /PAIR from %1, %2").arg(logSafeText(body.info.alias), ip));

  auto channel = std::make_shared<BoolChannel>();
  const QString requester = body.info.fingerprint;
  // Marks this request as the pending one; when there is no server state, the update leaves it as
  // none.
  context_.update([&](const std::optional<ServerState>& current) -> std::optional<ServerState> {
    if (!current) return std::nullopt;
    ServerState next = *current;
    next.pairFingerprint = requester;
    next.pairResponseHandler = channel;
    return next;
  });

  ExchangeUi& ui = container.read(exchangeUiProvider);
  co_await bringWindowForward(ui);

  // This side's pair id for the peer, sent back only on approval; the peer's own pair id from the
  // body is kept on the candidate.
  const QString ownPairId = newRandomId();
  FavoriteDevice candidate;
  candidate.id = ownPairId;
  candidate.fingerprint = body.info.fingerprint;
  candidate.ip = ip;
  // The port from the body, else the port this route was given.
  candidate.port = body.info.port.value_or(port);
  candidate.alias = body.info.alias;
  candidate.deviceType = body.info.deviceType.value_or(DeviceType::unknown);
  candidate.deviceModel = body.info.deviceModel;
  candidate.pairId = body.pairId;
  // A device paired before keeps the copy, paste, hide and alias choices the user made for it.
  if (existing) {
    candidate.allowCopy = existing->allowCopy;
    candidate.allowPaste = existing->allowPaste;
    candidate.hideDevice = existing->hideDevice;
    candidate.editedAlias = existing->editedAlias;
  }

  // The page answers this request only: after a restart of the server another request may be
  // pending, and a late answer must not reach it.
  const ServerContext* context = &context_;
  PeerRouteHandlers* self = this;
  std::weak_ptr<BoolChannel> weakChannel = channel;
  PairingPageActions actions;
  AppContainer* c = &container;
  // The page saves the favourite through the free coroutine above, holding only a raw pointer to
  // the container.
  actions.saveFavorite = [c](FavoriteDevice favorite) { return saveFavoriteDevice(c, std::move(favorite)); };
  actions.respond = [context, self, weakChannel](bool approved) {
    const auto state = context->stateOrNull();
    const auto mine = weakChannel.lock();
    // Channels are compared by pointer, so an answer is forwarded only while this request's own
    // channel is still the one held in the server state.
    if (mine && state && state->pairResponseHandler == mine) self->respondToPairRequest(approved);
  };
  // Completes when the page closes; the detached interface calls respond(false) before returning.
  co_await ui.showPairingRequest(candidate, std::move(actions));

  // Without a server (stopped meanwhile) nobody can answer any more: that counts as declined.
  if (const auto state = context_.stateOrNull(); !state || state->pairResponseHandler != channel) channel->close();
  // Waits for the single value that respondToPairRequest adds; a channel closed without one yields
  // none, which is treated as declined.
  const std::optional<bool> answer = co_await channel->next();
  const bool approved = answer.value_or(false);
  channel->close();

  // Clears the pending request only while it is still this one, so the state of a newer request
  // survives.
  context_.update([&](const std::optional<ServerState>& current) -> std::optional<ServerState> {
    if (!current || current->pairResponseHandler != channel) return current;
    ServerState next = *current;
    next.pairFingerprint = std::nullopt;
    next.pairResponseHandler = nullptr;
    return next;
  });

  if (approved) {
    addLogLine(container, QStringLiteral("[TCP] Approved pairing with %1, %2").arg(logSafeText(body.info.alias), ip));
    // On approval each side ends up holding the other's pair id: the requester's came in the body,
    // and ownPairId goes back in the reply.
    const PairDto answer{ownDescription(alias, fingerprint, port), ownPairId};
    co_return jsonResponse(200, answer.toJson());
  }
  addLogLine(container, QStringLiteral("[TCP] Declined pairing with %1, %2").arg(logSafeText(body.info.alias), ip));
  co_return jsonResponse(403, "Pairing request declined");
}

// Answers are ignored when nothing is pending or the channel is already closed, so only the first
// one counts; closing the channel wakes the waiting handler.
void PeerRouteHandlers::respondToPairRequest(bool approved) {
  const auto state = context_.stateOrNull();
  if (!state || !state->pairResponseHandler || state->pairResponseHandler->isClosed()) return;
  const auto channel = state->pairResponseHandler;
  channel->add(approved);
  channel->close();
}

// ---------------------------------------------------------------------------------------------
// Client side

QCoro::Task<void> sendPairRequest(AppContainer& container, Device device, bool confirm) {
  // Tracks whether the container still exists across each suspension; it is checked after every
  // co_await before the container is used.
  QPointer<AppContainer> alive(&container);
  // The sheet is shown only when confirmation is asked for and a root context is mounted; any
  // answer other than true cancels.
  if (confirm && mountedRootContext(container)) {
    const QString alias = device.alias;
    const std::optional<bool> confirmed = co_await container.read(exchangeUiProvider).confirmPairing(alias);
    if (!alive || confirmed != true) co_return;
  }

  const std::optional<FavoriteDevice> existing = favoriteByFingerprint(container, device.fingerprint);
  const QString ownPairId = newRandomId();
  FavoriteDevice candidate;
  candidate.id = ownPairId;
  candidate.fingerprint = device.fingerprint;
  candidate.ip = device.ip;
  candidate.port = device.port;
  candidate.deviceType = device.deviceType;
  candidate.deviceModel = device.deviceModel;
  // A known device keeps its stored alias and the user's settings for it.
  candidate.alias = existing ? existing->alias : device.alias;
  if (existing) {
    candidate.editedAlias = existing->editedAlias;
    candidate.allowCopy = existing->allowCopy;
    candidate.allowPaste = existing->allowPaste;
    candidate.hideDevice = existing->hideDevice;
  }
  const QString shownName = favoriteDisplayName(candidate);
  const TextCatalog& t = currentTranslations(container);

  const Device self = container.read(thisDeviceProvider).state();
  const PairDto body{ownRegisterDto(self.alias, self.fingerprint, self.port, container.read(deviceInfoProvider).state()),
                     ownPairId};
  showInfo(container, t.pairing.pairingRequestSent(shownName));
  // Posts the body to the peer's /PAIR route; a failed call is reported through call.failure and
  // the fields below rather than as an exception.
  const PeerCall call =
      co_await callPeer(container.read(httpClientsProvider).state().longClient, networkLogWriter(container),
                        ApiRoute::pair, QStringLiteral("/PAIR"), device, body.toJson(),
                        QStringLiteral("[TCP] Error while pairing with %1: %2"));
  if (!alive) co_return;

  if (call.failure) {
    const QString& error = call.error;
    const PeerFailure& what = call.what;
    // Errors that did not come from the peer show the raw text. Peer statuses mirror the server
    // side: 403 means declined, 409 busy with another device, and 429 an earlier request from here
    // still pending.
    if (!what.fromClient) {
      showError(container, error);
    } else if (what.status == 403) {
      showError(container, t.pairing.pairingDeclined(shownName));
    } else if (what.status == 409) {
      showError(container, t.transfer.busyWithAnotherRequest(shownName));
    } else if (what.status == 429) {
      showInfo(container, t.pairing.waitingForApproval(shownName));
    } else if (what.kind == PeerFailureKind::connection) {
      co_await showUnreachable(container, device, error, shownName);
    } else {
      showError(container, shownName + QStringLiteral(": ") + error);
    }
    co_return;
  }

  const PeerResponse& response = *call.response;
  addLogLine(container, QStringLiteral("[TCP] Pairing response from %1: %2").arg(device.alias).arg(response.status));
  if (response.status != 200) {
    // A status that is not positive is shown as -1.
    showError(container, t.pairing.pairingFailedWithError(shownName, response.status > 0 ? response.status : -1));
    co_return;
  }
  // The JSON parsed during the call is used when present, else the raw body is parsed; any failure
  // counts as an invalid response.
  const std::optional<Json> json = response.json ? response.json : parseJsonText(response.body);
  const std::optional<PairDto> answer = json ? tryFromJson<PairDto>(*json) : std::nullopt;
  if (!answer) {
    showError(container, t.pairing.pairingFailedInvalidResponse(shownName));
    co_return;
  }
  FavoriteDevice paired = candidate;
  paired.pairId = answer->pairId;
  // A failed save is shown as an error, and no success message follows.
  try {
    SaveFavoriteAction action{paired};
    co_await container.read(favoriteDevicesProvider).dispatch(std::move(action));
  } catch (const std::exception& e) {
    if (alive) showError(container, QString::fromUtf8(e.what()));
    co_return;
  }
  if (alive) showInfo(container, t.pairing.pairedWith(shownName));
}

// The same request, with the confirmation sheet asked first.
QCoro::Task<void> sendPairConfirmed(AppContainer& container, Device device) {
  co_await sendPairRequest(container, std::move(device), true);
}

}  // namespace qb
