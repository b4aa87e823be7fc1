#pragma once

#include <QWidget>

#include <functional>

namespace qb {

class DeviceCard;
class Shimmer;
class TextCatalog;
struct ColorScheme;

// The placeholder card, shimmering while a scan runs.
class DevicePlaceholderCard : public QWidget {
  Q_OBJECT
 public:
  DevicePlaceholderCard(const TextCatalog& texts, bool scanning, bool shortenIp,
                        std::function<const ColorScheme&()> scheme, QWidget* parent = nullptr);
  void setScanning(bool scanning);
  bool isShimmering() const;
  DeviceCard* card() const { return card_; }

 private:
  DeviceCard* card_;
  Shimmer* shimmer_;
};

}  // namespace qb
