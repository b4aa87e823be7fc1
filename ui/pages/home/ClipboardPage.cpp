/*
 * Lays out the clipboard card above the device list in a vertical splitter; the two areas are
 * added only in firstFrame, which runs on a zero-delay timer after construction. Each change of
 * the home view model goes to modelChanged, which shows the model at once unless only the devices
 * changed; such changes are gathered into one pass per 32 ms by a single-shot timer. showModel
 * sets the card only when its clipboard or processing flag changed, and asks home to reorder tabs
 * only when the focus order changed. The divider's position is stored when a drag ends, and a
 * restyle clears every cache and shows the model again.
 */
#include "ui/pages/home/ClipboardPage.h"

#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "core/SettingsState.h"
#include "ui/AppRoot.h"
#include "ui/ShellServices.h"
#include "ui/pages/home/ClipboardCard.h"
#include "ui/pages/home/ClipboardSplitter.h"
#include "ui/pages/home/DeviceListPanel.h"
#include "ui/pages/home/HomePage.h"
#include "ui/pages/home/HomeViewModel.h"

namespace qb {

ClipboardPage::ClipboardPage(HomePage& home, QWidget* parent) : QWidget(parent), home_(home) {
  setObjectName(QStringLiteral("ClipboardPage"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  split_ = new ClipboardSplitter(Qt::Vertical);
  split_->setObjectName(QStringLiteral("ClipboardSplit"));
  split_->setChildrenCollapsible(false);
  split_->setHandleWidth(16);
  layout->addWidget(split_);

  top_ = new QWidget;
  auto* topLayout = new QVBoxLayout(top_);
  topLayout->setContentsMargins(15, 15, 15, 0);
  card_ = new ClipboardCard(home_);
  topLayout->addWidget(card_);
  list_ = new DeviceListPanel(home_);

  AppContainer& c = home_.container();
  connect(split_, &ClipboardSplitter::dragEnded, this, [this, &c] {
    const QList<int> sizes = split_->sizes();
    // Falls back to 236 when there are no sizes or the first area has collapsed to 0.
    const double size = sizes.isEmpty() || sizes.front() <= 0 ? 236.0 : double(sizes.front());
    c.read(settingsProvider).set(settings::splitSize, size);
  });

  auto& model = c.read(homeViewModelProvider);
  gather_.setSingleShot(true);
  // When it fires, the timer shows the state at that moment, not the model that started it.
  connect(&gather_, &QTimer::timeout, this, [this, &model] { showModel(model.state()); });
  model.listen(this, [this](const HomeViewModel& m) { modelChanged(m); });
  showModel(model.state());
  connect(&home_.root(), &AppRoot::restyled, this, [this, &model] {
    card_->restyle();
    list_->restyle();
    // The caches are dropped so the next showModel applies everything again in the new colours.
    list_->forgetShownCards();
    shownClipboard_.reset();
    shownModel_.reset();
    tabOrder_.clear();
    showModel(model.state());
  });
  QTimer::singleShot(0, this, [this] { firstFrame(); });
}

void ClipboardPage::firstFrame() {
  AppContainer& c = home_.container();
  runService(c, &ShellServices::refreshUnlessScanning);
  // The two areas: the clipboard at its stored size, the list with whatever is left.
  split_->addWidget(top_);
  split_->addWidget(list_);
  top_->setMinimumHeight(leastAreaSize());
  list_->setMinimumHeight(leastAreaSize());
  split_->setStretchFactor(0, 0);
  split_->setStretchFactor(1, 1);
  const int stored = int(std::lround(c.read(settingsProvider).state().splitSize));
  // At least 2 × 128 plus the handle (272 with a 16 px handle); with a stored 236 and a height of
  // 600 the first area is clamp(236, 128, 456) = 236 and the second 600 − 236 − 16 = 348.
  const int total = std::max(split_->height(), 2 * kMinAreaSize + split_->handleWidth());
  const int first = std::clamp(stored, kMinAreaSize, std::max(kMinAreaSize, total - kMinAreaSize - split_->handleWidth()));
  split_->setSizes({first, std::max(kMinAreaSize, total - first - split_->handleWidth())});
  areas_ = true;
}

int ClipboardPage::leastAreaSize() const {
  // A height of 200 with a 16 px handle gives 184 / 2 = 92; a height of 400 gives 192, clamped to
  // 128.
  return std::clamp((split_->height() - split_->handleWidth()) / 2, 0, int(kMinAreaSize));
}

void ClipboardPage::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // In a short window both areas give way evenly instead of one covering the other.
  if (!areas_) return;
  top_->setMinimumHeight(leastAreaSize());
  list_->setMinimumHeight(leastAreaSize());
}

void ClipboardPage::setProcessing(bool processing) {
  processing_ = processing;
  showModel(home_.container().read(homeViewModelProvider).state());
}

void ClipboardPage::modelChanged(const HomeViewModel& model) {
  // Only the devices found are gathered: the clipboard, the scan, the favourites and the settings
  // that the user changes show at once.
  const bool onlyDevices = shownModel_ && shownModel_->clipboard == model.clipboard &&
                           shownModel_->favorites == model.favorites && shownModel_->shortenIp == model.shortenIp &&
                           shownModel_->scanning == model.scanning && shownModel_->hiddenTypes == model.hiddenTypes;
  // The pending pass shows the latest model.
  if (onlyDevices && gather_.isActive()) return;
  // With no pass yet, the interval counts as already elapsed.
  const auto since = std::chrono::milliseconds(sinceShown_.isValid() ? sinceShown_.elapsed() : kGatherInterval.count());
  if (!onlyDevices || since >= kGatherInterval) {
    showModel(model);
    return;
  }
  // Waits out the rest of the interval: 10 ms after the last pass, the timer is set to 22 ms.
  gather_.start(kGatherInterval - since);
}

void ClipboardPage::showModel(const HomeViewModel& model) {
  // Stopped so that a direct show cancels a gathered one.
  gather_.stop();
  // Most changes are of the device list (a crowd of devices answering at once): the card is set
  // again when its own content changed, and Tab's order when the controls in it did.
  if (!shownClipboard_ || !(shownClipboard_->clipboard == model.clipboard) || shownClipboard_->processing != processing_) {
    card_->setClipboard(model.clipboard, processing_);
    shownClipboard_ = ShownClipboard{model.clipboard, processing_};
  }
  list_->setModel(model);
  shownModel_ = model;
  ++passes_;
  const QList<QWidget*> order = focusOrder();
  // Compared entry by entry through QPointer: a deleted control reads as null and counts as a
  // change.
  if (!std::equal(order.cbegin(), order.cend(), tabOrder_.cbegin(), tabOrder_.cend(),
                  [](QWidget* shown, const QPointer<QWidget>& kept) { return shown == kept.data(); })) {
    tabOrder_ = QList<QPointer<QWidget>>(order.cbegin(), order.cend());
    home_.orderTabs();
  }
  // The clock restarts at the end of each pass, which is what modelChanged measures from.
  sinceShown_.start();
}

QList<QWidget*> ClipboardPage::focusOrder() const {
  // The reveal button comes first even when it is hidden.
  QList<QWidget*> order{card_->revealButton(), card_->textView(), card_->menuButton()};
  order << list_->focusOrder();
  return order;
}

}  // namespace qb
