#pragma once

// This machine's private IPv4 addresses, in the order discovery uses them.

#include <QStringList>

#include <functional>
#include <optional>

namespace qb {

struct LocalAddressSource {
  // The Wi-Fi address, or none; throws when the platform cannot be asked.
  std::function<std::optional<QString>()> wifiAddress;
  // Every address of every interface, loopback and link-local left out, in interface order;
  // throws when the interfaces cannot be read.
  std::function<QStringList()> interfaceAddresses;

  static LocalAddressSource system();
};

// The IPv4 addresses of the system's interfaces (loopback and link-local left out).
QStringList systemInterfaceAddresses();

// Private Wi-Fi and interface addresses, ordered by orderLocalIps. Failures of either source are
// logged on "NetworkInfo" and count as no address from that source.
QStringList localIpAddresses(const LocalAddressSource& source = LocalAddressSource::system());

}  // namespace qb
