#pragma once

// What the clipboard tab shows, gathered from the containers: the clipboard, the nearby devices
// split into the listed and the "Show More" ones, the favourites and three settings.

#include <QList>

#include <functional>

#include "core/AppContainer.h"
#include "core/State.h"
#include "core/model/Clipboard.h"
#include "core/model/Device.h"
#include "core/model/States.h"

class QWidget;

namespace qb {

// The three settings the tab reads.
struct HomeDeviceSettings {
  bool shortenIp = false;
  bool hideUnpaired = false;
  int hideDeviceTypes = 0;
  bool operator==(const HomeDeviceSettings&) const = default;
};

struct HomeViewModel {
  ClipboardState clipboard;
  QList<Device> visibleDevices;
  QList<Device> otherDevices;
  QList<FavoriteDevice> favorites;
  bool shortenIp = false;
  bool scanning = false;
  QList<DeviceType> hiddenTypes;
  // Sends this device's clipboard to the device / asks the device for its clipboard.
  std::function<void(QWidget* context, const Device& device)> pasteAction;
  std::function<void(QWidget* context, const Device& device)> copyAction;

  // The actions are not compared.
  bool operator==(const HomeViewModel& other) const {
    return clipboard == other.clipboard && visibleDevices == other.visibleDevices &&
           otherDevices == other.otherDevices && favorites == other.favorites && shortenIp == other.shortenIp &&
           scanning == other.scanning && hiddenTypes == other.hiddenTypes;
  }

  // The first favourite with the device's fingerprint.
  std::optional<FavoriteDevice> favoriteOf(const Device& device) const;
};

// The types whose bit (1 << index) is set, in the enum's order.
QList<DeviceType> hiddenDeviceTypes(int bits);

// The first favourite with that fingerprint.
std::optional<FavoriteDevice> favoriteWithFingerprint(const QList<FavoriteDevice>& favorites,
                                                      const QString& fingerprint);

// The model without its actions: listed devices are of a shown type and either unpaired while
// unpaired ones are shown or a favourite not hidden; both lists put the favourites' devices
// first, in the favourites' order.
HomeViewModel computeHomeViewModel(const ClipboardState& clipboard, const NearbyDevicesState& nearby,
                                   const QList<FavoriteDevice>& favorites, const HomeDeviceSettings& settings);

// The selected settings, changing only when one of the three does.
extern const Provider<DerivedStore<HomeDeviceSettings>> homeDeviceSettingsProvider;
extern const Provider<DerivedStore<HomeViewModel>> homeViewModelProvider;

}  // namespace qb
