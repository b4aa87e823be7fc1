#pragma once

// The shell of the main window: title, theme, locale, the one navigator with its home page, the
// message bar and the keyboard shortcuts.

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

#include "core/Persistence.h"
#include "ui/AppLifecycle.h"
#include "ui/UserMessages.h"
#include "ui/theme/AppTheme.h"

class QShortcut;

namespace qb::platform {
class DesktopAppearance;
}

namespace qb {

class AppContainer;
class FocusRing;
class Navigator;
class PairingRequestPresenter;
class TextCatalog;

// The two settings that choose the theme, selected together so other settings rebuild nothing.
struct ThemeSelection {
  ThemeMode themeMode = ThemeMode::system;
  std::optional<QColor> primaryColor;
  bool operator==(const ThemeSelection&) const = default;
};

// The keyboard shortcuts around the shell: Escape closes the topmost dialog, sheet or page; on
// Linux Control+Q quits. (Select is the toolkit's own activation of the focused control.)
class AppShortcuts : public QObject {
  Q_OBJECT
 public:
  AppShortcuts(QWidget* shell, Navigator& navigator, std::function<void()> quit);

 private:
  QShortcut* escape_;
  QShortcut* quit_ = nullptr;
};

class AppRoot : public QWidget, public UserMessages {
  Q_OBJECT
 public:
  using HomeBuilder = std::function<QWidget*(AppRoot&)>;
  static constexpr int kThemeAnimationMs = 200;
  static constexpr int kMinimumWidth = 320;
  static constexpr int kMinimumHeight = 320;

  // `home` builds the home page (the HomePage when none is given).
  explicit AppRoot(AppContainer& container, HomeBuilder home = {}, QWidget* parent = nullptr);
  ~AppRoot() override;

  AppContainer& container() const { return container_; }
  Navigator& navigator() const { return *navigator_; }
  const AppTheme& theme() const { return theme_; }
  const AppTheme& lightTheme() const { return light_; }
  const AppTheme& darkTheme() const { return dark_; }
  const TextCatalog& texts() const;
  ThemeSelection themeSelection() const { return selection_; }
  PairingRequestPresenter& pairingPresenter() const { return *pairing_; }
  // Foreground and background; image pickers mark themselves open on it.
  AppLifecycleWrapper& lifecycle() const { return *lifecycle_; }
  FocusRing& focusRing() const { return *focusRing_; }

  // The theme settings changed (the settings state's selection).
  void setThemeSelection(const ThemeSelection& selection);
  // The system switched between light and dark.
  void setSystemDark(bool dark);
  bool systemDark() const { return systemDark_; }
  // The system's colour schemes changed (its accent colour); none falls back to the blue seed.
  void setSystemSchemes(const std::optional<SystemColorSchemes>& schemes);
  const std::optional<SystemColorSchemes>& systemSchemes() const { return systemSchemes_; }
  // Builds the home page anew with this builder (the HomePage unless one is set).
  void setHomeBuilder(HomeBuilder builder);

  void showMessage(const QString& text, std::optional<MessageAction> action = std::nullopt) override;
  void showInfoMessage(const QString& text) override;

 signals:
  // After the theme or the locale changed and the shell was restyled.
  void restyled();

 protected:
  bool event(QEvent* event) override;
  // Tab and Shift+Tab stay inside the topmost dialog, sheet or page.
  bool focusNextPrevChild(bool next) override;

 private:
  void rebuild(bool animate);
  void rebuildHome();
  std::optional<SystemColorSchemes> containerSchemes() const;
  // The desktop portal's preference where it states one, else the toolkit's palette.
  bool desktopPrefersDark() const;
  AppLocale currentLocale() const;

  AppContainer& container_;
  Navigator* navigator_;
  std::unique_ptr<PairingRequestPresenter> pairing_;
  AppShortcuts* shortcuts_;
  AppLifecycleWrapper* lifecycle_;
  FocusRing* focusRing_;
  HomeBuilder homeBuilder_;
  ThemeSelection selection_;
  bool systemDark_ = false;
  std::optional<SystemColorSchemes> systemSchemes_;
  platform::DesktopAppearance* appearance_ = nullptr;
  AppTheme light_, dark_, theme_;
  bool built_ = false;
};

// Whether the operating system's palette is a dark one.
bool systemPrefersDark();

}  // namespace qb
