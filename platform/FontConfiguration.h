#pragma once

// The system's font configuration. On Linux the toolkit finds fonts through fontconfig, whose
// first use parses its configuration files (some fifty) on the thread that first measures a text.

namespace qb::platform {

// Reads the font configuration on a worker, so that the interface thread's first font finds it
// read. Nothing where the toolkit does not use fontconfig.
void readFontConfigurationAhead();

}  // namespace qb::platform
