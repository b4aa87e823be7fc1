#pragma once

#include <QVariant>

#include <coroutine>
#include <memory>

namespace qb {

// The one completion of a route's result; awaited by whoever opened the route.
class RouteCompletion : public std::enable_shared_from_this<RouteCompletion> {
 public:
  void complete(QVariant result);
  bool isDone() const { return done_; }

  // The awaiter holds the completion by pointer, so copies of it all reach the same state.
  struct Awaiter {
    std::shared_ptr<RouteCompletion> state;
    bool await_ready() const noexcept { return state->done_; }
    void await_suspend(std::coroutine_handle<> waiter) { state->waiter_ = waiter; }
    QVariant await_resume() const { return state->result_; }
  };
  Awaiter wait() { return Awaiter{shared_from_this()}; }

 private:
  bool done_ = false;
  QVariant result_;
  std::coroutine_handle<> waiter_;
};

}  // namespace qb
