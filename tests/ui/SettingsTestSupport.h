#pragma once

// The real shell around a peer container (settings store, server on 127.0.0.1) with the settings
// page open, for the settings page's widget tests. The multicast side never opens a socket: it
// records what it would have opened.

#include <QDir>
#include <QtTest>

#include <memory>

#include "tests/network/ExchangeFixture.h"
#include "ui/AppRoot.h"
#include "ui/nav/Navigator.h"
#include "ui/pages/settings/SettingsPage.h"
#include "ui/pages/settings/SettingsWidgets.h"
#include "ui/widgets/SwitchTile.h"

namespace qb::test {

struct SettingsShell {
  ExchangePeer peer;
  std::unique_ptr<AppRoot> root;
  std::shared_ptr<QStringList> multicastOpens = std::make_shared<QStringList>();

  explicit SettingsShell(QSize size = {900, 700}) : peer(QStringLiteral("Desk"), 0, false) {
    QStandardPaths::setTestModeEnabled(true);
    AppContainer& c = *peer.container;
    MulticastIo io;
    io.open = [opens = multicastOpens](const QString& group, quint16 port) -> std::unique_ptr<QUdpSocket> {
      opens->append(group + QLatin1Char(':') + QString::number(port));
      return nullptr;
    };
    io.send = [](QUdpSocket&, const QByteArray&, const QString&, quint16) -> std::optional<QString> {
      return QStringLiteral("no sending in tests");
    };
    c.overrideWith(multicastServiceProvider,
                   std::make_shared<MulticastService>(c.read(discoveryContextProvider),
                                                      [&c]() -> NearbyDevicesNotifier& { return nearbyDevicesOf(c); },
                                                      io));
    root = std::make_unique<AppRoot>(c);
    root->resize(size);
    root->show();
    root->activateWindow();
    if (!QTest::qWaitForWindowExposed(root.get())) qWarning("window not exposed");
    if (!QTest::qWaitForWindowActive(root.get())) qWarning("window not active");
  }
  // Work that a closed dialog started finishes before the container goes.
  ~SettingsShell() {
    QTest::qWait(100);
    root.reset();
  }

  AppContainer& container() { return *peer.container; }
  Navigator& nav() { return root->navigator(); }
  SettingsNotifier& settings() { return container().read(settingsProvider); }
  PersistenceService& store() { return container().read(persistenceProvider); }
  ServerNotifier& server() { return peer.server(); }

  SettingsPage* open() {
    openSettings(nav(), container());
    auto* page = qobject_cast<SettingsPage*>(nav().topRoute());
    if (page) QTest::qWait(10);
    return page;
  }
  template <class T>
  T* top() {
    return qobject_cast<T*>(nav().topRoute());
  }
  QString message() const {
    MessageBar* bar = root->navigator().messageBar();
    return bar->isVisible() ? bar->text() : QString();
  }
  // Makes every later write of the store fail, as on a folder that cannot be written: the store
  // file's place is taken by a folder.
  void breakStore() {
    const QString file = store().supportFolder() + QStringLiteral("/settings.json");
    QFile::remove(file);
    QDir().mkpath(file);
  }
};

}  // namespace qb::test
