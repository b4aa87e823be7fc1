#pragma once

// A settings file that could not be read at a start is moved aside (never deleted: it may hold
// the identity and the pairings); the new store remembers where, under this key, until the
// window has told the user.

namespace qb {

inline constexpr const char* kDamagedStoreCopyKey = "damaged_settings_copy";

}  // namespace qb
