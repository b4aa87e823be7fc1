#pragma once

// The page on which the user approves or declines another device's pairing request.

#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

#include "core/model/Device.h"
#include "network/exchange/PeerUi.h"
#include "ui/widgets/PageScaffold.h"

class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace qb {

class Navigator;
class TextCatalog;

// Opens the device editing dialog with a device; its result is the edited device or none.
using DeviceEditor = std::function<QCoro::Task<std::optional<FavoriteDevice>>(Navigator&, FavoriteDevice)>;

class PairingRequestPage : public PageScaffold {
  Q_OBJECT
 public:
  static constexpr int kCompactBelowHeight = 587;

  PairingRequestPage(const TextCatalog& texts, FavoriteDevice candidate, PairingPageActions actions,
                     DeviceEditor editor = {}, QWidget* parent = nullptr);
  // Leaving the page in any way declines a request that is still unanswered.
  ~PairingRequestPage() override;

  const FavoriteDevice& workingCopy() const { return working_; }
  bool isCompact() const { return compact_; }
  QString shownName() const;

  // Answers once; later calls do nothing.
  void respond(bool approved);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  QCoro::Task<void> approve();
  QCoro::Task<void> openOptions();
  void decline();
  void applyMode();
  void showDevice();

  const TextCatalog& texts_;
  FavoriteDevice working_;
  PairingPageActions actions_;
  DeviceEditor editor_;
  std::shared_ptr<bool> answered_ = std::make_shared<bool>(false);
  bool compact_ = false;
  bool modeApplied_ = false;

  QScrollArea* scroll_;
  QWidget* box_;
  QVBoxLayout* column_;
  QLabel* title_;
  QLabel* icon_;
  QLabel* name_;
  QLabel* ip_;
  QPushButton* options_;
  QPushButton* approve_;
  QPushButton* decline_;
};

// Shows a pairing request in a shell: pushes the page with a 300 ms fade and answers "declined"
// when the page closes without an answer. Completes once the page has closed.
class PairingRequestPresenter {
 public:
  PairingRequestPresenter(Navigator& navigator, std::function<const TextCatalog&()> texts)
      : navigator_(navigator), texts_(std::move(texts)) {}
  void setDeviceEditor(DeviceEditor editor) { editor_ = std::move(editor); }
  QCoro::Task<void> showPairingRequest(FavoriteDevice candidate, PairingPageActions actions);

 private:
  Navigator& navigator_;
  std::function<const TextCatalog&()> texts_;
  DeviceEditor editor_;
};

}  // namespace qb
