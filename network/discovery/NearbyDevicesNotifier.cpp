/*
 * Holds the nearby devices keyed by IP in a store and updates it from probes, hellos and multicast
 * exits; every change copies the state, edits the copy and sets it with setState. Beside the store
 * it keeps a private table of recent greetings per IP, which MulticastService consults to skip a
 * hello the peer has already made. Announcing and the multicast setting are passed to the
 * MulticastService reached through the callback, and favourites get the address of each device
 * that answers a direct info request or a hello.
 */
#include "network/discovery/NearbyDevicesNotifier.h"

#include "core/LogText.h"
#include "core/Logger.h"
#include "network/discovery/MulticastService.h"
#include "network/discovery/TaskQueue.h"

#include <QPointer>

namespace qb {

namespace {
const Logger& nearbyLog() {
  static const Logger log(QStringLiteral("NearbyDevices"));
  return log;
}
}  // namespace

NearbyDevicesNotifier::NearbyDevicesNotifier(DiscoveryContext context, std::function<MulticastService&()> multicast)
    : Store(NearbyDevicesState{}), context_(std::move(context)), multicast_(std::move(multicast)) {}

void NearbyDevicesNotifier::addOrUpdateDevice(const Device& device) {
  NearbyDevicesState next = state();
  std::optional<Device> existing;
  // Devices are matched by fingerprint, not IP, so a device that moved replaces its old entry
  // instead of appearing twice.
  for (const auto& [ip, d] : next.devices) {
    if (d.fingerprint == device.fingerprint) {
      existing = d;
      break;
    }
  }
  // An identical entry causes no state change and no log line.
  if (existing && *existing == device) return;

  QString line;
  if (existing && existing->ip != device.ip) {
    next.devices.remove(existing->ip);
    next.devices.insert(device.ip, device);
    line = QStringLiteral("[TCP] Updated %1, %2 => %3").arg(logSafeText(device.alias), existing->ip, device.ip);
  } else {
    next.devices.insert(device.ip, device);
    line = existing ? QStringLiteral("[TCP] Updated %1, %2").arg(logSafeText(device.alias), device.ip)
                    : QStringLiteral("[TCP] Discovered %1, %2").arg(logSafeText(device.alias), device.ip);
  }
  setState(std::move(next));
  context_.addLogLine(line);
}

void NearbyDevicesNotifier::removeDeviceByIp(const QString& ip) {
  // The greeting entry goes even when no device is listed at that IP.
  greetings_.remove(ip);
  if (!state().devices.contains(ip)) return;
  NearbyDevicesState next = state();
  next.devices.remove(ip);
  setState(std::move(next));
}

void NearbyDevicesNotifier::setScanning(bool value) {
  NearbyDevicesState next = state();
  next.scanningNow = value;
  setState(std::move(next));
}

void NearbyDevicesNotifier::clearNearbyDevices() {
  NearbyDevicesState next = state();
  next.devices.clear();
  greetings_.clear();
  setState(std::move(next));
}

void NearbyDevicesNotifier::addRunningIp(const QString& ip) {
  NearbyDevicesState next = state();
  next.runningIps.insert(ip);
  setState(std::move(next));
}

void NearbyDevicesNotifier::removeRunningIp(const QString& ip) {
  NearbyDevicesState next = state();
  next.runningIps.remove(ip);
  setState(std::move(next));
}

QCoro::Task<std::optional<Device>> NearbyDevicesNotifier::requestDeviceInfo(QString ip, int port, bool announce,
                                                                             std::optional<QString> expected) {
  // alive guards this notifier across the awaited probe; once it is gone nothing is updated and
  // none is returned.
  QPointer<StoreBase> alive(this);
  nearbyLog().fine(QStringLiteral("Requesting %1").arg(ip));
  std::optional<Device> device = co_await context_.fetchDeviceInfo(announce, ip, port, expected);
  if (!alive) co_return std::nullopt;
  if (device) {
    // Favourites get the probed address before the device is returned; the device list itself is
    // not touched here.
    co_await context_.updateFavoriteAddress(device->fingerprint, device->alias, ip, port);
  }
  co_return device;
}

QCoro::Task<bool> NearbyDevicesNotifier::recheckDevice(Device device) {
  QPointer<StoreBase> alive(this);
  // The listed fingerprint is passed as the expected one, and any failed probe removes the entry
  // at that IP.
  const std::optional<Device> found = co_await requestDeviceInfo(device.ip, device.port, false, device.fingerprint);
  if (!alive) co_return false;
  if (!found) {
    removeDeviceByIp(device.ip);
    co_return false;
  }
  addOrUpdateDevice(*found);
  co_return true;
}

QCoro::Task<bool> NearbyDevicesNotifier::helloAndRegister(QString ip, int port, std::optional<QString> expected) {
  QPointer<StoreBase> alive(this);
  nearbyLog().fine(QStringLiteral("Sending /HELLO to %1").arg(ip));
  const std::optional<Device> device = co_await context_.sendHello(ip, port, expected);
  if (!alive || !device) co_return false;
  addOrUpdateDevice(*device);
  // The greeting is noted only after the device is in the list, since noteGreeting ignores IPs not
  // listed with that fingerprint.
  noteGreeting(device->ip, device->fingerprint);
  co_await context_.updateFavoriteAddress(device->fingerprint, device->alias, ip, port);
  co_return true;
}

QCoro::Task<void> NearbyDevicesNotifier::recheckKnownDevices() {
  // A snapshot of the list is probed; devices added meanwhile are not rechecked.
  const QList<Device> devices = state().devices.values();
  if (devices.isEmpty()) co_return;

  using Result = std::pair<QString, std::optional<Device>>;
  std::vector<TaskQueue<Result>::Task> tasks;
  for (const Device& device : devices) {
    // Each task captures its device by value, since the list may change while the queue runs;
    // unlike recheckDevice these probes pass announce = true.
    tasks.push_back([this, device]() -> QCoro::Task<Result> {
      nearbyLog().fine(QStringLiteral("Checking %1").arg(device.ip));
      std::optional<Device> found = co_await context_.fetchDeviceInfo(true, device.ip, device.port, device.fingerprint);
      co_return Result{device.ip, std::move(found)};
    });
  }
  QPointer<StoreBase> alive(this);
  auto queue = TaskQueue<Result>::create();
  // Results are applied as each probe finishes: a failure removes the device at that IP, a success
  // updates it; alive is checked before the store is touched, and the method returns once the
  // queue is closed.
  queue->start(std::move(tasks), [this, alive](Result result) {
    if (!alive) return;
    if (!result.second) removeDeviceByIp(result.first);
    else addOrUpdateDevice(*result.second);
  });
  co_await queue->untilClosed();
}

void NearbyDevicesNotifier::noteGreeting(const QString& ip, const QString& fingerprint) {
  const Device* listed = state().devices.find(ip);
  if (!listed || listed->fingerprint != fingerprint) return;
  // Entries of devices that left or moved go before the table outgrows the list.
  if (greetings_.size() >= state().devices.size()) {
    for (auto it = greetings_.begin(); it != greetings_.end();) {
      const Device* d = state().devices.find(it.key());
      it = d && d->fingerprint == it->fingerprint ? std::next(it) : greetings_.erase(it);
    }
  }
  greetings_.insert(ip, Greeting{fingerprint, std::chrono::steady_clock::now()});
}

bool NearbyDevicesNotifier::greetedSince(const QString& ip, const QString& fingerprint,
                                         std::chrono::steady_clock::time_point since) const {
  const auto found = greetings_.constFind(ip);
  // Only a greeting strictly after `since`, from the same fingerprint, counts; MulticastService
  // passes the time the announcement was heard.
  return found != greetings_.cend() && found->fingerprint == fingerprint && found->at > since;
}

// These forward to the MulticastService obtained through the callback at each call.
QCoro::Task<void> NearbyDevicesNotifier::announce(bool exit) { return multicast_().announce(exit); }

QCoro::Task<void> NearbyDevicesNotifier::announceExit() { return multicast_().announceExit(); }

QCoro::Task<bool> NearbyDevicesNotifier::applyMulticastSetting() { return multicast_().applyMulticastSetting(); }

}  // namespace qb
