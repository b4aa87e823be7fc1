/*
 * Describes the two device records to the record helpers. Each fields() returns a tuple pairing
 * JSON keys with member pointers, QB_RECORD_FORMS is applied to each type, and each qHash hands
 * the record to record::hash. A fields() with a deduced return type must be defined before any
 * call to it in this file.
 */
#include "core/model/Device.h"

#include "core/model/RecordFields.h"

namespace qb {

using record::field;

auto Device::fields() {
  using R = Device;
  return std::tuple{field("ip", &R::ip),       field("port", &R::port),
                    field("fingerprint", &R::fingerprint), field("alias", &R::alias),
                    field("deviceModel", &R::deviceModel), field("deviceType", &R::deviceType)};
}

QB_RECORD_FORMS(Device)

auto FavoriteDevice::fields() {
  using R = FavoriteDevice;
  return std::tuple{field("id", &R::id),
                    field("fingerprint", &R::fingerprint),
                    field("ip", &R::ip),
                    field("port", &R::port),
                    field("alias", &R::alias),
                    field("deviceType", &R::deviceType),
                    field("deviceModel", &R::deviceModel),
                    field("pairId", &R::pairId),
                    field("allowCopy", &R::allowCopy).orDefault(),
                    field("allowPaste", &R::allowPaste).orDefault(),
                    field("hideDevice", &R::hideDevice).orDefault(),
                    field("editedAlias", &R::editedAlias)};
}

QB_RECORD_FORMS(FavoriteDevice)

size_t qHash(const Device& d, size_t seed) noexcept { return record::hash(d, seed); }
size_t qHash(const FavoriteDevice& d, size_t seed) noexcept { return record::hash(d, seed); }

}  // namespace qb
