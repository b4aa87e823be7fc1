#pragma once

// Handles that records hold without owning their behaviour: the records keep them as shared
// pointers, so a record stays copyable, and compare them by identity. The code that creates
// them defines the classes; the records only need these declarations.

#include <memory>

namespace qb {

// The running HTTPS server.
class HttpServer;
// A channel of booleans, e.g. the user's answer to a pairing request (true approves).
class BoolChannel;
// Cancels the HTTP client's request under way.
class CancelToken;

}  // namespace qb
