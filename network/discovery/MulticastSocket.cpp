/*
 * Opens the UDP sockets used for multicast discovery: it picks interfaces that are up,
 * multicast-capable and carry a non-loopback, non-link-local IPv4 address, then binds a shared
 * port and joins the group on each of them, logging and returning null on the first failure.
 */
#include "network/discovery/MulticastSocket.h"

#include "core/Logger.h"

namespace qb {

namespace {

const Logger& multicastLog() {
  static const Logger log(QStringLiteral("Multicast"));
  return log;
}

bool usableIpv4(const QHostAddress& a) {
  return a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback() && !a.isLinkLocal();
}

}  // namespace

QList<QNetworkInterface> multicastInterfaces() {
  QList<QNetworkInterface> out;
  for (const QNetworkInterface& iface : QNetworkInterface::allInterfaces()) {
    const auto flags = iface.flags();
    if (!flags.testFlag(QNetworkInterface::IsUp) || !flags.testFlag(QNetworkInterface::CanMulticast)) continue;
    bool hasAddress = false;
    // One usable IPv4 address is enough; interfaces with only IPv6 or link-local addresses are
    // skipped.
    for (const QNetworkAddressEntry& entry : iface.addressEntries()) hasAddress |= usableIpv4(entry.ip());
    if (hasAddress) out << iface;
  }
  return out;
}

std::unique_ptr<QUdpSocket> openMulticastSocket(const QString& group, quint16 port) {
  return openMulticastSocketOn(group, port, multicastInterfaces());
}

std::unique_ptr<QUdpSocket> openMulticastSocketOn(const QString& group, quint16 port,
                                                  const QList<QNetworkInterface>& interfaces) {
  auto fail = [](const QString& error) {
    multicastLog().warning(QStringLiteral("Failed to listeing socket"), error);
    return std::unique_ptr<QUdpSocket>();
  };

  const QHostAddress groupAddress(group);
  // The group text must parse as an IPv4 multicast address before any socket is made.
  if (groupAddress.protocol() != QAbstractSocket::IPv4Protocol || !groupAddress.isMulticast())
    return fail(QStringLiteral("Not an IPv4 multicast group: %1").arg(group));

  auto socket = std::make_unique<QUdpSocket>();
  // ShareAddress and ReuseAddressHint let several sockets bind the same discovery port.
  if (!socket->bind(QHostAddress::AnyIPv4, port, QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint))
    return fail(socket->errorString());
  // TTL 1 keeps the datagrams on the local network segment.
  socket->setSocketOption(QAbstractSocket::MulticastTtlOption, 1);

  for (const QNetworkInterface& iface : interfaces) {
    // A failed join on any one interface fails the whole open, and the error names that interface;
    // with an empty interface list the socket is returned without joining.
    if (!socket->joinMulticastGroup(groupAddress, iface))
      return fail(QStringLiteral("%1 (%2)").arg(socket->errorString(), iface.name()));
  }

  // With loopback off, this host's own sends to the group are not looped back to its sockets.
  socket->setSocketOption(QAbstractSocket::MulticastLoopbackOption, 0);
  return socket;
}

}  // namespace qb
