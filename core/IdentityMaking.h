#pragma once

// The identity of a first start, made on a worker while the window opens: generating the RSA key
// takes about half a second of CPU.

#include <qcoro/qcorotask.h>

namespace qb {

class PersistenceService;

// Like seedSecurityContext, but returns at once: a missing identity is made on a worker and stored
// when it is ready. Until then loadSecurityContext gives the identity being made, waiting for the
// worker if it has not finished.
QCoro::Task<void> seedSecurityContextOnWorker(PersistenceService& persistence);

// True while the identity of `persistence` is being made: no server anywhere presents it yet.
bool identityBeingMade(const PersistenceService& persistence);

// Ends when the identity being made for `persistence` is made and stored (at once when none is).
QCoro::Task<void> identityReady(const PersistenceService& persistence);

}  // namespace qb
