#pragma once

// State stores: each holds one immutable value, replaces it whole and tells its watchers.

#include <QObject>
#include <QPointer>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

namespace qb {

class StoreBase : public QObject {
  Q_OBJECT
 public:
  using QObject::QObject;

 signals:
  // Emitted after every replacement of the state once the store is initialised.
  void changed();
};

template <class T>
class Store : public StoreBase {
 public:
  using State = T;

  explicit Store(T initial = T{}) : state_(std::move(initial)) {}

  const T& state() const { return state_; }

  // Replaces the state. Before markInitialized() the value is only stored.
  void setState(T next) {
    state_ = std::move(next);
    if (initialized_) emit changed();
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
                              *last = now;
                              callback(*last);
                            });
  }

  bool initialized() const { return initialized_; }
  void markInitialized() { initialized_ = true; }

 protected:
  // Notifiers whose init runs after construction start uninitialised.
  void markUninitialized() { initialized_ = false; }

 private:
  T state_;
  bool initialized_ = true;
};

// A store that changes only through dispatched actions. An action is any object with
// `T reduce(Derived&)` (synchronous) or `QCoro::Task<T> reduce(Derived&)` (asynchronous).
template <class Derived, class T>
class ActionStore : public Store<T> {
 public:
  using Store<T>::Store;

  template <class Action>
  QCoro::Task<T> dispatch(Action action) {
    auto& self = static_cast<Derived&>(*this);
    using Result = decltype(action.reduce(self));
    if constexpr (std::is_same_v<std::decay_t<Result>, T>) {
      this->setState(action.reduce(self));
    } else {
      T next = co_await action.reduce(self);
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

}  // namespace qb
