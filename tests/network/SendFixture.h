#pragma once

// The sending side in the exchange tests: a peer whose container sends with the real sending side
// and asks a fake interface, and a receiver of the test's own that records every request and
// answers as told.

#include "network/pairing/BoolChannel.h"
#include "network/http/JsonResponse.h"
#include "network/copypaste/SendClipboard.h"
#include "network/transfer/SendSessions.h"
#include "tests/network/ExchangeFixture.h"

#include <QSslConfiguration>
#include <QTest>
#include <QUrlQuery>

namespace qb::test {

// Gives the peer the real sending side and the fake interface; call right after construction.
inline void useRealSendSide(ExchangePeer& peer, FakeSendUi& ui) {
  AppContainer& c = *peer.container;
  c.overrideWith<SendSideAccess>(sendSideProvider, std::make_shared<ContainerSendSide>(containerSendContext(c)));
  peer.ui->send = &ui;
}

// `owner` as a paired favourite of `other`: owner's id for it, its id for owner.
inline FavoriteDevice pairedFavorite(ExchangePeer& of, const QString& ownId, const QString& theirId) {
  FavoriteDevice f;
  f.id = ownId;
  f.pairId = theirId;
  f.fingerprint = of.identity.certificateHash;
  f.ip = QStringLiteral("127.0.0.1");
  f.port = of.port();
  f.alias = of.alias;
  f.deviceType = DeviceType::linux;
  return f;
}

inline void pairPeers(ExchangePeer& a, ExchangePeer& b) {
  a.addFavorite(pairedFavorite(b, "a-for-b", "b-for-a"));
  b.addFavorite(pairedFavorite(a, "b-for-a", "a-for-b"));
}

// A receiver that records the paste, upload and cancel requests.
struct FakeReceiver {
  struct Recorded {
    QString route;  // "paste", "upload", "cancel"
    QUrlQuery query;
    QByteArray contentType;
    std::optional<qint64> contentLength;
    QByteArray body;
  };
  QList<Recorded> requests;
  // A status for the paste route instead of the normal answer.
  std::optional<int> pasteStatus;
  QByteArray pasteBodyOverride;  // with pasteStatus 200: this body
  bool holdPaste = false;
  bool holdUploads = false;
  std::shared_ptr<BoolChannel> release = std::make_shared<BoolChannel>();
  StoredSecurityContext identity = testIdentity(2);
  std::unique_ptr<HttpServer> server;

  FakeReceiver() {
    HttpRouter router;
    router.add("POST", apiRoutePath(ApiRoute::paste), [this](auto r) { return handle(this, "paste", r); });
    router.add("POST", apiRoutePath(ApiRoute::upload), [this](auto r) { return handle(this, "upload", r); });
    router.add("POST", apiRoutePath(ApiRoute::cancel), [this](auto r) { return handle(this, "cancel", r); });
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setLocalCertificate(identityCertificate(identity));
    tls.setPrivateKey(identityPrivateKey(identity));
    server = std::make_unique<HttpServer>(std::move(router), tls);
    server->listen(QHostAddress::LocalHost, 0);
  }
  // Held requests resume from the event loop: they are let go and run to their end while the
  // receiver and its server still exist.
  ~FakeReceiver() {
    release->close();
    if (!QTest::qWaitFor([this] { return handling == 0; }, 5000)) qWarning("held requests still running");
  }
  int handling = 0;  // held requests not let go yet

  Device device() const {
    Device d;
    d.ip = QStringLiteral("127.0.0.1");
    d.port = server->serverPort();
    d.fingerprint = identity.certificateHash;
    d.alias = QStringLiteral("Receiver");
    d.deviceType = DeviceType::linux;
    return d;
  }
  FavoriteDevice favorite() const {
    FavoriteDevice f;
    f.id = QStringLiteral("mine");
    f.pairId = QStringLiteral("theirs");
    f.fingerprint = identity.certificateHash;
    f.ip = QStringLiteral("127.0.0.1");
    f.port = server->serverPort();
    f.alias = QStringLiteral("Receiver");
    f.editedAlias = QStringLiteral("Edited receiver");
    return f;
  }

  QList<Recorded> of(const QString& route) const {
    QList<Recorded> out;
    for (const auto& r : requests)
      if (r.route == route) out.append(r);
    return out;
  }
  PasteRequestDto paste() const { return PasteRequestDto::fromJson(*parseJsonText(of("paste").value(0).body)); }

  static QCoro::Task<HttpResponse> handle(FakeReceiver* self, QString route, std::shared_ptr<HttpRequest> request) {
    Recorded r;
    r.route = route;
    r.query = request->query();
    r.contentType = request->header("content-type").value_or(QByteArray());
    r.contentLength = request->contentLength();
    r.body = co_await request->readAll(qint64(1) << 30);
    self->requests.append(r);
    if ((route == "paste" && self->holdPaste) || (route == "upload" && self->holdUploads)) {
      auto channel = self->release;
      ++self->handling;
      co_await channel->next();
      --self->handling;
    }
    if (route != "paste") co_return jsonResponse(200);
    if (self->pasteStatus) {
      if (*self->pasteStatus == 200) {
        HttpResponse response = HttpResponse::text(200, self->pasteBodyOverride);
        co_return response;
      }
      co_return jsonResponse(*self->pasteStatus, "Refused");
    }
    const PasteRequestDto paste = PasteRequestDto::fromJson(*parseJsonText(r.body));
    PasteResponseDto answer;
    answer.sessionId = QStringLiteral("remote-1");
    for (const auto& [id, file] : paste.files)
      if (!file.preview) answer.files.insert(id, QStringLiteral("token-") + id);
    if (answer.files.isEmpty()) co_return jsonResponse(204);
    co_return jsonResponse(200, answer.toJson());
  }
};

}  // namespace qb::test
