/*
 * Builds and drives the home page: a row of a side-menu holder and a body column (app bar, stacked
 * tab pages, bottom navigation bar), with a floating button, a drop overlay and an optional drawer
 * laid over it by hand. The selected tab lives in the container's tab store, so selectHomeTab
 * dispatches there first and then shows the page, rebuilds the menus and refreshes the floating
 * button from that stored value. The narrow and server-down flags are cached in members; when
 * either changes, rebuildMenus recreates the side menu, toggles the narrow-only chrome, then calls
 * placeOverlays and orderTabs. Overlays are placed again on resize, on show and when the message
 * bar shows, hides, moves or resizes. The history and devices pages replace placeholders in the
 * stack on first use.
 */
#include "ui/pages/home/HomePage.h"

#include <QDragEnterEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QMimeData>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "clipboard/ClipboardNotifier.h"
#include "clipboard/History.h"
#include "core/HomeTab.h"
#include "network/NetworkProviders.h"
#include "network/discovery/DiscoveryProviders.h"
#include "texts/TextCatalog.h"
#include "ui/AppRoot.h"
#include "ui/ShellServices.h"
#include "ui/nav/Navigator.h"
#include "ui/pages/home/ClearHistory.h"
#include "ui/pages/home/HomeAppBar.h"
#include "ui/pages/home/HomeChrome.h"
#include "ui/pages/home/HomeDestinations.h"
#include "ui/pages/home/HomeDrawer.h"
#include "ui/pages/home/HomeNavigation.h"
#include "ui/pages/home/HomeStart.h"
#include "ui/pages/home/HomeTabs.h"
#include "ui/pages/home/HomeUiContext.h"
#include "ui/pages/home/ServerRestart.h"
#include "ui/theme/AppTheme.h"
#include "ui/widgets/AppWidgets.h"
#include "ui/widgets/Icons.h"
#include "ui/widgets/Layouts.h"

namespace qb {

HomePage::HomePage(AppRoot& root, QWidget* parent) : QWidget(parent), root_(root), navigator_(&root.navigator()) {
  setObjectName(QStringLiteral("HomePage"));
  // Drops must be accepted for dragEnterEvent, dragLeaveEvent and dropEvent below to be called.
  setAcceptDrops(true);

  // The clipboard listener, for the life of the page.
  AppContainer& c = container();
  ClipboardFacility& facility = c.read(clipboardFacilityProvider);
  // The page is the connection's context, so the connection ends when the page is destroyed.
  connect(&facility, &ClipboardFacility::changed, this, [&c] { onClipboardChanged(c); });
  facility.startWatching();
  c.read(clipboardProvider);

  // Both flags are set before buildChrome, because its rebuildMenus picks the layout and the error
  // entry from them. Narrowness is judged by the root's width, not the page's own.
  narrow_ = isNarrowWidth(root_.width());
  serverDown_ = isServerDown();
  buildChrome();

  // The home-start store changes when the first-frame work starts and when it finishes.
  // isServerDown is false until initialised, so finishing can flip the flag; menus are rebuilt and
  // stateChanged emitted only on a real change.
  c.read(homeStartProvider).listen(this, [this](const HomeStart&) {
    if (serverDown_ != isServerDown()) {
      serverDown_ = isServerDown();
      rebuildMenus();
      emit stateChanged();
    }
  });
  // Reading the server store can throw in a container that has none; the flag is then tracked only
  // through the home-start listener.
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
  // Colours are taken from the scheme when the stylesheet, menus and button icons are built, so a
  // restyle rebuilds all three.
  connect(&root_, &AppRoot::restyled, this, [this] {
    setStyleSheet(homeStyleSheet(scheme()));
    rebuildMenus();
    updateFab();
  });

  // The first-frame work, after the first frame has been drawn (also when the window starts hidden);
  // the page is in its window once the event loop turns.
  QTimer::singleShot(0, this, [this] { afterFirstFrame(this, [this] { runHomeFirstFrame(root_); }); });
}

HomePage::~HomePage() = default;

AppContainer& HomePage::container() const { return root_.container(); }
Navigator& HomePage::navigator() const { return *navigator_; }
const TextCatalog& HomePage::texts() const { return root_.texts(); }
const ColorScheme& HomePage::scheme() const { return root_.theme().scheme; }

// Read from the container on each call, so the selection outlives a home page that is built anew.
HomeTab HomePage::currentTab() const { return container().read(homeTabProvider).state(); }

bool HomePage::isInitialised() const { return container().read(homeStartProvider).state().initialised; }

// Before the first-frame work finishes this is always false, so no error entry shows during
// startup. A read that throws counts as down.
bool HomePage::isServerDown() const {
  if (!isInitialised()) return false;
  try {
    return !container().read(serverProvider).state().has_value();
  } catch (const std::exception&) {
    return true;
  }
}

bool HomePage::isShown() const { return navigator().isShown(this); }

// Asking for a tab page builds it if needed, which changes the stack; hence the const_cast.
QWidget* HomePage::tabPage(HomeTab tab) const { return const_cast<HomePage*>(this)->builtTabPage(tab); }

// The clipboard tab is added in buildChrome; the other tabs count as built only once their index
// is in builtTabs_.
bool HomePage::isTabBuilt(HomeTab tab) const { return tab == HomeTab::clipboard || builtTabs_.contains(int(tab)); }

// Stack index equals the HomeTab value because buildChrome adds the clipboard tab and then two
// placeholders. Inserting at the index pushes the placeholder one place on; it is then removed and
// deleted. Example: current 0, building history: [clip, ph1, ph2] becomes [clip, hist, ph1, ph2],
// then [clip, hist, ph2], and index 0 is restored.
QWidget* HomePage::builtTabPage(HomeTab tab) {
  const int index = int(tab);
  if (isTabBuilt(tab)) return pages_->widget(index);
  builtTabs_.insert(index);
  QWidget* page = tab == HomeTab::history ? buildHistoryTab(*this, pages_) : buildDevicesTab(*this, pages_);
  // The clearance stored by the last placeOverlays is applied to a page built after it ran.
  if (tabClearance_) setTabBottomClearance(page, *tabClearance_);
  QWidget* placeholder = pages_->widget(index);
  const int current = pages_->currentIndex();
  pages_->insertWidget(index, page);
  pages_->removeWidget(placeholder);
  delete placeholder;
  // Inserting and removing can shift which page is current; the saved index puts it back.
  pages_->setCurrentIndex(current);
  return page;
}

void HomePage::showTabPage(HomeTab tab) { pages_->setCurrentWidget(builtTabPage(tab)); }
QWidget* HomePage::currentTabPage() const { return pages_->currentWidget(); }

std::shared_ptr<ClipboardUiContext> HomePage::uiContext() { return homeUiContext(*this); }

void HomePage::buildChrome() {
  setStyleSheet(homeStyleSheet(scheme()));
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  sideMenuHolder_ = new QFrame;
  sideMenuHolder_->setObjectName(QStringLiteral("HomeSideMenu"));
  sideMenuHolder_->setFixedWidth(kSideMenuWidth);
  // The holder's layout is reached later through layout() whenever rebuildMenus swaps the side
  // menu.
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
  appBar_ = new HomeAppBar(texts(), textStyle(font(), TextRole::titleLarge));
  connect(appBar_, &HomeAppBar::menuRequested, this, [this] { openDrawer(); });
  connect(appBar_, &HomeAppBar::fabPressed, this, [this] { onFabPressed(); });
  connect(appBar_, &HomeAppBar::actionPressed, this, [this] {
    // The same app-bar action offers a server restart while the server is down and opens the
    // settings otherwise.
    if (serverDown_)
      confirmRestartServer(*this);
    else
      openSettingsPage(*this);
  });
  column->addWidget(appBar_);

  pages_ = new QStackedWidget;
  pages_->setObjectName(QStringLiteral("HomeTabs"));
  // The history and devices tabs are built when first shown or asked for: the first frame shows
  // the clipboard tab only.
  pages_->addWidget(buildClipboardTab(*this, pages_));
  // Empty placeholders hold indices 1 and 2 until builtTabPage replaces them.
  pages_->addWidget(new QWidget);
  pages_->addWidget(new QWidget);
  // If the stored tab is history or devices, this builds that page now.
  showTabPage(currentTab());
  column->addWidget(pages_, 1);

  navBar_ = new HomeNavigationBar(tabDestinations(texts()), int(currentTab()), [this]() -> const ColorScheme& {
    return scheme();
  });
  connect(navBar_, &HomeNavigationBar::tabSelected, this, [this](int index) { selectHomeTab(index); });
  column->addWidget(navBar_);

  // The button is a child of the page but sits in no layout; placeOverlays positions it.
  fab_ = new QToolButton(this);
  fab_->setObjectName(QStringLiteral("HomeFab"));
  fab_->setProperty("buttonRole", QStringLiteral("fab"));
  fab_->setFixedSize(56, 56);
  // Half of the 56 side, so the focus ring is round.
  fab_->setProperty("focusRadius", 28);  // a circle
  fab_->setIconSize({24, 24});
  fab_->setCursor(Qt::PointingHandCursor);
  connect(fab_, &QToolButton::clicked, this, [this] { onFabPressed(); });

  dropOverlay_ = buildDropOverlay(this, scheme(), texts());
  // The floating button keeps above a message while one shows.
  navigator().messageBar()->installEventFilter(this);
  // rebuildMenus, orderTabs and placeOverlays return at once until this is set, because they use
  // the widgets made above.
  chromeBuilt_ = true;
  rebuildMenus();
  updateFab();
}

// The side menu is made anew on each call, with the current tab selected; the drawer menu only has
// its selection refreshed.
void HomePage::rebuildMenus() {
  if (!chromeBuilt_) return;
  const TextCatalog& t = texts();
  const ColorScheme& s = scheme();
  const auto schemeOf = [this]() -> const ColorScheme& { return scheme(); };
  const QList<NavDestination> tabs = tabDestinations(t);
  const QList<HomeMenu::Entry> entries = menuEntries(t);

  // The side menu of the wide layout; its error entry only while the server is down.
  QList<HomeMenu::Entry> sideEntries = entries;
  // While the server is down, a default entry and then the error entry are appended to the side
  // menu's entries.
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
  // No title for the side menu; the drawer's menu is given the app name.
  sideMenu_ = new HomeMenu(std::nullopt, sideEntries, int(currentTab()), schemeOf);
  connect(sideMenu_, &HomeMenu::destinationSelected, this, [this](int index) { onHomeMenuSelected(HomeDestination(index)); });
  sideMenuHolder_->layout()->addWidget(sideMenu_);

  // Narrow shows the app bar and bottom bar and hides the side menu; wide does the reverse.
  sideMenuHolder_->setVisible(!narrow_);
  appBar_->setVisible(narrow_);
  navBar_->setVisible(narrow_);
  navBar_->setSelected(int(currentTab()));
  // tabDestinations is indexed by the tab's value to get the title.
  appBar_->setTitle(tabs[int(currentTab())].label);
  appBar_->restyle(s, t, serverDown_);
  if (drawerMenu_) {
    // Each drawer item carries its destination in a "destination" property, compared with the tab
    // value.
    for (NavMenuItem* item : drawerMenu_->items()) item->setSelected(item->property("destination").toInt() == int(currentTab()));
  }
  placeOverlays();
  orderTabs();
}

// Collects the focus chain into a list, drops entries that are null or not inside this page, then
// links each neighbouring pair.
void HomePage::orderTabs() {
  if (!chromeBuilt_) return;
  QList<QWidget*> order;
  if (narrow_) {
    order << appBar_->menuButton() << appBar_->fabButton() << appBar_->actionButton();
  } else {
    for (NavMenuItem* item : sideMenu_->items()) order << item;
  }
  QWidget* page = currentTabPage();
  // Only a page with an explicit order supplies one; otherwise every descendant that accepts Tab
  // focus is taken in findChildren order.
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
  // For [a, b, c] this sets a→b then b→c.
  for (int i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
}

// The same glyph and tip go to the floating button and to the app bar's docked button, so
// whichever shows matches the tab.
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
  appBar_->setFab(glyph, tip, scheme().onSurfaceVariant);
}

void HomePage::setFloatingButtonWanted(bool wanted) {
  fabWanted_ = wanted;
  placeOverlays();
}

// Example: narrow with a 250-high tab page is docked, since 250 < 272; wide is never docked.
bool HomePage::isFabDocked() const { return chromeBuilt_ && narrow_ && pages_->height() < kDockedFabBelow; }

void HomePage::onFabPressed() {
  switch (currentTab()) {
    case HomeTab::clipboard: openClipboardOptions(*this); break;
    case HomeTab::history: {
      // A device chosen on the history tab limits the clear to that device; with none, the whole
      // history is offered for clearing.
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

// QRect::right() and bottom() are one less than left+width and top+height, hence the +1s. Example:
// area at x 220, width 600, top 0, height 500: right 819, x = 819-16-56+1 = 748, so 16 px remain
// after the button; bottom = 499-16 = 483, y = 483-56+1 = 428.
void HomePage::placeOverlays() {
  if (!chromeBuilt_) return;
  // The floating button stands 16 from the end and bottom edges of the tab page, and 16 above a
  // message that covers that place.
  const QRect area(pages_->mapTo(this, QPoint(0, 0)), pages_->size());
  const bool rtl = layoutDirection() == Qt::RightToLeft;
  const int x = rtl ? area.left() + 16 : area.right() - 16 - fab_->width() + 1;
  int bottom = area.bottom() - 16;
  const MessageBar* bar = navigator().messageBar();
  // Only while this page is the shown one and the bar has a parent, which mapFrom needs. Example:
  // bar top at 450 gives bottom = min(483, 434) = 434, so y = 379.
  if (bar->isVisible() && navigator().isShown(this) && bar->parentWidget()) {
    const int barTop = mapFrom(bar->parentWidget(), bar->geometry().topLeft()).y();
    bottom = std::min(bottom, barTop - 16);
  }
  fab_->move(x, bottom - fab_->height() + 1);
  fab_->raise();
  // When wanted, exactly one of the floating button and the app bar's button shows; when not
  // wanted, neither does.
  const bool docked = isFabDocked();
  fab_->setVisible(fabWanted_ && !docked);
  appBar_->fabButton()->setVisible(fabWanted_ && docked);
  // Each tab's list ends 16 above the floating button (or the message where the button is docked),
  // so that its last entry can be scrolled clear of them.
  int freeBottom = area.bottom();
  if (fabWanted_ && !docked) freeBottom = fab_->y() - 16;
  else if (bottom < area.bottom() - 16) freeBottom = bottom;
  const int clearance = std::max(16, area.bottom() - freeBottom);
  // A tab not built yet takes the clearance when it is.
  tabClearance_ = clearance;
  for (HomeTab tab : {HomeTab::clipboard, HomeTab::history, HomeTab::devices})
    if (isTabBuilt(tab)) setTabBottomClearance(pages_->widget(int(tab)), clearance);
  // The message bar keeps clear of the bottom bar.
  navigator().setMessageBarInset(this, narrow_ ? navBar_->height() : 0);
  // The drop overlay covers the body column, not the side menu.
  dropOverlay_->setGeometry(body_->geometry());
  dropOverlay_->raise();
  if (drawer_) {
    // The drawer covers the whole page, side menu included.
    drawer_->setGeometry(rect());
    drawer_->raise();
  }
}

void HomePage::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const bool narrow = isNarrowWidth(root_.width());
  if (narrow != narrow_) {
    narrow_ = narrow;
    // The drawer belongs to the narrow layout, so it is closed when the page turns wide.
    if (!narrow_) closeDrawer();
    rebuildMenus();
    emit stateChanged();
  }
  // The layout settles after this event: place the overlays once it has.
  placeOverlays();
  // Child geometry settles only after this event, so the overlays are placed again on the next
  // turn of the event loop.
  QTimer::singleShot(0, this, [this] { placeOverlays(); });
}

bool HomePage::eventFilter(QObject* watched, QEvent* event) {
  // navigator_ is a guarded pointer; once the navigator is gone, its null value makes the filter
  // pass every event on.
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
  // Deferred for the same reason as in resizeEvent: the layout is settled only after the event.
  QTimer::singleShot(0, this, [this] { placeOverlays(); });
}

void HomePage::selectHomeTab(int index) {
  // Indices outside 0 to 2 are ignored.
  if (index < 0 || index > 2) return;
  const HomeTab tab = HomeTab(index);
  // Dispatched first, so that currentTab(), read by rebuildMenus and updateFab, already returns
  // the new tab.
  container().read(homeTabProvider).dispatchNow(SelectTabAction{tab});
  showTabPage(tab);
  rebuildMenus();
  updateFab();
  emit stateChanged();
}

void HomePage::onHomeMenuSelected(HomeDestination destination) {
  // Closed for every destination; closeDrawer does nothing when no drawer is open, as with a
  // side-menu pick.
  closeDrawer();
  switch (destination) {
    case HomeDestination::clipboard:
    case HomeDestination::history:
    // The destination's value is passed on as the tab index; selectHomeTab ignores it outside 0 to
    // 2.
    case HomeDestination::devices: selectHomeTab(int(destination)); break;
    case HomeDestination::settings: openSettingsPage(*this); break;
    case HomeDestination::about: {
      // The about page shows the icon: it is loaded before the page opens.
      loadAppIconImage(devicePixelRatioF());
      // The about page opens only if this page is still the navigator's shown home.
      if (isShown()) openAboutPage(*this);
      break;
    }
    case HomeDestination::serverFailure: confirmRestartServer(*this); break;
  }
}

void HomePage::openDrawer() {
  // At most one drawer: a second request while it is open does nothing.
  if (drawer_) return;
  const TextCatalog& t = texts();
  drawerMenu_ = new HomeMenu(t.appName, menuEntries(t), int(currentTab()), [this]() -> const ColorScheme& { return scheme(); });
  connect(drawerMenu_, &HomeMenu::destinationSelected, this, [this](int index) { onHomeMenuSelected(HomeDestination(index)); });
  auto* drawer = new HomeDrawer(this, drawerMenu_, kDrawerWidth, [this]() -> const ColorScheme& { return scheme(); });
  connect(drawer, &HomeDrawer::closeRequested, this, [this] { closeDrawer(); });
  drawer_ = drawer;
  drawer->show();
  drawer->raise();
  // Focus goes to the first menu item so the keyboard can move through the drawer at once.
  if (!drawerMenu_->items().isEmpty()) drawerMenu_->items().front()->setFocus();
  emit stateChanged();
}

void HomePage::closeDrawer() {
  if (!drawer_) return;
  drawer_->hide();
  // Deleted later, since the close may come from the drawer's own signal; the pointers are cleared
  // now so isDrawerOpen is false straight away.
  drawer_->deleteLater();
  drawer_ = nullptr;
  drawerMenu_ = nullptr;
  emit stateChanged();
}

void HomePage::setDragging(bool dragging) {
  if (dragging == dragging_) return;
  dragging_ = dragging;
  // Placed before it is shown, so the overlay appears with the body's current geometry.
  placeOverlays();
  dropOverlay_->setVisible(dragging);
  emit stateChanged();
}

void HomePage::dragEnterEvent(QDragEnterEvent* event) {
  // A drag without URLs is left unaccepted, and no overlay shows.
  if (!event->mimeData()->hasUrls()) return;
  event->acceptProposedAction();
  setDragging(true);
}

void HomePage::dragLeaveEvent(QDragLeaveEvent*) { setDragging(false); }

void HomePage::dropEvent(QDropEvent* event) {
  // The overlay is hidden for every drop, including one without URLs.
  setDragging(false);
  if (!event->mimeData()->hasUrls()) return;
  // The files are not read.
  event->acceptProposedAction();
  if (isShown()) qb::showMessage(navigator(), texts().clipboardTab.filesNotSupported);
}

}  // namespace qb
