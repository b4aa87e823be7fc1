#pragma once

// The device chips over the history: which there are, which one is chosen, what it shows.

#include <QList>
#include <QString>

#include <memory>
#include <optional>

#include "core/AppContainer.h"
#include "core/State.h"
#include "core/model/Clipboard.h"
#include "core/model/Device.h"

namespace qb {

// One device chip: the entries exchanged with one device (no fingerprint: this device's own).
struct HistoryChip {
  std::optional<QString> fingerprint;
  QString label;
  std::optional<DeviceType> deviceType;
  bool operator==(const HistoryChip&) const = default;
};

// The chosen chip, kept for the whole run in the container (the tab may be built anew).
struct HistoryChipMemory {
  int index = -1;
  int count = 0;
  std::optional<QString> fingerprint;
  std::optional<QString> label;
  bool operator==(const HistoryChipMemory&) const = default;
};

inline const Provider<Store<HistoryChipMemory>> historyChipMemoryProvider{
    "historyChipMemoryProvider", [](AppContainer&) { return std::make_shared<Store<HistoryChipMemory>>(); }};

// The chips in entry order, favourites moved to the front in their order, then this device's
// chip when some entry has no fingerprint.
QList<HistoryChip> buildHistoryChips(const QList<ClipboardEntry>& entries, const QList<FavoriteDevice>& favorites,
                                     const QString& unknownLabel, const QString& thisDeviceLabel,
                                     DeviceType thisDeviceType);
// The chip to show (-1 for all), found again by fingerprint; `memory` follows the choice.
int chooseHistoryChip(const QList<HistoryChip>& chips, HistoryChipMemory& memory);
// The entries under chip `index` (all for -1).
QList<ClipboardEntry> entriesOfChip(const QList<ClipboardEntry>& entries, const QList<HistoryChip>& chips,
                                    int index);

}  // namespace qb
