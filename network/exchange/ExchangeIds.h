#pragma once

#include <QString>

namespace qb {

// A new random (version 4) UUID from the operating system's secure random source, as 32
// lower-case hexadecimal characters without dashes. Pairing ids, session ids, copy ids and
// upload tokens are made this way.
QString newRandomId();

}  // namespace qb
