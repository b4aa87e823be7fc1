/*
 * Puts the program on the desktop: the window, the tray icon and menu, and their handlers. The
 * window's icon comes from a decode started ahead on a worker. initWindowControl makes the window;
 * attach then links the Desktop to the container, starts TrayWatcher and turns on close prevention
 * one event-loop turn later. Tray signals come back through TrayWatcher to the handle methods,
 * window events reach the on-window methods through eventFilter, and sleep events reach
 * onSleepEvent once registerSleepHandler has run. quitApp and the terminate path take the tray
 * down and end the process through the exitProcess seam.
 */
#include "desktop/Desktop.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QFileInfo>
#include <QFuture>
#include <QHash>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <stdexcept>

#include "core/CurrentError.h"
#include "core/Logger.h"
#include "core/SettingsState.h"
#include "network/discovery/DiscoveryProviders.h"
#include "network/server/PeerRoutes.h"
#include "locales/LocaleSettings.h"

namespace qb {

namespace {

Logger trayLog() { return Logger(QStringLiteral("TrayHelper")); }
Logger windowLog() { return Logger(QStringLiteral("WindowWatcher")); }

// Runs a store write to its end; a failed write ends only that write.
QCoro::Task<void> ignoringFailure(QCoro::Task<void> task) {
  try {
    co_await std::move(task);
  } catch (...) {
    // Inside catch (...) the error has no name, so its text is taken from currentErrorText.
    windowLog().warning(QStringLiteral("The window's place was not stored"), currentErrorText());
  }
}

QString errorText(const std::exception& e) { return QString::fromUtf8(e.what()); }

}  // namespace

namespace {

QImage decodeWindowIcon() {
  // Qt's own PNG reader: a reader left to detect the format loads every image plugin first.
  QImageReader icon(QStringLiteral(":/assets/img/app_icon-256.png"), "png");
  icon.setAutoDetectImageFormat(false);
  return icon.read();
}

QFuture<QImage>& windowIconAhead() {
  // A function-local static outlives the call that starts the decode, and it stays invalid until
  // decodeWindowIconAhead runs.
  static QFuture<QImage> icon;
  return icon;
}

}  // namespace

void decodeWindowIconAhead() { windowIconAhead() = QtConcurrent::run(decodeWindowIcon); }

MainWindow::MainWindow(QWidget* parent) : QWidget(parent) {
  setWindowTitle(QStringLiteral("Quillbay"));
  const QFuture<QImage>& ahead = windowIconAhead();
  // result() waits for the worker if it is still decoding; when no decode was started ahead, the
  // icon is decoded here on the calling thread.
  setWindowIcon(QIcon(QPixmap::fromImage(ahead.isValid() ? ahead.result() : decodeWindowIcon())));
  // The layout is parented to the window, so layout() in setContent returns it.
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
}

void MainWindow::setContent(QWidget* content) {
  // content_ is a QPointer: content deleted elsewhere reads as null here, and deleting null does
  // nothing.
  delete content_;
  content_ = content;
  if (content) {
    layout()->addWidget(content);
    // The content's title (the product name, in the current language) is the window's.
    setWindowTitle(content->windowTitle().isEmpty() ? windowTitle() : content->windowTitle());
  }
}

Desktop::Desktop(DesktopSeams seams) : seams_(std::move(seams)), sleep_(std::make_unique<platform::SleepEvents>()) {
  if (!seams_.windowChannel) seams_.windowChannel = std::make_shared<platform::AppWindowsChannel>();
  if (!seams_.exitProcess) seams_.exitProcess = [](int code) { QCoreApplication::exit(code); };
}

Desktop::~Desktop() {
  // The filter is removed first, so events from the window's destruction, which happens after this
  // body, do not reach this object. The tray is reset before the menu it shows.
  if (window_) window_->removeEventFilter(this);
  if (tray_) tray_->hide();
  tray_.reset();
  menu_.reset();
}

void Desktop::initWindowControl() {
  if (window_) return;
  window_ = std::make_unique<MainWindow>();
  window_->installEventFilter(this);
}

void Desktop::attach(AppContainer& container) {
  container_ = &container;
  // The watchers start with the interface: the window's service is obtained once.
  windowService_ = container.read(windowServiceProvider);
  // TrayWatcher is parented to this Desktop, which therefore owns and deletes it.
  new TrayWatcher(*this);
  // This waits one turn of the event loop; if no window exists by then, enablePreventClose only
  // logs a warning.
  QTimer::singleShot(0, this, [this] { enablePreventClose(); });
  // Peer requests to show the window now run showWindow.
  container.read(peerWindowHooksProvider).showWindow = [this]() -> QCoro::Task<void> {
    showWindow();
    co_return;
  };
  // The menu follows the language.
  connect(&container.read(localeSettingsProvider), &LocaleSettings::translationsApplied, this, [this] {
    // The tray is rebuilt only when one exists, so a failed or not yet made tray stays absent.
    if (tray_) initTray();
  });
}

namespace {

// An icon file's images, each decoded when first drawn: the tray icon is drawn only once a tray
// shows it, and decoding every size of the file took milliseconds of the start.
class FileIconEngine : public QIconEngine {
 public:
  explicit FileIconEngine(QString path) : path_(std::move(path)) {
    QImageReader reader(path_);
    // The first image is always read, even when jumping to it fails; further images are read only
    // while the file reports several and jumping succeeds.
    for (int i = 0; reader.jumpToImage(i) || i == 0; ++i) {
      const QSize size = reader.size();
      if (size.isValid()) sizes_.append(size);
      if (reader.imageCount() <= 1) break;
    }
  }
  QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override { return sizes_; }
  bool isNull() override { return sizes_.isEmpty(); }
  QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
    const int index = bestIndex(size);
    // The best image is scaled to fit the request but never beyond its own size: a 32x32 image
    // asked for 48x48 gives 32x32, and asked for 16x16 gives 16x16.
    return index < 0 ? QSize() : sizes_[index].scaled(size, Qt::KeepAspectRatio).boundedTo(sizes_[index]);
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    const int index = bestIndex(size);
    if (index < 0) return {};
    // operator[] inserts a null pixmap on first use, so each image is decoded once and then kept.
    QPixmap& image = decoded_[index];
    if (image.isNull()) {
      QImageReader reader(path_);
      reader.jumpToImage(index);
      image = QPixmap::fromImage(reader.read());
    }
    const QSize wanted = actualSize(size, mode, state);
    return image.size() == wanted ? image : image.scaled(wanted, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  }
  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    // The rectangle is in logical pixels; multiplied by the device ratio, a high-density screen
    // gets an image at its physical size.
    painter->drawPixmap(rect, pixmap(rect.size() * painter->device()->devicePixelRatioF(), mode, state));
  }
  // The copy keeps the path, the sizes and any images decoded so far.
  QIconEngine* clone() const override { return new FileIconEngine(*this); }

 private:
  // The smallest image at least as large as `size`, else the largest.
  int bestIndex(const QSize& size) const {
    int best = -1;
    for (int i = 0; i < sizes_.size(); ++i) {
      const bool fits = sizes_[i].width() >= size.width() && sizes_[i].height() >= size.height();
      if (best < 0) {
        best = i;
        continue;
      }
      const bool bestFits = sizes_[best].width() >= size.width() && sizes_[best].height() >= size.height();
      const qint64 area = qint64(sizes_[i].width()) * sizes_[i].height();
      const qint64 bestArea = qint64(sizes_[best].width()) * sizes_[best].height();
      // Example with sizes 16, 32, 48 and 256 and a request of 40: neither 16 nor 32 fits, so the
      // larger, 32, is kept. 48 fits and replaces it. 256 fits but is larger, so 48 wins. A
      // request of 300 fits none and ends on 256.
      if (fits ? !bestFits || area < bestArea : !bestFits && area > bestArea) best = i;
    }
    return best;
  }

  QString path_;
  QList<QSize> sizes_;
  QHash<int, QPixmap> decoded_;
};

}  // namespace

QString Desktop::iconPath() const {
  // A test's path comes first, then the file installed beside the executable, else the copy in the
  // resources.
  if (!seams_.iconPath.isEmpty()) return seams_.iconPath;
  const QString installed = QCoreApplication::applicationDirPath() + QStringLiteral("/assets/img/app_icon.ico");
  return QFileInfo::exists(installed) ? installed : QStringLiteral(":/assets/img/app_icon.ico");
}

void Desktop::destroyTray() {
  // The icon leaves the tray at once; the objects go later, since this may run inside a signal of
  // the menu ("Quit").
  if (tray_) {
    tray_->hide();
    tray_->setContextMenu(nullptr);
    // release() hands the object to deleteLater, so the unique_ptr no longer deletes it.
    tray_.release()->deleteLater();
  }
  if (menu_) menu_.release()->deleteLater();
  // Ids of the old menu now find no entry, so a late click on that menu is ignored.
  menuItems_.clear();
}

void Desktop::initTray() {
  try {
    destroyTray();
    // The icon takes ownership of the engine; an unreadable or missing file yields no sizes and so
    // a null icon.
    const QIcon icon(new FileIconEngine(iconPath()));
    if (icon.isNull() || icon.availableSizes().isEmpty())
      throw std::runtime_error("icon not found: " + iconPath().toStdString());
    tray_ = std::make_unique<QSystemTrayIcon>(icon);

    static const TextCatalog english;
    // The texts come from the container's translations once attached, else from setTexts, else
    // English.
    const TextCatalog& texts = container_ ? currentTranslations(*container_) : texts_ ? texts_() : english;
    menu_ = std::make_unique<QMenu>();
    menu_->setLayoutDirection(toolkitLocale(texts.locale()).textDirection());
    for (TrayEntry entry : enumValues<TrayEntry>()) {
      // Ids keep counting across rebuilds and are never reused, so an id from an earlier menu
      // cannot match an item of the current one.
      const int id = nextMenuId_++;
      // Every entry other than open gets the quit text.
      QAction* action = menu_->addAction(entry == TrayEntry::open ? texts.tray.showApp : texts.tray.quit);
      action->setData(id);
      // The entry's name is stored here and turned back into a TrayEntry when the item is clicked.
      menuItems_[id] = enumName(entry);
      // Clicks go out as a signal and come back through TrayWatcher to handleTrayMenuItem.
      connect(action, &QAction::triggered, this, [this, id] { emit trayMenuItemClicked(id); });
    }
    tray_->setContextMenu(menu_.get());
    tray_->setToolTip(texts.appName);
    connect(tray_.get(), &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) { emit trayActivated(reason); });
    tray_->show();
  } catch (const std::exception& e) {
    trayLog().warning(QStringLiteral("Failed to init tray"), errorText(e));
  }
}

void Desktop::handleTrayIconClick() { showWindow(); }

void Desktop::handleTrayIconRightClick() {
  // The tray facility pops its context menu up itself where it can; elsewhere it is done here,
  // without raising the window.
  if (menu_ && !menu_->isVisible()) menu_->popup(QCursor::pos());
}

void Desktop::handleTrayMenuItem(int id) {
  const auto item = menuItems_.find(id);
  // An unknown id, or a name that is no TrayEntry, is ignored.
  if (item == menuItems_.end()) return;
  const std::optional<TrayEntry> entry = enumFromName<TrayEntry>(item->second);
  if (!entry) return;
  if (*entry == TrayEntry::open) showWindow();
  if (*entry == TrayEntry::close) quitApp();
}

void Desktop::showWindow() {
  if (!window_) return;
  if (window_->isMinimized()) window_->showNormal();
  window_->show();
  window_->raise();
  window_->activateWindow();
  window_->setFocus(Qt::ActiveWindowFocusReason);
}

void Desktop::hideWindow() {
  if (window_) window_->hide();
}

QCoro::Task<void> Desktop::quitApp() {
  // quitting_ is never cleared, so only the first call goes on.
  if (quitting_) co_return;
  quitting_ = true;
  // The Desktop may be destroyed while the announcement is awaited, so the process is ended only
  // if the Desktop still exists.
  QPointer<Desktop> alive(this);
  destroyTray();
  if (container_) {
    auto announce = container_->read(nearbyDevicesProvider).announceExit();
    co_await std::move(announce);
  }
  if (alive) seams_.exitProcess(0);
}

void Desktop::enablePreventClose() {
  try {
    // The exception is thrown only so that a missing window is logged like the other failures.
    if (!window_) throw std::runtime_error("no window");
    preventClose_ = true;
  } catch (const std::exception& e) {
    windowLog().warning(QStringLiteral("Failed to set prevent close"), errorText(e));
  }
}

void Desktop::onWindowMoved() {
  if (!windowService_ || !window_) return;
  ignoringFailure(saveWindowPosition(*windowService_, window_->pos()));
}

void Desktop::onWindowResized() {
  if (!windowService_ || !window_) return;
  ignoringFailure(saveWindowSize(*windowService_, window_->size()));
}

QCoro::Task<void> Desktop::onWindowClose() {
  // If the store, the window or the container is missing, nothing is done, and the window stays
  // open because eventFilter has already ignored the close.
  if (!windowService_ || !window_ || !container_) co_return;
  QPointer<Desktop> alive(this);
  // A store that cannot be written does not keep the window from closing.
  auto save = ignoringFailure(saveWindowBounds(*windowService_, window_->pos(), window_->size()));
  co_await std::move(save);
  if (!alive) co_return;
  try {
    // With closeToTray the window only hides; otherwise closing it ends the program.
    if (container_->read(settingsProvider).state().closeToTray) {
      hideWindow();
    } else {
      auto quit = quitApp();
      co_await std::move(quit);
    }
  } catch (const std::exception& e) {
    windowLog().warning(QStringLiteral("Failed to close window"), errorText(e));
  }
}

bool Desktop::eventFilter(QObject* watched, QEvent* event) {
  // Only the window's events are handled; returning false lets the event go on to its target.
  if (watched != window_.get()) return false;
  switch (event->type()) {
    case QEvent::Move:
      onWindowMoved();
      break;
    case QEvent::Resize:
      onWindowResized();
      break;
    case QEvent::Close:
      // The close is ignored and consumed, and onWindowClose decides what happens; during
      // termination the close goes through.
      if (preventClose_ && !terminating_) {
        event->ignore();
        onWindowClose();
        return true;
      }
      break;
    default:
      break;
  }
  return false;
}

void Desktop::registerSleepHandler() {
  sleep_->registerSleepHandler([this](const QString& event) { onSleepEvent(event); });
}

QCoro::Task<void> Desktop::onSleepEvent(QString event) {
  if (!container_) co_return;
  QPointer<Desktop> alive(this);
  if (event == QLatin1String(platform::kSleepEvent)) {
    auto announce = container_->read(nearbyDevicesProvider).announceExit();
    co_await std::move(announce);
  } else if (event == QLatin1String(platform::kWokeUpEvent)) {
    auto refresh = container_->read(networkScanServiceProvider).refreshAndAnnounce();
    co_await std::move(refresh);
  } else if (event == QLatin1String(platform::kTerminateEvent)) {
    // After closeWindowOnTerminate has run, any further terminate event is ignored.
    if (terminating_) co_return;
    auto announce = container_->read(nearbyDevicesProvider).announceExit();
    co_await std::move(announce);
    // The Desktop may be gone after the await, so it is touched only if still alive.
    if (alive) closeWindowOnTerminate();
  }
}

void Desktop::closeWindowOnTerminate() {
  // The system ends the program: the close is not turned into hiding, and the process ends.
  terminating_ = true;
  destroyTray();
  if (window_) window_->close();
  seams_.exitProcess(0);
}

void Desktop::applyBrightness(bool dark) {
  if (window_) seams_.windowChannel->setTitleBarBrightness(*window_, dark);
}

TrayWatcher::TrayWatcher(Desktop& desktop) : QObject(&desktop) {
  Desktop* d = &desktop;
  connect(d, &Desktop::trayActivated, this, [d](QSystemTrayIcon::ActivationReason reason) {
    // Only a click and a context request are handled; other activation reasons are ignored.
    if (reason == QSystemTrayIcon::Trigger) d->handleTrayIconClick();
    if (reason == QSystemTrayIcon::Context) d->handleTrayIconRightClick();
  });
  connect(d, &Desktop::trayMenuItemClicked, this, [d](int id) { d->handleTrayMenuItem(id); });
}

void showWindow(AppContainer& container) {
  // isBuilt is checked first, so the provider's failing body is never run.
  if (container.isBuilt(desktopProvider)) container.read(desktopProvider).showWindow();
}

void hideWindow(AppContainer& container) {
  if (container.isBuilt(desktopProvider)) container.read(desktopProvider).hideWindow();
}

QCoro::Task<void> quitApp(AppContainer& container) {
  if (!container.isBuilt(desktopProvider)) co_return;
  auto quit = container.read(desktopProvider).quitApp();
  co_await std::move(quit);
}

void initTray(AppContainer& container) {
  if (container.isBuilt(desktopProvider)) container.read(desktopProvider).initTray();
}

}  // namespace qb
