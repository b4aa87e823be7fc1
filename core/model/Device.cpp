#include "core/model/Device.h"

#include "core/model/TextForm.h"

#include <QHashFunctions>

namespace qb {

Json Device::toJson() const {
  Json j = Json::object();
  j["ip"] = json::of(ip);
  j["port"] = port;
  j["fingerprint"] = json::of(fingerprint);
  j["alias"] = json::of(alias);
  j["deviceModel"] = json::of(deviceModel);
  j["deviceType"] = json::of(deviceType);
  return j;
}

Device Device::fromJson(const Json& j) {
  json::requireObject(j, "Device");
  Device d;
  d.ip = json::requireString(j, "ip");
  d.port = json::requireInt(j, "port");
  d.fingerprint = json::requireString(j, "fingerprint");
  d.alias = json::requireString(j, "alias");
  d.deviceModel = json::optionalString(j, "deviceModel");
  d.deviceType = json::requireDeviceType(j, "deviceType");
  return d;
}

QString Device::toString() const {
  return text::TextForm("Device")
      .field("ip", ip)
      .field("port", port)
      .field("fingerprint", fingerprint)
      .field("alias", alias)
      .field("deviceModel", deviceModel)
      .field("deviceType", deviceType)
      .done();
}

Json FavoriteDevice::toJson() const {
  Json j = Json::object();
  j["id"] = json::of(id);
  j["fingerprint"] = json::of(fingerprint);
  j["ip"] = json::of(ip);
  j["port"] = port;
  j["alias"] = json::of(alias);
  j["deviceType"] = json::of(deviceType);
  j["deviceModel"] = json::of(deviceModel);
  j["pairId"] = json::of(pairId);
  j["allowCopy"] = allowCopy;
  j["allowPaste"] = allowPaste;
  j["hideDevice"] = hideDevice;
  j["editedAlias"] = json::of(editedAlias);
  return j;
}

FavoriteDevice FavoriteDevice::fromJson(const Json& j) {
  json::requireObject(j, "FavoriteDevice");
  FavoriteDevice d;
  d.id = json::requireString(j, "id");
  d.fingerprint = json::requireString(j, "fingerprint");
  d.ip = json::requireString(j, "ip");
  d.port = json::requireInt(j, "port");
  d.alias = json::requireString(j, "alias");
  d.deviceType = json::requireDeviceType(j, "deviceType");
  d.deviceModel = json::optionalString(j, "deviceModel");
  d.pairId = json::optionalString(j, "pairId");
  d.allowCopy = json::boolOr(j, "allowCopy", true);
  d.allowPaste = json::boolOr(j, "allowPaste", true);
  d.hideDevice = json::boolOr(j, "hideDevice", false);
  d.editedAlias = json::optionalString(j, "editedAlias");
  return d;
}

QString FavoriteDevice::toString() const {
  return text::TextForm("FavoriteDevice")
      .field("id", id)
      .field("fingerprint", fingerprint)
      .field("ip", ip)
      .field("port", port)
      .field("alias", alias)
      .field("deviceType", deviceType)
      .field("deviceModel", deviceModel)
      .field("pairId", pairId)
      .field("allowCopy", allowCopy)
      .field("allowPaste", allowPaste)
      .field("hideDevice", hideDevice)
      .field("editedAlias", editedAlias)
      .done();
}

size_t qHash(const Device& d, size_t seed) noexcept {
  return qHashMulti(seed, d.ip, d.port, d.fingerprint, d.alias, d.deviceModel.value_or(QString()),
                    d.deviceModel.has_value(), int(d.deviceType));
}

size_t qHash(const FavoriteDevice& d, size_t seed) noexcept {
  return qHashMulti(seed, d.id, d.fingerprint, d.ip, d.port, d.alias, int(d.deviceType),
                    d.deviceModel.value_or(QString()), d.pairId.value_or(QString()), d.allowCopy, d.allowPaste,
                    d.hideDevice, d.editedAlias.value_or(QString()));
}

}  // namespace qb
