/*
 * Sends this device's announcements to the multicast group and runs the listener that answers
 * other devices' announcements with a hello. Datagrams go from onReadyRead to handleDatagram,
 * which checks the sender through the AnnouncementGate and parses the payload; an exit removes the
 * named device from the NearbyDevicesNotifier, and any other valid announcement is submitted to
 * the gate as an answerAnnouncement, which waits a random delay and retries helloAndRegister after
 * growing pauses. Start and stop share the busy_ and running_ flags, so a stop waits for a start
 * in progress. All socket work goes through MulticastIo, so tests can replace it.
 */
#include "network/discovery/MulticastService.h"

#include "network/discovery/Announcement.h"
#include "network/discovery/IpAddress.h"
#include "network/discovery/MulticastSocket.h"
#include "network/discovery/NearbyDevicesNotifier.h"

#include <QNetworkDatagram>
#include <QPointer>
#include <QRandomGenerator>

#include <qcoro/qcorotimer.h>

namespace qb {

using namespace std::chrono_literals;

namespace {

// An announcement is a few dozen bytes; anything longer is read no further.
constexpr qint64 kMaxDatagramBytes = 512;

}  // namespace

MulticastIo MulticastIo::system() {
  MulticastIo io;
  io.open = [](const QString& group, quint16 port) { return openMulticastSocket(group, port); };
  io.send = [](QUdpSocket& socket, const QByteArray& payload, const QString& group,
               quint16 port) -> std::optional<QString> {
    // A short or failed write counts as failure; the socket's error text is returned for the log.
    if (socket.writeDatagram(payload, QHostAddress(group), port) != payload.size()) return socket.errorString();
    return std::nullopt;
  };
  return io;
}

MulticastService::MulticastService(DiscoveryContext context, std::function<NearbyDevicesNotifier&()> nearby,
                                   MulticastIo io, HelloPacing pacing)
    : context_(std::move(context)), nearby_(std::move(nearby)), io_(std::move(io)), pacing_(std::move(pacing)),
      announcers_([log = context_.addLogLine](const QString& line) { if (log) log(line); }) {}

MulticastService::~MulticastService() = default;

quint16 MulticastService::listenerPort() const { return socket_ ? socket_->localPort() : 0; }

QByteArray MulticastService::announcementPayload(bool exit) const {
  const auto server = context_.server();
  // While the server is stopped the port from the settings is announced instead.
  const int port = server ? server->port : context_.settings().port;
  return qb::announcementPayload(context_.ownFingerprint(), port, exit);
}

QCoro::Task<void> MulticastService::announce(bool exit) {
  const DiscoverySettings settings = context_.settings();
  const QString group = settings.multicastGroup;
  // Exit announcements bypass the repeat window and do not reset it. Example: a second plain
  // announce 300 ms after the first to the same group:port returns without sending; a changed
  // group or port sends at once.
  if (!exit) {
    const auto now = std::chrono::steady_clock::now();
    const QString target = group + QLatin1Char(':') + QString::number(settings.udpPort());
    if (lastAnnouncement_ && target == lastAnnouncementTarget_ && now - *lastAnnouncement_ < pacing_.repeatWindow)
      co_return;
    lastAnnouncement_ = now;
    lastAnnouncementTarget_ = target;
  }
  // Port 0 binds any free port: this socket only sends and is closed right after.
  std::unique_ptr<QUdpSocket> socket = io_.open(group, 0);
  if (!socket) co_return;
  const QByteArray payload = announcementPayload(exit);
  context_.addLogLine(exit ? QStringLiteral("[UDP] Sending exit announcement to %1").arg(group)
                           : QStringLiteral("[UDP] Announcement of this device to %1").arg(group));
  if (auto error = io_.send(*socket, payload, group, quint16(settings.udpPort())))
    context_.addLogLine(QStringLiteral("[UDP] ") + *error);
  socket->close();
}

QCoro::Task<void> MulticastService::startMulticastListener() {
  QPointer<MulticastService> alive(this);
  // A running listener is stopped first, so at most one listening socket is held; wasRunning picks
  // the "Restarting" log line.
  const bool wasRunning = co_await stopMulticastListener();
  if (!alive) co_return;
  busy_ = true;
  // The fingerprint is read once here and used for every datagram this listener parses.
  listenerFingerprint_ = context_.ownFingerprint();
  const DiscoverySettings settings = context_.settings();
  const int port = settings.udpPort();
  std::unique_ptr<QUdpSocket> socket = io_.open(settings.multicastGroup, quint16(port));
  // If opening fails, running_ stays false and the service keeps no socket.
  if (socket) {
    socket_ = std::move(socket);
    context_.addLogLine(wasRunning ? QStringLiteral("[UDP] Restarting multicast listener on %1").arg(port)
                                   : QStringLiteral("[UDP] Starting multicast listener on %1").arg(port));
    connect(socket_.get(), &QUdpSocket::readyRead, this, &MulticastService::onReadyRead);
    running_ = true;
  }
  busy_ = false;
}

QCoro::Task<bool> MulticastService::stopMulticastListener() {
  QPointer<MulticastService> alive(this);
  // Waits in 50 ms steps for a start in progress; returns false if the service is destroyed
  // meanwhile.
  while (busy_) {
    co_await QCoro::sleepFor(50ms);
    if (!alive) co_return false;
  }
  // Returns true only when a running listener was actually closed; startMulticastListener uses
  // this to pick its log line.
  if (!running_) co_return false;
  if (socket_) {
    // Disconnecting first keeps onReadyRead from firing on a socket being torn down.
    socket_->disconnect(this);
    socket_->close();
    socket_.reset();
  }
  running_ = false;
  co_return true;
}

QCoro::Task<bool> MulticastService::applyMulticastSetting() {
  // The result says whether multicast discovery is on; onNetworkStateChanged uses false to recheck
  // listed devices itself.
  if (!context_.settings().multicastScan) {
    co_await stopMulticastListener();
    co_return false;
  }
  startMulticastListener();  // not waited for
  // Only while the server runs are listed devices rechecked and this device announced; the recheck
  // finishes before the announcement starts, and the announcement is not waited for.
  if (context_.server()) {
    co_await nearby_().recheckKnownDevices();
    announce();
  }
  co_return true;
}

void MulticastService::onReadyRead() {
  while (socket_ && socket_->hasPendingDatagrams()) {
    // At most kMaxDatagramBytes are read per datagram, so longer payloads arrive cut short; an
    // invalid datagram ends the loop.
    const QNetworkDatagram datagram = socket_->receiveDatagram(kMaxDatagramBytes);
    if (!datagram.isValid()) break;
    handleDatagram(datagram.data(), datagram.senderAddress());
  }
}

// Each datagram is checked whole before anything is done for it; the hello it asks for runs
// through the gate, which bounds what one sender (or all of them) can start.
void MulticastService::handleDatagram(const QByteArray& payload, const QHostAddress& sender) {
  bool ok = false;
  const quint32 v4 = sender.toIPv4Address(&ok);
  // Senders without an IPv4 address are reported to the gate with drop() and ignored.
  if (!ok) {
    announcers_.drop();
    return;
  }
  // The gate's admit check comes before any parsing, so a refused sender costs no parse work.
  if (!announcers_.admit(v4)) return;
  const ParsedAnnouncement parsed = parseAnnouncement(payload, listenerFingerprint_);
  switch (parsed.kind) {
    case ParsedAnnouncement::Kind::Ignored:
      return;
    case ParsedAnnouncement::Kind::Malformed:
      context_.addLogLine(QStringLiteral("[UDP] ") + parsed.error);
      return;
    default:
      break;
  }
  const QString ip = ipToString(v4);
  // Exits are checked for a valid fingerprint too, before any device is removed.
  if (!isFingerprintText(parsed.fingerprint)) {
    context_.addLogLine(QStringLiteral("[UDP] Invalid announcement from %1").arg(ip));
    return;
  }
  if (parsed.kind == ParsedAnnouncement::Kind::Exit) {
    // Anyone can send from any address: only the device that the datagram names leaves.
    const Device* listed = nearby_().state().devices.find(ip);
    if (listed && listed->fingerprint.compare(parsed.fingerprint, Qt::CaseInsensitive) == 0)
      nearby_().removeDeviceByIp(ip);
    // The exit line is logged whether or not a listed device was removed.
    context_.addLogLine(QStringLiteral("[UDP] Exit announcement from %1").arg(ip));
    return;
  }
  // Exits returned above, so the port range is checked only for announcements that lead to a
  // hello.
  if (parsed.port < 1 || parsed.port > 65535) {
    context_.addLogLine(QStringLiteral("[UDP] Invalid announcement from %1").arg(ip));
    return;
  }
  const QString fingerprint = parsed.fingerprint;
  const int port = parsed.port;
  // The time heard is taken now so answerAnnouncement can skip its hello if the announcer greets
  // this device after this moment.
  const auto heard = std::chrono::steady_clock::now();
  auto answer = [this, ip, port, fingerprint, heard] { return answerAnnouncement(ip, port, fingerprint, heard); };
  // The gate is keyed by ip|fingerprint; the answer and the log line are handed to it rather than
  // run here, so what runs is up to the gate's limits.
  announcers_.submit(ip + QLatin1Char('|') + fingerprint, answer, [this, &ip, port] {
    context_.addLogLine(QStringLiteral("[UDP] Announcement from %1, port %2").arg(ip).arg(port));
  });
}

namespace {

std::chrono::milliseconds randomUpTo(std::chrono::milliseconds limit) {
  // Zero or negative limits give no delay; otherwise the delay is drawn from 0 to limit inclusive,
  // since bounded's upper bound is exclusive, hence the +1.
  if (limit.count() <= 0) return {};
  return std::chrono::milliseconds(QRandomGenerator::global()->bounded(qint64(limit.count()) + 1));
}

}  // namespace

QCoro::Task<void> MulticastService::answerAnnouncement(QString ip, int port, QString fingerprint,
                                                     std::chrono::steady_clock::time_point heard) {
  QPointer<MulticastService> alive(this);
  const auto listed = [this, &ip, &fingerprint] {
    const Device* found = nearby_().state().devices.find(ip);
    return found && found->fingerprint == fingerprint;
  };
  // With the default 500 ms a delay in 0..500 ms is drawn; HelloPacing::immediate() gives 0 and
  // skips the sleep.
  if (const auto delay = randomUpTo(pacing_.maxAnswerDelay); delay.count() > 0) {
    co_await QCoro::sleepFor(delay);
    if (!alive) co_return;
  }
  // On a crowded LAN the announcer often greets this device (it heard this device's own
  // announcement) while the answer waits: both already list each other then.
  if (nearby_().greetedSince(ip, fingerprint, heard)) co_return;
  try {
    // With the default pauses of 1, 2 and 4 s there are at most four hellos: after the fourth
    // failure attempt is 3, equal to the number of pauses, and the loop ends.
    for (std::size_t attempt = 0;; ++attempt) {
      const bool registered = co_await nearby_().helloAndRegister(ip, port, fingerprint);
      if (!alive || registered || attempt >= pacing_.retryPauses.size()) co_return;
      const auto pause = pacing_.retryPauses[attempt];
      // Jitter 0.5 stretches a 2 s pause to between 2 and 3 s.
      co_await QCoro::sleepFor(pause + randomUpTo(std::chrono::milliseconds(qint64(pause.count() * pacing_.jitter))));
      // Meanwhile the device may have been found another way (its own hello, a scan).
      if (!alive || listed()) co_return;
    }
  } catch (const std::exception& e) {
    // An exception from a hello ends the retries; it is logged only if the service still exists.
    if (alive) context_.addLogLine(QStringLiteral("[UDP] ") + QString::fromUtf8(e.what()));
  }
}

}  // namespace qb
