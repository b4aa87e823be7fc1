#pragma once

#include <QString>

#include <optional>

namespace qb::platform {

// The IPv4 address of the machine's Wi-Fi connection, as the platform reports it; none when the
// platform has no such notion or no Wi-Fi is connected. Throws std::runtime_error when asking fails.
// Linux has no single "the Wi-Fi connection" to ask for, so it reports none.
std::optional<QString> wifiIpAddress();

}  // namespace qb::platform
