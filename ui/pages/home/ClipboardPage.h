#pragma once

// The clipboard tab: a card with this device's clipboard above the list of devices on the local
// network, split by a divider whose position is stored.

#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <optional>

#include "core/model/Clipboard.h"
#include "ui/pages/home/HomeViewModel.h"

namespace qb {

class ClipboardCard;
class ClipboardSplitter;
class DeviceListPanel;
class HomePage;

class ClipboardPage : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kMinAreaSize = 128;
  // While devices keep arriving the list is laid out and painted at most once per this interval,
  // counted from the end of the last pass; a device found after a quiet spell shows at once.
  static constexpr std::chrono::milliseconds kGatherInterval{32};
  explicit ClipboardPage(HomePage& home, QWidget* parent = nullptr);

  ClipboardCard* card() const { return card_; }
  DeviceListPanel* deviceList() const { return list_; }
  bool hasAreas() const { return areas_; }
  // A cropped image is being written to the clipboard.
  void setProcessing(bool processing);
  bool isProcessing() const { return processing_; }
  // Its controls in the order that Tab visits them: the clipboard card, then the device list.
  QList<QWidget*> focusOrder() const;
  // A change of the device list waits for the next pass.
  bool isGathering() const { return gather_.isActive(); }
  // How many times the model was shown (each a layout pass of the list).
  int passes() const { return passes_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  // The areas' least size: 128, or half the height where two of 128 do not fit.
  int leastAreaSize() const;
  void firstFrame();
  void modelChanged(const HomeViewModel& model);
  void showModel(const HomeViewModel& model);
  HomePage& home_;
  ClipboardSplitter* split_;
  QWidget* top_;
  ClipboardCard* card_;
  DeviceListPanel* list_;
  bool processing_ = false;
  bool areas_ = false;
  // The model last shown, and the time since.
  std::optional<HomeViewModel> shownModel_;
  QTimer gather_;
  QElapsedTimer sinceShown_;
  int passes_ = 0;
  // What the card and Tab's order were last given.
  struct ShownClipboard {
    ClipboardState clipboard;
    bool processing;
  };
  std::optional<ShownClipboard> shownClipboard_;
  // Guarded: a control deleted and another made at its address is a change.
  QList<QPointer<QWidget>> tabOrder_;
};

}  // namespace qb
