/*
 * This build always reports that no Wi-Fi address is known and never throws.
 */
#include "platform/WifiAddress.h"

namespace qb::platform {

std::optional<QString> wifiIpAddress() { return std::nullopt; }

}  // namespace qb::platform
