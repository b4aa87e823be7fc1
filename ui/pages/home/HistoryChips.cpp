/*
 * Derives the device chips above the history from the entries and the favourites, picks which chip
 * to show, and filters entries by that chip. buildHistoryChips makes one chip for each fingerprint
 * in order of first appearance, pulls favourites to the front in their stored order, and ends with
 * one chip for entries without a fingerprint. chooseHistoryChip finds the remembered chip again by
 * fingerprint and updates the memory it is given, and entriesOfChip keeps the entries whose
 * fingerprint matches the chosen chip.
 */
#include "ui/pages/home/HistoryChips.h"

#include <QSet>

#include <algorithm>

#include "network/state/FavoriteDevices.h"

namespace qb {

namespace {

// Two empty fingerprints are equal, so this device's chip matches exactly the entries that have no
// fingerprint.
bool sameFingerprint(const std::optional<QString>& a, const std::optional<QString>& b) { return a == b; }

const FavoriteDevice* favoriteWith(const QList<FavoriteDevice>& favorites, const QString& fingerprint) {
  for (const FavoriteDevice& f : favorites)
    if (f.fingerprint == fingerprint) return &f;
  return nullptr;
}

}  // namespace

QList<HistoryChip> buildHistoryChips(const QList<ClipboardEntry>& entries, const QList<FavoriteDevice>& favorites,
                                     const QString& unknownLabel, const QString& thisDeviceLabel,
                                     DeviceType thisDeviceType) {
  QList<HistoryChip> chips;
  QSet<QString> seen;
  bool ownEntries = false;
  for (const ClipboardEntry& entry : entries) {
    // Entries without a fingerprint get no chip of their own here; they produce a single chip
    // added at the end.
    if (!entry.fingerprint) {
      ownEntries = true;
      continue;
    }
    if (seen.contains(*entry.fingerprint)) continue;
    seen.insert(*entry.fingerprint);
    HistoryChip chip;
    chip.fingerprint = entry.fingerprint;
    const FavoriteDevice* favorite = favoriteWith(favorites, *entry.fingerprint);
    // The label comes from the edited alias, then the favourite's alias, then the entry's alias,
    // then `unknownLabel`.
    if (favorite && favorite->editedAlias)
      chip.label = *favorite->editedAlias;
    else if (favorite)
      chip.label = favorite->alias;
    else
      chip.label = entry.alias.value_or(unknownLabel);
    if (favorite) chip.deviceType = favorite->deviceType;
    chips << chip;
  }
  // Favourites are moved forward in their own order: chips [A,B,C] with favourites [C,A] give
  // [C,A,B]. A favourite with no chip is skipped and does not advance insertAt.
  int insertAt = 0;
  for (const FavoriteDevice& favorite : favorites) {
    const auto it = std::find_if(chips.begin(), chips.end(),
                                 [&](const HistoryChip& c) { return c.fingerprint == favorite.fingerprint; });
    if (it == chips.end()) continue;
    const int k = int(it - chips.begin());
    if (k > insertAt) chips.move(k, insertAt);
    ++insertAt;
  }
  if (ownEntries) chips << HistoryChip{std::nullopt, thisDeviceLabel, thisDeviceType};
  return chips;
}

int chooseHistoryChip(const QList<HistoryChip>& chips, HistoryChipMemory& memory) {
  const int n = int(chips.size());
  int selection = -1;
  // A choice remembered while there was a single chip turns into "all" once two or more chips
  // exist. Otherwise a remembered index of 0 or more only means some chip was chosen; it is found
  // again by fingerprint, so F remembered at index 3 and now at 1 gives 1.
  if (!(memory.count == 1 && n >= 2)) {
    selection = memory.index;
    if (selection >= 0) {
      selection = -1;
      for (int i = 0; i < n; ++i)
        if (sameFingerprint(chips[i].fingerprint, memory.fingerprint)) {
          selection = i;
          break;
        }
    }
  }
  // A lone chip is chosen by itself, and count 1 in the memory lets a later second chip fall back
  // to all.
  if (n == 1 && selection == -1) {
    memory = {0, 1, chips[0].fingerprint, chips[0].label};
    return 0;
  }
  // No matching chip means all entries are shown, and the memory is reset.
  if (selection < 0 || selection >= n) {
    memory = {};
    return -1;
  }
  return selection;
}

QList<ClipboardEntry> entriesOfChip(const QList<ClipboardEntry>& entries, const QList<HistoryChip>& chips,
                                    int index) {
  // An index of -1 or one past the end shows every entry.
  if (index < 0 || index >= chips.size()) return entries;
  QList<ClipboardEntry> shown;
  for (const ClipboardEntry& entry : entries)
    if (sameFingerprint(entry.fingerprint, chips[index].fingerprint)) shown << entry;
  return shown;
}

}  // namespace qb
