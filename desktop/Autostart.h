#pragma once

// Makes the user's autostart list match the `autostart` preference: the entry starts the running
// executable with "/startup", so that the program comes up hidden in the tray.

#include "platform/AutostartList.h"

namespace qb {

inline constexpr const char* kAutostartArgument = "/startup";

// True when the list matches `enabled` afterwards (or already did); false, with the warning
// "Failed to save auto start in registry" on "AutoStartHelper", when it could not be read or
// changed. A present entry is left as it is, even when it names another path.
bool applyAutostart(bool enabled, platform::AutostartList& list);
// The same on this platform's list for the current user.
bool applyAutostart(bool enabled);

}  // namespace qb
