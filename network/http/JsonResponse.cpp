/*
 * Builds JSON answers. Every overload ends in the one that dumps the object compactly into the
 * body, with content-type application/json.
 */
#include "network/http/JsonResponse.h"

namespace qb {

HttpResponse jsonResponse(int status, const nlohmann::ordered_json& body) {
  const std::string text = body.dump();
  return HttpResponse{status, {{"content-type", "application/json"}}, QByteArray(text.data(), qsizetype(text.size()))};
}

HttpResponse jsonResponse(int status) { return jsonResponse(status, nlohmann::ordered_json::object()); }

HttpResponse jsonResponse(int status, const QString& message) {
  nlohmann::ordered_json body = nlohmann::ordered_json::object();
  // toStdString() yields UTF-8, which is the encoding nlohmann::json expects for its strings.
  body["message"] = message.toStdString();
  return jsonResponse(status, body);
}

}  // namespace qb
