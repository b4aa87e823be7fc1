/*
 * Each function passes the home page's navigator, container, texts or root services to the code
 * that opens that page or dialog.
 */
#include "ui/pages/home/HomeDestinations.h"

#include "ui/AppRoot.h"
#include "ui/pages/about/AboutPages.h"
#include "ui/pages/adddevice/AddDeviceDialogs.h"
#include "ui/pages/crop/ImageActions.h"
#include "ui/pages/home/HomePage.h"
#include "ui/pages/settings/SettingsPage.h"

namespace qb {

void openSettingsPage(HomePage& home) { openSettings(home.root().navigator(), home.container()); }

// The calls with other arguments resolve to the other pages' functions of the same name, not back
// to these.
void openAboutPage(HomePage& home) { openAboutPage(home.container(), home.navigator(), home.texts()); }

void openHelpPage(HomePage& home) { openHelpPage(home.navigator(), home.texts()); }

void openAddDeviceDialog(HomePage& home) {
  openAddDeviceDialog(home.navigator(), home.texts(), containerAddDeviceServices(home.container()));
}

void openImageCropper(HomePage& home) { cropClipboardImage(home); }

void pickImage(HomePage& home) { pickImage(home.container(), home.root().lifecycle(), &home, home.uiContext()); }

}  // namespace qb
