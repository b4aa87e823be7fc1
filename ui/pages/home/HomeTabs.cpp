/*
 * Builds the three tab pages and answers the home page's questions about them by casting a plain
 * widget to the page type. Each helper does nothing, or returns none, for a widget of another type
 * or for null.
 */
#include "ui/pages/home/HomeTabs.h"

#include "ui/nav/Navigator.h"
#include "ui/pages/home/ClipboardPage.h"
#include "ui/pages/home/ClipboardSheets.h"
#include "ui/pages/home/DeviceListPanel.h"
#include "ui/pages/home/DevicesPage.h"
#include "ui/pages/home/HistoryPage.h"
#include "ui/pages/home/HomePage.h"

namespace qb {

QWidget* buildClipboardTab(HomePage& home, QWidget* parent) { return new ClipboardPage(home, parent); }

QWidget* buildHistoryTab(HomePage& home, QWidget* parent) { return new HistoryPage(home, parent); }

QWidget* buildDevicesTab(HomePage& home, QWidget* parent) { return new DevicesPage(home, parent); }

void openClipboardOptions(HomePage& home) {
  AppContainer& c = home.container();
  const auto scheme = [&home]() -> const ColorScheme& { return home.scheme(); };
  pushSheetPage(home.navigator(), [&] { return new ClipboardOptionsSheet(c, home.texts(), scheme); });
}

std::optional<HistoryDeviceChoice> chosenHistoryDevice(QWidget* historyTab) {
  auto* page = qobject_cast<HistoryPage*>(historyTab);
  if (!page) return std::nullopt;
  const HistoryChipMemory& memory = page->container().read(historyChipMemoryProvider).state();
  // A negative chip index or no fingerprint means no single device is chosen, which stands for all
  // devices.
  if (memory.index < 0 || !memory.fingerprint) return std::nullopt;
  // With no label the name falls back to the fingerprint, so the fingerprint "F" and no label give
  // the name "F".
  return HistoryDeviceChoice{*memory.fingerprint, memory.label.value_or(*memory.fingerprint)};
}

void setTabBottomClearance(QWidget* tab, int space) {
  if (auto* clipboard = qobject_cast<ClipboardPage*>(tab))
    clipboard->deviceList()->setBottomClearance(space);
  else if (auto* history = qobject_cast<HistoryPage*>(tab))
    history->setBottomClearance(space);
  else if (auto* devices = qobject_cast<DevicesPage*>(tab))
    devices->setBottomClearance(space);
}

std::optional<QList<QWidget*>> tabFocusOrder(QWidget* tab) {
  // Only the clipboard tab gives an explicit order; the others leave it to their children.
  if (auto* clipboard = qobject_cast<ClipboardPage*>(tab)) return clipboard->focusOrder();
  return std::nullopt;
}

}  // namespace qb
