#pragma once

// What pairing, copy and paste and the transfers use of the rest of the program, in both
// directions: sending this device's clipboard and the peer routes. It is handed over when a send
// starts and when the server is made. The container's wiring (network/ExchangeWiring.cpp) fills it
// in; each function reads its source when it is called, so work that runs across a change (new
// clients after a new identity) uses what is current. Tests fill in what they need.

#include "clipboard/ClipboardOperations.h"
#include "core/SettingsState.h"
#include "core/model/Clipboard.h"
#include "core/model/Device.h"
#include "core/Platform.h"
#include "network/client/PeerClient.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace qb {

class AnnouncementGate;
class AppContainer;
class ClipboardUiContext;
class ExchangeUi;
class NearbyDevicesNotifier;
class OutgoingPairingsNotifier;
class SendSessionsNotifier;
class SendSideAccess;
class SendUi;
class TextCatalog;
class TransferProgressNotifier;

struct ExchangeContext {
  // False once what stands behind these functions is gone; then none of the others may be called.
  std::function<bool()> alive;
  std::function<void(const QString& line)> addLogLine;
  std::function<const TextCatalog&()> texts;
  std::function<SettingsState()> settings;
  std::function<DeviceInfo()> deviceInfo;
  // This device as peers see it (address, port and alias of the running server).
  std::function<Device()> thisDevice;
  std::function<ClipboardState()> clipboard;

  // The client of pair, copy, paste and upload, and the one of info, hello and cancel.
  std::function<std::shared_ptr<PeerClient>()> longClient;
  std::function<std::shared_ptr<PeerClient>()> shortClient;

  std::function<QList<FavoriteDevice>()> favorites;
  // Stores the favourite (replacing one with the same fingerprint); throws when that fails.
  std::function<QCoro::Task<void>(FavoriteDevice favorite)> saveFavorite;
  std::function<QCoro::Task<void>(QString fingerprint, QString alias, QString ip, int port)> updateFavoriteAddress;
  std::function<NearbyDevicesNotifier&()> nearby;
  // The limits that announcements, and info requests that announce, pass.
  std::function<AnnouncementGate&()> announcers;

  // The interface: pairing page and sheet, window, messages; the sender's questions.
  std::function<ExchangeUi&()> ui;
  std::function<SendUi&()> sendUi;
  // The error and the confirmation message, shown while the window's root is mounted.
  std::function<void(const QString& text)> showError;
  std::function<void(const QString& text)> showInfo;
  // The message for a request that reached no peer: `error` while `device` still answers, else
  // that `shownName` is offline.
  std::function<QCoro::Task<void>(Device device, QString error, QString shownName)> showUnreachable;
  // Brings the window to the front for a second start of the program.
  std::function<QCoro::Task<void>()> showWindow;
  // The text-editing dialog over an empty clipboard.
  std::function<QCoro::Task<void>()> editEmptyClipboard;

  // Adds an entry to the history; throws when that fails.
  std::function<QCoro::Task<void>(ClipboardEntry entry)> addHistoryEntry;
  // Puts a received entry on the clipboard and says so with `message` on `ui`.
  std::function<QCoro::Task<void>(ClipboardEntry entry, std::shared_ptr<ClipboardUiContext> ui, QString message)>
      copyToClipboard;
  // Makes a received entry ready for the clipboard (its files read, its image decoded on a
  // worker); throws platform::ClipboardImageError or std::runtime_error as
  // prepareEntryForClipboard does.
  std::function<QCoro::Task<PreparedEntry>(ClipboardEntry entry)> prepareClipboard;
  // Puts a prepared entry on the clipboard; false when nothing was written. Throws ClipboardError.
  std::function<bool(const PreparedEntry& prepared)> writeClipboard;

  // The sending side: outgoing sessions, the progress of transfers in both directions, and the
  // paste that answers a peer's copy request.
  std::function<SendSessionsNotifier&()> sessions;
  std::function<TransferProgressNotifier&()> progress;
  std::function<SendSideAccess&()> sendSide;
  // The pair request; with `confirm`, the user is asked first.
  std::function<QCoro::Task<void>(Device device, bool confirm)> pair;
  // The pair requests sent and waiting for their answer.
  std::function<OutgoingPairingsNotifier&()> pairings;

  // The receiving side: the sender of the transfer under way, the copy id whose answering paste
  // is accepted, and the local cancel of the transfer.
  std::function<std::optional<Device>()> receivingFrom;
  std::function<std::optional<QString>()> expectedCopyId;
  std::function<void(std::optional<QString> copyId)> setExpectedCopyId;
  std::function<void()> cancelReceiving;
};

// The container's exchange context.
ExchangeContext containerExchangeContext(AppContainer& container);
const ExchangeContext& exchangeContextOf(AppContainer& container);

}  // namespace qb
