#include "network/exchange/ExchangeContext.h"

#include "clipboard/ClipboardNotifier.h"
#include "clipboard/ClipboardOperations.h"
#include "clipboard/History.h"
#include "core/Providers.h"
#include "locales/LocaleSettings.h"
#include "network/NetworkProviders.h"
#include "network/discovery/DiscoveryProviders.h"
#include "network/copypaste/CopyPaste.h"
#include "network/exchange/ExchangeUi.h"
#include "network/pairing/OutgoingPairings.h"
#include "network/pairing/Pairing.h"
#include "network/transfer/ReceiveSessions.h"
#include "network/exchange/SendSideAccess.h"
#include "network/transfer/SendSessions.h"
#include "network/copypaste/SendUi.h"
#include "network/server/PeerRoutes.h"
#include "network/state/FavoriteDevices.h"
#include "network/state/NetworkLog.h"

#include <QPointer>

namespace qb {

namespace {

// Free coroutines: the context's functions only forward to them, so no coroutine refers to the
// captures of a function object.
QCoro::Task<void> editEmptyClipboard(AppContainer* c) {
  TextEditPrompt* prompt = sendUi(*c).textEditPrompt();
  auto context = mountedRootContext(*c);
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
  if (hooks.showWindow) co_await hooks.showWindow();
}

}  // namespace

ExchangeContext containerExchangeContext(AppContainer& container) {
  AppContainer* c = &container;
  QPointer<AppContainer> guard(c);
  ExchangeContext context;
  context.alive = [guard] { return !guard.isNull(); };
  context.addLogLine = [c](const QString& line) { addLogLine(*c, line); };
  context.texts = [c]() -> const TextCatalog& { return currentTranslations(*c); };
  context.settings = [c] { return c->read(settingsProvider).state(); };
  context.deviceInfo = [c] { return c->read(deviceInfoProvider).state(); };
  context.thisDevice = [c] { return c->read(thisDeviceProvider).state(); };
  context.clipboard = [c] { return c->read(clipboardProvider).state(); };

  context.longClient = [c] { return c->read(httpClientsProvider).state().longClient; };
  context.shortClient = [c] { return c->read(httpClientsProvider).state().shortClient; };

  context.favorites = [c] { return c->read(favoriteDevicesProvider).state(); };
  context.saveFavorite = [c](FavoriteDevice favorite) { return saveFavorite(c, std::move(favorite)); };
  context.updateFavoriteAddress = [c](QString fingerprint, QString alias, QString ip, int port) {
    return updateFavoriteAddress(c, std::move(fingerprint), std::move(alias), std::move(ip), port);
  };
  context.nearby = [c]() -> NearbyDevicesNotifier& { return nearbyDevicesOf(*c); };
  context.announcers = [c]() -> AnnouncementGate& { return multicastServiceOf(*c).announcers(); };

  context.ui = [c]() -> ExchangeUi& { return c->read(exchangeUiProvider); };
  context.sendUi = [c]() -> SendUi& { return sendUi(*c); };
  context.showError = [c](const QString& text) { showError(*c, text); };
  context.showInfo = [c](const QString& text) { showInfo(*c, text); };
  context.showUnreachable = [c](Device device, QString error, QString shownName) {
    return showUnreachable(*c, std::move(device), std::move(error), std::move(shownName));
  };
  context.showWindow = [c] { return showWindow(c); };
  context.editEmptyClipboard = [c] { return editEmptyClipboard(c); };

  context.addHistoryEntry = [c](ClipboardEntry entry) { return c->read(historyProvider).addHistoryEntry(std::move(entry)); };
  context.copyToClipboard = [c](ClipboardEntry entry, std::shared_ptr<ClipboardUiContext> ui, QString message) {
    return copyEntryToClipboard(*c, std::move(entry), std::move(ui), std::move(message));
  };
  context.prepareClipboard = [c](ClipboardEntry entry) { return prepareEntryForClipboard(*c, std::move(entry)); };
  context.writeClipboard = [c](const PreparedEntry& prepared) { return writePreparedEntry(*c, prepared); };

  context.sessions = [c]() -> SendSessionsNotifier& { return c->read(sendSessionsProvider); };
  context.progress = [c]() -> TransferProgressNotifier& { return c->read(transferProgressProvider); };
  context.sendSide = [c]() -> SendSideAccess& { return c->read(sendSideProvider); };
  context.pair = [c](Device device, bool confirm) { return sendPairRequest(*c, std::move(device), confirm); };
  context.pairings = [c]() -> OutgoingPairingsNotifier& { return c->read(outgoingPairingsProvider); };

  context.receivingFrom = [c]() -> std::optional<Device> {
    const auto& state = c->read(serverProvider).state();
    if (!state || !state->session) return std::nullopt;
    return state->session->sender;
  };
  context.expectedCopyId = [c]() -> std::optional<QString> {
    const auto& state = c->read(serverProvider).state();
    return state ? state->copyId : std::nullopt;
  };
  context.setExpectedCopyId = [c](std::optional<QString> copyId) {
    setExpectedCopyId(c->read(serverProvider).context(), std::move(copyId));
  };
  context.cancelReceiving = [c] { cancelReceiveSession(c->read(serverProvider).context()); };
  return context;
}

namespace {

const Provider<ExchangeContext> exchangeContextProvider{
    "exchangeContextProvider", [](AppContainer& c) { return std::make_shared<ExchangeContext>(containerExchangeContext(c)); }};

}  // namespace

const ExchangeContext& exchangeContextOf(AppContainer& container) { return container.read(exchangeContextProvider); }

}  // namespace qb
