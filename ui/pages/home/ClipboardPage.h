#pragma once

// The clipboard tab: a card with this device's clipboard above the list of devices on the local
// network, split by a divider whose position is stored.

#include <QList>
#include <QPointer>
#include <QWidget>

#include <optional>

#include "core/model/Clipboard.h"

namespace qb {

class ClipboardCard;
class ClipboardSplitter;
class DeviceListPanel;
class HomePage;
struct HomeViewModel;

class ClipboardPage : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kMinAreaSize = 128;
  explicit ClipboardPage(HomePage& home, QWidget* parent = nullptr);

  ClipboardCard* card() const { return card_; }
  DeviceListPanel* deviceList() const { return list_; }
  bool hasAreas() const { return areas_; }
  // A cropped image is being written to the clipboard.
  void setProcessing(bool processing);
  bool isProcessing() const { return processing_; }
  // Its controls in the order that Tab visits them: the clipboard card, then the device list.
  QList<QWidget*> focusOrder() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  // The areas' least size: 128, or half the height where two of 128 do not fit.
  int leastAreaSize() const;
  void firstFrame();
  void showModel(const HomeViewModel& model);
  HomePage& home_;
  ClipboardSplitter* split_;
  QWidget* top_;
  ClipboardCard* card_;
  DeviceListPanel* list_;
  bool processing_ = false;
  bool areas_ = false;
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
