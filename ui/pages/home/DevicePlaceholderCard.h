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
  // Takes the colours of the scheme in use (after a theme switch).
  void restyle();
  void setScanning(bool scanning);
  bool isShimmering() const;
  DeviceCard* card() const { return card_; }

 private:
  std::function<const ColorScheme&()> scheme_;
  DeviceCard* card_;
  Shimmer* shimmer_;
};

}  // namespace qb
