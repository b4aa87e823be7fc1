#pragma once

// A device of the device list with its transfer progress, and how that progress and its label are
// found.

#include <QWidget>

#include <functional>
#include <optional>

#include "core/model/Device.h"
#include "core/model/Sessions.h"
#include "network/pairing/OutgoingPairings.h"
#include "network/transfer/SendSessions.h"
#include "ui/pages/home/DeviceCard.h"

namespace qb {

class AppContainer;
class TextCatalog;
struct ColorScheme;

// Progress of a transfer with the device at `ip` (0 to 1), none when there is none.
// Incoming: the receive session from that sender, done over the sizes of its files not skipped.
std::optional<double> receiveProgressFor(const std::optional<ReceiveSessionState>& session, const QString& ip,
                                         const TransferProgressNotifier::ProgressMap& progress);
// Outgoing: the first send session to that address, over its files that received a token.
std::optional<double> sendProgressFor(const SendSessionMap& sessions, const QString& ip,
                                      const TransferProgressNotifier::ProgressMap& progress);
// The favourite's edited name, else its name, else the device's.
QString deviceLabel(const Device& device, const std::optional<FavoriteDevice>& favorite);
bool isPairedFavorite(const std::optional<FavoriteDevice>& favorite);
// What a device's card says about a pair request to it in `progress`, none without one.
std::optional<DeviceCardStatus> pairingStatusOf(std::optional<PairingProgress> progress, const TextCatalog& texts);

// One listed device: its card, its label and pairing from the favourite, and its transfer
// progress, followed from the server's receive session, the send sessions and the progress.
class DeviceRow : public QWidget {
  Q_OBJECT
 public:
  DeviceRow(AppContainer& container, const TextCatalog& texts, std::function<const ColorScheme&()> scheme,
            QWidget* parent = nullptr);
  // Shows the device with its favourite; the view model's actions run on the buttons.
  void setDevice(const Device& device, const std::optional<FavoriteDevice>& favorite, bool shortenIp,
                 std::function<void(const Device&)> onCopy, std::function<void(const Device&)> onPaste);
  const Device& device() const { return device_; }
  DeviceCard* card() const { return card_; }
  void updateProgress();
  // The line about a pair request to the device: waiting, then the answer for a while.
  void updatePairing();

 private:
  AppContainer& container_;
  const TextCatalog& texts_;
  std::function<const ColorScheme&()> scheme_;
  Device device_;
  DeviceCard* card_ = nullptr;
};

}  // namespace qb
