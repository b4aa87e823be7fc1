#pragma once

// The favourite devices in the user's order. Each change is stored under "devices" before it
// becomes the state, and changes are applied one at a time.

#include "core/AppContainer.h"
#include "core/Persistence.h"
#include "core/Providers.h"
#include "core/State.h"
#include "core/model/Device.h"
#include "core/SerialQueue.h"

#include <QList>

#include <optional>

namespace qb {

using FavoriteList = QList<FavoriteDevice>;

// The list steps; none means the list stays as it is (nothing is stored).
FavoriteList saveFavorite(const FavoriteList& list, const FavoriteDevice& favorite);
std::optional<FavoriteList> updateFavoriteAddress(const FavoriteList& list, const QString& fingerprint,
                                                  const QString& alias, const QString& ip, int port);
FavoriteList deleteFavorite(const FavoriteList& list, const QString& fingerprint);
// Throws std::out_of_range for an index outside the list.
FavoriteList moveFavorite(const FavoriteList& list, int from, int to);

// The first favourite whose id (the pairing id this device gave it) is `pairId`.
std::optional<FavoriteDevice> matchesPairId(const FavoriteList& list, const QString& pairId);

// The stored texts decoded in order; a text that is not a favourite device is left out (and
// logged), so one damaged entry does not hide the others.
FavoriteList loadFavoriteDevices(const PersistenceService& persistence);
QCoro::Task<void> persistFavorites(PersistenceService& persistence, const FavoriteList& list);

class FavoriteDevicesNotifier;

struct SaveFavoriteAction {
  FavoriteDevice favorite;
  QCoro::Task<std::optional<FavoriteList>> reduce(FavoriteDevicesNotifier& notifier);
};
struct UpdateFavoriteAddressAction {
  QString fingerprint;
  QString alias;
  QString ip;
  int port = 0;
  QCoro::Task<std::optional<FavoriteList>> reduce(FavoriteDevicesNotifier& notifier);
};
struct DeleteFavoriteAction {
  QString fingerprint;
  QCoro::Task<std::optional<FavoriteList>> reduce(FavoriteDevicesNotifier& notifier);
};
struct MoveFavoriteAction {
  int from = 0;
  int to = 0;
  QCoro::Task<std::optional<FavoriteList>> reduce(FavoriteDevicesNotifier& notifier);
};

class FavoriteDevicesNotifier : public Store<FavoriteList> {
 public:
  explicit FavoriteDevicesNotifier(PersistenceService& persistence)
      : Store<FavoriteList>(loadFavoriteDevices(persistence)), persistence_(persistence) {}

  // Waits for the actions dispatched before, then applies this one; a failed store write fails
  // the action and keeps the old list.
  template <class Action>
  QCoro::Task<FavoriteList> dispatch(Action action) {
    auto turn = co_await queue_.turn();
    std::optional<FavoriteList> next = co_await action.reduce(*this);
    if (next) setState(std::move(*next));
    co_return state();
  }

  PersistenceService& persistence() { return persistence_; }

 private:
  PersistenceService& persistence_;
  SerialQueue queue_;
};

inline const Provider<FavoriteDevicesNotifier> favoriteDevicesProvider{
    "favoriteDevicesProvider",
    [](AppContainer& c) { return std::make_shared<FavoriteDevicesNotifier>(c.read(persistenceProvider)); }};

}  // namespace qb
