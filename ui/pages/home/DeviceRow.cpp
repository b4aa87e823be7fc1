/*
 * Shows one device as a DeviceCard and keeps its copy and paste buttons' progress and its pairing
 * status line up to date. The free functions derive these values from the stores. Receive progress
 * comes from the server's receive session and send progress from the send-session map, both
 * weighted by file size using the per-file fractions in the progress map. The status line comes
 * from the outgoing pairing progress. A row subscribes to the stores in its constructor and
 * recomputes on each change. setDevice replaces the card's content and recomputes both, so the row
 * follows whichever device it was given last.
 */
#include "ui/pages/home/DeviceRow.h"

#include <QVBoxLayout>

#include <cmath>

#include "core/AppContainer.h"
#include "core/SettingsState.h"
#include "network/NetworkProviders.h"
#include "texts/TextCatalog.h"
#include "ui/pages/home/DeviceCard.h"
#include "ui/theme/AppTheme.h"
#include "ui/widgets/ProgressActionButton.h"

namespace qb {

namespace {

// Fraction done for one file. A missing session or file entry gives 0, so a file that has not
// started counts as nothing done.
double progressOf(const TransferProgressNotifier::ProgressMap& progress, const QString& sessionId,
                  const QString& fileId) {
  const auto session = progress.constFind(sessionId);
  if (session == progress.constEnd()) return 0;
  return session->value(fileId, 0.0);
}

}  // namespace

std::optional<double> receiveProgressFor(const std::optional<ReceiveSessionState>& session, const QString& ip,
                                         const TransferProgressNotifier::ProgressMap& progress) {
  // Only a session whose sender has this ip counts; every other device gets no progress at all.
  if (!session || session->sender.ip != ip) return std::nullopt;
  qint64 done = 0;
  qint64 total = 0;
  for (const auto& [id, file] : session->files) {
    // done is summed over every file, while total leaves out skipped files. Example: files of 100
    // and 300 bytes at 0.5 and 0.25 give done = 50 + 75 = 125 and total = 400, so the result is
    // 0.3125.
    done += std::llround(progressOf(progress, session->sessionId, id) * double(file.file.size));
    if (file.status != FileStatus::skipped) total += file.file.size;
  }
  // An empty session, or one whose files are all skipped, gives 0 instead of dividing by zero.
  return total == 0 ? 0.0 : double(done) / double(total);
}

std::optional<double> sendProgressFor(const SendSessionMap& sessions, const QString& ip,
                                      const TransferProgressNotifier::ProgressMap& progress) {
  // Returns at the first session aimed at ip in the map's iteration order. If several sessions go
  // to the same address, only that first one is reported.
  for (const auto& [sessionId, session] : sessions) {
    if (session.target.ip != ip) continue;
    qint64 done = 0;
    qint64 total = 0;
    for (const auto& [id, file] : session.files) {
      // Files without a token count in neither sum.
      if (!file.token) continue;
      done += std::llround(progressOf(progress, sessionId, id) * double(file.file.size));
      total += file.file.size;
    }
    return total == 0 ? 0.0 : double(done) / double(total);
  }
  return std::nullopt;
}

QString deviceLabel(const Device& device, const std::optional<FavoriteDevice>& favorite) {
  if (favorite && favorite->editedAlias) return *favorite->editedAlias;
  if (favorite) return favorite->alias;
  return device.alias;
}

bool isPairedFavorite(const std::optional<FavoriteDevice>& favorite) { return favorite && favorite->pairId; }

std::optional<DeviceCardStatus> pairingStatusOf(std::optional<PairingProgress> progress, const TextCatalog& texts) {
  if (!progress) return std::nullopt;
  // The status flag is set for declined and noAnswer and clear for waiting and approved.
  switch (*progress) {
    case PairingProgress::waiting: return DeviceCardStatus{texts.pairing.awaitingApproval, false};
    case PairingProgress::approved: return DeviceCardStatus{texts.pairing.approved, false};
    case PairingProgress::declined: return DeviceCardStatus{texts.pairing.declined, true};
    case PairingProgress::noAnswer: return DeviceCardStatus{texts.pairing.noAnswer, true};
  }
  // Reached only for a value outside the four handled enumerators.
  return std::nullopt;
}

DeviceRow::DeviceRow(AppContainer& container, const TextCatalog& texts, std::function<const ColorScheme&()> scheme,
                     QWidget* parent)
    : QWidget(parent), container_(container), texts_(texts), scheme_(std::move(scheme)) {
  setObjectName(QStringLiteral("DeviceRow"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  // The container is captured by pointer, so the card's toggle writes the shortenIp setting
  // through it.
  AppContainer* c = &container_;
  DeviceCardContent initial;
  // No-op actions until setDevice supplies the real callbacks.
  initial.onCopy = [] {};
  initial.onPaste = [] {};
  initial.foreground = cardContentColor(scheme_());
  card_ = new DeviceCard(texts_, initial, scheme_, [c](bool on) {
    c->read(settingsProvider).set(settings::shortenIp, on);
  }, this);
  layout->addWidget(card_);

  // Only the receive session of the server state is followed.
  ServerNotifier& server = container_.read(serverProvider);
  // The selector narrows the server state to its receive session, and updateProgress runs on
  // changes to that selection. No server state maps to no session.
  server.watchSelect(
      this,
      [](const std::optional<ServerState>& state) {
        return state ? state->session : std::optional<ReceiveSessionState>();
      },
      [this](const std::optional<ReceiveSessionState>&) { updateProgress(); });
  // Any change to the send sessions or to the per-file progress recomputes both buttons. Pairing
  // changes only refresh the status line.
  connect(&container_.read(sendSessionsProvider), &StoreBase::changed, this, [this] { updateProgress(); });
  connect(&container_.read(transferProgressProvider), &TransferProgressNotifier::changed, this,
          [this] { updateProgress(); });
  connect(&container_.read(outgoingPairingsProvider), &StoreBase::changed, this, [this] { updatePairing(); });
}

void DeviceRow::setDevice(const Device& device, const std::optional<FavoriteDevice>& favorite, bool shortenIp,
                          std::function<void(const Device&)> onCopy, std::function<void(const Device&)> onPaste) {
  device_ = device;
  const ColorScheme& s = scheme_();
  DeviceCardContent content;
  content.icon = deviceTypeGlyph(device.deviceType);
  // An unpaired device, meaning no favourite or a favourite without pairId, gets " *" after its
  // label. Example: alias "Desk" with no pairId shows "Desk *".
  content.name = deviceLabel(device, favorite) + (isPairedFavorite(favorite) ? QString() : QStringLiteral(" *"));
  content.address = device.ip;
  content.shortenIp = shortenIp;
  content.foreground = cardContentColor(s);
  // The callbacks pass device_ as it is at click time. A null callback makes the button do
  // nothing.
  content.onCopy = [this, onCopy = std::move(onCopy)] {
    if (onCopy) onCopy(device_);
  };
  content.onPaste = [this, onPaste = std::move(onPaste)] {
    if (onPaste) onPaste(device_);
  };
  card_->setContent(std::move(content));
  // Both are recomputed right away, because the new device may have a different ip or fingerprint
  // from the previous one.
  updateProgress();
  updatePairing();
}

void DeviceRow::updatePairing() {
  // The pair request is looked up by the device's fingerprint, not by its ip.
  card_->setStatus(pairingStatusOf(container_.read(outgoingPairingsProvider).progressOf(device_.fingerprint), texts_));
}

void DeviceRow::updateProgress() {
  const auto& progress = container_.read(transferProgressProvider).progress();
  const std::optional<ServerState>& server = container_.read(serverProvider).state();
  const std::optional<double> receive =
      receiveProgressFor(server ? server->session : std::nullopt, device_.ip, progress);
  const std::optional<double> send = sendProgressFor(container_.read(sendSessionsProvider).state(), device_.ip, progress);
  // A card may lack either button, so each is checked before its progress is set.
  if (card_->copyButton()) card_->copyButton()->setProgress(receive);
  if (card_->pasteButton()) card_->pasteButton()->setProgress(send);
}

}  // namespace qb
