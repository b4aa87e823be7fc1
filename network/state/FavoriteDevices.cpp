/*
 * Pure list steps keyed by fingerprint, plus the store of favourites that applies them. Each
 * action's reduce runs its step on the current state, writes the resulting list to persistence,
 * and returns it for dispatch to set as the state. An address update that changes nothing returns
 * none and writes nothing. Loading decodes each stored text on its own, and persisting encodes the
 * list back in order.
 */
#include "network/state/FavoriteDevices.h"

#include "core/Logger.h"
#include "core/model/Json.h"

#include <stdexcept>

namespace qb {

// The first entry with the same fingerprint is replaced in place, keeping its position; otherwise
// the favourite is appended. For example, saving D into [A,B,C] gives [A,B,C,D].
FavoriteList saveFavorite(const FavoriteList& list, const FavoriteDevice& favorite) {
  FavoriteList next = list;
  for (FavoriteDevice& entry : next) {
    if (entry.fingerprint == favorite.fingerprint) {
      entry = favorite;
      return next;
    }
  }
  next.push_back(favorite);
  return next;
}

std::optional<FavoriteList> updateFavoriteAddress(const FavoriteList& list, const QString& fingerprint,
                                                  const QString& alias, const QString& ip, int port) {
  for (qsizetype i = 0; i < list.size(); ++i) {
    const FavoriteDevice& entry = list[i];
    if (entry.fingerprint != fingerprint) continue;
    // Nothing is returned when alias, ip and port all match, so a repeated report writes nothing;
    // every other field of the entry is kept.
    if (entry.alias == alias && entry.ip == ip && entry.port == port) return std::nullopt;
    FavoriteList next = list;
    next[i].alias = alias;
    next[i].ip = ip;
    next[i].port = port;
    return next;
  }
  // An unknown fingerprint is not added; only favourites that are already saved get their address
  // updated.
  return std::nullopt;
}

// Removes every entry with that fingerprint, duplicates included; an unknown fingerprint yields an
// equal list, which is still stored.
FavoriteList deleteFavorite(const FavoriteList& list, const QString& fingerprint) {
  FavoriteList next;
  for (const FavoriteDevice& entry : list)
    if (entry.fingerprint != fingerprint) next.push_back(entry);
  return next;
}

FavoriteList moveFavorite(const FavoriteList& list, int from, int to) {
  // Both indexes are checked before QList::move. For example, moving 0 to 2 in [A,B,C] gives
  // [B,C,A].
  if (from < 0 || from >= list.size() || to < 0 || to >= list.size())
    throw std::out_of_range("favourite index outside the list");
  FavoriteList next = list;
  next.move(from, to);
  return next;
}

std::optional<FavoriteDevice> matchesPairId(const FavoriteList& list, const QString& pairId) {
  // The match is on id, not fingerprint, and the first match wins.
  for (const FavoriteDevice& entry : list)
    if (entry.id == pairId) return entry;
  return std::nullopt;
}

FavoriteList loadFavoriteDevices(const PersistenceService& persistence) {
  FavoriteList list;
  for (const QString& text : persistence.favoriteDeviceTexts()) {
    if (auto favorite = parseJson<FavoriteDevice>(text.toUtf8())) {
      list.push_back(*favorite);
    } else {
      Logger("Network").warning("Skipped a stored favourite device that cannot be read");
    }
  }
  return list;
}

QCoro::Task<void> persistFavorites(PersistenceService& persistence, const FavoriteList& list) {
  QStringList texts;
  // Each favourite becomes its own JSON text, in list order, which is the form loadFavoriteDevices
  // reads back.
  for (const FavoriteDevice& favorite : list) texts.push_back(QString::fromUtf8(toJsonText(favorite.toJson())));
  co_await persistence.setFavoriteDeviceTexts(texts);
}

namespace {

// The shared tail of every action: the list is written first and only then handed back for
// dispatch to set.
QCoro::Task<std::optional<FavoriteList>> storeAndReturn(FavoriteDevicesNotifier& notifier, FavoriteList next) {
  co_await persistFavorites(notifier.persistence(), next);
  co_return next;
}

}  // namespace

QCoro::Task<std::optional<FavoriteList>> SaveFavoriteAction::reduce(FavoriteDevicesNotifier& notifier) {
  FavoriteList next = saveFavorite(notifier.state(), favorite);
  co_return co_await storeAndReturn(notifier, std::move(next));
}

QCoro::Task<std::optional<FavoriteList>> UpdateFavoriteAddressAction::reduce(FavoriteDevicesNotifier& notifier) {
  std::optional<FavoriteList> next = updateFavoriteAddress(notifier.state(), fingerprint, alias, ip, port);
  // An update that changes nothing stops here and skips the write.
  if (!next) co_return std::nullopt;
  co_return co_await storeAndReturn(notifier, std::move(*next));
}

QCoro::Task<std::optional<FavoriteList>> DeleteFavoriteAction::reduce(FavoriteDevicesNotifier& notifier) {
  FavoriteList next = deleteFavorite(notifier.state(), fingerprint);
  co_return co_await storeAndReturn(notifier, std::move(next));
}

QCoro::Task<std::optional<FavoriteList>> MoveFavoriteAction::reduce(FavoriteDevicesNotifier& notifier) {
  FavoriteList next = moveFavorite(notifier.state(), from, to);
  co_return co_await storeAndReturn(notifier, std::move(next));
}

}  // namespace qb
