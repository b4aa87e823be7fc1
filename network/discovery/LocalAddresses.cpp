/*
 * Gathers this machine's private IPv4 addresses from two replaceable sources, the platform's Wi-Fi
 * address and the interface list, keeps only private addresses from each and hands both to
 * orderLocalIps. A throwing source is logged and treated as empty, so the other still counts.
 */
#include "network/discovery/LocalAddresses.h"

#include "core/Logger.h"
#include "network/discovery/IpAddress.h"
#include "platform/WifiAddress.h"

#include <QNetworkInterface>

#include <exception>

namespace qb {

namespace {

const Logger& networkInfoLog() {
  static const Logger log(QStringLiteral("NetworkInfo"));
  return log;
}

// Turns a caught exception into log text; anything not derived from std::exception becomes
// "unknown error".
QString describe(const std::exception_ptr& e) {
  try {
    std::rethrow_exception(e);
  } catch (const std::exception& ex) {
    return QString::fromUtf8(ex.what());
  } catch (...) {
    return QStringLiteral("unknown error");
  }
}

}  // namespace

LocalAddressSource LocalAddressSource::system() {
  return LocalAddressSource{[] { return platform::wifiIpAddress(); }, [] { return systemInterfaceAddresses(); }};
}

QStringList systemInterfaceAddresses() {
  QStringList out;
  for (const QNetworkInterface& iface : QNetworkInterface::allInterfaces()) {
    for (const QNetworkAddressEntry& entry : iface.addressEntries()) {
      const QHostAddress ip = entry.ip();
      // Loopback and link-local addresses are dropped here; filtering to private ranges is left to
      // localIpAddresses.
      if (ip.protocol() != QAbstractSocket::IPv4Protocol || ip.isLoopback() || ip.isLinkLocal()) continue;
      out << ip.toString();
    }
  }
  return out;
}

QStringList localIpAddresses(const LocalAddressSource& source) {
  std::optional<QString> wifi;
  try {
    if (source.wifiAddress) wifi = source.wifiAddress();
  } catch (...) {
    networkInfoLog().warning(QStringLiteral("Failed to get wifi IP"), describe(std::current_exception()));
    wifi.reset();
  }
  // A public or malformed Wi-Fi address is dropped, so it can neither be returned nor take first
  // place.
  if (wifi && !isPrivateIpv4(*wifi)) wifi.reset();

  QStringList addresses;
  try {
    if (source.interfaceAddresses) {
      for (const QString& a : source.interfaceAddresses())
        if (isPrivateIpv4(a)) addresses << a;
    }
  } catch (...) {
    networkInfoLog().log(LogLevel::Info, QStringLiteral("Could not read the network interfaces from the socket library"),
                         describe(std::current_exception()));
    // Every address from a failed interface source is discarded, and the Wi-Fi address alone goes
    // on to the ordering.
    addresses.clear();
  }
  return orderLocalIps(addresses, wifi);
}

}  // namespace qb
