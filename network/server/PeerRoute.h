#pragma once

// A peer route as its feature registers it, and the routes of one feature.

#include "core/model/Enums.h"
#include "network/http/HttpServer.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

namespace qb {

// This device as the routes describe it while the server runs.
struct ServedDevice {
  QString alias;
  QString fingerprint;
  int port = 0;
};

// A route's handler; it reads at most `bodyLimit` bytes of the request's body.
using PeerRouteHandler =
    std::function<QCoro::Task<HttpResponse>(std::shared_ptr<HttpRequest> request, qint64 bodyLimit)>;

struct PeerRoute {
  QByteArray method;
  ApiRoute route;
  // The most body bytes the handler reads; a longer body is answered 413.
  qint64 bodyLimit = 0;
  PeerRouteHandler handler;
};

// The routes of one feature (pairing, copy and paste, transfers, the device's own). It is made
// with the server and lives as long as the server; every start asks it for its routes anew, under
// that start's alias and port.
class PeerRouteFeature {
 public:
  virtual ~PeerRouteFeature() = default;
  virtual QList<PeerRoute> routes(const ServedDevice& self) = 0;
};

// Adds the routes to the router, each handler given its body limit.
void addPeerRoutes(const QList<PeerRoute>& routes, HttpRouter& router);

}  // namespace qb
