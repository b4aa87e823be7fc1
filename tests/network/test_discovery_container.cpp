/*
 * Each test builds a Setup, refreshes the network state through the container and counts listener
 * starts in the fake world's log. Setup swaps in a settable interface list as the address source
 * and a silent loopback IO with immediate hello pacing for the multicast service.
 */
#include <QtTest>

#include "core/Logger.h"
#include "network/discovery/DiscoveryProviders.h"
#include "tests/network/DiscoveryFixture.h"

using namespace qb;
using namespace qb::testing;

// The providers inside a container, with the fake world as context and a loopback socket as
// the multicast listener: onNetworkStateChanged runs once per new address list, also for a
// listener that registers after the first list was read.
class DiscoveryContainerTest : public QObject {
  Q_OBJECT

  struct Setup {
    World world;
    QStringList interfaces{"10.77.0.11"};
    AppContainer container;
    Setup() {
      world.settings.multicastScan = true;
      container.overrideWith(discoveryContextProvider, std::make_shared<DiscoveryContext>(world.context()));
      // The getter captures this, so each refresh reads the current interfaces; assigning
      // s.interfaces changes what the next refresh sees, and Setup must stay where it was built.
      container.overrideWith(networkStateProvider, std::make_shared<NetworkStateNotifier>(
                                                       LocalAddressSource{{}, [this] { return interfaces; }}));
      const MulticastIo io = silentLoopbackIo();
      // The service gets the container pointer, not a notifier, so nearbyDevicesOf resolves the
      // notifier through the container each time it is called.
      AppContainer* c = &container;
      container.overrideWith(multicastServiceProvider, std::make_shared<MulticastService>(
                                                           world.context(), [c]() -> NearbyDevicesNotifier& {
                                                             return nearbyDevicesOf(*c);
                                                           },
                                                           io, HelloPacing::immediate()));
    }
    // Counts both "Starting" and "Restarting" log lines, since each contains this phrase.
    int listenerStarts() const { return int(world.log.filter("multicast listener on").size()); }
    void refresh() { QCoro::waitFor(container.read(networkStateProvider).dispatch(RefreshNetworkAction{})); }
  };

 private slots:
  void init() { setRootLogListener([](const LogRecord&) {}); }
  void cleanup() { setRootLogListener(printLogRecord); }

  void listenerBeforeFirstRead() {
    Setup s;
    QObject context;
    listenToNetworkState(s.container, &context);
    s.refresh();
    QTRY_COMPARE(s.listenerStarts(), 1);
    // An identical list must not restart the listener; the 50 ms wait gives a wrongful restart
    // time to be logged before counting.
    s.refresh();  // same list
    QTest::qWait(50);
    QCOMPARE(s.listenerStarts(), 1);
    s.interfaces = {"10.77.0.23"};
    s.refresh();
    QTRY_COMPARE(s.listenerStarts(), 2);
    QVERIFY(s.world.log.contains("[UDP] Restarting multicast listener on 49282"));
    QTRY_VERIFY(s.world.log.last() == "[UDP] Announcement of this device to 224.0.0.192");
  }

  void listenerAfterFirstRead() {
    Setup s;
    s.refresh();
    QObject context;
    listenToNetworkState(s.container, &context);
    QTRY_COMPARE(s.listenerStarts(), 1);
    QTest::qWait(50);
    QCOMPARE(s.listenerStarts(), 1);
  }

  // The providers refer to each other through the container: one notifier, one service.
  void providersShareInstances() {
    Setup s;
    NearbyDevicesNotifier& nearby = s.container.read(nearbyDevicesProvider);
    QCOMPARE(&nearbyDevicesOf(s.container), &nearby);
    QCOMPARE(&multicastServiceOf(s.container), &s.container.read(multicastServiceProvider));
    s.world.peers.insert("10.77.0.12", device("10.77.0.12", 2));
    // A one-address range, so the scan contacts only the peer inserted above, with multicast
    // turned off.
    s.world.settings.scanIpRange = "10.77.0.12-12";
    s.world.settings.multicastScan = false;
    QCoro::waitFor(firstScan(s.container));
    QCOMPARE(nearby.state().devices.keys(), QStringList{"10.77.0.12"});
  }
};

QTEST_GUILESS_MAIN(DiscoveryContainerTest)
#include "test_discovery_container.moc"
