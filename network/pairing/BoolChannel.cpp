/*
 * Queues booleans in arrival order and hands them out through next(). While the queue is empty and
 * the channel is still open, next() waits on changed().
 */
#include "network/pairing/BoolChannel.h"

#include <QPointer>

#include "core/NextSignal.h"

namespace qb {

bool BoolChannel::add(bool value) {
  if (closed_) return false;
  values_.push_back(value);
  emit changed();
  return true;
}

void BoolChannel::close() {
  if (closed_) return;
  closed_ = true;
  emit changed();
}

QCoro::Task<std::optional<bool>> BoolChannel::next() {
  for (;;) {
    if (!values_.empty()) {
      const bool value = values_.front();
      values_.pop_front();
      co_return value;
    }
    // Values queued before close() are still delivered before the closed state is reported.
    if (closed_) co_return std::nullopt;
    co_await nextSignal(this, &BoolChannel::changed);
  }
}

}  // namespace qb
