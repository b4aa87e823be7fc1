/*
 * Builds the history tab and keeps it in step with the history and favorite-devices providers.
 * Each change runs rebuild, which recomputes the chips, picks the selected chip through the stored
 * chip memory, filters the entries into shown_ and hands a copy to the list model. Selection mode
 * lives in selecting_, selection_ (in the order chosen) and selectionSet_ (for lookups), and it is
 * tied to the bar's lifetime: the bar's destroyed signal clears the mode, so ending it goes
 * through closeBar. Share and delete run as coroutines that report errors through the home page's
 * UI context, and only while that context is still mounted.
 */
#include "ui/pages/home/HistoryPage.h"

#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "clipboard/ClipboardOperations.h"
#include "clipboard/History.h"
#include "core/SettingsState.h"
#include "network/NetworkProviders.h"
#include "network/state/FavoriteDevices.h"
#include "texts/TextCatalog.h"
#include "locales/LocaleSettings.h"
#include "ui/AppRoot.h"
#include "ui/Sharing.h"
#include "ui/dialogs/Frames.h"
#include "ui/nav/MessageBar.h"
#include "ui/nav/Navigator.h"
#include "ui/pages/home/HistoryChipRow.h"
#include "ui/pages/home/HistoryDelegate.h"
#include "ui/pages/home/HistoryListView.h"
#include "ui/pages/home/HistorySharing.h"
#include "ui/pages/home/HomePage.h"
#include "ui/theme/AppTheme.h"
#include "ui/widgets/Icons.h"
#include "ui/widgets/AppWidgets.h"

namespace qb {

HistoryPage::HistoryPage(HomePage& home, QWidget* parent) : QWidget(parent), home_(home) {
  setObjectName(QStringLiteral("HistoryTab"));
  // The folder is passed as a function, so the current settings path is read on each use rather
  // than fixed at construction.
  thumbnails_ = new HistoryThumbnails([this] { return folder(); }, this);
  // A fade changes no model data, so the whole viewport is repainted on each step.
  connect(thumbnails_, &HistoryThumbnails::fadeStep, this, [this] { list_->viewport()->update(); });

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  chipRow_ = new HistoryChipRow;
  connect(chipRow_, &HistoryChipRow::chipClicked, this, [this](int index) { selectHistoryChip(index); });
  column->addWidget(chipRow_);
  stack_ = new QStackedWidget;
  column->addWidget(stack_, 1);

  list_ = new HistoryListView(*this);
  // Items are keyed by id, which lets rowOf find an entry again after rows move. The header is
  // computed on each data call, so it follows the selected chip and the date formats.
  model_ = new ItemListModel<ClipboardEntry>(
      [](const ClipboardEntry& e) { return e.id; },
      [this](const ClipboardEntry& e, int role) -> QVariant {
        switch (role) {
          case historyIdRole: return e.id;
          case historyHeaderRole: return headerOf(e);
          // A missing text or image gives an invalid QVariant, not an empty string.
          case historyTextRole: return e.text ? QVariant(*e.text) : QVariant();
          case historyImageRole: return e.imageFile ? QVariant(*e.imageFile) : QVariant();
          default: return {};
        }
      },
      this);
  list_->setModel(model_);
  // The chip row's margin depends on the list viewport's width, so it is realigned when the list
  // resizes, not only when the page does.
  connect(list_, &HistoryListView::resized, this, [this] { alignChipRow(); });
  // Scrolling changes which rows are near the screen, so pending decodes for far rows are dropped.
  connect(list_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { dropHiddenDecodes(); });
  delegate_ = new HistoryDelegate(*this);
  list_->setItemDelegate(delegate_);
  stack_->addWidget(list_);

  placeholder_ = new EmptyPlaceholder(Glyph::history, home.texts().history.historyPlaceholder,
                                      QStringLiteral("HistoryPlaceholder"));
  stack_->addWidget(placeholder_);

  menu_ = new QMenu(this);
  menu_->setObjectName(QStringLiteral("HistoryEntryMenu"));

  blendAnimation_ = new QVariantAnimation(this);
  blendAnimation_->setDuration(500);
  blendAnimation_->setEasingCurve(QEasingCurve::InOutCubic);
  // Each animation step stores the value in blend_ and repaints, so the delegate reads the current
  // blend while painting.
  connect(blendAnimation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
    blend_ = v.toDouble();
    list_->viewport()->update();
  });

  AppContainer& c = container();
  // The emitted values are ignored; rebuild reads every state it needs itself.
  c.read(historyProvider).listen(this, [this](const QList<ClipboardEntry>&) { rebuild(); });
  c.read(favoriteDevicesProvider).listen(this, [this](const FavoriteList&) { rebuild(); });
  connect(&home.root(), &AppRoot::restyled, this, [this] { restyle(); });
  // Only the finished entry's row is repainted. It is found by id because rows may have moved, and
  // an entry no longer shown (row -1) is skipped.
  connect(thumbnails_, &HistoryThumbnails::finished, this, [this](const QString& id) {
    const int row = model_->rowOf(id);
    if (row >= 0) list_->update(model_->index(row));
  });
  // restyle must come first: it creates the date and time formatters that headerOf dereferences
  // once rebuild fills the model.
  restyle();
  rebuild();
}

HistoryPage::~HistoryPage() {
  thumbnails_->decodePool().clear();  // the running decodes end before the page does
  selecting_ = false;
  // The bar goes first; its closing leaves the discarded page alone.
  if (bar_) {
    bar_->disconnect(this);
    delete bar_;
  }
}

AppContainer& HistoryPage::container() const { return home_.container(); }

QString HistoryPage::folder() const { return container().read(settingsProvider).state().historyPath; }

bool HistoryPage::isWide() const { return window()->width() > kTileMaxWidth; }

int HistoryPage::sideMargin() const {
  if (!isWide()) return 0;
  // Centers a tile of kTileMaxWidth, but with at least 15 on each side. A viewport of 800 gives
  // (800-540)/2 = 130; one of 560 gives 10, raised to 15.
  return std::max(15, (list_->viewport()->width() - kTileMaxWidth) / 2);
}

QString HistoryPage::headerOf(const ClipboardEntry& entry) const {
  return historyEntryHeader(entry, headerLabelOf(entry), *dateFormat_, *timeFormat_);
}

std::optional<QString> HistoryPage::headerLabelOf(const ClipboardEntry& entry) const {
  // Only the all-devices view (selectedChip_ == -1) labels entries. The first chip with the same
  // fingerprint gives the label, and an entry that matches no chip gets none.
  if (selectedChip_ != -1) return std::nullopt;
  for (const HistoryChip& chip : chips_)
    if (chip.fingerprint == entry.fingerprint) return chip.label;
  return std::nullopt;
}

void HistoryPage::restyle() {
  const ColorScheme& scheme = home_.scheme();
  const AppLocale locale = home_.texts().locale();
  // The formatters are created on first use and again only when the locale changes.
  if (!dateFormat_ || dateFormat_->locale() != locale) {
    dateFormat_.emplace(locale, QStringLiteral("yMd"));
    timeFormat_.emplace(locale, QStringLiteral("jm"));
  }
  placeholder_->restyle(scheme);
  list_->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
  // The menu is rebuilt so its icons take the scheme's colors and its labels the current texts.
  // Each action carries its EntryAction in data(), which openEntryMenu reads.
  menu_->clear();
  const TextCatalog& t = home_.texts();
  menu_->addAction(glyphIcon(Glyph::share, scheme.onSurface), t.actions.share)->setData(int(EntryAction::share));
  menu_->addAction(glyphIcon(Glyph::trash, scheme.onSurface), t.actions.delete_)->setData(int(EntryAction::remove));
  rebuildChips();
  list_->viewport()->update();
}

void HistoryPage::rebuild(ChipsRefresh refresh) {
  history_ = container().read(historyProvider).state();
  const TextCatalog& t = home_.texts();
  const DeviceType ownType = container().read(thisDeviceProvider).state().deviceType;
  const QStringList& types = t.deviceEdit.deviceTypes;
  // Falls back to "This Device" when the translated type list has no entry at that index.
  const QString thisDevice = types.value(int(DeviceType::thisDevice), QStringLiteral("This Device"));
  const QList<HistoryChip> chips =
      buildHistoryChips(history_, container().read(favoriteDevicesProvider).state(), QStringLiteral("Unknown"),
                        thisDevice, ownType);
  // The memory is handed to chooseHistoryChip and then stored back, so what it keeps of the choice
  // carries into the next rebuild.
  auto& memoryStore = container().read(historyChipMemoryProvider);
  HistoryChipMemory memory = memoryStore.state();
  const int selected = chooseHistoryChip(chips, memory);
  memoryStore.setState(memory);
  // The chip row is rebuilt only when the chips or the selection differ, unless selectHistoryChip
  // forces it.
  const bool chipsChanged = refresh == ChipsRefresh::always || chips != chips_ || selected != selectedChip_;
  chips_ = chips;
  selectedChip_ = selected;
  shown_ = entriesOfChip(history_, chips_, selectedChip_);
  if (chipsChanged) rebuildChips();
  model_->setItems(std::vector<ClipboardEntry>(shown_.begin(), shown_.end()));
  stack_->setCurrentWidget(shown_.isEmpty() ? placeholder_ : static_cast<QWidget*>(list_));
  list_->viewport()->update();

  // The check runs against the whole history, not shown_, so only entries that were removed close
  // the bar. Closing is deferred to the event loop, outside this notification, and is skipped if
  // the page is gone by then.
  if (selecting_) {
    QSet<QString> ids;
    for (const ClipboardEntry& e : history_) ids.insert(e.id);
    const bool vanished = std::any_of(selection_.begin(), selection_.end(), [&](const QString& id) { return !ids.contains(id); });
    if (vanished) {
      QPointer<HistoryPage> self = this;
      QTimer::singleShot(0, this, [self] {
        if (self) self->closeBar();
      });
    }
    // The count is refreshed because shown_.size() may have changed.
    updateBar();
  }
}

void HistoryPage::rebuildChips() {
  const TextCatalog& t = home_.texts();
  const int n = int(chips_.size());
  // A chip for all devices while there are none or more than one.
  std::optional<QString> all;
  // With exactly one chip there is no extra chip; with none, the extra chip carries the "empty"
  // text.
  if (n == 0 || n >= 2) all = n == 0 ? t.general.empty : t.general.all;
  chipRow_->setChips(chips_, selectedChip_, all, home_.scheme(), textStyle(font(), TextRole::labelLarge));
}

void HistoryPage::selectHistoryChip(int index) {
  // Selection is scoped to what is shown, so switching chips ends it first.
  if (selecting_) endHistorySelection();
  HistoryChipMemory memory;
  memory.index = index;
  memory.count = int(chips_.size());
  // Fingerprint and label are stored only for a real chip; the all-devices index -1 leaves them at
  // their defaults.
  if (index >= 0 && index < chips_.size()) {
    memory.fingerprint = chips_[index].fingerprint;
    memory.label = chips_[index].label;
  }
  container().read(historyChipMemoryProvider).setState(memory);
  rebuild(ChipsRefresh::always);
}

void HistoryPage::setBlendTarget(double target) {
  blendAnimation_->stop();
  // Starting from the current blend_ lets a reversal part-way through continue smoothly instead of
  // jumping to 0 or 1.
  blendAnimation_->setStartValue(blend_);
  blendAnimation_->setEndValue(target);
  blendAnimation_->start();
}

void HistoryPage::startHistorySelection(const QString& id) {
  selecting_ = true;
  selection_ = {id};
  selectionSet_ = {id};
  if (Navigator* nav = Navigator::of(this); nav && nav->messageBar()) nav->messageBar()->dismiss();
  // The bar is made once per mode; a call while it exists only resets the selection to `id`.
  if (!bar_) {
    bar_ = new HistorySelectionBar(home_, this);
    connect(bar_, &HistorySelectionBar::closeRequested, this, [this] { endHistorySelection(); });
    connect(bar_, &HistorySelectionBar::selectAllRequested, this, [this] { selectAllHistory(); });
    connect(bar_, &HistorySelectionBar::shareRequested, this, [this] { shareSelectedHistory(); });
    connect(bar_, &HistorySelectionBar::deleteRequested, this, [this] { deleteSelectedHistory(); });
    // The bar's destruction is where selection mode ends: the selection is cleared, the bottom
    // space goes back to the plain clearance, the controls blend back to menus and the floating
    // button returns.
    connect(bar_, &QObject::destroyed, this, [this] {
      selecting_ = false;
      selection_.clear();
      selectionSet_.clear();
      list_->setBottomSpace(clearance_);
      setBlendTarget(0);
      showFloatingButton(true);
    });
    bar_->show();
    bar_->raise();
    // The bar covers the floating button's place.
    if (isVisible()) showFloatingButton(false);
  }
  // Keeps at least kBarSpace after the last row so it can scroll above the bar. A clearance of 80
  // gives 140; a clearance of 200 stays 200.
  list_->setBottomSpace(std::max(kBarSpace, clearance_));
  updateBar();
  setBlendTarget(1);
  list_->viewport()->update();
}

void HistoryPage::updateBar() {
  if (!bar_) return;
  bar_->countLabel()->setText(home_.texts().history.selectedCount(selection_.size(), shown_.size()));
  const int height = bar_->sizeHint().height();
  // The bar spans the page's bottom edge at its preferred height; resizeEvent calls this again to
  // keep it there.
  bar_->setGeometry(0, this->height() - height, width(), height);
}

void HistoryPage::showFloatingButton(bool shown) {
  home_.setFloatingButtonWanted(shown);
}

void HistoryPage::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // While selecting, the bar takes the floating button's place only while this page is shown;
  // hideEvent gives the button back to the other tabs.
  if (selecting_) showFloatingButton(false);
}

void HistoryPage::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  if (selecting_) showFloatingButton(true);
}

void HistoryPage::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  alignChipRow();
  updateBar();
}

void HistoryPage::alignChipRow() {
  // In a wide window the first chip starts where the tiles do; in a narrow one, by the tiles' text.
  chipRow_->setSideMargin(isWide() ? sideMargin() : 15);
}

void HistoryPage::closeBar() {
  // Deleting the bar triggers its destroyed handler, so the state reset happens in one place.
  if (bar_) delete bar_;  // its destroyed() ends selection mode
}

void HistoryPage::toggleHistorySelection(const ClipboardEntry& entry) {
  if (!selecting_) return;
  if (selectionSet_.contains(entry.id)) {
    selection_.removeAll(entry.id);
    selectionSet_.remove(entry.id);
    // Removing the last chosen entry ends the mode instead of showing a count of zero.
    if (selection_.isEmpty()) {
      endHistorySelection();
      return;
    }
  } else {
    selection_ << entry.id;
    selectionSet_.insert(entry.id);
  }
  updateBar();
  list_->viewport()->update();
}

void HistoryPage::selectAllHistory() {
  if (!selecting_) return;
  // Replaces the selection with every shown entry in display order; entries hidden by the current
  // chip are not included.
  selection_.clear();
  selectionSet_.clear();
  for (const ClipboardEntry& e : shown_) {
    selection_ << e.id;
    selectionSet_.insert(e.id);
  }
  updateBar();
  list_->viewport()->update();
}

void HistoryPage::endHistorySelection() {
  // Returns early when there is no mode or bar, so a second call does nothing.
  if (!selecting_ || !bar_) return;
  closeBar();
  list_->viewport()->update();
}

void HistoryPage::tapEntry(int row) {
  if (row < 0 || row >= shown_.size()) return;
  // Outside selection mode a tap puts the entry back on the clipboard.
  const ClipboardEntry entry = shown_.at(row);
  if (selecting_) {
    toggleHistorySelection(entry);
    return;
  }
  copyEntryToClipboard(container(), entry, home_.uiContext(), home_.texts().clipboardTab.copiedNotice);
}

void HistoryPage::longPressEntry(int row) {
  if (row < 0 || row >= shown_.size()) return;
  const ClipboardEntry& entry = shown_.at(row);
  // A long press starts the mode or adds an entry, but never removes one from the selection.
  if (!selecting_) {
    startHistorySelection(entry.id);
  } else if (!selectionSet_.contains(entry.id)) {
    toggleHistorySelection(entry);
  }
}

void HistoryPage::openEntryMenu(int row, QPoint globalPos) {
  // The menu is not offered in selection mode.
  if (row < 0 || row >= shown_.size() || selecting_) return;
  const QString id = shown_.at(row).id;
  // exec runs a nested event loop, and the page may be destroyed during it; the QPointer detects
  // that.
  QPointer<HistoryPage> self = this;
  QAction* chosen = nullptr;
  const auto picked = connect(menu_, &QMenu::triggered, this, [&chosen](QAction* action) { chosen = action; });
  QAction* result = menu_->exec(globalPos);
  if (!self) return;
  disconnect(picked);
  // An action reported by triggered is preferred; exec's return value is the fallback.
  if (!chosen) chosen = result;
  if (!chosen) return;
  // The row is found again by id, because a rebuild during the menu may have moved or removed the
  // entry.
  const int at = model_->rowOf(id);
  if (at < 0) return;
  if (EntryAction(chosen->data().toInt()) == EntryAction::share)
    shareHistoryEntry(at);
  else
    deleteHistoryEntry(at);
}

QCoro::Task<void> HistoryPage::deleteHistoryEntry(int row) {
  if (row < 0 || row >= shown_.size()) co_return;
  // The id is read before the await, while `row` still refers to shown_.
  const QString id = shown_.at(row).id;
  auto context = home_.uiContext();
  try {
    auto removal = container().read(historyProvider).removeHistoryEntry(id);
    co_await std::move(removal);
  } catch (const std::exception& error) {
    // The context is captured before the await, so it is used for the message instead of the page.
    if (context->isMounted()) context->showMessage(QString::fromUtf8(error.what()));
  }
}

QRect HistoryPage::globalRectOfRow(int row) const {
  // The delegate's tile inside the row's rect, mapped to global coordinates, anchors the share
  // popup.
  const QRect rect = list_->visualRect(model_->index(row));
  const QRect tile = delegate_->tileRect(rect);
  return QRect(list_->viewport()->mapToGlobal(tile.topLeft()), tile.size());
}

void HistoryPage::setBottomClearance(int space) {
  // The clearance is stored so the bar's destroyed handler can restore it.
  clearance_ = space;
  list_->setBottomSpace(selecting_ ? std::max(kBarSpace, space) : space);
}

QCoro::Task<void> HistoryPage::shareHistoryEntry(int row) {
  if (row < 0 || row >= shown_.size()) co_return;
  const ClipboardEntry entry = shown_.at(row);
  auto context = home_.uiContext();
  AppContainer& c = container();
  try {
    // The anchor is taken before the await, while the row still matches the list.
    const QRect anchor = globalRectOfRow(row);
    platform::ShareFacility& facility = c.read(shareFacilityProvider);
    auto sharing = shareHistory(facility, historyShareOf(folder(), entry), anchor);
    const std::optional<platform::ShareResult> result = co_await std::move(sharing);
    if (result == platform::ShareResult::unavailable && context->isMounted())
      context->showMessage(currentTranslations(c).history.shareUnavailable);
  } catch (const std::exception& error) {
    if (context->isMounted()) context->showMessage(QString::fromUtf8(error.what()));
  }
}

QCoro::Task<void> HistoryPage::deleteSelectedHistory() {
  if (!selecting_) co_return;
  QPointer<HistoryPage> self = this;
  AppContainer& c = container();
  auto context = home_.uiContext();
  const TextCatalog& t = home_.texts();
  // The ids are copied before the dialog, so changes to the selection while it is open do not
  // change what is deleted.
  const QStringList ids = selection_;
  Navigator* navigator = Navigator::of(this);
  if (!navigator) co_return;
  auto asking = showConfirmDialog(*navigator, t, t.history.deleteSelectedQuestion, t.dialogs.actionCannotBeUndone,
                                  ConfirmKind::destructive);
  const std::optional<bool> confirmed = co_await std::move(asking);
  // Only an explicit yes goes on; a refusal or a dialog closed without an answer stops here.
  if (confirmed != true) co_return;
  const QSet<QString> chosen(ids.begin(), ids.end());
  try {
    auto removal = c.read(historyProvider).removeHistoryEntries(
        [chosen](const ClipboardEntry& e) { return chosen.contains(e.id); });
    co_await std::move(removal);
  } catch (const std::exception& error) {
    if (context->isMounted()) context->showMessage(QString::fromUtf8(error.what()));
    // On failure the selection stays, so the user can try again.
    co_return;
  }
  if (context->isMounted()) context->showInfoMessage(t.history.deletedPermanently(ids.size()));
  if (self) self->endHistorySelection();
}

QCoro::Task<void> HistoryPage::shareSelectedHistory() {
  if (!selecting_ || !bar_) co_return;
  QPointer<HistoryPage> self = this;
  AppContainer& c = container();
  auto context = home_.uiContext();
  try {
    // The popup is anchored to the bar's Share button, in global coordinates.
    const QRect anchor(bar_->shareButton()->mapToGlobal(QPoint()), bar_->shareButton()->size());
    const HistoryShare share = historyShareOf(folder(), selection_, shown_, history_);
    platform::ShareFacility& facility = c.read(shareFacilityProvider);
    auto sharing = shareHistory(facility, share, anchor);
    const std::optional<platform::ShareResult> result = co_await std::move(sharing);
    // Files not shared stay chosen for another try; a text ends the selection whatever came of it.
    if (result && (share.files.isEmpty() || result == platform::ShareResult::success) && self)
      self->endHistorySelection();
    if (result == platform::ShareResult::unavailable && context->isMounted())
      context->showMessage(currentTranslations(c).history.shareUnavailable);
  } catch (const std::exception& error) {
    // A failed share always ends the selection, unlike a result that leaves files unshared.
    if (self) self->endHistorySelection();
    if (context->isMounted()) context->showMessage(QString::fromUtf8(error.what()));
  }
}

std::optional<HistoryThumbnails::Thumbnail> HistoryPage::thumbnail(const ClipboardEntry& entry, qreal dpr) {
  if (!entry.imageFile) return std::nullopt;
  return thumbnail(entry.id, *entry.imageFile, dpr);
}

std::optional<HistoryThumbnails::Thumbnail> HistoryPage::thumbnail(const QString& id, const QString& file, qreal dpr) {
  // The decode width is 500 device-independent pixels scaled to physical ones: dpr 1.5 gives 750.
  return thumbnails_->thumbnail(id, file, int(std::lround(kImageWidth * dpr)), dpr);
}

void HistoryPage::dropHiddenDecodes() {
  // Does nothing when no decode is running or the list is empty.
  if (!thumbnails_->isDecoding() || model_->rowCount() == 0) return;
  // The rows on screen stay wanted, and as many again above and below them.
  const QRect view = list_->viewport()->rect();
  const QModelIndex top = list_->indexAt(QPoint(view.center().x(), view.top()));
  const QModelIndex bottom = list_->indexAt(QPoint(view.center().x(), view.bottom()));
  // Without a row at the top edge the range starts at 0; without one at the bottom edge it runs to
  // the last row.
  const int first = top.isValid() ? top.row() : 0;
  const int last = bottom.isValid() ? bottom.row() : model_->rowCount() - 1;
  // Visible rows 10 to 14 give a margin of 5, so rows 5 to 19 stay wanted.
  const int margin = last - first + 1;
  QSet<QString> near;
  for (int row = std::max(0, first - margin); row <= std::min(model_->rowCount() - 1, last + margin); ++row)
    near.insert(model_->item(row).id);
  thumbnails_->dropDecodesOutside(near);
}

}  // namespace qb
