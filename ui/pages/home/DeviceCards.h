#pragma once

// The cards of the device list: a device's icon, name and address with its Copy and Paste
// buttons and their progress; the placeholder card while the list is empty or a scan runs; the
// scan button and the filter of device types above the list.

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QFrame>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <QVariantAnimation>

#include <functional>
#include <optional>

#include "core/model/Device.h"
#include "core/model/Sessions.h"
#include "network/transfer/SendSessions.h"
#include "ui/color/ColorScheme.h"
#include "ui/widgets/HoverButton.h"
#include "ui/widgets/Icons.h"

class QLabel;

namespace qb {

class AppContainer;
class Shimmer;
class TextCatalog;

// Progress of a transfer with the device at `ip` (0 to 1), none when there is none.
// Incoming: the receive session from that sender, done over the sizes of its files not skipped.
std::optional<double> receiveProgressFor(const std::optional<ReceiveSessionState>& session, const QString& ip,
                                         const TransferProgressNotifier::ProgressMap& progress);
// Outgoing: the first send session to that address, over its files that received a token.
std::optional<double> sendProgressFor(const SendSessionMap& sessions, const QString& ip,
                                      const TransferProgressNotifier::ProgressMap& progress);
// The number inside the indicator: min(round(progress x 100), 99).
int progressPercent(double progress);
// The favourite's edited name, else its name, else the device's.
QString deviceLabel(const Device& device, const std::optional<FavoriteDevice>& favorite);
bool isPairedFavorite(const std::optional<FavoriteDevice>& favorite);

// A text that scrolls sideways in a loop when it does not fit: 40 apart, 30 px per second, a
// pause of 3 s after each round, the first start 2 s after it is shown.
class MarqueeLabel : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kGap = 40;
  static constexpr int kPixelsPerSecond = 30;
  static constexpr int kPauseMs = 3000;
  static constexpr int kFirstDelayMs = 2000;

  explicit MarqueeLabel(QWidget* parent = nullptr);
  void setText(const QString& text);
  QString text() const { return text_; }
  void setColor(const QColor& color);
  bool overflows() const;
  bool isScrolling() const { return tick_.isActive(); }
  double offset() const { return offset_; }
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void restart();
  void step();
  QString text_;
  QColor color_;
  QTimer delay_;
  QTimer tick_;
  QElapsedTimer clock_;
  double offset_ = 0;
};

// A rounded box of the size of a text at a font size; the text itself is not shown.
class SkeletonText : public QWidget {
  Q_OBJECT
 public:
  SkeletonText(QString text, QColor color, std::optional<int> fontSize = std::nullopt, QWidget* parent = nullptr);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QFont textFont() const;
  QString text_;
  QColor color_;
  std::optional<int> fontSize_;
};

// An equal share of the card's button row: the centred label and, in the top end corner, the
// faint icon or, during a transfer, a round indicator with the percentage.
class ProgressActionButton : public HoverButton {
  Q_OBJECT
 public:
  ProgressActionButton(QString label, Glyph icon, std::function<const ColorScheme&()> scheme,
                       QWidget* parent = nullptr);
  void setProgress(std::optional<double> progress);
  std::optional<double> progress() const { return progress_; }
  // The number shown in the indicator; none without progress or at exactly 0 (spinning).
  std::optional<int> shownPercent() const;
  bool isSpinning() const { return progress_ && *progress_ == 0; }
  void setContentColor(const QColor& color);
  QSize sizeHint() const override { return {120, 52}; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Glyph icon_;
  std::function<const ColorScheme&()> scheme_;
  std::optional<double> progress_;
  QColor content_;
  QVariantAnimation* grow_;
  QTimer spin_;
  int spinAngle_ = 0;
};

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
  MarqueeLabel* nameLabel() const { return name_; }
  QToolButton* addressButton() const { return address_; }
  ProgressActionButton* copyButton() const { return copy_; }
  ProgressActionButton* pasteButton() const { return paste_; }
  // Its controls in the order that Tab visits them.
  QList<QWidget*> focusOrder() const;
  void restyle();

 private:
  void updateAddress();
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
};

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

// The refresh button, a small spinner while scanning; a press clears the list and scans anew.
class ScanButton : public QToolButton {
  Q_OBJECT
 public:
  ScanButton(const TextCatalog& texts, std::function<const ColorScheme&()> scheme, std::function<void()> onRefresh,
             QWidget* parent = nullptr);
  void setScanning(bool scanning);
  bool isScanning() const { return scanning_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void showIconIn(const QColor& color);

  std::function<const ColorScheme&()> scheme_;
  QTimer spin_;
  QColor iconColor_;
  int angle_ = 0;
  bool scanning_ = false;
};

// A menu whose items toggle without closing it.
class StayOpenMenu : public QMenu {
  Q_OBJECT
 public:
  using QMenu::QMenu;

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
};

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

// One listed device: its card, its label and pairing from the favourite, and its transfer
// progress, followed from the server's receive session, the send sessions and the progress.
class DeviceRow : public QWidget {
  Q_OBJECT
 public:
  DeviceRow(AppContainer& container, const TextCatalog& texts, std::function<const ColorScheme&()> scheme,
            QWidget* parent = nullptr);
  // Shows the device with its favourite; the view model's actions run on the buttons.
  void setDevice(const Device& device, const std::optional<FavoriteDevice>& favorite, bool shortenIp,
                 std::function<void(const Device&)> onCopy, std::function<void(const Device&)> onPaste);
  const Device& device() const { return device_; }
  DeviceCard* card() const { return card_; }
  void updateProgress();

 private:
  AppContainer& container_;
  const TextCatalog& texts_;
  std::function<const ColorScheme&()> scheme_;
  Device device_;
  DeviceCard* card_ = nullptr;
};

}  // namespace qb
