#pragma once

#include <QList>
#include <QToolButton>

#include <functional>

#include "core/model/Device.h"

namespace qb {

class StayOpenMenu;
class TextCatalog;
struct ColorScheme;

// The filter of device types: Android, iOS, Mac and Windows, each ticked while shown.
class DeviceTypeFilterButton : public QToolButton {
  Q_OBJECT
 public:
  // `store` receives the new hidden list after each toggle.
  DeviceTypeFilterButton(const TextCatalog& texts, std::function<const ColorScheme&()> scheme,
                         std::function<void(QList<DeviceType>)> store, QWidget* parent = nullptr);
  void setHiddenTypes(QList<DeviceType> hidden);
  QList<DeviceType> hiddenTypes() const { return hidden_; }
  StayOpenMenu* typeMenu() const { return menu_; }
  void restyle();

 private:
  void refreshItems();
  const TextCatalog& texts_;
  std::function<const ColorScheme&()> scheme_;
  std::function<void(QList<DeviceType>)> store_;
  StayOpenMenu* menu_;
  QList<DeviceType> hidden_;
};

}  // namespace qb
