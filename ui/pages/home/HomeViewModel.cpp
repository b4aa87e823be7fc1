/*
 * Derives the home page's device lists from the clipboard state, nearby devices, favourites and
 * device settings. computeHomeViewModel splits nearby devices into a visible and an other list,
 * then moves favourites to the front of both. The providers wrap it in derived stores that
 * recompute when any listed source store changes. They also attach paste and copy actions that
 * hold a copy of the clipboard state and favourites taken at compute time.
 */
#include "ui/pages/home/HomeViewModel.h"

#include "clipboard/ClipboardNotifier.h"
#include "core/SettingsState.h"
#include "network/discovery/DiscoveryProviders.h"
#include "network/ExchangeWiring.h"
#include "network/state/FavoriteDevices.h"

namespace qb {

// Bit n set selects the type whose value is n; for example bits 5 (binary 101) select types 0 and
// 2.
QList<DeviceType> hiddenDeviceTypes(int bits) {
  QList<DeviceType> types;
  for (DeviceType type : enumValues<DeviceType>())
    if (bits & (1 << int(type))) types << type;
  return types;
}

// The first favourite with the fingerprint is returned; none when no favourite matches.
std::optional<FavoriteDevice> favoriteWithFingerprint(const QList<FavoriteDevice>& favorites,
                                                      const QString& fingerprint) {
  for (const FavoriteDevice& favorite : favorites)
    if (favorite.fingerprint == fingerprint) return favorite;
  return std::nullopt;
}

std::optional<FavoriteDevice> HomeViewModel::favoriteOf(const Device& device) const {
  return favoriteWithFingerprint(favorites, device.fingerprint);
}

namespace {

// Moves the first device of each favourite, in the favourites' order, to the front.
void favouritesFirst(QList<Device>& devices, const QList<FavoriteDevice>& favorites) {
  // position counts favourites already placed. Only a favourite's first matching device moves.
  // Example: devices [A, B, C], favourites [C, A]: C moves to 0, giving [C, A, B]; A is already at
  // 1, so it stays.
  int position = 0;
  for (const FavoriteDevice& favorite : favorites) {
    for (int i = 0; i < devices.size(); ++i) {
      if (devices[i].fingerprint != favorite.fingerprint) continue;
      if (i > position) devices.move(i, position);
      ++position;
      break;
    }
  }
}

}  // namespace

HomeViewModel computeHomeViewModel(const ClipboardState& clipboard, const NearbyDevicesState& nearby,
                                   const QList<FavoriteDevice>& favorites, const HomeDeviceSettings& settings) {
  HomeViewModel model;
  model.clipboard = clipboard;
  model.favorites = favorites;
  model.shortenIp = settings.shortenIp;
  model.scanning = nearby.scanningNow;
  model.hiddenTypes = hiddenDeviceTypes(settings.hideDeviceTypes);
  for (const Device& device : nearby.devices.values()) {
    const bool typeHidden = model.hiddenTypes.contains(device.deviceType);
    const std::optional<FavoriteDevice> favorite = favoriteWithFingerprint(favorites, device.fingerprint);
    // A device of a hidden type always goes to the other list. A favourite is listed unless marked
    // hidden; a non-favourite is listed unless unpaired devices are hidden.
    const bool listed = !typeHidden && (favorite ? !favorite->hideDevice : !settings.hideUnpaired);
    (listed ? model.visibleDevices : model.otherDevices) << device;
  }
  favouritesFirst(model.visibleDevices, favorites);
  favouritesFirst(model.otherDevices, favorites);
  return model;
}

const Provider<DerivedStore<HomeDeviceSettings>> homeDeviceSettingsProvider{
    "homeDeviceSettingsProvider", [](AppContainer& c) {
      SettingsNotifier& settings = c.read(settingsProvider);
      return std::make_shared<DerivedStore<HomeDeviceSettings>>(
          [&settings] {
            const SettingsState& s = settings.state();
            return HomeDeviceSettings{s.shortenIp, s.hideUnpaired, s.hideDeviceTypes};
          },
          std::initializer_list<StoreBase*>{&settings});
    }};

const Provider<DerivedStore<HomeViewModel>> homeViewModelProvider{
    "homeViewModelProvider", [](AppContainer& c) {
      auto& clipboard = c.read(clipboardProvider);
      auto& nearby = c.read(nearbyDevicesProvider);
      auto& favorites = c.read(favoriteDevicesProvider);
      auto& settings = c.read(homeDeviceSettingsProvider);
      AppContainer* container = &c;
      auto compute = [&clipboard, &nearby, &favorites, &settings, container] {
        HomeViewModel model =
            computeHomeViewModel(clipboard.state(), nearby.state(), favorites.state(), settings.state());
        // Copies taken here let each action send the clipboard and favourites of this computation,
        // not of the moment it runs.
        const ClipboardState current = model.clipboard;
        const QList<FavoriteDevice> favoriteList = model.favorites;
        model.pasteAction = [container, current, favoriteList](QWidget*, const Device& device) {
          sendClipboard(*container, current, favoriteWithFingerprint(favoriteList, device.fingerprint), device);
        };
        model.copyAction = [container, favoriteList](QWidget*, const Device& device) {
          sendCopyRequest(*container, favoriteWithFingerprint(favoriteList, device.fingerprint), device);
        };
        return model;
      };
      return std::make_shared<DerivedStore<HomeViewModel>>(
          compute, std::initializer_list<StoreBase*>{&clipboard, &nearby, &favorites, &settings});
    }};

}  // namespace qb
