#pragma once

// Announcements to the multicast group and the listener that greets every announcer.

#include "network/discovery/DiscoveryContext.h"

#include <QObject>
#include <QUdpSocket>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace qb {

class NearbyDevicesNotifier;

// The socket operations, replaceable so that tests never touch a real multicast group.
struct MulticastIo {
  std::function<std::unique_ptr<QUdpSocket>(const QString& group, quint16 port)> open;
  // Sends one datagram; the error text on failure.
  std::function<std::optional<QString>(QUdpSocket& socket, const QByteArray& payload, const QString& group,
                                       quint16 port)>
      send;

  static MulticastIo system();
};

class MulticastService : public QObject {
  Q_OBJECT
 public:
  MulticastService(DiscoveryContext context, std::function<NearbyDevicesNotifier&()> nearby,
                   MulticastIo io = MulticastIo::system());
  ~MulticastService() override;

  QByteArray announcementPayload(bool exit) const;
  QCoro::Task<void> announce(bool exit = false);
  QCoro::Task<void> announceExit() { return announce(true); }

  QCoro::Task<void> startMulticastListener();
  QCoro::Task<bool> stopMulticastListener();
  QCoro::Task<bool> applyMulticastSetting();

  bool running() const { return running_; }
  bool busy() const { return busy_; }
  // The listener's local port, 0 when none runs.
  quint16 listenerPort() const;

 private:
  void onReadyRead();
  QCoro::Task<void> handleDatagram(QByteArray payload, QHostAddress sender);

  DiscoveryContext context_;
  std::function<NearbyDevicesNotifier&()> nearby_;
  MulticastIo io_;
  bool running_ = false;
  bool busy_ = false;
  std::unique_ptr<QUdpSocket> socket_;
  QString listenerFingerprint_;
};

}  // namespace qb
