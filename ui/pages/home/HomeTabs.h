#pragma once

// The clipboard tab's entry points for the home page.

class QWidget;

namespace qb {

class HomePage;

// The first tab: the clipboard card over the device list.
QWidget* buildClipboardTab(HomePage& home);
// The clipboard options as a bottom sheet.
void openClipboardOptions(HomePage& home);

}  // namespace qb
