#include "ui/pages/home/HomeDestinations.h"

#include <QWidget>

#include "ui/AppRoot.h"
#include "ui/pages/about/AboutPages.h"
#include "ui/pages/home/HistoryPage.h"
#include "ui/pages/home/HomePage.h"
#include "ui/pages/settings/SettingsPage.h"

namespace qb {

namespace {

// An empty tab until its page exists.
QWidget* emptyTab(const char* name) {
  auto* tab = new QWidget;
  tab->setObjectName(QString::fromLatin1(name));
  return tab;
}

}  // namespace

QWidget* buildHistoryTab(HomePage& home) { return new HistoryPage(home); }

QWidget* buildDevicesTab(HomePage&) { return emptyTab("DevicesTab"); }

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

void openAddDeviceDialog(HomePage&) {}

void openImageCropper(HomePage&) {}

void pickImage(HomePage&) {}

}  // namespace qb
