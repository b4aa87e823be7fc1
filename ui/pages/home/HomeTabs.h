#pragma once

// The home page's three tab pages, built and asked here so that the home page needs none of their
// classes.

#include <QList>
#include <QString>

#include <optional>

class QWidget;

namespace qb {

class HomePage;

// The tab pages, made once and kept while the home page exists: the clipboard card over the device
// list, the history, the favourite devices. The last two are made when first shown or asked for.
// Each is made inside `parent`, where it stays.
QWidget* buildClipboardTab(HomePage& home, QWidget* parent);
QWidget* buildHistoryTab(HomePage& home, QWidget* parent);
QWidget* buildDevicesTab(HomePage& home, QWidget* parent);

// The clipboard options as a bottom sheet.
void openClipboardOptions(HomePage& home);

// The device chosen on the history tab: its fingerprint and its name as shown.
struct HistoryDeviceChoice {
  QString fingerprint;
  QString name;
};

// The device that the history tab shows, none for all devices.
std::optional<HistoryDeviceChoice> chosenHistoryDevice(QWidget* historyTab);

// Room at the end of a tab page's scrolling list: `space` above the page's bottom edge stays
// clear of what floats there (the floating button, a message).
void setTabBottomClearance(QWidget* tab, int space);

// The controls of a tab page in the order that Tab visits them, none for a page that leaves the
// order to its children.
std::optional<QList<QWidget*>> tabFocusOrder(QWidget* tab);

}  // namespace qb
