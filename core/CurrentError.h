#pragma once

#include <QString>

#include <exception>

namespace qb {

// What the exception being handled says, for a catch-all block that logs what it drops.
inline QString currentErrorText() {
  try {
    if (const std::exception_ptr error = std::current_exception()) std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return QString::fromUtf8(e.what());
  } catch (...) {
    return QStringLiteral("unknown error");
  }
  return {};
}

}  // namespace qb
