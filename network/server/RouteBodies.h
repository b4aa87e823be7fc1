#pragma once

#include "core/model/Json.h"
#include "network/http/HttpServer.h"
#include "network/http/JsonResponse.h"
#include "network/server/PeerRoutes.h"

namespace qb {

// The request's JSON body read as T, the same way on every route: a body longer than
// kJsonBodyLimit is answered 413, one that is not JSON or not a T is answered 400 "Request body
// malformed", and a client that leaves before the end ends the handler (HttpClientGone).
template <class T>
QCoro::Task<T> readJsonBody(HttpRequest& request) {
  const QByteArray body = co_await request.readAll(kJsonBodyLimit);
  std::optional<T> value = parseJson<T>(body);
  if (!value) throw HttpError(jsonResponse(400, "Request body malformed"));
  co_return std::move(*value);
}

}  // namespace qb
