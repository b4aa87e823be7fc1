#include "core/model/States.h"

#include "core/model/TextForm.h"

#include <algorithm>

namespace qb {

Json LogEntry::toJson() const {
  Json j = Json::object();
  j["timestamp"] = json::of(timestamp);
  j["log"] = json::of(log);
  return j;
}

LogEntry LogEntry::fromJson(const Json& j) {
  json::requireObject(j, "LogEntry");
  LogEntry e;
  e.timestamp = json::requireDateTime(j, "timestamp");
  e.log = json::requireString(j, "log");
  return e;
}

QString LogEntry::toString() const {
  return text::TextForm("LogEntry").field("timestamp", timestamp).field("log", log).done();
}

QString StoredSecurityContext::toString() const {
  return text::TextForm("StoredSecurityContext")
      .raw("privateKey", privateKey.isEmpty() ? QString() : QStringLiteral("<hidden>"))
      .field("certificate", certificate)
      .field("certificateHash", certificateHash)
      .done();
}

Json NetworkState::toJson() const {
  Json j = Json::object();
  j["localIps"] = json::of(localIps);
  j["initialized"] = initialized;
  return j;
}

NetworkState NetworkState::fromJson(const Json& j) {
  json::requireObject(j, "NetworkState");
  NetworkState s;
  s.localIps = json::requireStringList(j, "localIps");
  s.initialized = json::requireBool(j, "initialized");
  return s;
}

QString NetworkState::toString() const {
  return text::TextForm("NetworkState").field("localIps", localIps).field("initialized", initialized).done();
}

Json NearbyDevicesState::toJson() const {
  QStringList ips(runningIps.begin(), runningIps.end());
  std::sort(ips.begin(), ips.end());
  Json j = Json::object();
  j["runningIps"] = json::of(ips);
  Json map = Json::object();
  for (const auto& [ip, device] : devices) map[json::str(ip)] = device.toJson();
  j["devices"] = std::move(map);
  j["scanningNow"] = scanningNow;
  return j;
}

NearbyDevicesState NearbyDevicesState::fromJson(const Json& j) {
  json::requireObject(j, "NearbyDevicesState");
  NearbyDevicesState s;
  const QStringList ips = json::requireStringList(j, "runningIps");
  s.runningIps = QSet<QString>(ips.begin(), ips.end());
  const Json* map = json::field(j, "devices");
  if (!map) throw JsonReadError("\"devices\" is missing");
  if (!map->is_object()) throw JsonReadError("\"devices\" must be an object");
  for (const auto& [ip, device] : map->items()) s.devices.insert(json::qstr(ip), Device::fromJson(device));
  s.scanningNow = json::requireBool(j, "scanningNow");
  return s;
}

QString NearbyDevicesState::toString() const {
  return text::TextForm("NearbyDevicesState")
      .field("runningIps", runningIps)
      .field("devices", devices)
      .field("scanningNow", scanningNow)
      .done();
}

}  // namespace qb
