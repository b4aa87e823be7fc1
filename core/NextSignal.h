#pragma once

// Awaiting the next emission of a signal, safely.
//
// QCoro's qCoro(object, &Signal) connects a queued slot that points into the awaiting frame: a
// signal emitted twice before the event loop runs posts two calls, the first resumes the
// coroutine (which may finish and free its frame), the second then writes into freed memory.
// Here the slot only holds a shared state; once the awaiter is gone, a late call finds no
// coroutine and does nothing. The coroutine always resumes from the event loop, never inside
// the emission.

#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <coroutine>
#include <memory>
#include <utility>

namespace qb {

template <class T, class Signal>
class NextSignal {
 public:
  NextSignal(T* object, Signal signal) : object_(object), signal_(signal) {}
  NextSignal(const NextSignal&) = delete;
  NextSignal& operator=(const NextSignal&) = delete;
  // Moved only before it is awaited (QCoro's tasks pass awaiters on by value).
  NextSignal(NextSignal&&) noexcept = default;
  NextSignal& operator=(NextSignal&&) = delete;
  ~NextSignal() {
    if (!state_) return;
    QObject::disconnect(state_->connection);
    state_->waiter = {};
  }

  bool await_ready() const noexcept { return object_.isNull(); }

  void await_suspend(std::coroutine_handle<> waiter) {
    state_ = std::make_shared<State>();
    state_->waiter = waiter;
    std::weak_ptr<State> weak = state_;
    QObject* context = object_.data();
    state_->connection = QObject::connect(
        object_.data(), signal_, context,
        [weak, context](auto&&...) {
          auto state = weak.lock();
          if (!state || state->scheduled) return;
          state->scheduled = true;
          QObject::disconnect(state->connection);
          QMetaObject::invokeMethod(
              context,
              [weak] {
                if (auto s = weak.lock()) {
                  if (auto h = std::exchange(s->waiter, {})) h.resume();
                }
              },
              Qt::QueuedConnection);
        },
        Qt::DirectConnection);
  }

  void await_resume() const noexcept {}

 private:
  struct State {
    std::coroutine_handle<> waiter;
    QMetaObject::Connection connection;
    bool scheduled = false;
  };

  QPointer<T> object_;
  Signal signal_;
  std::shared_ptr<State> state_;
};

// co_await nextSignal(object, &T::signal): resumes once after the next emission.
template <class T, class Signal>
NextSignal<T, Signal> nextSignal(T* object, Signal signal) {
  return NextSignal<T, Signal>(object, signal);
}

}  // namespace qb
