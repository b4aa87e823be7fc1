#pragma once

#include <QNetworkInterface>
#include <QString>
#include <QUdpSocket>

#include <memory>

namespace qb {

// The interfaces a multicast socket joins the group on: up, multicast-capable, with an IPv4
// address that is neither loopback nor link-local.
QList<QNetworkInterface> multicastInterfaces();

// A UDP socket on 0.0.0.0:port (0: any free port) with address reuse, multicast TTL 1 and
// multicast loopback off, that has joined `group` on every multicast interface. On any failure
// logs "Failed to listeing socket" at WARNING on "Multicast" and returns none.
std::unique_ptr<QUdpSocket> openMulticastSocket(const QString& group, quint16 port = 0);

// The same with the interfaces to join on given by the caller.
std::unique_ptr<QUdpSocket> openMulticastSocketOn(const QString& group, quint16 port,
                                                  const QList<QNetworkInterface>& interfaces);

}  // namespace qb
