#pragma once

// The program's place on the desktop: its one window, the tray icon and menu, the window's
// watcher (geometry, close to tray), the sleep and termination events, and the window actions
// that the rest of the program uses: showWindow, hideWindow and quitApp.

#include <QMenu>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "core/AppContainer.h"
#include "core/model/Enums.h"
#include "desktop/WindowGeometry.h"
#include "platform/SleepEvents.h"
#include "platform/WindowChannel.h"

namespace qb {

// Decodes the window's icon on a worker, for the window made later in the start-up.
void decodeWindowIconAhead();

// The window: a frame for the interface, which is put in once the container exists.
class MainWindow : public QWidget {
  Q_OBJECT
 public:
  explicit MainWindow(QWidget* parent = nullptr);
  void setContent(QWidget* content);
  QWidget* content() const { return content_; }

 private:
  QPointer<QWidget> content_;
};

// What tests replace.
struct DesktopSeams {
  std::shared_ptr<platform::AppWindowsChannel> windowChannel;  // default: the platform's
  std::function<void(int code)> exitProcess;                   // default: QCoreApplication::exit
  QString iconPath;                                            // default: assets/img/app_icon.ico
};

class TextCatalog;

class Desktop : public QObject {
  Q_OBJECT
 public:
  explicit Desktop(DesktopSeams seams = {});
  ~Desktop() override;

  // The window control facility: makes the window (hidden).
  void initWindowControl();
  MainWindow* window() const { return window_.get(); }
  platform::AppWindowsChannel& windowChannel() { return *seams_.windowChannel; }

  // The container exists: the watchers start, the show route and the language follow.
  void attach(AppContainer& container);
  AppContainer* container() const { return container_; }
  // Where the tray's texts come from before the container exists (English when unset).
  void setTexts(std::function<const TextCatalog&()> texts) { texts_ = std::move(texts); }

  // (Re)creates the icon, its menu and tooltip in the current language; a failure is logged as
  // WARNING "Failed to init tray" on "TrayHelper" and leaves no icon.
  void initTray();
  QSystemTrayIcon* trayIcon() const { return tray_.get(); }
  QMenu* trayMenu() const { return menu_.get(); }
  // The current menu's items: identifier to key (a TrayEntry's name).
  const std::map<int, QString>& trayMenuItems() const { return menuItems_; }

  void handleTrayIconClick();
  void handleTrayIconRightClick();
  void handleTrayMenuItem(int id);

  // Restores a minimised window, shows it active and gives it the keyboard focus.
  void showWindow();
  void hideWindow();
  // The one orderly way out: the tray icon goes, peers hear the exit announcement, the process
  // ends with 0. Later calls while it runs do nothing.
  QCoro::Task<void> quitApp();

  // The close button and other close requests raise onWindowClose instead of closing.
  void enablePreventClose();
  bool preventsClose() const { return preventClose_; }
  void onWindowMoved();
  void onWindowResized();
  QCoro::Task<void> onWindowClose();

  // The sleep and wake facility.
  platform::SleepEvents& sleepEvents() { return *sleep_; }
  // Delivers the facility's events to onSleepEvent from now on.
  void registerSleepHandler();
  QCoro::Task<void> onSleepEvent(QString event);
  // The system ends the program: the window closes and the process ends with 0.
  void closeWindowOnTerminate();

  // The title bar's brightness.
  void applyBrightness(bool dark);

 signals:
  // The tray facility's events, which TrayWatcher handles.
  void trayActivated(QSystemTrayIcon::ActivationReason reason);
  void trayMenuItemClicked(int id);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void destroyTray();
  QString iconPath() const;

  DesktopSeams seams_;
  std::function<const TextCatalog&()> texts_;
  std::unique_ptr<MainWindow> window_;
  std::unique_ptr<QSystemTrayIcon> tray_;
  std::unique_ptr<QMenu> menu_;
  std::map<int, QString> menuItems_;
  int nextMenuId_ = 1;
  std::unique_ptr<platform::SleepEvents> sleep_;
  AppContainer* container_ = nullptr;
  std::optional<WindowService> windowService_;
  bool preventClose_ = false;
  bool quitting_ = false;
  bool terminating_ = false;
};

// Receives the tray facility's events while it lives.
class TrayWatcher : public QObject {
  Q_OBJECT
 public:
  explicit TrayWatcher(Desktop& desktop);
};

// The container's way to the desktop (set by the start-up; not owned by the container).
inline const Provider<Desktop> desktopProvider{"desktopProvider",
                                              failingProviderBody<Desktop>("desktopProvider not initialized")};

// The window actions through the container; without a desktop they do nothing.
void showWindow(AppContainer& container);
void hideWindow(AppContainer& container);
QCoro::Task<void> quitApp(AppContainer& container);
// Rebuilds the tray after a language change; errors are the tray's own.
void initTray(AppContainer& container);

}  // namespace qb
