#pragma once

// The container of every provider: builds each on first use and keeps it for its own lifetime.
// Providers are constant definitions; all their state lives in the container, so several
// containers can live side by side in one process.

#include <QObject>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

namespace qb {

class AppContainer;

template <class T>
struct Provider {
  const char* name;
  // Builds the value; may read other providers of the container.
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
    if (values_.count(key)) throw std::logic_error(std::string("provider already built: ") + provider.name);
    values_[key] = value;
    order_.push_back(key);
  }

  template <class T>
  T& read(const Provider<T>& provider) {
    const void* key = &provider;
    if (auto it = values_.find(key); it != values_.end()) return *static_cast<T*>(it->second.get());
    std::shared_ptr<T> value = provider.create(*this);
    if (!value) throw std::logic_error(std::string("provider built nothing: ") + provider.name);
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
  std::unordered_map<const void*, std::shared_ptr<void>> values_;
  std::vector<const void*> order_;
};

}  // namespace qb
