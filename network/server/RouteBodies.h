#pragma once

#include "core/model/Json.h"
#include "network/http/HttpServer.h"
#include "network/http/JsonResponse.h"

namespace qb {

// The largest JSON bodies of the routes that read one. Hello, pair, notify and copy carry a few
// names and ids; a paste carries up to 1,000 part descriptions and its inline texts.
inline constexpr qint64 kSmallJsonBodyLimit = 64 * 1024;
inline constexpr qint64 kPasteJsonBodyLimit = 2 * 1024 * 1024;

// The request's JSON body read as T, the same way on every route: a body longer than `limit` is
// answered 413, one that is not JSON or not a T is answered 400 "Request body malformed", and a
// client that leaves before the end ends the handler (HttpClientGone).
template <class T>
QCoro::Task<T> readJsonBody(HttpRequest& request, qint64 limit) {
  const QByteArray body = co_await request.readAll(limit);
  std::optional<T> value = parseJson<T>(body);
  if (!value) throw HttpError(jsonResponse(400, "Request body malformed"));
  co_return std::move(*value);
}

}  // namespace qb
