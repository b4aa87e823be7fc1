#pragma once

// A queue of asynchronous tasks run by at most 50 workers at once. Results are handed to the
// result sink in the order the tasks complete, until the result stream closes.

#include <QObject>

#include "core/NextSignal.h"
#include <qcoro/qcorotask.h>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace qb {

class TaskQueueSignals : public QObject {
  Q_OBJECT
 signals:
  void closed();
};

template <class T>
class TaskQueue : public std::enable_shared_from_this<TaskQueue<T>> {
 public:
  using Task = std::function<QCoro::Task<T>()>;
  using Sink = std::function<void(T)>;
  static constexpr int kMaxWorkers = 50;

  static std::shared_ptr<TaskQueue> create(int maxWorkers = kMaxWorkers) {
    return std::shared_ptr<TaskQueue>(new TaskQueue(maxWorkers));
  }

  // Queues the tasks in their order and starts the workers. A queue is started once.
  void start(std::vector<Task> tasks, Sink sink) {
    running_ = 0;
    cancelled_ = false;
    sink_ = std::move(sink);
    for (Task& t : tasks) waiting_.push_back(std::move(t));
    if (waiting_.empty()) {
      close();
      return;
    }
    auto self = this->shared_from_this();
    while (!waiting_.empty() && running_ < maxWorkers_ && !closed_) {
      ++running_;
      worker(self);  // runs on detached; it holds the queue alive
    }
  }

  // Stops handing out queued tasks; the stream closes as soon as a worker ends.
  void cancel() { cancelled_ = true; }

  // Completes once the result stream has closed.
  QCoro::Task<> untilClosed() {
    if (closed_) co_return;
    auto keep = this->shared_from_this();
    co_await nextSignal(signals_.get(), &TaskQueueSignals::closed);
  }

  bool isClosed() const { return closed_; }
  bool isCancelled() const { return cancelled_; }
  int runningWorkers() const { return running_; }

 private:
  explicit TaskQueue(int maxWorkers) : maxWorkers_(maxWorkers), signals_(std::make_unique<TaskQueueSignals>()) {}

  static QCoro::Task<> worker(std::shared_ptr<TaskQueue> self) {
    while (!self->waiting_.empty() && !self->cancelled_ && !self->closed_) {
      Task task = std::move(self->waiting_.front());
      self->waiting_.pop_front();
      std::optional<T> result;
      try {
        T value = co_await task();
        result.emplace(std::move(value));
      } catch (...) {
        // A task that fails yields no result; the others go on.
      }
      if (self->closed_) break;
      if (result) self->sink_(std::move(*result));
    }
    --self->running_;
    if (!self->closed_ && (self->cancelled_ || self->running_ == 0)) self->close();
  }

  void close() {
    if (closed_) return;
    closed_ = true;
    waiting_.clear();
    emit signals_->closed();
  }

  const int maxWorkers_;
  std::unique_ptr<TaskQueueSignals> signals_;
  std::deque<Task> waiting_;
  Sink sink_;
  int running_ = 0;
  bool cancelled_ = false;
  bool closed_ = false;
};

}  // namespace qb
