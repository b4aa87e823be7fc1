/*
 * Converts between dotted IPv4 text and 32-bit values, classifies private addresses, orders the
 * local addresses and parses the user's scan range into a bounded start/end pair. parseIpRange and
 * subnetAddresses both go through ipToInt, so any text they accept has four decimal parts 0..255.
 */
#include "network/discovery/IpAddress.h"

#include <algorithm>
#include <vector>

namespace qb {

bool isPrivateIpv4(const QHostAddress& address) {
  bool ok = false;
  const quint32 v4 = address.toIPv4Address(&ok);
  // toIPv4Address also succeeds for IPv4-mapped IPv6 addresses, so the protocol check keeps those
  // out.
  if (!ok || address.protocol() != QAbstractSocket::IPv4Protocol) return false;
  const quint32 a = v4 >> 24;
  const quint32 b = (v4 >> 16) & 0xff;
  return a == 10 || (a == 192 && b == 168) || (a == 172 && b >= 16 && b <= 31);
}

bool isPrivateIpv4(const QString& address) {
  // The strict ipToInt check runs first, so only four decimal parts 0..255 are handed to
  // QHostAddress.
  if (!ipToInt(address)) return false;
  return isPrivateIpv4(QHostAddress(address));
}

QStringList orderLocalIps(const QStringList& addresses, const std::optional<QString>& wifiAddress) {
  // With no interface addresses the Wi-Fi address is returned alone, even when it ends in ".1".
  if (wifiAddress && addresses.isEmpty()) return {*wifiAddress};

  QStringList candidates;
  std::optional<QString> preferred;
  if (wifiAddress) {
    candidates << *wifiAddress;
    for (const QString& a : addresses)
      if (!candidates.contains(a)) candidates << a;
    // A Wi-Fi address ending in ".1" gets no preference and sorts last like any other ".1"
    // address.
    if (!wifiAddress->endsWith(QLatin1String(".1"))) preferred = *wifiAddress;
  } else {
    candidates = addresses;
  }

  auto rank = [&](const QString& a) {
    if (preferred && a == *preferred) return 2;
    return a.endsWith(QLatin1String(".1")) ? 0 : 1;
  };
  std::vector<QString> sorted(candidates.begin(), candidates.end());
  std::stable_sort(sorted.begin(), sorted.end(), [&](const QString& x, const QString& y) { return rank(x) > rank(y); });
  return QStringList(sorted.begin(), sorted.end());
}

namespace {

// Digits only and at most three, so signs, spaces and empty parts are refused before toInt; "007"
// is accepted as 7.
std::optional<std::uint32_t> parseByte(QStringView text) {
  if (text.isEmpty() || text.size() > 3) return std::nullopt;
  for (QChar c : text)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
  const int value = text.toInt();
  if (value > 255) return std::nullopt;
  return static_cast<std::uint32_t>(value);
}

}  // namespace

std::optional<std::uint32_t> ipToInt(const QString& dotted) {
  const QStringList parts = dotted.split(QLatin1Char('.'));
  if (parts.size() != 4) return std::nullopt;
  std::uint32_t value = 0;
  for (const QString& part : parts) {
    const auto byte = parseByte(part);
    if (!byte) return std::nullopt;
    value = (value << 8) | *byte;
  }
  return value;
}

QString ipToString(std::uint32_t address) {
  return QStringLiteral("%1.%2.%3.%4")
      .arg(address >> 24)
      .arg((address >> 16) & 0xff)
      .arg((address >> 8) & 0xff)
      .arg(address & 0xff);
}

std::optional<IpRange> parseIpRange(const QString& text) {
  const QStringList pieces = text.split(QLatin1Char('-'));
  if (pieces.size() != 2) return std::nullopt;
  const QString first = pieces[0].trimmed();
  const QString second = pieces[1].trimmed();
  const auto start = ipToInt(first);
  if (!start) return std::nullopt;

  std::uint32_t end = 0;
  if (!second.contains(QLatin1Char('.'))) {
    // A last byte: only its low 8 bits count ("192.168.0.1-99").
    if (second.isEmpty() || second.size() > 10) return std::nullopt;
    for (QChar c : second)
      if (c < QLatin1Char('0') || c > QLatin1Char('9')) return std::nullopt;
    bool ok = false;
    const qulonglong n = second.toULongLong(&ok);
    if (!ok) return std::nullopt;
    end = (*start & 0xffffff00u) | static_cast<std::uint32_t>(n & 0xffu);
  } else {
    const auto full = ipToInt(second);
    if (!full) return std::nullopt;
    end = *full;
  }
  if (end < *start) return std::nullopt;
  if (end - *start >= kMaxIpRangeSize) return std::nullopt;
  return IpRange{*start, end};
}

QStringList subnetAddresses(const QString& localIp) {
  QStringList out;
  const auto base = ipToInt(localIp);
  if (!base) return out;
  const std::uint32_t net = *base & 0xffffff00u;
  out.reserve(256);
  for (std::uint32_t last = 0; last <= 255; ++last) out << ipToString(net | last);
  return out;
}

}  // namespace qb
