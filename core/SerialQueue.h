#pragma once

// Runs asynchronous operations one after another: `co_await queue.turn()` waits until every
// operation that asked before has finished, and holds the turn until the returned guard is gone.

#include <QObject>
#include <QPointer>

#include <coroutine>
#include <deque>

namespace qb {

class SerialQueue : public QObject {
 public:
  using QObject::QObject;

  class Turn {
   public:
    explicit Turn(SerialQueue* queue) : queue_(queue) {}
    Turn(Turn&& other) noexcept : queue_(other.queue_) { other.queue_ = nullptr; }
    Turn(const Turn&) = delete;
    Turn& operator=(const Turn&) = delete;
    Turn& operator=(Turn&&) = delete;
    ~Turn() {
      if (queue_) queue_->release();
    }

   private:
    QPointer<SerialQueue> queue_;
  };

  struct Awaiter {
    SerialQueue* queue;
    bool await_ready() {
      if (queue->busy_) return false;
      queue->busy_ = true;
      return true;
    }
    void await_suspend(std::coroutine_handle<> waiter) { queue->waiters_.push_back(waiter); }
    Turn await_resume() { return Turn(queue); }
  };

  Awaiter turn() { return Awaiter{this}; }
  bool isBusy() const { return busy_; }

 private:
  // The next waiter resumes on a later turn of the event loop; the queue stays busy until then
  // so that nobody overtakes it.
  void release() {
    if (waiters_.empty()) {
      busy_ = false;
      return;
    }
    const std::coroutine_handle<> next = waiters_.front();
    waiters_.pop_front();
    QMetaObject::invokeMethod(this, [next] { next.resume(); }, Qt::QueuedConnection);
  }

  bool busy_ = false;
  std::deque<std::coroutine_handle<>> waiters_;
};

}  // namespace qb
