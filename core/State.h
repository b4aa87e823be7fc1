#pragma once

// State stores: each holds one immutable value, replaces it whole and tells its watchers.

#include <QObject>
#include <QPointer>

#include <qcoro/qcorotask.h>

#include <concepts>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <variant>

namespace qb {

class StoreBase : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;

  // False while the store's init runs: state set then is only stored, nobody is told.
  bool initialized() const { return initialized_; }
  void markInitialized() { initialized_ = true; }

 signals:
  // Emitted after every replacement of the state by a different value, once the store is initialised.
  void changed();

 protected:
  // Notifiers whose init runs after construction start uninitialised.
  void markUninitialized() { initialized_ = false; }

 private:
  bool initialized_ = true;
};

template <class T>
class Store : public StoreBase {
 public:
  using State = T;

  explicit Store(T initial = T{}) : state_(std::move(initial)) {}

  const T& state() const { return state_; }

  // Replaces the state. Before the store is initialised the value is only stored; afterwards the
  // watchers are told, unless the new state equals the old one.
  void setState(T next) {
    bool same = false;
    if constexpr (std::equality_comparable<T>) same = initialized() && next == state_;
    state_ = std::move(next);
    if (initialized() && !same) emit changed();
  }

  // The callback runs with the new state on every change, for as long as `context` lives.
  QMetaObject::Connection listen(QObject* context, std::function<void(const T&)> callback) {
    return QObject::connect(this, &StoreBase::changed, context,
                            [this, callback = std::move(callback)] { callback(state_); });
  }

  // The callback runs only when the selected part of the state changes (compared with ==).
  template <class Selector>
  QMetaObject::Connection watchSelect(QObject* context, Selector selector,
                                      std::function<void(const std::invoke_result_t<Selector, const T&>&)> callback) {
    using Selected = std::invoke_result_t<Selector, const T&>;
    auto last = std::make_shared<Selected>(selector(state_));
    return QObject::connect(this, &StoreBase::changed, context,
                            [this, last, selector = std::move(selector), callback = std::move(callback)] {
                              Selected now = selector(state_);
                              if (now == *last) return;
                              *last = std::move(now);
                              callback(*last);
                            });
  }

 private:
  T state_;
};

// A notifier whose first state comes from `T init()`, which the container runs right after
// building it (setState calls during the init only store). Subclasses implement init().
template <class T>
class Notifier : public Store<T> {
 public:
  explicit Notifier(T placeholder = T{}) : Store<T>(std::move(placeholder)) { this->markUninitialized(); }

  // Run by the container once; the result becomes the first state.
  void runInit() {
    if (this->initialized()) return;
    T first = init();
    this->setState(std::move(first));
    this->markInitialized();
  }

 protected:
  virtual T init() = 0;
};

// A store that changes only through dispatched actions. An action is any object with
// `T reduce(Derived&)` (synchronous) or `QCoro::Task<T> reduce(Derived&)` (asynchronous).
template <class Derived, class T>
class ActionStore : public Store<T> {
 public:
  using Store<T>::Store;

  // Applies the action and returns the new state. An exception of the reduce leaves the state as
  // it was and reaches the awaiting caller.
  template <class Action>
  QCoro::Task<T> dispatch(Action action) {
    QPointer<StoreBase> alive(this);
    auto& self = static_cast<Derived&>(*this);
    using Result = decltype(action.reduce(self));
    if constexpr (std::is_same_v<std::decay_t<Result>, T>) {
      this->setState(action.reduce(self));
    } else {
      T next = co_await action.reduce(self);
      // The container (and this store) may have gone while the reduce awaited.
      if (!alive) throw std::logic_error("store destroyed during dispatch");
      this->setState(std::move(next));
    }
    co_return this->state();
  }

  // The synchronous form, for actions whose reduce does not await.
  template <class Action>
  const T& dispatchNow(Action action) {
    this->setState(action.reduce(static_cast<Derived&>(*this)));
    return this->state();
  }
};

// A value computed from other stores, recomputed whenever one of them changes.
template <class T>
class DerivedStore : public Store<T> {
 public:
  DerivedStore(std::function<T()> compute, std::initializer_list<StoreBase*> sources)
      : Store<T>(compute()), compute_(std::move(compute)) {
    for (StoreBase* source : sources) watch(source);
  }

  void watch(StoreBase* source) {
    QObject::connect(source, &StoreBase::changed, this, [this] { this->setState(compute_()); });
  }

 private:
  std::function<T()> compute_;
};

// An asynchronous value: loading, then its data or the error that computing it raised.
template <class T>
struct AsyncValue {
  struct Loading {
    bool operator==(const Loading&) const = default;
  };
  std::variant<Loading, T, std::exception_ptr> value;

  bool isLoading() const { return std::holds_alternative<Loading>(value); }
  const T* data() const { return std::get_if<T>(&value); }
  std::exception_ptr error() const {
    const auto* e = std::get_if<std::exception_ptr>(&value);
    return e ? *e : nullptr;
  }
  bool operator==(const AsyncValue& other) const = default;
};

// A value computed once by an asynchronous body; its state goes from loading to data or error.
template <class T>
class FutureStore : public Store<AsyncValue<T>> {
 public:
  explicit FutureStore(std::function<QCoro::Task<T>()> body) : Store<AsyncValue<T>>() { run(std::move(body)); }

 private:
  QCoro::Task<void> run(std::function<QCoro::Task<T>()> body) {
    QPointer<StoreBase> alive(this);
    AsyncValue<T> result;
    try {
      result.value = co_await body();
    } catch (...) {
      result.value = std::current_exception();
    }
    if (alive) this->setState(std::move(result));
  }
};

}  // namespace qb
