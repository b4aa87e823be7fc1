#pragma once

// The container of every provider: builds each on first use and keeps it for its own lifetime.
// Providers are constant definitions; all their state lives in the container, so several
// containers can live side by side in one process.
//
// Define a provider once, as `inline const Provider<T> nameProvider{...}` in a header (one object
// for the whole program: the container tells providers apart by their address).

#include <QObject>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace qb {

class AppContainer;

template <class T>
struct Provider {
  const char* name;
  // Builds the value; may read other providers of the container. A notifier built here that has
  // an init (see Notifier in core/State.h) gets it run by the container before anyone sees it.
  std::function<std::shared_ptr<T>(AppContainer&)> create;
  // Runs once right after the value is stored in the container (an initial action, say).
  std::function<void(AppContainer&, T&)> afterCreate = {};
};

// A provider body for the providers that must be overridden before they are read.
template <class T>
std::function<std::shared_ptr<T>(AppContainer&)> failingProviderBody(const char* message) {
  return [message](AppContainer&) -> std::shared_ptr<T> { throw std::logic_error(message); };
}

class AppContainer : public QObject {
  Q_OBJECT
 public:
  AppContainer() = default;
  ~AppContainer() override {
    // Later providers may hold references into earlier ones: destroy newest first.
    while (!order_.empty()) {
      values_.erase(order_.back());
      order_.pop_back();
    }
  }
  AppContainer(const AppContainer&) = delete;
  AppContainer& operator=(const AppContainer&) = delete;

  // Fixes a provider's value; only before anything has read it.
  template <class T>
  void overrideWith(const Provider<T>& provider, std::shared_ptr<T> value) {
    const void* key = &provider;
    checkSingleDefinition(provider.name, key);
    if (values_.count(key)) throw std::logic_error(std::string("provider already built: ") + provider.name);
    if (!value) throw std::logic_error(std::string("provider overridden with nothing: ") + provider.name);
    values_[key] = value;
    order_.push_back(key);
  }

  // The provider's value, built on first use. An error of its body or init reaches the caller and
  // leaves the provider unbuilt, so a later read tries again.
  template <class T>
  T& read(const Provider<T>& provider) {
    const void* key = &provider;
    if (auto it = values_.find(key); it != values_.end()) return *static_cast<T*>(it->second.get());
    checkSingleDefinition(provider.name, key);
    if (!building_.insert(key).second)
      throw std::logic_error(std::string("provider depends on itself: ") + provider.name);
    std::shared_ptr<T> value;
    try {
      value = provider.create(*this);
      if (!value) throw std::logic_error(std::string("provider built nothing: ") + provider.name);
      if constexpr (requires(T& v) { v.runInit(); }) value->runInit();
    } catch (...) {
      building_.erase(key);
      throw;
    }
    building_.erase(key);
    values_[key] = value;
    order_.push_back(key);
    if (provider.afterCreate) provider.afterCreate(*this, *value);
    return *value;
  }

  template <class T>
  bool isBuilt(const Provider<T>& provider) const {
    return values_.count(&provider) != 0;
  }

 private:
  // Two provider objects of one name mean a provider was defined per translation unit.
  void checkSingleDefinition(const char* name, const void* key) {
    auto [it, inserted] = names_.emplace(name, key);
    if (!inserted && it->second != key)
      throw std::logic_error(std::string("provider defined twice: ") + name);
  }

  std::unordered_map<const void*, std::shared_ptr<void>> values_;
  std::vector<const void*> order_;
  std::unordered_set<const void*> building_;
  std::unordered_map<std::string, const void*> names_;
};

}  // namespace qb
