#pragma once

// The HTTPS client for requests to peers: this device's identity as client certificate, no
// trusted roots, and the server certificate accepted only by its SHA-1 fingerprint, checked before
// a byte of the request is sent, on new and on reused connections alike. Every answer is bounded
// by what its call can expect.

#include <QByteArray>
#include <QHash>
#include <QIODevice>
#include <QObject>
#include <QPointer>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QString>

#include <nlohmann/json.hpp>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

namespace qb {

// SHA-1 of the certificate's DER bytes, 40 lower-case hexadecimal digits.
QString fingerprintOfCertificate(const QSslCertificate& certificate);

// Cancels the request that it was given to; a token cancelled before the request starts
// cancels it at once.
class CancelToken : public QObject {
  Q_OBJECT
 public:
  void cancel() {
    if (cancelled_) return;
    cancelled_ = true;
    emit cancelled();
  }
  bool isCancelled() const { return cancelled_; }

 signals:
  void cancelled();

 private:
  bool cancelled_ = false;
};

enum class PeerFailureKind {
  badStatus,   // the server answered outside 200-299; status and body are kept
  connection,  // refused, unreachable, reset before an answer
  timeout,     // not connected, or the request not sent, within the client's time-out
  certificate, // the server's certificate is not the expected one
  other,       // anything else, a cancelled request among them
};

class PeerRequestError : public std::runtime_error {
 public:
  PeerRequestError(PeerFailureKind kind, QString text, int status = 0, QByteArray body = {},
                   std::optional<nlohmann::ordered_json> json = std::nullopt, bool cancelled = false);

  PeerFailureKind kind() const { return kind_; }
  // The failure's own text form; it names the kind of failure.
  const QString& text() const { return text_; }
  // Status and body of a bad-status failure (0 and empty otherwise).
  int status() const { return status_; }
  const QByteArray& body() const { return body_; }
  // The body as JSON, when the answer said it was JSON and it parsed.
  const std::optional<nlohmann::ordered_json>& json() const { return json_; }
  bool hasAnswer() const { return kind_ == PeerFailureKind::badStatus; }
  bool cancelled() const { return cancelled_; }

 private:
  PeerFailureKind kind_;
  QString text_;
  int status_;
  QByteArray body_;
  std::optional<nlohmann::ordered_json> json_;
  bool cancelled_;
};

// The failures that every transport of the client reports, with their texts.
PeerRequestError cancelledFailure();
PeerRequestError pinFailure(const QString& presented, const QString& expected);
PeerRequestError timeoutFailure(std::chrono::milliseconds connectSendTimeout);
struct PeerResponse;
PeerRequestError badStatusFailure(const PeerResponse& response);

// The body as JSON when the content type says so and it parses.
std::optional<nlohmann::ordered_json> parseJsonAnswer(const QByteArray& contentType, const QByteArray& body);

struct PeerResponse {
  int status = 0;
  QByteArray body;
  QByteArray contentType;
  // Set when the answer declares JSON and its body parses.
  std::optional<nlohmann::ordered_json> json;
  // The fingerprint of the certificate that the server presented.
  QString serverFingerprint;
};

// The most bytes an answer may take, head and body (chunk framing included): info, hello, pair,
// copy, cancel and upload answers are small JSON objects; a paste's answer names a token for each
// of up to 1,000 parts. A longer answer fails the call and closes its connection.
inline constexpr qint64 kSmallAnswerBytes = 64 * 1024;
inline constexpr qint64 kPasteAnswerBytes = 1024 * 1024;

struct PeerRequest {
  QByteArray method = "GET";
  QString url;
  // The fingerprint that the server's certificate must have; none accepts any certificate (the
  // caller then checks the answer against PeerResponse::serverFingerprint).
  std::optional<QString> expectedFingerprint;
  // Sent as "content-type" when there is a body.
  QByteArray contentType;
  QByteArray body;
  // A body streamed from an open, seekable device instead of `body`: the rest of the device from
  // its position.
  std::shared_ptr<QIODevice> bodyDevice;
  qint64 maxAnswerBytes = kSmallAnswerBytes;
  std::function<void(qint64 sent, qint64 total)> onUploadProgress;
  std::shared_ptr<CancelToken> cancelToken;
};

class StreamedConnections;

class PeerClient : public QObject {
  Q_OBJECT
 public:
  // `connectSendTimeout` bounds the connection and the sending of the request, not the wait for
  // the answer. Durations beyond what a timer can hold (about 24 days) mean no limit.
  PeerClient(std::chrono::milliseconds connectSendTimeout, QSslCertificate certificate, QSslKey privateKey,
             QObject* parent = nullptr);

  std::chrono::milliseconds connectSendTimeout() const { return timeout_; }

  // Sends the request; a status from 200 to 299 is the result, everything else a PeerRequestError.
  QCoro::Task<PeerResponse> send(PeerRequest request);

  // Shorthands.
  QCoro::Task<PeerResponse> get(QString url, std::optional<QString> expectedFingerprint);
  QCoro::Task<PeerResponse> postJson(QString url, std::optional<QString> expectedFingerprint,
                                     const nlohmann::ordered_json& body,
                                     std::shared_ptr<CancelToken> cancelToken = nullptr,
                                     qint64 maxAnswerBytes = kSmallAnswerBytes);

  // The connections kept open between calls.
  const StreamedConnections& connections() const { return *streamed_; }

 private:
  // Made at the first call: the identity and the policy do not change for a client.
  const QSslConfiguration& tlsConfiguration() const;

  std::chrono::milliseconds timeout_;
  QSslCertificate certificate_;
  QSslKey privateKey_;
  mutable std::optional<QSslConfiguration> tls_;
  StreamedConnections* streamed_;
};

}  // namespace qb
