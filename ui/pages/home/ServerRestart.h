#pragma once

// What the home page's server-error entry opens.

#include <qcoro/qcorotask.h>

namespace qb {

class HomePage;

// Asks whether to restart the server, restarts it and announces the device again; when another
// program holds the port, leads to the port dialog instead, since a restart would not free it.
QCoro::Task<void> confirmRestartServer(HomePage& home);

}  // namespace qb
