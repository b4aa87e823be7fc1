#pragma once

// The one reading of a port number that the user typed.

#include <QString>

#include <optional>

namespace qb {

// A decimal number in 0..65535; none for anything else ("", "-1", "65536", "80abc", 20 digits).
inline std::optional<int> parsePortNumber(const QString& text) {
  bool ok = false;
  const int value = text.toInt(&ok, 10);
  if (!ok || value < 0 || value > 65535) return std::nullopt;
  return value;
}

}  // namespace qb
