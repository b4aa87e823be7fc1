#pragma once

// Where the home page leads: the pages and dialogs that its menu, its floating buttons and its
// tabs open. Each page's own code fills its entry.

namespace qb {

class HomePage;

// The entries of the home page's menus: the three tabs in their order, then the pages and the
// server-failure sheet.
enum class HomeDestination { clipboard, history, devices, settings, about, serverFailure };

// The pages and dialogs of the menu and the floating buttons, pushed over the home page.
void openSettingsPage(HomePage& home);
void openAboutPage(HomePage& home);
void openHelpPage(HomePage& home);
void openAddDeviceDialog(HomePage& home);

// The clipboard card's image actions: the cropper for the clipboard's image, an image from a file.
void openImageCropper(HomePage& home);
void pickImage(HomePage& home);

}  // namespace qb
