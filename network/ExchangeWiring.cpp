/*
 * Fills each exchange feature's context from the container: pairing, copy and paste, sending,
 * receiving transfers and the device's own routes. Every function placed in a context captures
 * only the container's address and reads its provider when it is called, so a context built once
 * still sees later state such as rebuilt clients or a new locale. The shared fields come from
 * fillBase. The public entry points each build a fresh send or pairing context and pass it to the
 * feature's function of the same name.
 */
#include "network/ExchangeWiring.h"

#include "clipboard/ClipboardNotifier.h"
#include "clipboard/ClipboardOperations.h"
#include "clipboard/History.h"
#include "core/Providers.h"
#include "locales/LocaleSettings.h"
#include "network/NetworkProviders.h"
#include "network/copypaste/CopyPaste.h"
#include "network/copypaste/SendClipboard.h"
#include "network/discovery/DiscoveryProviders.h"
#include "network/exchange/PeerUi.h"
#include "network/pairing/OutgoingPairings.h"
#include "network/pairing/Pairing.h"
#include "network/server/PeerRoutes.h"
#include "network/state/FavoriteDevices.h"
#include "network/state/NetworkLog.h"
#include "network/transfer/ReceiveSessions.h"
#include "network/transfer/SendSessions.h"
#include "texts/TextCatalog.h"

#include <QPointer>

namespace qb {

namespace {

// Free coroutines: the contexts' functions only forward to them, so no coroutine refers to the
// captures of a function object.
QCoro::Task<void> editEmptyClipboard(AppContainer* c) {
  PeerUi& ui = peerUi(*c);
  TextEditPrompt* prompt = ui.textEditPrompt();
  auto context = ui.mountedRoot();
  // Both the prompt and the mounted root must exist; without either the edit is skipped with no
  // message.
  if (!prompt || !context) co_return;
  co_await editClipboardText(*c, *prompt, context, std::nullopt);
}

QCoro::Task<void> saveFavorite(AppContainer* c, FavoriteDevice favorite) {
  SaveFavoriteAction action{std::move(favorite)};
  co_await c->read(favoriteDevicesProvider).dispatch(std::move(action));
}

QCoro::Task<void> updateFavoriteAddress(AppContainer* c, QString fingerprint, QString alias, QString ip, int port) {
  UpdateFavoriteAddressAction action{std::move(fingerprint), std::move(alias), std::move(ip), port};
  co_await c->read(favoriteDevicesProvider).dispatch(std::move(action));
}

QCoro::Task<void> showWindow(AppContainer* c) {
  const auto& hooks = c->read(peerWindowHooksProvider);
  // The window hook is optional; when it is unset, showing the window does nothing instead of
  // failing.
  if (hooks.showWindow) co_await hooks.showWindow();
}

// The message for a request that reached no peer: the client's `error` while `device` still
// answers a fresh probe, else that the device (shown as `shownName`) is offline.
QCoro::Task<void> showUnreachable(AppContainer* c, Device device, QString error, QString shownName) {
  // The probe suspends this coroutine, so the container is watched through QPointer; if it is
  // destroyed meanwhile, the check below returns before it is touched.
  QPointer<AppContainer> alive(c);
  bool stillThere = false;
  try {
    stillThere = co_await c->read(nearbyDevicesProvider).recheckDevice(device);
  } catch (...) {
    // A probe that fails counts as an offline device.
  }
  if (!alive) co_return;
  // Example: a send fails with a client error; if the device still answers the probe the user sees
  // that error, otherwise the catalog's offline text with the shown name, in the current locale.
  peerUi(*c).showError(stillThere ? error : currentTranslations(*c).deviceList.deviceOffline(shownName));
}

// Sets the fields every exchange context shares; texts looks up the current catalog on each call,
// so messages follow a locale change made after the context was built.
void fillBase(ExchangeBase& base, AppContainer* c) {
  base.alive = c;
  base.addLogLine = [c](const QString& line) { addLogLine(*c, line); };
  base.texts = [c]() -> const TextCatalog& { return currentTranslations(*c); };
  base.settings = [c] { return c->read(settingsProvider).state(); };
  base.ui = [c]() -> PeerUi& { return peerUi(*c); };
}

// Shared by the copy-and-paste, send and transfer contexts, so all three add entries through the
// same history provider.
std::function<QCoro::Task<void>(ClipboardEntry)> historyAdder(AppContainer* c) {
  return [c](ClipboardEntry entry) { return c->read(historyProvider).addHistoryEntry(std::move(entry)); };
}

// Used by both pairing and sending, so an unreachable peer gets the same probe and message in
// each.
std::function<QCoro::Task<void>(Device, QString, QString)> unreachableMessage(AppContainer* c) {
  return [c](Device device, QString error, QString shownName) {
    return showUnreachable(c, std::move(device), std::move(error), std::move(shownName));
  };
}

}  // namespace

// Pairing reads the long client on each call, so a pairing started after the clients are rebuilt
// goes out on the new ones.
PairingContext containerPairingContext(AppContainer& container) {
  AppContainer* c = &container;
  PairingContext context;
  fillBase(context, c);
  context.deviceInfo = [c] { return c->read(deviceInfoProvider).state(); };
  context.thisDevice = [c] { return c->read(thisDeviceProvider).state(); };
  context.favorites = [c] { return c->read(favoriteDevicesProvider).state(); };
  context.saveFavorite = [c](FavoriteDevice favorite) { return saveFavorite(c, std::move(favorite)); };
  context.longClient = [c] { return c->read(httpClientsProvider).state().longClient; };
  context.showUnreachable = unreachableMessage(c);
  context.pairings = [c]() -> OutgoingPairingsNotifier& { return c->read(outgoingPairingsProvider); };
  return context;
}

CopyPasteContext containerCopyPasteContext(AppContainer& container) {
  AppContainer* c = &container;
  CopyPasteContext context;
  fillBase(context, c);
  context.favorites = [c] { return c->read(favoriteDevicesProvider).state(); };
  context.clipboard = [c] { return c->read(clipboardProvider).state(); };
  context.sendSide = [c]() -> SendSideAccess& { return c->read(sendSideProvider); };
  context.copyToClipboard = [c](ClipboardEntry entry, std::shared_ptr<ClipboardUiContext> ui, QString message) {
    return copyEntryToClipboard(*c, std::move(entry), std::move(ui), std::move(message));
  };
  context.addHistoryEntry = historyAdder(c);
  return context;
}

// The send context reaches both clients, the server's receive state and the pairing entry point,
// so a send can cancel a receive in progress or start pairing.
SendContext containerSendContext(AppContainer& container) {
  AppContainer* c = &container;
  SendContext context;
  fillBase(context, c);
  context.longClient = [c] { return c->read(httpClientsProvider).state().longClient; };
  context.shortClient = [c] { return c->read(httpClientsProvider).state().shortClient; };
  context.showUnreachable = unreachableMessage(c);
  context.editEmptyClipboard = [c] { return editEmptyClipboard(c); };
  context.addHistoryEntry = historyAdder(c);
  context.sessions = [c]() -> SendSessionsNotifier& { return c->read(sendSessionsProvider); };
  context.progress = [c]() -> TransferProgressNotifier& { return c->read(transferProgressProvider); };
  // Pairing from a send goes through the container-level entry point, which builds its own pairing
  // context on each call.
  context.pair = [c](Device device, bool confirm) { return sendPairRequest(*c, std::move(device), confirm); };
  // Empty when the server is not running or has no receive session; otherwise the device that is
  // sending to this one.
  context.receivingFrom = [c]() -> std::optional<Device> {
    const auto& state = c->read(serverProvider).state();
    if (!state || !state->session) return std::nullopt;
    return state->session->sender;
  };
  // Also empty while the server is stopped, whatever copy id was set before.
  context.expectedCopyId = [c]() -> std::optional<QString> {
    const auto& state = c->read(serverProvider).state();
    return state ? state->copyId : std::nullopt;
  };
  context.setExpectedCopyId = [c](std::optional<QString> copyId) {
    setExpectedCopyId(c->read(serverProvider).context(), std::move(copyId));
  };
  // Cancelling also needs the transfer context, built here at call time from the same container.
  context.cancelReceiving = [c] {
    cancelReceiveSession(c->read(serverProvider).context(), containerTransferContext(*c));
  };
  return context;
}

TransferContext containerTransferContext(AppContainer& container) {
  AppContainer* c = &container;
  TransferContext context;
  fillBase(context, c);
  context.shortClient = [c] { return c->read(httpClientsProvider).state().shortClient; };
  context.sendSide = [c]() -> SendSideAccess& { return c->read(sendSideProvider); };
  context.prepareClipboard = [c](ClipboardEntry entry) { return prepareEntryForClipboard(*c, std::move(entry)); };
  context.writeClipboard = [c](const PreparedEntry& prepared) { return writePreparedEntry(*c, prepared); };
  context.addHistoryEntry = historyAdder(c);
  context.favorites = [c] { return c->read(favoriteDevicesProvider).state(); };
  return context;
}

// The device routes get none of the fillBase fields: only logging, device info, favourites,
// favourite addresses, the nearby list, the multicast announcers and the window hook.
DeviceRoutesContext containerDeviceRoutesContext(AppContainer& container) {
  AppContainer* c = &container;
  DeviceRoutesContext context;
  context.addLogLine = [c](const QString& line) { addLogLine(*c, line); };
  context.deviceInfo = [c] { return c->read(deviceInfoProvider).state(); };
  context.favorites = [c] { return c->read(favoriteDevicesProvider).state(); };
  context.updateFavoriteAddress = [c](QString fingerprint, QString alias, QString ip, int port) {
    return updateFavoriteAddress(c, std::move(fingerprint), std::move(alias), std::move(ip), port);
  };
  context.nearby = [c]() -> NearbyDevicesNotifier& { return nearbyDevicesOf(*c); };
  context.announcers = [c]() -> AnnouncementGate& { return multicastServiceOf(*c).announcers(); };
  context.showWindow = [c] { return showWindow(c); };
  return context;
}

// The send side holds one send context; because that context reads everything at call time, it
// stays current for the provider's life.
const Provider<SendSideAccess> sendSideProvider{"sendSideProvider", [](AppContainer& c) -> std::shared_ptr<SendSideAccess> {
                                                  return std::make_shared<ContainerSendSide>(containerSendContext(c));
                                                }};

// Builds a new pairing context for each request and forwards the device and the confirm flag
// unchanged.
QCoro::Task<void> sendPairRequest(AppContainer& container, Device device, bool confirm) {
  return sendPairRequest(containerPairingContext(container), std::move(device), confirm);
}

QCoro::Task<void> sendPairConfirmed(AppContainer& container, Device device) {
  return sendPairRequest(container, std::move(device), true);
}

// Like the other wrappers below, builds a fresh send context per call and forwards every argument
// unchanged.
QCoro::Task<void> sendClipboard(AppContainer& container, ClipboardState clipboard,
                                std::optional<FavoriteDevice> favorite, Device target, std::optional<QString> copyId) {
  return sendClipboard(containerSendContext(container), std::move(clipboard), std::move(favorite), std::move(target),
                       std::move(copyId));
}

QCoro::Task<void> uploadFiles(AppContainer& container, QString sessionId, std::shared_ptr<PeerClient> client,
                              Device target, OrderedMap<QString, SendingFile> files, bool answersCopy) {
  return uploadFiles(containerSendContext(container), std::move(sessionId), std::move(client), std::move(target),
                     std::move(files), answersCopy);
}

// Not a coroutine: the cancel is forwarded synchronously.
void sendCancel(AppContainer& container, const QString& sessionId) {
  sendCancel(containerSendContext(container), sessionId);
}

QCoro::Task<void> sendCopyRequest(AppContainer& container, std::optional<FavoriteDevice> favorite, Device target) {
  return sendCopyRequest(containerSendContext(container), std::move(favorite), std::move(target));
}

}  // namespace qb
