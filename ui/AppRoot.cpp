#include "ui/AppRoot.h"

#include "core/StoreRecovery.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QMenu>
#include <QPropertyAnimation>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

#include "core/Providers.h"
#include "core/SettingsState.h"
#include "desktop/Desktop.h"
#include "texts/TextCatalog.h"
#include "locales/LocaleSettings.h"
#include "ui/ShellPeerUi.h"
#include "ui/dialogs/EditDeviceDialog.h"
#include "ui/nav/Navigator.h"
#include "ui/pages/PairingRequestPage.h"
#include "ui/pages/home/HomePage.h"
#include "ui/ShellServices.h"
#include "ui/widgets/AppWidgets.h"
#include "ui/widgets/FocusRing.h"
#include "ui/widgets/Layouts.h"

namespace qb {

namespace {

// The settings file could not be read at the start and was moved aside: the user learns why the
// pairings are gone and where the old file is.
void showDamagedSettingsNotice(AppContainer& container, AppRoot* root) {
  try {
    PersistenceService& persistence = container.read(persistenceProvider);
    const std::optional<QString> copy = persistence.getString(kDamagedStoreCopyKey);
    if (!copy) return;
    const QString text =
        currentTranslations(container).settings.reset.damagedSettingsMoved(QDir::toNativeSeparators(*copy));
    QTimer::singleShot(0, root, [root, text] { root->showMessage(text); });
    persistence.removeSettingsKey(kDamagedStoreCopyKey);  // not awaited; told once
  } catch (const std::exception&) {
    // A container without a settings store (tests).
  }
}

// Keeps the pop-up menus opened inside the shell within its window: a menu placed past an edge
// moves back inside (or to the window's top-left when it is larger than the window).
class MenuKeeper : public QObject {
 public:
  explicit MenuKeeper(QWidget* shell) : QObject(shell), shell_(shell) { qApp->installEventFilter(this); }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::Show) return false;
    auto* menu = qobject_cast<QMenu*>(watched);
    if (!menu || !menu->parentWidget() || !shell_->isAncestorOf(menu->parentWidget())) return false;
    const QWidget* window = shell_->window();
    const QRect area(window->mapToGlobal(QPoint(0, 0)), window->size());
    const QRect placed = menu->geometry();
    int x = std::max(area.left(), std::min(placed.left(), area.right() + 1 - placed.width()));
    int y = std::max(area.top(), std::min(placed.top(), area.bottom() + 1 - placed.height()));
    if (QPoint(x, y) != placed.topLeft()) menu->move(x, y);
    return false;
  }

 private:
  QWidget* shell_;
};

}  // namespace

bool systemPrefersDark() {
  const QColor window = QGuiApplication::palette().color(QPalette::Window);
  const QColor text = QGuiApplication::palette().color(QPalette::WindowText);
  return window.lightness() < text.lightness();
}

AppShortcuts::AppShortcuts(QWidget* shell, Navigator& navigator, std::function<void()> quit) : QObject(shell) {
  escape_ = new QShortcut(QKeySequence(Qt::Key_Escape), shell);
  escape_->setContext(Qt::WindowShortcut);
  connect(escape_, &QShortcut::activated, &navigator, [&navigator] { navigator.maybePopTop(); });
#ifdef Q_OS_LINUX
  quit_ = new QShortcut(QKeySequence(Qt::ControlModifier | Qt::Key_Q), shell);
  quit_->setContext(Qt::WindowShortcut);
  connect(quit_, &QShortcut::activated, this, std::move(quit));
#else
  (void)quit;
#endif
}

AppRoot::AppRoot(AppContainer& container, HomeBuilder home, QWidget* parent)
    : QWidget(parent), container_(container), homeBuilder_(std::move(home)) {
  setObjectName(QStringLiteral("AppRoot"));
  setAttribute(Qt::WA_StyledBackground);
  setMinimumSize(kMinimumWidth, kMinimumHeight);
  setWindowIcon(appWindowIcon());
  navigator_ = new Navigator(this);
  // Desktop: pages open with the platform transition unless the caller chooses another.
  navigator_->setDefaultTransition(PageTransition::platform());
  shortcuts_ = new AppShortcuts(this, *navigator_, [this] { quitApp(container_); });
  // On desktop a change between foreground and background needs nothing.
  lifecycle_ = new AppLifecycleWrapper([](AppLifecycleState) {}, this);
  focusRing_ = new FocusRing(this);
  new MenuKeeper(this);
  // Dialogs and sheets are raised over everything when they open: the ring goes on top again.
  connect(navigator_, &Navigator::routesChanged, focusRing_, &FocusRing::refresh);
  connect(navigator_, &Navigator::focusMovedByKeyboard, focusRing_, &FocusRing::keyboardNavigated);
  pairing_ = std::make_unique<PairingRequestPresenter>(*navigator_, [this]() -> const TextCatalog& { return texts(); });
  // "Options" on the pairing page adjusts the device in the device dialog before approval.
  pairing_->setDeviceEditor([this](Navigator& navigator, FavoriteDevice device) {
    return showEditDeviceDialog(navigator, texts(), [this]() -> const ColorScheme& { return theme_.scheme; },
                                std::move(device));
  });
  systemSchemes_ = containerSchemes();
  // The desktop's own preference and accent, where its portal gives them, live.
  if (const auto& services = container_.read(shellServicesProvider); services.desktopAppearance) {
    appearance_ = services.desktopAppearance(this);
    connect(appearance_, &platform::DesktopAppearance::colorSchemeChanged, this,
            [this] { setSystemDark(desktopPrefersDark()); });
    connect(appearance_, &platform::DesktopAppearance::accentColorChanged, this,
            [this](std::optional<QColor> accent) {
              setSystemSchemes(accent ? std::optional(SystemColorSchemes{*accent, *accent}) : std::nullopt);
            });
  }
  systemDark_ = desktopPrefersDark();

  // The theme follows the settings state's (theme mode, primary colour) selection, when the
  // container has a settings store.
  try {
    auto& settings = container_.read(settingsProvider);
    const SettingsSelection initial = settingsSelection(settings.state());
    selection_ = {initial.themeMode, initial.primaryColor};
    settings.watchSelect(this, settingsSelection, [this](const SettingsSelection& selection) {
      setThemeSelection({selection.themeMode, selection.primaryColor});
    });
  } catch (const std::exception&) {
    // A container without a settings store (tests): the defaults apply.
  }

  // A locale change restyles the shell (font) and rebuilds the home page with the new texts.
  LocaleSettings& locale = container_.read(localeSettingsProvider);
  connect(&locale, &LocaleSettings::translationsApplied, this, [this] {
    rebuild(false);
    rebuildHome();
  });

  // The network-state hook of the discovery code, for the life of the shell.
  if (const auto& services = container_.read(shellServicesProvider); services.listenToNetworkState)
    services.listenToNetworkState(container_, this);

  attachPeerUi(*this);
  rebuild(false);
  rebuildHome();
  showDamagedSettingsNotice(container_, this);
}

AppRoot::~AppRoot() = default;

const TextCatalog& AppRoot::texts() const { return currentTranslations(container_); }

AppLocale AppRoot::currentLocale() const { return texts().locale(); }

std::optional<SystemColorSchemes> AppRoot::containerSchemes() const {
  try {
    return container_.read(systemColorSchemesProvider);
  } catch (const std::exception&) {
    return std::nullopt;  // the container was made without system colours
  }
}

bool AppRoot::desktopPrefersDark() const {
  switch (appearance_ ? appearance_->colorScheme() : platform::ColorSchemePreference::none) {
    case platform::ColorSchemePreference::dark: return true;
    case platform::ColorSchemePreference::light: return false;
    case platform::ColorSchemePreference::none: break;
  }
  return systemPrefersDark();
}

void AppRoot::setSystemSchemes(const std::optional<SystemColorSchemes>& schemes) {
  if (schemes == systemSchemes_) return;
  systemSchemes_ = schemes;
  rebuild(true);
}

void AppRoot::setThemeSelection(const ThemeSelection& selection) {
  if (selection == selection_ && built_) return;
  selection_ = selection;
  rebuild(true);
}

void AppRoot::setSystemDark(bool dark) {
  if (dark == systemDark_) return;
  systemDark_ = dark;
  if (selection_.themeMode == ThemeMode::system) rebuild(true);
}

void AppRoot::setHomeBuilder(HomeBuilder builder) {
  homeBuilder_ = std::move(builder);
  rebuildHome();
}

void AppRoot::rebuildHome() {
  QWidget* home = homeBuilder_ ? homeBuilder_(*this) : new HomePage(*this, navigator_->pageHost());
  navigator_->setHome(home);
}

void AppRoot::rebuild(bool animate) {
  const std::optional<Argb> primary =
      selection_.primaryColor ? std::optional<Argb>(selection_.primaryColor->rgba()) : std::nullopt;
  const auto& schemes = systemSchemes_;
  const AppLocale locale = currentLocale();
  light_ = buildAppTheme(Brightness::light, primary, schemes, locale);
  dark_ = buildAppTheme(Brightness::dark, primary, schemes, locale);
  const bool dark = selection_.themeMode == ThemeMode::dark ||
                    (selection_.themeMode == ThemeMode::system && systemDark_);
  const AppTheme& next = dark ? dark_ : light_;

  // The change fades from the old look to the new one.
  if (animate && built_ && isVisible() && !size().isEmpty()) {
    auto* snapshot = new QLabel(this);
    snapshot->setAttribute(Qt::WA_TransparentForMouseEvents);
    snapshot->setPixmap(grab());
    snapshot->setGeometry(rect());
    snapshot->show();
    snapshot->raise();
    auto* effect = new QGraphicsOpacityEffect(snapshot);
    snapshot->setGraphicsEffect(effect);
    auto* animation = new QPropertyAnimation(effect, "opacity", snapshot);
    animation->setDuration(kThemeAnimationMs);
    animation->setEasingCurve(QEasingCurve::Linear);
    animation->setStartValue(1.0);
    animation->setEndValue(0.0);
    connect(animation, &QPropertyAnimation::finished, snapshot, &QObject::deleteLater);
    animation->start();
  }
  theme_ = next;
  applyTheme(this, theme_);
  navigator_->setColorScheme(theme_.scheme);
  focusRing_->setColor(theme_.scheme.secondary);
  setWindowTitle(texts().appName);
  // Arabic is written from right to left: the whole window mirrors.
  setLayoutDirection(toolkitLocale(locale).textDirection());
  navigator_->messageBar()->setCloseLabel(texts().actions.close);
  built_ = true;
  emit restyled();
}

void AppRoot::showMessage(const QString& text, std::optional<MessageAction> action) {
  navigator_->showMessage(text, std::move(action));
}

void AppRoot::showInfoMessage(const QString& text) { navigator_->showInfoMessage(text); }

bool AppRoot::focusNextPrevChild(bool next) { return navigator_->moveFocus(next); }

bool AppRoot::event(QEvent* event) {
  // The system's palette changed: follow its brightness.
  if (event->type() == QEvent::ApplicationPaletteChange) setSystemDark(desktopPrefersDark());
  return QWidget::event(event);
}

}  // namespace qb
