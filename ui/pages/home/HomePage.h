#pragma once

// The one page under the shell: the clipboard, history and devices tabs, the menu (drawer or side
// menu), a floating button per tab, the server-down entry with its restart flow and a drop target
// that tells the user that files are not supported.

#include <QPointer>
#include <QSet>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

#include "clipboard/ClipboardUi.h"
#include "core/AppContainer.h"
#include "core/State.h"
#include "core/model/Enums.h"
#include "ui/pages/home/HomeAppBar.h"
#include "ui/pages/home/HomeDestinations.h"

class QStackedWidget;
class QToolButton;
class QVariantAnimation;

namespace qb {

class AppRoot;
class HomeMenu;
class HomeNavigationBar;
class Navigator;
class TextCatalog;
struct ColorScheme;

class HomePage : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kSideMenuWidth = 220;
  static constexpr int kDrawerWidth = 304;
  // A narrow tab page shorter than this has no room for the floating button beside the list's
  // header (the clipboard card and the list at their least, and the divider): the button's
  // action moves into the app bar.
  static constexpr int kDockedFabBelow = 272;

  explicit HomePage(AppRoot& root, QWidget* parent = nullptr);
  ~HomePage() override;

  AppRoot& root() const { return root_; }
  AppContainer& container() const;
  Navigator& navigator() const;
  const TextCatalog& texts() const;
  const ColorScheme& scheme() const;

  // The selected tab, as the container keeps it.
  HomeTab currentTab() const;
  bool isDragging() const { return dragging_; }
  bool isInitialised() const;
  // Initialised and no server state.
  bool isServerDown() const;
  bool isNarrow() const { return narrow_; }
  bool isDrawerOpen() const { return drawer_ != nullptr; }
  // Still on screen as the navigator's home (messages after an await only then).
  bool isShown() const;

  QWidget* tabPage(HomeTab tab) const;
  QWidget* currentTabPage() const;
  // The floating button's action in the app bar of a short narrow window.
  bool isFabDocked() const;
  // A tab hides the floating button while it has a bar of its own (history selection).
  void setFloatingButtonWanted(bool wanted);
  HomeAppBar* appBar() const { return appBar_; }
  HomeMenu* sideMenu() const { return sideMenu_; }
  HomeMenu* drawerMenu() const { return drawerMenu_; }
  HomeNavigationBar* navigationBar() const { return navBar_; }

  // Tab index 0 clipboard, 1 history, 2 devices.
  void selectHomeTab(int index);
  void onHomeMenuSelected(HomeDestination destination);
  void openDrawer();
  void closeDrawer();

  // Tab visits the menu (the app bar's buttons when narrow), the current tab's controls, the
  // floating button, then the bottom bar; run again when the controls change.
  void orderTabs();

  // The page as the target of an operation's messages (shown only while the page is shown).
  std::shared_ptr<ClipboardUiContext> uiContext();

 signals:
  // The tab, the server-down flag, the dragging flag or the layout changed.
  void stateChanged();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragLeaveEvent(QDragLeaveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildChrome();
  QWidget* builtTabPage(HomeTab tab);
  // The clipboard tab always; the others once first shown or asked for.
  bool isTabBuilt(HomeTab tab) const;
  void showTabPage(HomeTab tab);
  void rebuildMenus();
  void updateFab();
  void placeOverlays();
  void setDragging(bool dragging);
  void onFabPressed();

  AppRoot& root_;
  // The root's navigator, held apart from the root: the message bar's filter still runs while the
  // root's window is torn down, when the root itself may no longer be asked.
  QPointer<Navigator> navigator_;
  bool dragging_ = false;
  bool narrow_ = false;
  bool chromeBuilt_ = false;
  bool serverDown_ = false;
  QWidget* sideMenuHolder_ = nullptr;
  HomeMenu* sideMenu_ = nullptr;
  HomeAppBar* appBar_ = nullptr;
  bool fabWanted_ = true;
  QWidget* body_ = nullptr;
  QStackedWidget* pages_ = nullptr;
  QSet<int> builtTabs_;
  // The space each tab's list keeps clear at its bottom, once placed.
  std::optional<int> tabClearance_;
  HomeNavigationBar* navBar_ = nullptr;
  QToolButton* fab_ = nullptr;
  QWidget* dropOverlay_ = nullptr;
  QPointer<QWidget> drawer_;
  HomeMenu* drawerMenu_ = nullptr;
};

}  // namespace qb
