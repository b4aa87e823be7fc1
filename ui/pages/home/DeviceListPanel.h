#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QTimer>
#include <QWidget>

#include <optional>

#include "ui/pages/home/HomeViewModel.h"

class QLabel;
class QPushButton;
class QToolButton;
class QVariantAnimation;
class QVBoxLayout;

namespace qb {

class DevicePlaceholderCard;
class DeviceRow;
class DeviceTypeFilterButton;
class HomePage;
class ResponsiveLayout;
class ScanButton;

// The list under the card: header with the scan button and the type filter, the placeholder,
// a row per listed device, "Show More" and the devices behind it.
class DeviceListPanel : public QWidget {
  Q_OBJECT
 public:
  explicit DeviceListPanel(HomePage& home, QWidget* parent = nullptr);
  void setModel(const HomeViewModel& model);
  bool isExpanded() const { return expanded_; }
  void setExpanded(bool expanded);
  // The rows in the order shown, listed ones first.
  QList<DeviceRow*> visibleRows() const;
  QList<DeviceRow*> otherRows() const;
  DevicePlaceholderCard* placeholder() const { return placeholder_; }
  // The room after the list's end, so that its last control can be scrolled clear of the
  // floating button.
  void setBottomClearance(int space);
  ScanButton* scanButton() const { return scan_; }
  DeviceTypeFilterButton* filterButton() const { return filter_; }
  QToolButton* expandButton() const { return expand_; }
  QWidget* expandable() const { return expandable_; }
  QPushButton* helpButton() const { return help_; }
  QLabel* hintLabel() const { return hint_; }
  ResponsiveLayout* scrollArea() const { return scroll_; }
  // How many cards were built since the panel was made (cards are kept and updated in place).
  int cardsBuilt() const { return cardsBuilt_; }
  // How many times a card was given a changed device.
  int cardsUpdated() const { return cardsUpdated_; }
  void restyle();
  // Its controls in the order that Tab visits them: the header, the cards, Show More, the rest.
  QList<QWidget*> focusOrder() const;
  // The next model gives every card its content again (a new theme changes their colours).
  void forgetShownCards() { shown_.clear(); }

 private:
  // Cards are built for at most this long in one turn of the event loop.
  static constexpr int kBuildSliceMs = 8;
  void syncRows(QVBoxLayout* layout, QList<DeviceRow*>& rows, const QList<Device>& devices,
                const HomeViewModel& model, const QElapsedTimer& pass);
  HomePage& home_;
  ResponsiveLayout* scroll_;
  QLabel* title_;
  ScanButton* scan_;
  DeviceTypeFilterButton* filter_;
  DevicePlaceholderCard* placeholder_;
  QVBoxLayout* visibleLayout_;
  QToolButton* expand_;
  QWidget* expandable_;
  QVBoxLayout* otherLayout_;
  QLabel* hint_;
  QPushButton* help_;
  QVariantAnimation* expandAnimation_;
  QList<DeviceRow*> visible_;
  QList<DeviceRow*> others_;
  QHash<QString, DeviceRow*> rowsByIp_;
  struct Shown {
    Device device;
    std::optional<FavoriteDevice> favorite;
    bool shortenIp = false;
    bool operator==(const Shown&) const = default;
  };
  QHash<DeviceRow*, Shown> shown_;
  HomeViewModel model_;
  bool expanded_ = false;
  int cardsBuilt_ = 0;
  int cardsUpdated_ = 0;
  int builtThisPass_ = 0;
  QTimer buildRest_;
};

}  // namespace qb
