/*
 * The home page's device list: a header with the title, scan button and type filter, the
 * placeholder card, the rows of the visible devices, and a collapsible part holding the other
 * devices' rows, a hint and a help button. setModel takes each view model, syncs both row lists
 * through syncRows, drops rows of devices that left and updates the placeholder, scan button and
 * filter. Rows are kept by IP in rowsByIp_ and reused across models; shown_ holds what each row
 * last showed, so a row is set again only when its device, favourite or shortenIp changed. New
 * rows are built within a time slice per pass, and buildRest_ builds the rest on a later turn of
 * the event loop.
 */
#include "ui/pages/home/DeviceListPanel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "clipboard/ClipboardNotifier.h"
#include "core/SettingsState.h"
#include "texts/TextCatalog.h"
#include "ui/ShellServices.h"
#include "ui/pages/home/DeviceCard.h"
#include "ui/pages/home/DevicePlaceholderCard.h"
#include "ui/pages/home/DeviceRow.h"
#include "ui/pages/home/DeviceTypeFilterButton.h"
#include "ui/pages/home/HomeDestinations.h"
#include "ui/pages/home/HomePage.h"
#include "ui/pages/home/ScanButton.h"
#include "ui/theme/AppTheme.h"
#include "ui/widgets/Icons.h"
#include "ui/widgets/Layouts.h"
#include "ui/widgets/PullToRefresh.h"

namespace qb {

DeviceListPanel::DeviceListPanel(HomePage& home, QWidget* parent) : QWidget(parent), home_(home) {
  setObjectName(QStringLiteral("DeviceList"));
  const TextCatalog& t = home_.texts();
  // Reads the home page's scheme at each call, so children that keep this function get the current
  // colours.
  const auto scheme = [&home]() -> const ColorScheme& { return home.scheme(); };
  // The container is taken by pointer so that the lambdas below can copy it.
  AppContainer* c = &home_.container();
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  // Room at the bottom for the floating button.
  scroll_ = new ResponsiveLayout(QMargins(15, 10, 15, 88), QMargins(30, 10, 30, 88));
  outer->addWidget(scroll_);
  // Pulling the list down refreshes as the refresh button does and reads the clipboard again;
  // neither is waited for.
  enablePullToRefresh(scroll_, scheme, [c] {
    runService(*c, &ShellServices::refreshDevices);
    c->read(clipboardProvider).dispatch(RefreshClipboardAction{});
  });

  auto* header = new QWidget;
  auto* headerRow = new QHBoxLayout(header);
  headerRow->setContentsMargins(0, 0, 0, 0);
  headerRow->setSpacing(0);
  title_ = new QLabel(t.general.devices);
  title_->setObjectName(QStringLiteral("DeviceListTitle"));
  title_->setFont(textStyle(font(), TextRole::titleMedium));
  headerRow->addWidget(title_, 1);
  scan_ = new ScanButton(t, scheme, [c] { runService(*c, &ShellServices::refreshDevices); });
  filter_ = new DeviceTypeFilterButton(t, scheme, [c](QList<DeviceType> hidden) {
    c->read(settingsProvider).setHiddenDeviceTypes(std::move(hidden));
  });
  headerRow->addWidget(scan_);
  headerRow->addWidget(filter_);
  header->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  scroll_->addChild(header, {});
  scroll_->addSpacing(4);

  // Built neither scanning nor shortened; setModel sets both from the model.
  placeholder_ = new DevicePlaceholderCard(t, false, false, scheme);
  scroll_->addChild(placeholder_, {});

  auto* visible = new QWidget;
  visibleLayout_ = new QVBoxLayout(visible);
  visibleLayout_->setContentsMargins(0, 0, 0, 0);
  visibleLayout_->setSpacing(10);
  scroll_->addChild(visible, {});
  scroll_->addSpacing(4);

  expand_ = new QToolButton;
  expand_->setObjectName(QStringLiteral("ExpandButton"));
  expand_->setIconSize({24, 24});
  expand_->setCursor(Qt::PointingHandCursor);
  connect(expand_, &QToolButton::clicked, this, [this] { setExpanded(!expanded_); });
  scroll_->addChild(expand_);

  expandable_ = new QWidget;
  expandable_->setObjectName(QStringLiteral("DeviceListMore"));
  auto* more = new QVBoxLayout(expandable_);
  more->setContentsMargins(0, 0, 0, 0);
  more->setSpacing(10);
  auto* others = new QWidget;
  otherLayout_ = new QVBoxLayout(others);
  otherLayout_->setContentsMargins(0, 0, 0, 0);
  otherLayout_->setSpacing(10);
  more->addWidget(others);
  hint_ = new QLabel(t.deviceList.deviceNotListedHint);
  hint_->setObjectName(QStringLiteral("DeviceListHint"));
  hint_->setWordWrap(true);
  hint_->setAlignment(Qt::AlignCenter);
  more->addSpacing(6);
  more->addWidget(hint_);
  help_ = new QPushButton(t.deviceList.needHelp);
  help_->setObjectName(QStringLiteral("NeedHelpButton"));
  help_->setProperty("buttonRole", QStringLiteral("text"));
  help_->setCursor(Qt::PointingHandCursor);
  connect(help_, &QPushButton::clicked, this, [this] { openHelpPage(home_); });
  more->addWidget(help_, 0, Qt::AlignHCenter);
  // Starts collapsed: no height and hidden, until setExpanded animates it open.
  expandable_->setMaximumHeight(0);
  expandable_->hide();
  scroll_->addChild(expandable_, {});
  scroll_->addStretch();

  // A zero-interval single shot fires on a later turn of the event loop; rerunning setModel on the
  // stored model builds more rows, and orderTabs then takes in their new controls.
  buildRest_.setSingleShot(true);
  buildRest_.setInterval(0);
  connect(&buildRest_, &QTimer::timeout, this, [this] {
    setModel(model_);
    home_.orderTabs();
  });

  expandAnimation_ = new QVariantAnimation(this);
  expandAnimation_->setDuration(500);
  connect(expandAnimation_, &QVariantAnimation::valueChanged, this,
          [this](const QVariant& value) { expandable_->setMaximumHeight(value.toInt()); });
  // Once open, the height cap is lifted so the part follows its content; once closed, it is hidden
  // so it takes no space.
  connect(expandAnimation_, &QVariantAnimation::finished, this, [this] {
    if (expanded_)
      expandable_->setMaximumHeight(QWIDGETSIZE_MAX);
    else
      expandable_->hide();
  });
  restyle();
}

void DeviceListPanel::setBottomClearance(int space) { scroll_->setBottomPadding(space); }

// Called at construction and on each change of expanded_, so the chevron and tooltip follow the
// state.
void DeviceListPanel::restyle() {
  const ColorScheme& s = home_.scheme();
  // The disabled colour, as faint as it can be while it stays readable.
  const QColor hint = readableOver(withAlpha(s.onSurface, 0.38), s.surface, kTextContrast);
  hint_->setStyleSheet(QStringLiteral("color: %1;").arg(cssColor(hint)));
  const TextCatalog& t = home_.texts();
  // The expand button's chevron points down while collapsed and up while expanded.
  expand_->setIcon(glyphIcon(expanded_ ? Glyph::expandLess : Glyph::expandMore, s.onSurfaceVariant));
  const QString tip = expanded_ ? t.clipboardTab.showLess : t.clipboardTab.showMore;
  expand_->setToolTip(tip);
  expand_->setAccessibleName(tip);
  filter_->restyle();
  placeholder_->restyle();
}

// Follows the on-screen order: header buttons, visible cards, expand button, other cards, help.
QList<QWidget*> DeviceListPanel::focusOrder() const {
  QList<QWidget*> order{scan_, filter_};
  for (DeviceRow* row : visible_) order << row->card()->focusOrder();
  order << expand_;
  for (DeviceRow* row : others_) order << row->card()->focusOrder();
  order << help_;
  return order;
}

void DeviceListPanel::setExpanded(bool expanded) {
  // A call with the current state does nothing, so it starts no animation.
  if (expanded == expanded_) return;
  expanded_ = expanded;
  restyle();
  home_.orderTabs();
  const int full = expandable_->sizeHint().height();
  expandAnimation_->stop();
  // Closing starts from the current height, so closing halfway through opening (say at 120 px)
  // animates from 120 to 0 with no jump.
  expandAnimation_->setStartValue(expanded ? 0 : expandable_->height());
  expandAnimation_->setEndValue(expanded ? full : 0);
  // Shown before the animation so that the growth is seen; the finished handler hides it again
  // after closing.
  expandable_->show();
  expandAnimation_->start();
  if (expanded) {
    // 200 ms later the list scrolls to its end over 1 s, easing out.
    QTimer::singleShot(200, this, [this] {
      auto* scrollAnimation = new QVariantAnimation(this);
      scrollAnimation->setDuration(1000);
      scrollAnimation->setEasingCurve(QEasingCurve::OutCubic);
      QScrollBar* bar = scroll_->verticalScrollBar();
      scrollAnimation->setStartValue(bar->value());
      scrollAnimation->setEndValue(bar->maximum());
      connect(scrollAnimation, &QVariantAnimation::valueChanged, bar, [bar, scrollAnimation](const QVariant& v) {
        // The end moves while the part grows.
        bar->setValue(std::min(v.toInt(), bar->maximum()));
        scrollAnimation->setEndValue(bar->maximum());
      });
      scrollAnimation->start(QAbstractAnimation::DeleteWhenStopped);
    });
  }
}

QList<DeviceRow*> DeviceListPanel::visibleRows() const { return visible_; }
QList<DeviceRow*> DeviceListPanel::otherRows() const { return others_; }

// Rebuilds `rows` in the order of `devices`; a device skipped because the slice ran out is left
// out of `rows` and rowsByIp_ until a later pass builds it.
void DeviceListPanel::syncRows(QVBoxLayout* layout, QList<DeviceRow*>& rows, const QList<Device>& devices,
                               const HomeViewModel& model, const QElapsedTimer& pass) {
  const auto scheme = [this]() -> const ColorScheme& { return home_.scheme(); };
  QList<DeviceRow*> next;
  next.reserve(devices.size());
  // Showing a widget lays out its parent's layout at once, over every row already in it: the
  // layout is off while rows are added and shown, then laid out once.
  layout->setEnabled(false);
  for (const Device& device : devices) {
    DeviceRow* row = rowsByIp_.value(device.ip);
    if (!row) {
      // Many devices at once (after a scan) are built over several turns of the event loop, so
      // the window keeps answering; at least one card is built per turn.
      if (builtThisPass_ > 0 && pass.elapsed() >= kBuildSliceMs) {
        buildRest_.start();
        continue;
      }
      row = new DeviceRow(home_.container(), home_.texts(), scheme, layout->parentWidget());
      rowsByIp_.insert(device.ip, row);
      ++cardsBuilt_;
      ++builtThisPass_;
    }
    // Taken before shown_ is filled below, which would hide that the row is new.
    const bool fresh = !shown_.contains(row);
    const Shown shown{device, model.favoriteOf(device), model.shortenIp};
    if (!shown_.contains(row) || shown_.value(row) != shown) {
      // The callbacks check that the panel still exists and read model_ when pressed, so the
      // current model's action runs.
      QPointer<DeviceListPanel> self(this);
      row->setDevice(
          device, shown.favorite, shown.shortenIp,
          [self](const Device& d) {
            if (self && self->model_.copyAction) self->model_.copyAction(self, d);
          },
          [self](const Device& d) {
            if (self && self->model_.pasteAction) self->model_.pasteAction(self, d);
          });
      shown_.insert(row, shown);
      ++cardsUpdated_;
    }
    // Shown at once, so that the slice counts its whole cost; its place is set below.
    if (fresh) {
      layout->addWidget(row);
      row->show();
    }
    next << row;
  }
  // Put the rows in order; rows that stay in place are not touched.
  for (int i = 0; i < next.size(); ++i) {
    if (layout->indexOf(next[i]) != i) {
      layout->removeWidget(next[i]);
      layout->insertWidget(i, next[i]);
    }
    // Shown again, since a row moved in from the other layout changes parent.
    next[i]->show();
  }
  // One layout pass over all the rows instead of one per shown row.
  layout->setEnabled(true);
  layout->activate();
  rows = next;
}

void DeviceListPanel::setModel(const HomeViewModel& model) {
  // Stored first: the button callbacks and buildRest_ use model_.
  model_ = model;
  QElapsedTimer pass;
  pass.start();
  builtThisPass_ = 0;
  // This pass replaces any pending one; syncRows restarts the timer if new rows are left.
  buildRest_.stop();
  syncRows(visibleLayout_, visible_, model.visibleDevices, model, pass);
  syncRows(otherLayout_, others_, model.otherDevices, model, pass);
  // Rows of devices that left go.
  QSet<QString> present;
  for (const Device& d : model.visibleDevices) present.insert(d.ip);
  for (const Device& d : model.otherDevices) present.insert(d.ip);
  for (auto it = rowsByIp_.begin(); it != rowsByIp_.end();) {
    if (present.contains(it.key())) {
      ++it;
      continue;
    }
    shown_.remove(it.value());
    // Deleted later, but hidden at once so it leaves the list now; shown_ is cleared first so no
    // entry keeps the row.
    it.value()->deleteLater();
    it.value()->hide();
    it = rowsByIp_.erase(it);
  }
  // The placeholder stays up while no visible device is listed, and throughout a scan.
  placeholder_->setVisible(model.visibleDevices.isEmpty() || model.scanning);
  placeholder_->setScanning(model.scanning);
  // Only shortenIp changes; the rest of the placeholder's content is kept.
  placeholder_->card()->setContent([&] {
    DeviceCardContent content = placeholder_->card()->content();
    content.shortenIp = model.shortenIp;
    return content;
  }());
  scan_->setScanning(model.scanning);
  filter_->setHiddenTypes(model.hiddenTypes);
  // New rows change the open part's height, so its cap stays lifted.
  if (expanded_) expandable_->setMaximumHeight(QWIDGETSIZE_MAX);
}

}  // namespace qb
