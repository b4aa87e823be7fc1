#pragma once

#include "network/http/HttpServer.h"

#include <nlohmann/json.hpp>

namespace qb {

// A JSON answer: {"message": <message>}, the given object, or {} ("content-type: application/json").
HttpResponse jsonResponse(int status);
HttpResponse jsonResponse(int status, const QString& message);
HttpResponse jsonResponse(int status, const nlohmann::ordered_json& body);
inline HttpResponse jsonResponse(int status, const char* message) { return jsonResponse(status, QString::fromUtf8(message)); }

}  // namespace qb
