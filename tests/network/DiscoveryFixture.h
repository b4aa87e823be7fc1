/*
 * Builds the discovery services for tests over a World of fake peers. World hands the services a
 * DiscoveryContext whose callbacks read and record World's fields, so a test sets peers,
 * favourites and settings, runs a service task through Fixture::run, then reads probes, hellos,
 * favourite updates and the log. Release lets a test hold probe or hello coroutines part-way and
 * resume them together, which makes in-flight counts measurable. Fixture replaces socket I/O so
 * sent datagrams are collected in a list.
 */
#pragma once

// Discovery services wired to a world of fake peers, with loopback sockets in place of multicast
// ones: nothing here touches a real network.

#include <QtTest>

#include <coroutine>
#include <functional>
#include <vector>

#include "network/discovery/MulticastService.h"
#include "network/discovery/NearbyDevicesNotifier.h"
#include "network/discovery/NetworkScanService.h"

namespace qb::testing {


inline const QString kOwnFp = QString(40, QLatin1Char('0'));

// The number is right-aligned in 40 characters padded with 'f': fp(7) is 39 'f's then "7", fp(12)
// is 38 'f's then "12", so distinct n give distinct fingerprints of one length.
inline QString fp(int n) { return QStringLiteral("%1").arg(n, 40, 10, QLatin1Char('f')); }

// Every fake device uses the same port and the Linux type; with no alias, device(ip, 3) is named
// "dev3" with fingerprint fp(3).
inline Device device(const QString& ip, int n, const QString& alias = {}) {
  return Device{ip, 49282, fp(n), alias.isEmpty() ? QStringLiteral("dev%1").arg(n) : alias, QStringLiteral("Linux"),
                DeviceType::linux};
}

// Holds waiting coroutines until released (all at once, synchronously).
struct Release {
  std::vector<std::coroutine_handle<>> waiting;
  // await_ready always returns false, so every awaiting coroutine suspends and its handle is
  // queued until releaseAll.
  auto wait() {
    struct Awaiter {
      Release* r;
      bool await_ready() const noexcept { return false; }
      void await_suspend(std::coroutine_handle<> h) { r->waiting.push_back(h); }
      void await_resume() const noexcept {}
    };
    return Awaiter{this};
  }
  void releaseAll() {
    // The list is taken out before resuming, so a coroutine that waits again while being resumed
    // joins the fresh list and is left for the next release.
    auto now = std::move(waiting);
    // A moved-from vector is valid but unspecified, so it is emptied before any resumed coroutine
    // adds to it.
    waiting.clear();
    for (auto h : now) h.resume();
  }
};

// One recorded call to fetchDeviceInfo or sendHello; hellos always record announce as false.
struct Probe {
  QString ip;
  int port;
  bool announce;
  std::optional<QString> expected;
};

// A small network of fake peers behind the discovery context.
struct World {
  DiscoverySettings settings;
  // Set to nullopt, the context reports no running server.
  std::optional<RunningServer> server = RunningServer{"me", 49282};
  QStringList localIps;
  QList<FavoriteDevice> favorites;
  QHash<QString, Device> peers;  // who answers at which address
  QList<Probe> probes;
  QList<Probe> hellos;
  QStringList favoriteUpdates;
  QStringList log;
  std::function<void(const QString&)> onLogLine;  // runs after each line is added
  int failingHellos = 0;  // this many hellos fail before peers answer them
  // While set, each probe parks on release after being counted in flight, until releaseAll.
  bool holdProbes = false;
  bool holdHellos = false;
  int inFlight = 0;
  // Peak value of inFlight, so a test can see how many probes ran at once.
  int maxInFlight = 0;
  Release release;

  // Every callback captures this, so the World must outlive the context; Fixture declares world
  // first, so it is destroyed after the services holding its context.
  DiscoveryContext context() {
    DiscoveryContext c;
    c.settings = [this] { return settings; };
    c.server = [this] { return server; };
    c.ownFingerprint = [] { return kOwnFp; };
    c.localIps = [this] { return localIps; };
    c.favorites = [this] { return favorites; };
    // Records the first four fingerprint characters, the alias and the address: for device(ip, 3)
    // the line starts "ffff dev3 " followed by ip:port.
    c.updateFavoriteAddress = [this](QString f, QString alias, QString ip, int port) -> QCoro::Task<void> {
      favoriteUpdates << QStringLiteral("%1 %2 %3:%4").arg(f.left(4), alias, ip).arg(port);
      co_return;
    };
    c.addLogLine = [this](const QString& line) {
      log << line;
      if (onLogLine) onLogLine(line);
    };
    c.fetchDeviceInfo = [this](bool announce, QString ip, int port,
                               std::optional<QString> expected) -> QCoro::Task<std::optional<Device>> {
      probes << Probe{ip, port, announce, expected};
      // Counted before any hold and uncounted only after it, so with holdProbes set inFlight
      // equals the number of parked probes.
      maxInFlight = std::max(maxInFlight, ++inFlight);
      if (holdProbes) co_await release.wait();
      --inFlight;
      auto it = peers.constFind(ip);
      // An unknown address, or a peer whose fingerprint differs from the expected one, answers
      // nothing.
      if (it == peers.cend() || (expected && *expected != it->fingerprint)) co_return std::nullopt;
      co_return *it;
    };
    // Unlike a probe, a hello is not counted in flight, fails the first failingHellos attempts
    // (still recorded) before any hold, refuses ports of zero or below, and returns the peer with
    // its ip set to the address asked.
    c.sendHello = [this](QString ip, int port, std::optional<QString> expected) -> QCoro::Task<std::optional<Device>> {
      hellos << Probe{ip, port, false, expected};
      if (failingHellos > 0) {
        --failingHellos;
        co_return std::nullopt;
      }
      if (holdHellos) co_await release.wait();
      auto it = peers.constFind(ip);
      if (port <= 0 || it == peers.cend() || (expected && *expected != it->fingerprint)) co_return std::nullopt;
      Device d = *it;
      d.ip = ip;
      co_return d;
    };
    return c;
  }

  // Addresses in the order they were probed, repeats included.
  QStringList probedIps() const {
    QStringList out;
    for (const Probe& p : probes) out << p.ip;
    return out;
  }
};

// Sockets bound to loopback that send nothing: a multicast service that never touches a group.
inline MulticastIo silentLoopbackIo() {
  MulticastIo io;
  io.open = [](const QString&, quint16) {
    auto s = std::make_unique<QUdpSocket>();
    // Port 0 lets the system pick a free port.
    s->bind(QHostAddress::LocalHost, 0);
    return s;
  };
  // Sending drops the payload and returns an empty optional, as Fixture's own send does.
  io.send = [](QUdpSocket&, const QByteArray&, const QString&, quint16) { return std::optional<QString>(); };
  return io;
}

struct SentDatagram {
  QByteArray payload;
  QString group;
  quint16 port;
};

// The services wired together, with loopback sockets in place of multicast ones.
struct Fixture {
  World world;
  QList<SentDatagram> sent;
  bool failOpen = false;
  std::unique_ptr<NearbyDevicesNotifier> nearby;
  std::unique_ptr<MulticastService> multicast;
  std::unique_ptr<NetworkScanService> scan;

  explicit Fixture(HelloPacing pacing = HelloPacing::immediate()) {
    MulticastIo io;
    // Returning nullptr, when failOpen is set or the bind fails, is how a test makes opening a
    // socket fail.
    io.open = [this](const QString&, quint16) -> std::unique_ptr<QUdpSocket> {
      if (failOpen) return nullptr;
      auto s = std::make_unique<QUdpSocket>();
      if (!s->bind(QHostAddress::LocalHost, 0)) return nullptr;
      return s;
    };
    io.send = [this](QUdpSocket&, const QByteArray& payload, const QString& group,
                     quint16 port) -> std::optional<QString> {
      sent << SentDatagram{payload, group, port};
      return std::nullopt;
    };
    // nearby and multicast need each other, so each gets an accessor that dereferences the other
    // only when called; this one is valid only once multicast is assigned on the next line.
    nearby = std::make_unique<NearbyDevicesNotifier>(world.context(), [this]() -> MulticastService& { return *multicast; });
    multicast = std::make_unique<MulticastService>(world.context(), [this]() -> NearbyDevicesNotifier& { return *nearby; }, io,
                                                   pacing);
    scan = std::make_unique<NetworkScanService>(world.context(), [this]() -> NearbyDevicesNotifier& { return *nearby; });
    // The services read settings through the context on every call, so changing them after
    // construction still reaches them.
    world.settings.multicastScan = false;
  }

  template <class T>
  static T run(QCoro::Task<T> task) {
    // waitFor runs an event loop until the task ends and returns its value.
    return QCoro::waitFor(std::move(task));
  }
  static void run(QCoro::Task<void> task) { QCoro::waitFor(std::move(task)); }

  // Keys of the device map in the notifier's current state.
  QStringList listed() const { return nearby->state().devices.keys(); }
};


}  // namespace qb::testing
