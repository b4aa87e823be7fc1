#pragma once

// Runs a task to its end on the event loop and hands back its result or rethrows its failure
// (QCoro::waitFor loses a failure and then never returns).

#include <QTest>

#include <qcoro/qcorotask.h>

#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>

namespace qb::testing {

template <class T>
struct TaskOutcome {
  std::optional<T> value;
  std::exception_ptr error;
  bool done = false;
};

// The outcome is shared with the caller: a task that outlives a caller who gave up on it still
// writes into memory that exists.
template <class T>
QCoro::Task<void> runToEnd(QCoro::Task<T> task, std::shared_ptr<TaskOutcome<T>> out) {
  try {
    out->value.emplace(co_await std::move(task));
  } catch (...) {
    out->error = std::current_exception();
  }
  out->done = true;
}

inline QCoro::Task<void> runToEndVoid(QCoro::Task<void> task, std::shared_ptr<TaskOutcome<bool>> out) {
  try {
    co_await std::move(task);
    out->value = true;
  } catch (...) {
    out->error = std::current_exception();
  }
  out->done = true;
}

template <class T>
T await(QCoro::Task<T> task, int timeoutMs = 30000) {
  auto out = std::make_shared<TaskOutcome<T>>();
  runToEnd(std::move(task), out);
  if (!QTest::qWaitFor([&] { return out->done; }, timeoutMs)) throw std::runtime_error("task did not finish in time");
  if (out->error) std::rethrow_exception(out->error);
  return std::move(*out->value);
}

inline void await(QCoro::Task<void> task, int timeoutMs = 30000) {
  auto out = std::make_shared<TaskOutcome<bool>>();
  runToEndVoid(std::move(task), out);
  if (!QTest::qWaitFor([&] { return out->done; }, timeoutMs)) throw std::runtime_error("task did not finish in time");
  if (out->error) std::rethrow_exception(out->error);
}

}  // namespace qb::testing
