#include "ui/nav/RouteCompletion.h"

#include <QCoreApplication>
#include <QTimer>

#include <utility>

namespace qb {

void RouteCompletion::complete(QVariant result) {
  if (done_) return;
  done_ = true;
  result_ = std::move(result);
  if (auto waiter = std::exchange(waiter_, {})) {
    // The opener goes on from the event loop, not from inside the closing call.
    QTimer::singleShot(0, qApp, [waiter] { waiter.resume(); });
  }
}

}  // namespace qb
