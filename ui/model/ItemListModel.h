#pragma once

// A list model over a vector of records, for the history list.
//
// Rows are identified by a key; setItems() compares the new list with the shown one and reports
// only what differs: removed, inserted and moved rows, and dataChanged for a row whose record
// changed. A view over it therefore keeps its scroll position, selection and the widgets of
// unchanged rows when one record of a long list changes.
//
//   auto* model = new ItemListModel<ClipboardEntry>(
//       [](const ClipboardEntry& e) { return e.id; },            // the key of a row
//       [](const ClipboardEntry& e, int role) -> QVariant {       // what a delegate reads
//         return role == Qt::DisplayRole ? QVariant(e.id) : QVariant();
//       },
//       listView);
//   listView->setModel(model);
//   model->setItems(entries);

#include <QAbstractListModel>
#include <QHash>
#include <QSet>
#include <QString>
#include <QVariant>

#include <concepts>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace qb {

// The role under which data() gives a row's key.
inline constexpr int kItemKeyRole = Qt::UserRole + 1000;

template <class Item>
class ItemListModel : public QAbstractListModel {
 public:
  using KeyOf = std::function<QString(const Item&)>;
  using DataOf = std::function<QVariant(const Item&, int role)>;

  ItemListModel(KeyOf keyOf, DataOf dataOf, QObject* parent = nullptr)
      : QAbstractListModel(parent), keyOf_(std::move(keyOf)), dataOf_(std::move(dataOf)) {}

  int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(items_.size()); }

  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount()) return {};
    const Item& row = items_[size_t(index.row())];
    if (role == kItemKeyRole) return keyOf_(row);
    return dataOf_ ? dataOf_(row, role) : QVariant();
  }

  const Item& item(int row) const { return items_.at(size_t(row)); }
  const std::vector<Item>& items() const { return items_; }
  // The row of the record with `key`, or -1.
  int rowOf(const QString& key) const {
    for (int i = 0; i < int(items_.size()); ++i)
      if (keyOf_(items_[size_t(i)]) == key) return i;
    return -1;
  }

  // Shows `next`. Records with the same key as a shown one keep their row (moved if needed);
  // the first of several records with one key wins, later duplicates are left out.
  void setItems(std::vector<Item> next) {
    next = withoutDuplicateKeys(std::move(next));
    QSet<QString> wanted;
    for (const Item& item : next) wanted.insert(keyOf_(item));

    // 1. Rows whose key is gone, as contiguous ranges from the end.
    for (int i = int(items_.size()) - 1; i >= 0;) {
      if (wanted.contains(keyOf_(items_[size_t(i)]))) {
        --i;
        continue;
      }
      int first = i;
      while (first > 0 && !wanted.contains(keyOf_(items_[size_t(first - 1)]))) --first;
      beginRemoveRows({}, first, i);
      items_.erase(items_.begin() + first, items_.begin() + i + 1);
      endRemoveRows();
      i = first - 1;
    }

    // 2. Walk the new order: keep, move up, or insert each row; then report changed records.
    QSet<QString> shown;
    for (const Item& item : items_) shown.insert(keyOf_(item));
    for (int i = 0; i < int(next.size()); ++i) {
      const QString key = keyOf_(next[size_t(i)]);
      if (i < int(items_.size()) && keyOf_(items_[size_t(i)]) == key) {
        replaceRow(i, std::move(next[size_t(i)]));
        continue;
      }
      if (shown.contains(key)) {
        int from = i + 1;
        while (keyOf_(items_[size_t(from)]) != key) ++from;
        beginMoveRows({}, from, from, {}, i);
        Item moved = std::move(items_[size_t(from)]);
        items_.erase(items_.begin() + from);
        items_.insert(items_.begin() + i, std::move(moved));
        endMoveRows();
        replaceRow(i, std::move(next[size_t(i)]));
        continue;
      }
      beginInsertRows({}, i, i);
      items_.insert(items_.begin() + i, std::move(next[size_t(i)]));
      shown.insert(key);
      endInsertRows();
    }
  }

 private:
  std::vector<Item> withoutDuplicateKeys(std::vector<Item> list) const {
    QSet<QString> seen;
    std::vector<Item> unique;
    unique.reserve(list.size());
    for (Item& item : list)
      if (const QString key = keyOf_(item); !seen.contains(key)) {
        seen.insert(key);
        unique.push_back(std::move(item));
      }
    return unique;
  }

  void replaceRow(int row, Item next) {
    Item& current = items_[size_t(row)];
    if constexpr (std::equality_comparable<Item>) {
      if (current == next) return;
    }
    current = std::move(next);
    emit dataChanged(index(row), index(row));
  }

  KeyOf keyOf_;
  DataOf dataOf_;
  std::vector<Item> items_;
};

}  // namespace qb
