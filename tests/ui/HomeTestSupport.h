#pragma once

// The real shell with its home page around a peer container (settings store, fake clipboard,
// server on 127.0.0.1), for the home page's widget tests.

#include <QtTest>

#include <memory>

#include "tests/network/ExchangeFixture.h"
#include "ui/AppRoot.h"
#include "ui/nav/Navigator.h"
#include "ui/pages/home/ClipboardCard.h"
#include "ui/pages/home/ClipboardPage.h"
#include "ui/pages/home/DeviceListPanel.h"
#include "ui/pages/home/HomePage.h"

namespace qb::test {

struct HomeShell {
  ExchangePeer peer;
  std::unique_ptr<AppRoot> root;

  explicit HomeShell(QSize size = {1000, 700}, int identity = 0) : peer(QStringLiteral("Home"), identity, false) {
    QStandardPaths::setTestModeEnabled(true);
    root = std::make_unique<AppRoot>(*peer.container);
    root->resize(size);
    root->show();
    root->activateWindow();
    if (!QTest::qWaitForWindowExposed(root.get())) qWarning("window not exposed");
    // The first frame's work and the split view's areas.
    QTest::qWait(20);
  }
  ~HomeShell() { root.reset(); }

  AppContainer& container() { return *peer.container; }
  Navigator& nav() { return root->navigator(); }
  HomePage* home() { return qobject_cast<HomePage*>(nav().home()); }
  ClipboardPage* clipboardPage() { return qobject_cast<ClipboardPage*>(home()->tabPage(HomeTab::clipboard)); }
  DeviceListPanel* list() { return clipboardPage()->deviceList(); }
  void resize(QSize size) {
    root->resize(size);
    QCoreApplication::processEvents();
  }
  void setClipboard(ClipboardState state) {
    container().read(clipboardProvider).setState(std::move(state));
    QCoreApplication::processEvents();
  }
  // Lists the device and waits for the list to show it (a change right after another is gathered).
  void addNearby(const Device& device) {
    container().read(nearbyDevicesProvider).addOrUpdateDevice(device);
    if (!QTest::qWaitFor([this] { return !clipboardPage()->isGathering(); })) qWarning("device list not shown");
  }
  void setFavorites(QList<FavoriteDevice> favorites) {
    for (const FavoriteDevice& favorite : favorites)
      testing::await(container().read(favoriteDevicesProvider).dispatch(SaveFavoriteAction{favorite}));
  }
  SettingsNotifier& settings() { return container().read(settingsProvider); }
};

// A device on the test network; only shown, never contacted.
inline Device nearbyDevice(QString name, QString ip, DeviceType type = DeviceType::windows,
                           QString fingerprint = {}) {
  Device d;
  d.ip = std::move(ip);
  d.port = 49282;
  d.alias = std::move(name);
  d.deviceType = type;
  d.fingerprint = fingerprint.isEmpty() ? QString(40, QLatin1Char('0')) + d.alias : fingerprint;
  return d;
}

inline FavoriteDevice favoriteOf(const Device& device, bool paired = true) {
  FavoriteDevice f;
  f.id = QStringLiteral("id-") + device.alias;
  f.fingerprint = device.fingerprint;
  f.ip = device.ip;
  f.port = device.port;
  f.alias = device.alias;
  f.deviceType = device.deviceType;
  if (paired) f.pairId = QStringLiteral("pair-") + device.alias;
  return f;
}

inline QStringList names(const QList<Device>& devices) {
  QStringList list;
  for (const Device& d : devices) list << d.alias;
  return list;
}

}  // namespace qb::test
