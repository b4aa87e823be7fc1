#pragma once

#include "core/model/Json.h"
#include "network/http/HttpServer.h"
#include "network/server/PeerRoutes.h"

#include <optional>

namespace qb {

// The request's JSON body read as T; none on any failure (too long, unreadable, not JSON, not a T).
template <class T>
QCoro::Task<std::optional<T>> readJsonBody(HttpRequest& request) {
  QByteArray body;
  try {
    body = co_await request.readAll(kJsonBodyLimit);
  } catch (...) {
    co_return std::nullopt;
  }
  co_return parseJson<T>(body);
}

}  // namespace qb
