#pragma once

#include <QString>

namespace qb::platform {

// The computer's name as the operating system reports it; empty when it gives none.
QString computerName();

}  // namespace qb::platform
