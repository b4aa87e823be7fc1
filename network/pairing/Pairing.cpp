#include "network/pairing/Pairing.h"

#include "core/LogText.h"
#include "core/Logger.h"
#include "core/SettingsState.h"
#include "core/model/Json.h"
#include "network/client/PeerRequests.h"
#include "network/pairing/BoolChannel.h"
#include "network/pairing/OutgoingPairings.h"
#include "network/exchange/ExchangeIds.h"
#include "network/exchange/PeerUi.h"
#include "network/http/JsonResponse.h"
#include "network/server/PeerRoutes.h"
#include "network/server/RouteBodies.h"
#include "texts/TextCatalog.h"

#include <QScopeGuard>
#include <QTimer>

namespace qb {

namespace {

std::optional<FavoriteDevice> favoriteByFingerprint(const PairingContext& context, const QString& fingerprint) {
  for (const FavoriteDevice& favorite : context.favorites())
    if (favorite.fingerprint == fingerprint) return favorite;
  return std::nullopt;
}

// What the user set for a device before: the name they gave it, its permissions, hidden or not.
void keepUserChoices(FavoriteDevice& candidate, const FavoriteDevice& existing) {
  candidate.editedAlias = existing.editedAlias;
  candidate.allowCopy = existing.allowCopy;
  candidate.allowPaste = existing.allowPaste;
  candidate.hideDevice = existing.hideDevice;
}

// The favourite that an approved pair request stores: the requester as it describes itself, with
// what the user set for it before.
FavoriteDevice pairingCandidate(const PairDto& body, const QString& ownPairId, const QString& ip, int servedPort,
                                const std::optional<FavoriteDevice>& existing) {
  FavoriteDevice candidate;
  candidate.id = ownPairId;
  candidate.fingerprint = body.info.fingerprint;
  candidate.ip = ip;
  candidate.port = body.info.port.value_or(servedPort);
  candidate.alias = body.info.alias;
  candidate.deviceType = body.info.deviceType.value_or(DeviceType::unknown);
  candidate.deviceModel = body.info.deviceModel;
  candidate.pairId = body.pairId;
  if (existing) keepUserChoices(candidate, *existing);
  return candidate;
}

// Brings the window forward unless it is visible with the focus.
QCoro::Task<void> bringWindowForward(PeerUi& ui) {
  if (co_await ui.isWindowMinimized()) {
    co_await ui.showWindow();
    co_return;
  }
  const bool visible = co_await ui.isWindowVisible();
  const bool focused = visible && co_await ui.isWindowFocused();
  if (visible && focused) co_return;
  co_await ui.showWindow();
}

}  // namespace

QString favoriteDisplayName(const FavoriteDevice& favorite) { return favorite.editedAlias.value_or(favorite.alias); }

// ---------------------------------------------------------------------------------------------
// Server side

PairingRoutes::PairingRoutes(ServerContext& context, PairingContext pairing)
    : context_(context), pairing_(std::move(pairing)) {}

QList<PeerRoute> PairingRoutes::routes(const ServedDevice& self) {
  PairingRoutes* h = this;
  return {{"POST", ApiRoute::pair, kSmallJsonBodyLimit, [h, self](std::shared_ptr<HttpRequest> r, qint64 limit) {
             return h->handlePairRequest(std::move(r), limit, self);
           }}};
}

QCoro::Task<HttpResponse> PairingRoutes::handlePairRequest(std::shared_ptr<HttpRequest> request, qint64 bodyLimit,
                                                           ServedDevice self) {
  const PairDto body = co_await readJsonBody<PairDto>(*request, bodyLimit);
  const std::optional<FavoriteDevice> existing = favoriteByFingerprint(pairing_, body.info.fingerprint);
  if (std::optional<HttpResponse> refusal = refuse(*request, body, existing)) co_return std::move(*refusal);

  const QString ip = callerIpOf(*request);
  const QString alias = logSafeText(body.info.alias);
  pairing_.addLogLine(QStringLiteral("[TCP] Received /PAIR from %1, %2").arg(alias, ip));
  const std::shared_ptr<BoolChannel> channel = holdRequest(body.info.fingerprint);
  co_await bringWindowForward(pairing_.ui());

  const QString ownPairId = newRandomId();
  const FavoriteDevice candidate = pairingCandidate(body, ownPairId, ip, self.port, existing);
  const bool approved = co_await askUser(request, candidate, channel);
  releaseRequest(channel);

  if (approved) {
    pairing_.addLogLine(QStringLiteral("[TCP] Approved pairing with %1, %2").arg(alias, ip));
    const PairDto answer{ownDescription(context_, self), ownPairId};
    co_return jsonResponse(200, answer.toJson());
  }
  pairing_.addLogLine(QStringLiteral("[TCP] Declined pairing with %1, %2").arg(alias, ip));
  co_return jsonResponse(403, "Pairing request declined");
}

std::optional<HttpResponse> PairingRoutes::refuse(const HttpRequest& request, const PairDto& body,
                                                  const std::optional<FavoriteDevice>& existing) const {
  if (const auto state = context_.stateOrNull(); state && state->pairResponseHandler) {
    const bool sameDevice = state->pairFingerprint == body.info.fingerprint;
    return jsonResponse(sameDevice ? 429 : 409, "Blocked by another session");
  }
  if (!body.info.version.startsWith(QLatin1Char('Q'))) return jsonResponse(405, "Not allowed");
  // A pairing binds the key the connection presented: the request may name no other.
  if (body.info.fingerprint != presentedFingerprint(request)) return jsonResponse(403, "No permission");
  if (pairing_.settings().blockUnpaired && !(existing && existing->pairId)) return jsonResponse(404, "Not available");
  return std::nullopt;
}

std::shared_ptr<BoolChannel> PairingRoutes::holdRequest(const QString& requester) {
  auto channel = std::make_shared<BoolChannel>();
  context_.update([&](const std::optional<ServerState>& current) -> std::optional<ServerState> {
    if (!current) return std::nullopt;
    ServerState next = *current;
    next.pairFingerprint = requester;
    next.pairResponseHandler = channel;
    return next;
  });
  return channel;
}

void PairingRoutes::releaseRequest(const std::shared_ptr<BoolChannel>& channel) {
  context_.update([&](const std::optional<ServerState>& current) -> std::optional<ServerState> {
    if (!current || current->pairResponseHandler != channel) return current;
    ServerState next = *current;
    next.pairFingerprint = std::nullopt;
    next.pairResponseHandler = nullptr;
    return next;
  });
}

QCoro::Task<bool> PairingRoutes::askUser(std::shared_ptr<HttpRequest> request, FavoriteDevice candidate,
                                         std::shared_ptr<BoolChannel> channel) {
  // The page answers this request only: after a restart of the server another request may be
  // pending, and a late answer must not reach it.
  const ServerContext* context = &context_;
  std::weak_ptr<BoolChannel> weakChannel = channel;
  PairingPageActions actions;
  actions.saveFavorite = pairing_.saveFavorite;
  actions.respond = [context, weakChannel](bool approved) {
    const auto state = context->stateOrNull();
    const auto mine = weakChannel.lock();
    if (mine && state && state->pairResponseHandler == mine) respondToPairRequest(*context, approved);
  };
  // A requester that leaves takes its request with it: it is declined and its page closes, so
  // that it does not keep every other pairing refused for as long as the page stays open.
  auto closePage = std::make_shared<std::function<void()>>();
  actions.whenWithdrawn = [closePage](std::function<void()> close) { *closePage = std::move(close); };
  const std::function<void(bool)> respond = actions.respond;
  auto withdraw = [respond, closePage] {
    respond(false);
    if (*closePage) (*closePage)();
  };
  QObject::connect(request.get(), &HttpRequest::clientGone, channel.get(), withdraw, Qt::QueuedConnection);
  if (request->clientConnected()) co_await pairing_.ui().showPairingRequest(candidate, std::move(actions));
  else respond(false);

  // Without a server (stopped meanwhile) nobody can answer any more: that counts as declined.
  if (const auto state = context_.stateOrNull(); !state || state->pairResponseHandler != channel) channel->close();
  const std::optional<bool> answer = co_await channel->next();
  channel->close();
  co_return answer.value_or(false);
}

void respondToPairRequest(const ServerContext& context, bool approved) {
  const auto state = context.stateOrNull();
  if (!state || !state->pairResponseHandler || state->pairResponseHandler->isClosed()) return;
  const auto channel = state->pairResponseHandler;
  channel->add(approved);
  channel->close();
}

// ---------------------------------------------------------------------------------------------
// Client side

namespace {

// Whether a pair request to `device` goes out: not while an earlier one waits for its answer,
// and, with `confirm` while the window is shown, only once the user confirmed it.
QCoro::Task<bool> mayRequestPairing(PairingContext& context, const Device& device, bool confirm) {
  if (context.pairings().isWaiting(device.fingerprint)) {
    const std::optional<FavoriteDevice> known = favoriteByFingerprint(context, device.fingerprint);
    const QString name = known ? favoriteDisplayName(*known) : device.alias;
    context.ui().showInfo(context.texts().pairing.waitingForApproval(name));
    co_return false;
  }
  if (!confirm || !context.ui().mountedRoot()) co_return true;
  const QString alias = device.alias;
  const std::optional<bool> confirmed = co_await context.ui().confirmPairing(alias);
  co_return context.alive && confirmed == true;
}

// The favourite a pair request offers to store: `device` as it was found, with what the user set
// for it before.
FavoriteDevice requestedFavorite(const Device& device, const std::optional<FavoriteDevice>& existing,
                                 const QString& ownPairId) {
  FavoriteDevice candidate;
  candidate.id = ownPairId;
  candidate.fingerprint = device.fingerprint;
  candidate.ip = device.ip;
  candidate.port = device.port;
  candidate.deviceType = device.deviceType;
  candidate.deviceModel = device.deviceModel;
  candidate.alias = existing ? existing->alias : device.alias;
  if (existing) keepUserChoices(candidate, *existing);
  return candidate;
}

struct PairCall {
  PeerCall call;
  bool unanswered = false;  // the other side's user did not answer in time
};

// Posts the pair request. The other side's user has a bounded time to answer; then the request
// ends, and with it the other side's page.
QCoro::Task<PairCall> callPairRoute(PairingContext& context, const Device& device, const QString& ownPairId,
                                    std::chrono::milliseconds answerWait) {
  const Device self = context.thisDevice();
  const PairDto body{ownRegisterDto(self.alias, self.fingerprint, self.port, context.deviceInfo()), ownPairId};
  auto token = std::make_shared<CancelToken>();
  auto unanswered = std::make_shared<bool>(false);
  QTimer wait;
  wait.setSingleShot(true);
  QObject::connect(&wait, &QTimer::timeout, token.get(), [token, unanswered] {
    *unanswered = true;
    token->cancel();
  });
  wait.start(answerWait);
  PeerCall call = co_await callPeer(context.longClient(), context.addLogLine, ApiRoute::pair, QStringLiteral("/PAIR"),
                                    device, body.toJson(), QStringLiteral("[TCP] Error while pairing with %1: %2"), token);
  wait.stop();
  co_return PairCall{std::move(call), *unanswered};
}

// Tells the user why the request failed: the outcome it ends the pairing with, if any.
QCoro::Task<std::optional<PairingProgress>> reportPairFailure(PairingContext& context, const Device& device,
                                                              const PairCall& sent, const QString& shownName) {
  const TextCatalog& t = context.texts();
  const PeerFailure& what = sent.call.what;
  if (sent.unanswered) {
    context.ui().showError(t.pairing.pairingNoAnswer(shownName));
    co_return PairingProgress::noAnswer;
  }
  if (!what.fromClient) {
    context.ui().showError(sent.call.error);
  } else if (what.status == 403) {
    context.ui().showError(t.pairing.pairingDeclined(shownName));
    co_return PairingProgress::declined;
  } else if (what.status == 409) {
    context.ui().showError(t.transfer.busyWithAnotherRequest(shownName));
  } else if (what.status == 429) {
    context.ui().showInfo(t.pairing.waitingForApproval(shownName));
  } else if (what.kind == PeerFailureKind::connection) {
    co_await context.showUnreachable(device, sent.call.error, shownName);
  } else {
    context.ui().showError(shownName + QStringLiteral(": ") + sent.call.error);
  }
  co_return std::nullopt;
}

// Stores `candidate` with the pair id of the other side's answer: approved once it is stored.
QCoro::Task<std::optional<PairingProgress>> storePairing(PairingContext& context, const Device& device,
                                                         const PeerResponse& response, FavoriteDevice candidate,
                                                         const QString& shownName) {
  const TextCatalog& t = context.texts();
  context.addLogLine(QStringLiteral("[TCP] Pairing response from %1: %2").arg(device.alias).arg(response.status));
  if (response.status != 200) {
    context.ui().showError(t.pairing.pairingFailedWithError(shownName, response.status > 0 ? response.status : -1));
    co_return std::nullopt;
  }
  const std::optional<Json> json = response.json ? response.json : parseJsonText(response.body);
  const std::optional<PairDto> answer = json ? tryFromJson<PairDto>(*json) : std::nullopt;
  if (!answer) {
    context.ui().showError(t.pairing.pairingFailedInvalidResponse(shownName));
    co_return std::nullopt;
  }
  candidate.pairId = answer->pairId;
  try {
    co_await context.saveFavorite(candidate);
  } catch (const std::exception& e) {
    if (context.alive) context.ui().showError(QString::fromUtf8(e.what()));
    co_return std::nullopt;
  }
  if (!context.alive) co_return std::nullopt;
  context.ui().showInfo(t.pairing.pairedWith(shownName));
  co_return PairingProgress::approved;
}

}  // namespace

QCoro::Task<void> sendPairRequest(PairingContext context, Device device, bool confirm) {
  if (!co_await mayRequestPairing(context, device, confirm)) co_return;
  const QString ownPairId = newRandomId();
  const FavoriteDevice candidate =
      requestedFavorite(device, favoriteByFingerprint(context, device.fingerprint), ownPairId);
  const QString shownName = favoriteDisplayName(candidate);

  // A second request confirmed while the first still waits (two sheets) is not sent either.
  OutgoingPairingsNotifier& pairings = context.pairings();
  const std::optional<quint64> serial = pairings.begin(device.fingerprint);
  if (!serial) {
    context.ui().showInfo(context.texts().pairing.waitingForApproval(shownName));
    co_return;
  }
  std::optional<PairingProgress> outcome;
  const QString fingerprint = device.fingerprint;
  // The store lives as long as the container; `alive` says whether that is still so.
  auto end = qScopeGuard([&context, &pairings, &outcome, fingerprint, serial] {
    if (context.alive) pairings.finish(fingerprint, *serial, outcome);
  });

  context.ui().showInfo(context.texts().pairing.pairingRequestSent(shownName));
  const PairCall sent = co_await callPairRoute(context, device, ownPairId, pairings.answerWait());
  if (!context.alive) co_return;
  if (sent.call.failure) outcome = co_await reportPairFailure(context, device, sent, shownName);
  else outcome = co_await storePairing(context, device, *sent.call.response, candidate, shownName);
}

}  // namespace qb
