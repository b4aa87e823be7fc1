#pragma once

// The devices found on the network, keyed by address, at most one entry per fingerprint.

#include "core/State.h"
#include "core/model/States.h"
#include "network/discovery/DiscoveryContext.h"

#include <QHash>

#include <chrono>
#include <functional>

namespace qb {

class MulticastService;

class NearbyDevicesNotifier : public Store<NearbyDevicesState> {
 public:
  NearbyDevicesNotifier(DiscoveryContext context, std::function<MulticastService&()> multicast);

  void addOrUpdateDevice(const Device& device);
  void removeDeviceByIp(const QString& ip);
  void setScanning(bool value);
  void clearNearbyDevices();
  void addRunningIp(const QString& ip);
  void removeRunningIp(const QString& ip);

  // The info probe of one address (announce: the peer learns of this device too); a device found
  // updates the favourite with its fingerprint to the probed address and port.
  QCoro::Task<std::optional<Device>> requestDeviceInfo(QString ip, int port, bool announce,
                                                       std::optional<QString> expectedFingerprint = std::nullopt);
  // Probes a listed device again: drops it when silent, updates it when it answers.
  QCoro::Task<bool> recheckDevice(Device device);
  // Greets an announcer and lists it when it answers.
  // True when the device answered and is listed.
  QCoro::Task<bool> helloAndRegister(QString ip, int port, std::optional<QString> expectedFingerprint = std::nullopt);
  // Probes every listed device at once through a task queue.
  QCoro::Task<void> recheckKnownDevices();

  // A hello between this device and the listed one at `ip` went through, in either direction:
  // each now lists the other.
  void noteGreeting(const QString& ip, const QString& fingerprint);
  // Whether such a hello with the device at `ip` that has `fingerprint` went through after `since`.
  bool greetedSince(const QString& ip, const QString& fingerprint, std::chrono::steady_clock::time_point since) const;

  QCoro::Task<void> announce(bool exit = false);
  QCoro::Task<void> announceExit();
  QCoro::Task<bool> applyMulticastSetting();

  const DiscoveryContext& context() const { return context_; }

 private:
  DiscoveryContext context_;
  std::function<MulticastService&()> multicast_;
  struct Greeting {
    QString fingerprint;
    std::chrono::steady_clock::time_point at;
  };
  // Of listed devices only.
  QHash<QString, Greeting> greetings_;
};

}  // namespace qb
