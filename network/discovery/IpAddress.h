#pragma once

// IPv4 address helpers of discovery: private-address test, ordering of the local addresses,
// dotted-quad conversions and the user's scan range.

#include <QHostAddress>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace qb {

// 10/8, 172.16/12 and 192.168/16 only; IPv6, loopback, link-local and public addresses are not.
bool isPrivateIpv4(const QHostAddress& address);
bool isPrivateIpv4(const QString& address);

// The Wi-Fi address first (unless it ends in ".1"), addresses ending in ".1" last, each text once.
QStringList orderLocalIps(const QStringList& addresses, const std::optional<QString>& wifiAddress);

// a.b.c.d -> a*2^24 + b*2^16 + c*2^8 + d. Fails (none) unless there are four decimal parts 0..255.
std::optional<std::uint32_t> ipToInt(const QString& dotted);
QString ipToString(std::uint32_t address);

struct IpRange {
  std::uint32_t start = 0;
  std::uint32_t end = 0;
  bool operator==(const IpRange&) const = default;
};

// A scan range holds at most this many addresses (four /24 networks). Every address is one queued
// probe with a 2-second connect time-out and 50 probes run at once, so a full range of silent
// addresses is swept in about 40 seconds; a range written as 10.0.0.0-10.255.255.255 would queue
// 16 million probes and keep the scan running for days. Larger ranges count as invalid.
inline constexpr std::uint32_t kMaxIpRangeSize = 1024;

// "a.b.c.d-e.f.g.h" or "a.b.c.d-n" (n replaces the last byte). None when malformed, when the end
// lies before the start, or when the range holds more than kMaxIpRangeSize addresses.
std::optional<IpRange> parseIpRange(const QString& text);

// The 256 addresses of localIp's /24 network (last byte 0 to 255), in order.
QStringList subnetAddresses(const QString& localIp);

}  // namespace qb
