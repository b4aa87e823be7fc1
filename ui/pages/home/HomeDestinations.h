#pragma once

// Where the home page leads: the pages of its history and devices tabs, and the pages and
// dialogs that its menu and floating buttons open. Each page's own code fills its entry.

#include <QString>

#include <optional>

class QWidget;

namespace qb {

class HomePage;

// The device chosen on the history tab: its fingerprint and its name as shown.
struct HistoryDeviceChoice {
  QString fingerprint;
  QString name;
};

// The second and third tab pages, made once and kept while the home page exists.
QWidget* buildHistoryTab(HomePage& home);
QWidget* buildDevicesTab(HomePage& home);

// The device that the history tab shows, none for all devices.
std::optional<HistoryDeviceChoice> chosenHistoryDevice(QWidget* historyTab);

// The pages and dialogs of the menu and the floating buttons, pushed over the home page.
void openSettingsPage(HomePage& home);
void openAboutPage(HomePage& home);
void openHelpPage(HomePage& home);
void openAddDeviceDialog(HomePage& home);

// The clipboard card's image actions: the cropper for the clipboard's image, an image from a file.
void openImageCropper(HomePage& home);
void pickImage(HomePage& home);

}  // namespace qb
