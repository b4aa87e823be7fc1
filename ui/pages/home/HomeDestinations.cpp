#include "ui/pages/home/HomeDestinations.h"

#include <QWidget>

#include "ui/AppRoot.h"
#include "ui/pages/about/AboutPages.h"
#include "ui/pages/adddevice/AddDeviceDialogs.h"
#include "ui/pages/crop/ImageActions.h"
#include "ui/pages/home/DevicesPage.h"
#include "ui/pages/home/HistoryPage.h"
#include "ui/pages/home/HomePage.h"
#include "ui/pages/settings/SettingsPage.h"

namespace qb {

QWidget* buildHistoryTab(HomePage& home) { return new HistoryPage(home); }

QWidget* buildDevicesTab(HomePage& home) { return new DevicesPage(home); }

std::optional<HistoryDeviceChoice> chosenHistoryDevice(QWidget* historyTab) {
  auto* page = qobject_cast<HistoryPage*>(historyTab);
  if (!page) return std::nullopt;
  const HistoryChipMemory& memory = page->container().read(historyChipMemoryProvider).state();
  if (memory.index < 0 || !memory.fingerprint) return std::nullopt;
  return HistoryDeviceChoice{*memory.fingerprint, memory.label.value_or(*memory.fingerprint)};
}

void openSettingsPage(HomePage& home) { openSettings(home.root().navigator(), home.container()); }

void openAboutPage(HomePage& home) { openAboutPage(home.container(), home.navigator(), home.texts()); }

void openHelpPage(HomePage& home) { openHelpPage(home.navigator(), home.texts()); }

void openAddDeviceDialog(HomePage& home) {
  openAddDeviceDialog(home.navigator(), home.texts(), containerAddDeviceServices(home.container()));
}

void openImageCropper(HomePage& home) { cropClipboardImage(home); }

void pickImage(HomePage& home) { pickImage(home.container(), home.root().lifecycle(), &home, home.uiContext()); }

}  // namespace qb
