#pragma once

// Announcements to the multicast group and the listener that greets every announcer.

#include "network/discovery/AnnouncementGate.h"
#include "network/discovery/DiscoveryContext.h"

#include <QObject>
#include <QUdpSocket>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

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

// How announcements are answered. On a crowded LAN every listener greets an announcer at once:
// a random delay spreads those hellos, and a hello that failed (the announcer's queue was full, it
// was busy for a moment) is tried again after growing, jittered pauses.
struct HelloPacing {
  std::chrono::milliseconds maxAnswerDelay{500};
  std::vector<std::chrono::milliseconds> retryPauses{std::chrono::seconds(1), std::chrono::seconds(2),
                                                     std::chrono::seconds(4)};
  double jitter = 0.5;  // each pause is lengthened by up to this share of it
  // A plain announcement this soon after the previous one is not sent again: its listeners are
  // greeting this device already (the start-up's listener and first scan both announce).
  std::chrono::milliseconds repeatWindow{1000};

  static HelloPacing immediate() { return HelloPacing{{}, {}, 0, {}}; }
};

class MulticastService : public QObject {
  Q_OBJECT
 public:
  MulticastService(DiscoveryContext context, std::function<NearbyDevicesNotifier&()> nearby,
                   MulticastIo io = MulticastIo::system(), HelloPacing pacing = {});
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
  // The limits on what announcers make this device do; the info route's announce goes through it too.
  AnnouncementGate& announcers() { return announcers_; }

 private:
  void onReadyRead();
  void handleDatagram(const QByteArray& payload, const QHostAddress& sender);
  QCoro::Task<void> answerAnnouncement(QString ip, int port, QString fingerprint,
                                       std::chrono::steady_clock::time_point heard);

  DiscoveryContext context_;
  std::function<NearbyDevicesNotifier&()> nearby_;
  MulticastIo io_;
  bool running_ = false;
  bool busy_ = false;
  std::unique_ptr<QUdpSocket> socket_;
  QString listenerFingerprint_;
  HelloPacing pacing_;
  // When the last plain announcement went out, and to where.
  std::optional<std::chrono::steady_clock::time_point> lastAnnouncement_;
  QString lastAnnouncementTarget_;
  AnnouncementGate announcers_;
};

}  // namespace qb
