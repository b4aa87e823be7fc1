/*
 * Hands out tickets in call order; each waiter resumes on `advanced` once the served number
 * reaches its ticket, and a Turn's destruction moves the served number on.
 */
#include "network/state/TurnQueue.h"

#include <qcoro/qcorosignal.h>

namespace qb {

QCoro::Task<TurnQueue::Turn> TurnQueue::enter() {
  const quint64 ticket = next_++;
  while (serving_ != ticket) co_await qCoro(this, &TurnQueue::advanced);
  co_return Turn(this);
}

void TurnQueue::leave() {
  ++serving_;
  emit advanced();
}

}  // namespace qb
