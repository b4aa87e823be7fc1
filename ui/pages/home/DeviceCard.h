#pragma once

// A device's card in the device list: its icon, name and address with its Copy and Paste buttons
// and their progress; with neither button, the flat placeholder of skeleton boxes.

#include <QFrame>

#include <functional>
#include <optional>

#include "ui/color/ColorScheme.h"
#include "ui/widgets/Icons.h"

class QLabel;
class QToolButton;

namespace qb {

class MarqueeLabel;
class ProgressActionButton;
class TextCatalog;

// "#" and the part of the address after its last "." (the whole address when it has none).
QString shortIpLabel(const QString& address);

struct DeviceCardContent {
  Glyph icon = Glyph::computer;
  QString name;
  QString address;
  bool shortenIp = false;
  std::optional<QColor> background;
  QColor foreground;
  std::optional<double> receiveProgress;
  std::optional<double> sendProgress;
  std::function<void()> onCopy;   // none and none: a placeholder card
  std::function<void()> onPaste;
};

// A line under the name about the device's pairing: waiting for its answer, or the answer.
struct DeviceCardStatus {
  QString text;
  bool failed = false;  // drawn in the error colour
  bool operator==(const DeviceCardStatus&) const = default;
};

// A device's card, or with neither callback a flat placeholder of skeleton boxes.
class DeviceCard : public QFrame {
  Q_OBJECT
 public:
  DeviceCard(const TextCatalog& texts, DeviceCardContent content, std::function<const ColorScheme&()> scheme,
             std::function<void(bool)> setShortenIp, QWidget* parent = nullptr);
  bool isPlaceholder() const { return placeholder_; }
  const DeviceCardContent& content() const { return content_; }
  // Replaces what the card shows without building it anew.
  void setContent(DeviceCardContent content);
  // Shows the status line, or hides it with none.
  void setStatus(std::optional<DeviceCardStatus> status);
  const std::optional<DeviceCardStatus>& status() const { return status_; }
  QLabel* statusLabel() const { return statusLabel_; }
  MarqueeLabel* nameLabel() const { return name_; }
  QToolButton* addressButton() const { return address_; }
  ProgressActionButton* copyButton() const { return copy_; }
  ProgressActionButton* pasteButton() const { return paste_; }
  // Its controls in the order that Tab visits them.
  QList<QWidget*> focusOrder() const;
  void restyle();

 private:
  void updateAddress();
  void styleStatus();
  const TextCatalog& texts_;
  DeviceCardContent content_;
  bool placeholder_;
  std::function<const ColorScheme&()> scheme_;
  std::function<void(bool)> setShortenIp_;
  struct Style {
    QColor background;
    QColor foreground;
    Glyph icon;
    bool dark;
    qreal pixelRatio;
    bool operator==(const Style&) const = default;
  };
  std::optional<Style> style_;
  QLabel* icon_ = nullptr;
  MarqueeLabel* name_ = nullptr;
  QToolButton* address_ = nullptr;
  ProgressActionButton* copy_ = nullptr;
  ProgressActionButton* paste_ = nullptr;
  QLabel* statusLabel_ = nullptr;
  std::optional<DeviceCardStatus> status_;
};

}  // namespace qb
