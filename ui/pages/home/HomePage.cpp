#include "ui/pages/home/HomePage.h"

#include <QDragEnterEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include "clipboard/ClipboardNotifier.h"
#include "clipboard/History.h"
#include "core/HomeTab.h"
#include "network/NetworkProviders.h"
#include "network/discovery/DiscoveryProviders.h"
#include "texts/TextCatalog.h"
#include "locales/LocaleSettings.h"
#include "ui/AppRoot.h"
#include "ui/ShellServices.h"
#include "ui/dialogs/Frames.h"
#include "ui/nav/Navigator.h"
#include "ui/pages/home/ClearHistory.h"
#include "ui/pages/home/HomeChrome.h"
#include "ui/pages/home/HomeDestinations.h"
#include "ui/pages/home/HomeDrawer.h"
#include "ui/pages/home/HomeNavigation.h"
#include "ui/pages/home/HomeTabs.h"
#include "ui/pages/settings/SettingsPage.h"
#include "ui/theme/AppTheme.h"
#include "ui/widgets/AppWidgets.h"
#include "ui/widgets/Icons.h"
#include "ui/widgets/Layouts.h"

namespace qb {

namespace {

// The home page as the target of the first-frame work's messages: whichever home page the shell
// shows, since a new language builds the page anew while the work runs.
class ShellHomeContext : public ClipboardUiContext {
 public:
  explicit ShellHomeContext(AppRoot* root) : root_(root) {}
  bool isMounted() const override { return root_ && root_->navigator().isShown(root_->navigator().home()); }
  void showMessage(const QString& text) override {
    if (isMounted()) qb::showMessage(root_->navigator(), text);
  }
  void showInfoMessage(const QString& text) override {
    if (isMounted()) qb::showInfoMessage(root_->navigator(), text);
  }

 private:
  QPointer<AppRoot> root_;
};

// The home page as the target of an operation's messages.
class HomeContext : public ClipboardUiContext {
 public:
  explicit HomeContext(HomePage* page) : page_(page) {}
  bool isMounted() const override { return page_ && page_->isShown(); }
  void showMessage(const QString& text) override {
    if (isMounted()) qb::showMessage(page_->navigator(), text);
  }
  void showInfoMessage(const QString& text) override {
    if (isMounted()) qb::showInfoMessage(page_->navigator(), text);
  }

 private:
  QPointer<HomePage> page_;
};

}  // namespace

HomePage::HomePage(AppRoot& root, QWidget* parent) : QWidget(parent), root_(root), navigator_(&root.navigator()) {
  setObjectName(QStringLiteral("HomePage"));
  setAcceptDrops(true);

  // The clipboard listener, for the life of the page.
  AppContainer& c = container();
  ClipboardFacility& facility = c.read(clipboardFacilityProvider);
  connect(&facility, &ClipboardFacility::changed, this, [&c] { onClipboardChanged(c); });
  facility.startWatching();
  c.read(clipboardProvider);

  narrow_ = isNarrowWidth(root_.width());
  serverDown_ = isServerDown();
  buildChrome();

  c.read(homeStartProvider).listen(this, [this](const HomeStart&) {
    if (serverDown_ != isServerDown()) {
      serverDown_ = isServerDown();
      rebuildMenus();
      emit stateChanged();
    }
  });
  try {
    c.read(serverProvider).listen(this, [this](const std::optional<ServerState>&) {
      if (serverDown_ == isServerDown()) return;
      serverDown_ = isServerDown();
      rebuildMenus();
      emit stateChanged();
    });
  } catch (const std::exception&) {
    // A container without a server (tests of other parts).
  }
  connect(&root_, &AppRoot::restyled, this, [this] {
    setStyleSheet(homeStyleSheet(scheme()));
    rebuildMenus();
    updateFab();
  });

  // The first-frame work, after the first frame has been drawn (also when the window starts hidden);
  // the page is in its window once the event loop turns.
  QTimer::singleShot(0, this, [this] { afterFirstFrame(this, [this] { runFirstFrame(); }); });
}

HomePage::~HomePage() = default;

AppContainer& HomePage::container() const { return root_.container(); }
Navigator& HomePage::navigator() const { return *navigator_; }
const TextCatalog& HomePage::texts() const { return root_.texts(); }
const ColorScheme& HomePage::scheme() const { return root_.theme().scheme; }

HomeTab HomePage::currentTab() const { return container().read(homeTabProvider).state(); }

bool HomePage::isInitialised() const { return container().read(homeStartProvider).state().initialised; }

bool HomePage::isServerDown() const {
  if (!isInitialised()) return false;
  try {
    return !container().read(serverProvider).state().has_value();
  } catch (const std::exception&) {
    return true;
  }
}

bool HomePage::isShown() const { return navigator().isShown(this); }

QWidget* HomePage::tabPage(HomeTab tab) const { return const_cast<HomePage*>(this)->builtTabPage(tab); }

QWidget* HomePage::builtTabPage(HomeTab tab) {
  const int index = int(tab);
  if (tab == HomeTab::clipboard || builtTabs_.contains(index)) return pages_->widget(index);
  builtTabs_.insert(index);
  QWidget* page = tab == HomeTab::history ? buildHistoryTab(*this) : buildDevicesTab(*this);
  QWidget* placeholder = pages_->widget(index);
  const int current = pages_->currentIndex();
  pages_->insertWidget(index, page);
  pages_->removeWidget(placeholder);
  delete placeholder;
  pages_->setCurrentIndex(current);
  return page;
}

void HomePage::showTabPage(HomeTab tab) { pages_->setCurrentWidget(builtTabPage(tab)); }
QWidget* HomePage::currentTabPage() const { return pages_->currentWidget(); }

std::shared_ptr<ClipboardUiContext> HomePage::uiContext() { return std::make_shared<HomeContext>(this); }

void HomePage::runFirstFrame() {
  auto& start = container().read(homeStartProvider);
  if (start.state().started) return;
  start.setState({true, false});
  const auto& services = container().read(shellServicesProvider);
  AppContainer* c = &container();
  HomeFrameContext context;
  context.page = std::make_shared<ShellHomeContext>(&root_);
  QPointer<AppRoot> root(&root_);
  context.themeIsDark = [root] { return root && root->theme().isDark(); };
  // Kept in the container: the page may have been built anew meanwhile.
  context.markInitialized = [c] { c->read(homeStartProvider).setState({true, true}); };
  [](AppContainer* c, ShellServices services, HomeFrameContext context) -> QCoro::Task<> {
    if (!services.onHomeFirstFrame) {
      context.markInitialized();
      co_return;
    }
    auto work = services.onHomeFirstFrame(*c, std::move(context));
    co_await std::move(work);
  }(c, services, std::move(context));
}

void HomePage::buildChrome() {
  setStyleSheet(homeStyleSheet(scheme()));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  sideMenuHolder_ = new QFrame;
  sideMenuHolder_->setObjectName(QStringLiteral("HomeSideMenu"));
  sideMenuHolder_->setFixedWidth(kSideMenuWidth);
  new QVBoxLayout(sideMenuHolder_);
  sideMenuHolder_->layout()->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(sideMenuHolder_);

  body_ = new QWidget;
  body_->setObjectName(QStringLiteral("HomeBody"));
  auto* column = new QVBoxLayout(body_);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  layout->addWidget(body_, 1);

  // The app bar of the narrow layout.
  auto* bar = new QFrame;
  bar->setObjectName(QStringLiteral("AppBar"));
  bar->setFixedHeight(64);
  auto* barRow = new QHBoxLayout(bar);
  barRow->setContentsMargins(4, 8, 4, 8);
  auto* menuButton = new QToolButton;
  menuButton->setObjectName(QStringLiteral("HomeMenuButton"));
  menuButton->setToolTip(texts().general.menu);
  menuButton->setAccessibleName(texts().general.menu);
  menuButton->setIconSize({24, 24});
  menuButton->setCursor(Qt::PointingHandCursor);
  connect(menuButton, &QToolButton::clicked, this, [this] { openDrawer(); });
  barRow->addWidget(menuButton);
  appBarTitle_ = new QLabel;
  appBarTitle_->setObjectName(QStringLiteral("AppBarTitle"));
  appBarTitle_->setFont(textStyle(font(), TextRole::titleLarge));
  barRow->addSpacing(8);
  barRow->addWidget(appBarTitle_, 1);
  appBarFab_ = new QToolButton;
  appBarFab_->setObjectName(QStringLiteral("HomeAppBarFab"));
  appBarFab_->setIconSize({24, 24});
  appBarFab_->setCursor(Qt::PointingHandCursor);
  appBarFab_->hide();
  connect(appBarFab_, &QToolButton::clicked, this, [this] { onFabPressed(); });
  barRow->addWidget(appBarFab_);
  appBarAction_ = new QToolButton;
  appBarAction_->setObjectName(QStringLiteral("HomeAppBarAction"));
  appBarAction_->setIconSize({24, 24});
  appBarAction_->setCursor(Qt::PointingHandCursor);
  connect(appBarAction_, &QToolButton::clicked, this, [this] {
    if (serverDown_)
      confirmRestartServer();
    else
      openSettingsPage(*this);
  });
  barRow->addWidget(appBarAction_);
  appBar_ = bar;
  column->addWidget(bar);

  pages_ = new QStackedWidget;
  pages_->setObjectName(QStringLiteral("HomeTabs"));
  // The history and devices tabs are built when first shown or asked for: the first frame shows
  // the clipboard tab only.
  pages_->addWidget(buildClipboardTab(*this));
  pages_->addWidget(new QWidget);
  pages_->addWidget(new QWidget);
  showTabPage(currentTab());
  column->addWidget(pages_, 1);

  navBar_ = new HomeNavigationBar(tabDestinations(texts()), int(currentTab()), [this]() -> const ColorScheme& {
    return scheme();
  });
  connect(navBar_, &HomeNavigationBar::tabSelected, this, [this](int index) { selectHomeTab(index); });
  column->addWidget(navBar_);

  fab_ = new QToolButton(this);
  fab_->setObjectName(QStringLiteral("HomeFab"));
  fab_->setProperty("buttonRole", QStringLiteral("fab"));
  fab_->setFixedSize(56, 56);
  fab_->setProperty("focusRadius", 28);  // a circle
  fab_->setIconSize({24, 24});
  fab_->setCursor(Qt::PointingHandCursor);
  connect(fab_, &QToolButton::clicked, this, [this] { onFabPressed(); });

  dropOverlay_ = buildDropOverlay(this, scheme(), texts());
  // The floating button keeps above a message while one shows.
  navigator().messageBar()->installEventFilter(this);
  chromeBuilt_ = true;
  rebuildMenus();
  updateFab();
}

void HomePage::rebuildMenus() {
  if (!chromeBuilt_) return;
  const TextCatalog& t = texts();
  const ColorScheme& s = scheme();
  const auto schemeOf = [this]() -> const ColorScheme& { return scheme(); };
  const QList<NavDestination> tabs = tabDestinations(t);
  const QList<HomeMenu::Entry> entries = menuEntries(t);

  // The side menu of the wide layout; its error entry only while the server is down.
  QList<HomeMenu::Entry> sideEntries = entries;
  if (serverDown_) {
    sideEntries << HomeMenu::Entry{};
    sideEntries << HomeMenu::Entry{int(HomeDestination::serverFailure), {Glyph::warning, Glyph::warning, t.general.error, true}};
  }
  if (sideMenu_) {
    // Out of the holder's layout at once; deleted later, since its own click may have led here.
    sideMenuHolder_->layout()->removeWidget(sideMenu_);
    sideMenu_->hide();
    sideMenu_->deleteLater();
  }
  sideMenu_ = new HomeMenu(std::nullopt, sideEntries, int(currentTab()), schemeOf);
  connect(sideMenu_, &HomeMenu::destinationSelected, this, [this](int index) { onHomeMenuSelected(HomeDestination(index)); });
  sideMenuHolder_->layout()->addWidget(sideMenu_);

  sideMenuHolder_->setVisible(!narrow_);
  appBar_->setVisible(narrow_);
  navBar_->setVisible(narrow_);
  navBar_->setSelected(int(currentTab()));
  appBarTitle_->setText(tabs[int(currentTab())].label);
  auto* menuButton = appBar_->findChild<QToolButton*>(QStringLiteral("HomeMenuButton"));
  menuButton->setIcon(glyphIcon(Glyph::menu, s.onSurface));
  if (serverDown_) {
    appBarAction_->setIcon(glyphIcon(Glyph::warning, s.error));
    appBarAction_->setToolTip(t.general.error);
    appBarAction_->setAccessibleName(t.general.error);
  } else {
    appBarAction_->setIcon(glyphIcon(Glyph::settings, s.onSurfaceVariant));
    appBarAction_->setToolTip(t.general.settings);
    appBarAction_->setAccessibleName(t.general.settings);
  }
  if (drawerMenu_) {
    for (NavMenuItem* item : drawerMenu_->items()) item->setSelected(item->property("destination").toInt() == int(currentTab()));
  }
  placeOverlays();
  orderTabs();
}

void HomePage::orderTabs() {
  if (!chromeBuilt_) return;
  QList<QWidget*> order;
  if (narrow_) {
    order << appBar_->findChild<QToolButton*>(QStringLiteral("HomeMenuButton")) << appBarFab_ << appBarAction_;
  } else {
    for (NavMenuItem* item : sideMenu_->items()) order << item;
  }
  QWidget* page = currentTabPage();
  if (const auto tabOrder = tabFocusOrder(page)) {
    order << *tabOrder;
  } else if (page) {
    for (QWidget* w : page->findChildren<QWidget*>())
      if (w->focusPolicy() & Qt::TabFocus) order << w;
  }
  order << fab_;
  if (narrow_)
    for (NavBarItem* item : navBar_->items()) order << item;
  // A tab page still being built is not inside the page yet.
  order.removeIf([this](QWidget* w) { return !w || !isAncestorOf(w); });
  for (int i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
}

void HomePage::updateFab() {
  const TextCatalog& t = texts();
  const QColor color = scheme().onSurfaceVariant;
  Glyph glyph = Glyph::tune;
  QString tip = t.clipboardEdit.clipboardOptions;
  if (currentTab() == HomeTab::history) {
    glyph = Glyph::deleteSweep;
    tip = t.actions.clear;
  } else if (currentTab() == HomeTab::devices) {
    glyph = Glyph::add;
    tip = t.addDeviceDialog.addDevice;
  }
  fab_->setIcon(glyphIcon(glyph, color));
  fab_->setToolTip(tip);
  fab_->setAccessibleName(tip);
  appBarFab_->setIcon(glyphIcon(glyph, scheme().onSurfaceVariant));
  appBarFab_->setToolTip(tip);
  appBarFab_->setAccessibleName(tip);
}

void HomePage::setFloatingButtonWanted(bool wanted) {
  fabWanted_ = wanted;
  placeOverlays();
}

bool HomePage::isFabDocked() const { return chromeBuilt_ && narrow_ && pages_->height() < kDockedFabBelow; }

void HomePage::onFabPressed() {
  switch (currentTab()) {
    case HomeTab::clipboard: openClipboardOptions(*this); break;
    case HomeTab::history: {
      const auto choice = chosenHistoryDevice(tabPage(HomeTab::history));
      if (choice)
        confirmClearHistory(this, container(), choice->fingerprint, choice->name);
      else
        confirmClearHistory(this, container());
      break;
    }
    case HomeTab::devices: openAddDeviceDialog(*this); break;
  }
}

void HomePage::placeOverlays() {
  if (!chromeBuilt_) return;
  // The floating button stands 16 from the end and bottom edges of the tab page, and 16 above a
  // message that covers that place.
  const QRect area(pages_->mapTo(this, QPoint(0, 0)), pages_->size());
  const bool rtl = layoutDirection() == Qt::RightToLeft;
  const int x = rtl ? area.left() + 16 : area.right() - 16 - fab_->width() + 1;
  int bottom = area.bottom() - 16;
  const MessageBar* bar = navigator().messageBar();
  if (bar->isVisible() && navigator().isShown(this) && bar->parentWidget()) {
    const int barTop = mapFrom(bar->parentWidget(), bar->geometry().topLeft()).y();
    bottom = std::min(bottom, barTop - 16);
  }
  fab_->move(x, bottom - fab_->height() + 1);
  fab_->raise();
  const bool docked = isFabDocked();
  fab_->setVisible(fabWanted_ && !docked);
  appBarFab_->setVisible(fabWanted_ && docked);
  // Each tab's list ends 16 above the floating button (or the message where the button is docked),
  // so that its last entry can be scrolled clear of them.
  int freeBottom = area.bottom();
  if (fabWanted_ && !docked) freeBottom = fab_->y() - 16;
  else if (bottom < area.bottom() - 16) freeBottom = bottom;
  const int clearance = std::max(16, area.bottom() - freeBottom);
  for (HomeTab tab : {HomeTab::clipboard, HomeTab::history, HomeTab::devices})
    setTabBottomClearance(tabPage(tab), clearance);
  // The message bar keeps clear of the bottom bar.
  navigator().setMessageBarInset(this, narrow_ ? navBar_->height() : 0);
  dropOverlay_->setGeometry(body_->geometry());
  dropOverlay_->raise();
  if (drawer_) {
    drawer_->setGeometry(rect());
    drawer_->raise();
  }
}

void HomePage::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const bool narrow = isNarrowWidth(root_.width());
  if (narrow != narrow_) {
    narrow_ = narrow;
    if (!narrow_) closeDrawer();
    rebuildMenus();
    emit stateChanged();
  }
  // The layout settles after this event: place the overlays once it has.
  placeOverlays();
  QTimer::singleShot(0, this, [this] { placeOverlays(); });
}

bool HomePage::eventFilter(QObject* watched, QEvent* event) {
  if (navigator_ && watched == navigator_->messageBar()) {
    switch (event->type()) {
      case QEvent::Show:
      case QEvent::Hide:
      case QEvent::Move:
      case QEvent::Resize: placeOverlays(); break;
      default: break;
    }
  }
  return QWidget::eventFilter(watched, event);
}

void HomePage::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  QTimer::singleShot(0, this, [this] { placeOverlays(); });
}

void HomePage::selectHomeTab(int index) {
  if (index < 0 || index > 2) return;
  const HomeTab tab = HomeTab(index);
  container().read(homeTabProvider).dispatchNow(SelectTabAction{tab});
  showTabPage(tab);
  rebuildMenus();
  updateFab();
  emit stateChanged();
}

void HomePage::onHomeMenuSelected(HomeDestination destination) {
  closeDrawer();
  switch (destination) {
    case HomeDestination::clipboard:
    case HomeDestination::history:
    case HomeDestination::devices: selectHomeTab(int(destination)); break;
    case HomeDestination::settings: openSettingsPage(*this); break;
    case HomeDestination::about: {
      // The about page shows the icon: it is loaded before the page opens.
      loadAppIconImage(devicePixelRatioF());
      if (isShown()) openAboutPage(*this);
      break;
    }
    case HomeDestination::serverFailure: confirmRestartServer(); break;
  }
}

QCoro::Task<void> HomePage::confirmRestartServer() {
  QPointer<HomePage> self(this);
  AppContainer& c = container();
  Navigator& nav = navigator();
  const TextCatalog& t = texts();
  // A port held by another program is not freed by a restart: the sheet leads to the port dialog.
  if (const std::optional<int> taken = c.read(serverProvider).portTaken()) {
    auto sheet = showMessageSheet(nav, t.serverError.serverFailure, t.serverError.portTaken(*taken),
                                  t.settings.discovery.portAndDiscovery, true);
    const std::optional<bool> confirmed = co_await std::move(sheet);
    if (confirmed != true || !self) co_return;
    co_await editPortDiscoverySettings(nav, c, self.data(), currentTranslations(c));
    co_return;
  }
  auto sheet = showMessageSheet(nav, t.serverError.serverFailure, t.serverError.serverFailureHint,
                                t.serverError.restartServerLabel, true);
  const std::optional<bool> confirmed = co_await std::move(sheet);
  if (confirmed != true) co_return;
  try {
    auto restart = c.read(serverProvider).restartServer();
    co_await std::move(restart);
    if (self && self->isShown()) qb::showInfoMessage(nav, currentTranslations(c).settings.serverRestarted);
    auto refresh = runService(c, &ShellServices::refreshAndAnnounce);
    co_await std::move(refresh);
  } catch (const std::exception& e) {
    if (self && self->isShown()) qb::showMessage(nav, QString::fromUtf8(e.what()));
  }
}

void HomePage::openDrawer() {
  if (drawer_) return;
  const TextCatalog& t = texts();
  drawerMenu_ = new HomeMenu(t.appName, menuEntries(t), int(currentTab()), [this]() -> const ColorScheme& { return scheme(); });
  connect(drawerMenu_, &HomeMenu::destinationSelected, this, [this](int index) { onHomeMenuSelected(HomeDestination(index)); });
  auto* drawer = new HomeDrawer(this, drawerMenu_, kDrawerWidth, [this]() -> const ColorScheme& { return scheme(); });
  connect(drawer, &HomeDrawer::closeRequested, this, [this] { closeDrawer(); });
  drawer_ = drawer;
  drawer->show();
  drawer->raise();
  if (!drawerMenu_->items().isEmpty()) drawerMenu_->items().front()->setFocus();
  emit stateChanged();
}

void HomePage::closeDrawer() {
  if (!drawer_) return;
  drawer_->hide();
  drawer_->deleteLater();
  drawer_ = nullptr;
  drawerMenu_ = nullptr;
  emit stateChanged();
}

void HomePage::setDragging(bool dragging) {
  if (dragging == dragging_) return;
  dragging_ = dragging;
  placeOverlays();
  dropOverlay_->setVisible(dragging);
  emit stateChanged();
}

void HomePage::dragEnterEvent(QDragEnterEvent* event) {
  if (!event->mimeData()->hasUrls()) return;
  event->acceptProposedAction();
  setDragging(true);
}

void HomePage::dragLeaveEvent(QDragLeaveEvent*) { setDragging(false); }

void HomePage::dropEvent(QDropEvent* event) {
  setDragging(false);
  if (!event->mimeData()->hasUrls()) return;
  // The files are not read.
  event->acceptProposedAction();
  if (isShown()) qb::showMessage(navigator(), texts().clipboardTab.filesNotSupported);
}

}  // namespace qb
