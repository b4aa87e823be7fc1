#pragma once

// A map that keeps its entries in insertion order (the order of a JSON object) and compares
// like a map: equal values under equal keys, whatever the order. Keys need qHash.

#include <QHash>
#include <QList>

#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

namespace qb {

template <class K, class V>
class OrderedMap {
 public:
  using value_type = std::pair<K, V>;
  using const_iterator = typename std::vector<value_type>::const_iterator;

  OrderedMap() = default;
  OrderedMap(std::initializer_list<value_type> entries) {
    for (const auto& [key, value] : entries) insert(key, value);
  }

  qsizetype size() const { return qsizetype(entries_.size()); }
  bool isEmpty() const { return entries_.empty(); }
  bool empty() const { return entries_.empty(); }

  bool contains(const K& key) const { return find(key) != nullptr; }

  const V* find(const K& key) const {
    auto it = index_.constFind(key);
    return it == index_.cend() ? nullptr : &entries_[std::size_t(*it)].second;
  }
  V* find(const K& key) {
    auto it = index_.constFind(key);
    return it == index_.cend() ? nullptr : &entries_[std::size_t(*it)].second;
  }

  std::optional<V> value(const K& key) const {
    const V* found = find(key);
    return found ? std::optional<V>(*found) : std::nullopt;
  }

  // Sets the value of `key`: in its place when present, else as the last entry.
  void insert(const K& key, V value) {
    if (V* found = find(key)) {
      *found = std::move(value);
    } else {
      index_.insert(key, qsizetype(entries_.size()));
      entries_.emplace_back(key, std::move(value));
    }
  }

  // The value of `key`, added default-constructed at the end when absent.
  V& operator[](const K& key) {
    if (V* found = find(key)) return *found;
    index_.insert(key, qsizetype(entries_.size()));
    entries_.emplace_back(key, V{});
    return entries_.back().second;
  }

  bool remove(const K& key) {
    auto it = index_.find(key);
    if (it == index_.end()) return false;
    const qsizetype at = *it;
    index_.erase(it);
    entries_.erase(entries_.begin() + at);
    for (qsizetype i = at; i < qsizetype(entries_.size()); ++i) index_[entries_[std::size_t(i)].first] = i;
    return true;
  }

  void clear() {
    entries_.clear();
    index_.clear();
  }

  QList<K> keys() const {
    QList<K> list;
    for (const auto& entry : entries_) list.append(entry.first);
    return list;
  }
  QList<V> values() const {
    QList<V> list;
    for (const auto& entry : entries_) list.append(entry.second);
    return list;
  }

  // (key, value) pairs in order; change values through find() or operator[].
  const_iterator begin() const { return entries_.begin(); }
  const_iterator end() const { return entries_.end(); }

  friend bool operator==(const OrderedMap& a, const OrderedMap& b) {
    if (a.entries_.size() != b.entries_.size()) return false;
    for (const auto& [key, value] : a.entries_) {
      const V* other = b.find(key);
      if (!other || !(*other == value)) return false;
    }
    return true;
  }

 private:
  std::vector<value_type> entries_;
  QHash<K, qsizetype> index_;
};

}  // namespace qb
