/*
 * Builds the settings page and keeps it in step with the stored settings. build() creates sections
 * of named entries and records them in entries_, and refresh() fills their subtitles and switch
 * states from a SettingsState. The constructor runs build again on each applied translation and
 * refresh on each settings change. Entries open dialogs or flip switches as coroutines that store
 * through the SettingsNotifier. The device-name and port edits then restart the server through
 * applyServerSettings, and a failed port change goes back to the old port. last_ holds the latest
 * state, which gives dialogs their initial values.
 */
#include "ui/pages/settings/SettingsPage.h"

#include <QPointer>
#include <QTimer>

#include <qcoro/qcorotimer.h>

#include "core/Platform.h"
#include "core/Providers.h"
#include "desktop/Autostart.h"
#include "network/NetworkProviders.h"
#include "network/discovery/DiscoveryProviders.h"
#include "texts/TextCatalog.h"
#include "locales/LocaleSettings.h"
#include "ui/dialogs/Frames.h"
#include "ui/nav/Navigator.h"
#include "ui/pages/home/ClearHistory.h"
#include "ui/pages/networklog/NetworkLogPage.h"
#include "ui/pages/settings/AppearanceDialogs.h"
#include "ui/pages/settings/PortDiscoveryDialog.h"
#include "ui/pages/settings/SettingsDialogs.h"
#include "ui/pages/settings/SettingsWidgets.h"
#include "ui/widgets/Layouts.h"
#include "ui/widgets/SwitchTile.h"

namespace qb {

namespace {

// The switches: entry name, the setting it flips, its field.
struct SwitchSetting {
  // The same entry name that toggle() gets in build, so changeSwitch and refresh can find both the
  // tile and its setting.
  const char* name;
  const Setting<bool>& setting;
  // Points to the member of SettingsState that refresh reads to show the stored value.
  bool SettingsState::*field;
};

// A switch entry missing from this table does nothing when clicked and is never refreshed.
const SwitchSetting kSwitches[] = {
    {"autostart", settings::autostart, &SettingsState::autostart},
    {"closeToTray", settings::closeToTray, &SettingsState::closeToTray},
    {"preserveFormatting", settings::preserveFormatting, &SettingsState::preserveFormatting},
    {"saveHistory", settings::saveHistory, &SettingsState::saveHistory},
    {"hideUnpaired", settings::hideUnpaired, &SettingsState::hideUnpaired},
    {"blockUnpaired", settings::blockUnpaired, &SettingsState::blockUnpaired},
};

const SwitchSetting* switchSetting(const QString& name) {
  for (const SwitchSetting& s : kSwitches)
    if (name == QLatin1String(s.name)) return &s;
  // An unknown name gives null, which changeSwitch treats as nothing to do.
  return nullptr;
}

QString themeModeLabel(const TextCatalog& texts, ThemeMode mode) {
  switch (mode) {
    case ThemeMode::light: return texts.settings.themes.themeLight;
    case ThemeMode::dark: return texts.settings.themes.themeDark;
    // ThemeMode::system, and any other value, falls through to the "System" label.
    case ThemeMode::system: break;
  }
  return texts.settings.themes.system;
}

// The chosen language's own name; empty while its texts are not loaded.
QString languageLabel(AppContainer& container, const TextCatalog& texts, std::optional<AppLocale> locale) {
  // With no locale set the system language is used, labelled with the same text as the system
  // theme.
  if (!locale) return texts.settings.themes.system;
  const TextCatalog* catalog = container.read(localeSettingsProvider).loadedCatalog(*locale);
  return catalog ? catalog->settings.translation.languageName : QString();
}

}  // namespace

SettingsPage::SettingsPage(AppContainer& container, QWidget* parent)
    : PageScaffold(QString(), parent), container_(container) {
  setObjectName(QStringLiteral("SettingsPage"));
  SettingsNotifier& notifier = container_.read(settingsProvider);
  // last_ is set before build, so the page holds a state even before the first refresh.
  last_ = notifier.state();
  build();
  // Every stored change reaches refresh, and the page is the listener's context.
  notifier.listen(this, [this](const SettingsState& settings) { refresh(settings); });
  // A new language rebuilds every entry with the new texts; build keeps the focus on the same
  // entry.
  connect(&container_.read(localeSettingsProvider), &LocaleSettings::translationsApplied, this, [this] { build(); });

  // The first-run notice for a language whose texts no person has checked.
  PersistenceService& persistence = container_.read(persistenceProvider);
  if (persistence.isFirstRun() && isDesktop() && texts().settings.translation.translationChecked.isEmpty()) {
    persistence.setFirstRun(false);
    // First-run is cleared at once, so the notice is offered only once. showEvent shows it when
    // the page appears.
    noticePending_ = true;
  }
}

// Looked up on each call, so after a language change the newest texts are used.
const TextCatalog& SettingsPage::texts() const { return currentTranslations(container_); }

bool SettingsPage::isShown() const {
  const Navigator* navigator = Navigator::of(this);
  return navigator && navigator->isShown(this);
}

QWidget* SettingsPage::entry(const QString& name) const {
  const auto it = entries_.find(name);
  // A name never added, or one whose widget is already gone, gives null.
  return it == entries_.end() ? nullptr : it->second.data();
}

QList<SettingsSection*> SettingsPage::sections() const {
  QList<SettingsSection*> list;
  // Sections that have already been destroyed are skipped.
  for (const auto& section : sections_)
    if (section) list << section.data();
  return list;
}

void SettingsPage::addEntry(SettingsSection* section, const QString& name, QWidget* widget) {
  // build uses the "entry_" prefix to find the focused entry again after a rebuild.
  widget->setObjectName(QStringLiteral("entry_") + name);
  section->addEntry(widget);
  entries_[name] = widget;
}

void SettingsPage::build() {
  const TextCatalog& t = texts();
  const auto& s = t.settings;
  setTitle(t.general.settings);
  // Focus stays on the entry of the same name when the page is built again (a new language).
  QString focused;
  // Only a focused widget whose name starts with "entry_", e.g. "entry_theme", is remembered.
  // Focus anywhere else is lost in the rebuild.
  if (QWidget* w = focusWidget(); w && w->objectName().startsWith(QStringLiteral("entry_"))) focused = w->objectName();

  // The maps are cleared before building, so no name points at a widget of the old body.
  entries_.clear();
  sections_.clear();
  body_ = new ResponsiveLayout(QMargins(15, 8, 15, 24), QMargins(15, 8, 15, 24));
  body_->setObjectName(QStringLiteral("SettingsBody"));
  const auto scheme = schemeFor(this);

  auto section = [&](const QString& title) {
    auto* card = new SettingsSection(title, scheme);
    body_->addChild(card, {});
    // 12 px of space below each card.
    body_->addSpacing(12);
    sections_ << card;
    return card;
  };
  auto plain = [&](SettingsSection* card, const QString& name, SettingsGlyph glyph, const QString& title,
                   std::optional<QString> subtitle, std::function<void()> action) {
    auto* e = new SettingsEntry(glyph, title, std::move(subtitle), scheme);
    // The action runs on each click, and any coroutine it starts is not awaited.
    connect(e, &QAbstractButton::clicked, this, std::move(action));
    addEntry(card, name, e);
    return e;
  };
  auto toggle = [&](SettingsSection* card, const QString& name, SettingsGlyph glyph, const QString& title,
                    bool mirrored = false) {
    auto* tile = new SwitchTile(title, scheme);
    tile->setLeadingIcon([glyph](const QColor& color, int size, qreal dpr) {
      return settingsGlyphPixmap(glyph, color, size, dpr);
    }, mirrored);
    tile->setSidePadding(kEntrySidePadding);  // lined up with the plain entries
    tile->setAccessibleName(title);
    // The new value goes to changeSwitch, which looks the name up in kSwitches.
    connect(tile, &QAbstractButton::clicked, this, [this, name](bool on) { changeSwitch(name, on); });
    addEntry(card, name, tile);
  };

  SettingsSection* ui = section(s.colorsAndUi);
  plain(ui, QStringLiteral("language"), SettingsGlyph::language, s.language, QString(), [this] { openLanguageDialog(); });
  plain(ui, QStringLiteral("theme"), SettingsGlyph::theme, s.theme, QString(), [this] { openThemeDialog(); });
  plain(ui, QStringLiteral("primaryColor"), SettingsGlyph::palette, s.primaryColor, QString(),
        [this] { openPrimaryColorDialog(); });

  // The application section, with autostart and running in the background, exists only on desktop.
  // On other platforms refresh finds no such entries and skips them.
  if (isDesktop()) {
    SettingsSection* app = section(s.application);
    toggle(app, QStringLiteral("autostart"), SettingsGlyph::autostart, s.autostartOnSystemStartup);
#ifdef Q_OS_WIN
    constexpr bool mirrorBackground = true;
#else
    constexpr bool mirrorBackground = false;
#endif
    // On Windows the background icon is drawn mirrored; elsewhere it is drawn as it is.
    toggle(app, QStringLiteral("closeToTray"), SettingsGlyph::background, s.keepRunningInBackground, mirrorBackground);
  }

  SettingsSection* clipboard = section(t.general.clipboard);
  toggle(clipboard, QStringLiteral("preserveFormatting"), SettingsGlyph::formatting, s.preserveTextFormatting);
  toggle(clipboard, QStringLiteral("saveHistory"), SettingsGlyph::saveHistory, s.saveToHistory);

  SettingsSection* history = section(t.general.history);
  plain(history, QStringLiteral("historyDepth"), SettingsGlyph::historyDepth, s.numberOfSavedItems, QString(),
        [this] { editHistoryDepth(); });
  plain(history, QStringLiteral("clearHistory"), SettingsGlyph::clearHistory, s.clearNow, std::nullopt,
        [this] { confirmClearHistory(this, container_); });

  SettingsSection* network = section(s.network);
  plain(network, QStringLiteral("deviceName"), SettingsGlyph::deviceName, t.deviceEdit.deviceName, QString(),
        [this] { editDeviceName(); });
  plain(network, QStringLiteral("portDiscovery"), SettingsGlyph::portDiscovery, s.discovery.portAndDiscovery,
        QString(), [this] { editPortDiscovery(); });
  toggle(network, QStringLiteral("hideUnpaired"), SettingsGlyph::hideUnpaired, s.hideUnpairedDevices);
  toggle(network, QStringLiteral("blockUnpaired"), SettingsGlyph::blockPairing, s.blockPairingRequests);
  plain(network, QStringLiteral("networkLog"), SettingsGlyph::networkLog, t.networkLog.networkLogAndInfo,
        std::nullopt, [this] {
          if (Navigator* navigator = Navigator::of(this)) openNetworkLogPage(container_, *navigator, texts());
        });
  body_->addStretch();

  setBody(body_);
  // Fills subtitles and switch states right after building. The focus is restored afterwards, so
  // it lands on the new widget.
  refresh(container_.read(settingsProvider).state());
  if (!focused.isEmpty())
    if (QWidget* w = body_->findChild<QWidget*>(focused)) w->setFocus(Qt::OtherFocusReason);
}

void SettingsPage::refresh(const SettingsState& settings) {
  last_ = settings;
  const TextCatalog& t = texts();
  auto plainEntry = [this](const char* name) { return qobject_cast<SettingsEntry*>(entry(QLatin1String(name))); };
  // A lookup that finds no entry gives null through qobject_cast and is skipped.
  if (auto* e = plainEntry("language")) e->setSubtitle(languageLabel(container_, t, settings.locale));
  if (auto* e = plainEntry("theme")) e->setSubtitle(themeModeLabel(t, settings.themeMode));
  if (auto* e = plainEntry("primaryColor")) {
    e->setSubtitle(settings.primaryColor ? t.settings.themes.custom : t.settings.themes.colorDynamic);
    e->setTrailingColor(settings.primaryColor);
  }
  if (auto* e = plainEntry("historyDepth")) e->setSubtitle(QString::number(settings.historyDepth));
  if (auto* e = plainEntry("deviceName")) e->setSubtitle(settings.deviceName);
  if (auto* e = plainEntry("portDiscovery")) e->setSubtitle(QString::number(settings.port));
  // Each switch tile shows the value its member pointer reads from the state.
  for (const SwitchSetting& s : kSwitches)
    if (auto* tile = qobject_cast<SwitchTile*>(entry(QLatin1String(s.name)))) tile->showValue(settings.*(s.field));
}

QCoro::Task<void> SettingsPage::changeSwitch(const QString& name, bool value) {
  const SwitchSetting* s = switchSetting(name);
  // A name not in kSwitches leaves the store untouched.
  if (!s) co_return;
  QPointer<SettingsPage> self(this);
  Navigator* navigator = Navigator::of(this);
  SettingsNotifier& notifier = container_.read(settingsProvider);
  try {
    co_await notifier.set(s->setting, value);
  } catch (const std::exception& error) {
    // Not stored: the switch shows the stored value again.
    if (self) {
      // The click has already flipped the tile, so showing the stored state flips it back.
      self->refresh(notifier.state());
      if (self->isShown() && navigator) navigator->showMessage(QString::fromUtf8(error.what()));
    }
    co_return;
  }
  // Autostart is applied only after the value is stored. If applying fails, the stored value stays
  // and only a message is shown.
  if (&s->setting == &settings::autostart && !applyAutostart(value)) {
    if (self && self->isShown() && navigator) navigator->showMessage(QStringLiteral("Failed to edit autostart"));
  }
}

QCoro::Task<void> SettingsPage::openLanguageDialog() {
  Navigator* navigator = Navigator::of(this);
  // Without a navigator the page is in no route, so no dialog opens.
  if (!navigator) co_return;
  co_await showLanguageDialog(*navigator, container_);
}

QCoro::Task<void> SettingsPage::openPrimaryColorDialog() {
  Navigator* navigator = Navigator::of(this);
  if (!navigator) co_return;
  co_await showPrimaryColorDialog(*navigator, container_);
}

QCoro::Task<void> SettingsPage::openThemeDialog() {
  Navigator* navigator = Navigator::of(this);
  if (!navigator) co_return;
  co_await showThemeDialog(*navigator, container_, texts());
}

QCoro::Task<void> SettingsPage::editHistoryDepth() {
  Navigator* navigator = Navigator::of(this);
  if (!navigator) co_return;
  QPointer<SettingsPage> self(this);
  AppContainer& container = container_;
  const TextCatalog& t = texts();
  // The dialog task is created first and awaited below. The field starts from last_, takes digits
  // only and hints the allowed range.
  auto dialog = showValueInputDialog(*navigator, t, t.settings.numberOfSavedItems, QString::number(last_.historyDepth),
                                     QStringLiteral("10-1000"), true);
  QPointer<AppContainer> alive(&container);
  const std::optional<QString> result = co_await std::move(dialog);
  const std::optional<int> depth = historyDepthFromInput(result);
  // Nothing is stored on Cancel, on empty or unreadable input, or when the container was destroyed
  // in the meantime.
  if (!depth || !alive) co_return;
  try {
    co_await container.read(settingsProvider).set(settings::historyDepth, *depth);
  } catch (const std::exception& error) {
    // The error is shown only while the page is on screen.
    if (self && self->isShown()) navigator->showMessage(QString::fromUtf8(error.what()));
  }
}

QCoro::Task<void> SettingsPage::editDeviceName() {
  Navigator* navigator = Navigator::of(this);
  if (!navigator) co_return;
  QPointer<SettingsPage> self(this);
  AppContainer& container = container_;
  const TextCatalog& t = texts();
  auto dialog = showValueInputDialog(*navigator, t, t.deviceEdit.deviceName, last_.deviceName, std::nullopt, false,
                                     kMaxDeviceNameLength);
  QPointer<AppContainer> alive(&container);
  const std::optional<QString> result = co_await std::move(dialog);
  if (!self || !result || !alive) co_return;
  const QString name = cleanDeviceName(*result);
  // A name that is empty after cleaning, e.g. only spaces or tabs, is dropped.
  if (name.isEmpty()) co_return;
  // The state from before the store is kept, so applyServerSettings falls back to its port.
  const SettingsState last = self->last_;
  const bool running = container.read(serverProvider).state().has_value();
  // The same name is skipped only while the server runs. With the server down, confirming the same
  // name stores it and tries a restart.
  if (name == last.deviceName && running) co_return;
  try {
    co_await container.read(settingsProvider).set(settings::deviceName, name);
  } catch (const std::exception& error) {
    // Not stored: the server keeps its name.
    if (self && self->isShown()) navigator->showMessage(QString::fromUtf8(error.what()));
    co_return;
  }
  // Restarts the server under the cleaned name and the previous port.
  auto apply = applyServerSettings(container, self.data(), last, name);
  co_await std::move(apply);
}

QCoro::Task<void> SettingsPage::editPortDiscovery() {
  Navigator* navigator = Navigator::of(this);
  if (!navigator) co_return;
  co_await editPortDiscoverySettings(*navigator, container_, this, texts());
}

QCoro::Task<void> editPortDiscoverySettings(Navigator& navigator, AppContainer& container, QPointer<QWidget> page,
                                            const TextCatalog& texts) {
  // Taken before the dialog opens. The dialog stores its values itself, so this snapshot is the
  // only record of the port the server ran on.
  const SettingsState before = container.read(settingsProvider).state();
  auto dialog = showPortDiscoveryDialog(navigator, container, texts);
  QPointer<AppContainer> alive(&container);
  const std::optional<int> port = co_await std::move(dialog);
  if (!port || !alive) co_return;
  // Read again after the dialog, so the restart uses the settings just stored.
  const SettingsState last = container.read(settingsProvider).state();
  auto apply = applyServerSettings(container, page, last, last.deviceName, *port);
  const bool started = co_await std::move(apply);
  if (!alive) co_return;
  // A failed start on an unchanged port is left as it is; only a changed port is rolled back.
  // Example: moving from 8080 to 80 and failing stores 8080 again and restarts the server there.
  if (!started && before.port != *port) {
    // The new port could not be opened (taken by another program): the stored port goes back to
    // the one the server ran on, and the server comes up there again.
    try {
      co_await container.read(settingsProvider).set(settings::port, before.port);
      auto restart = container.read(serverProvider).restartServerWith(last.deviceName, before.port);
      co_await std::move(restart);
    } catch (const std::exception&) {
      // The first error has been shown; the home page shows a server that is down.
    }
  }
  if (!alive) co_return;
  // The multicast setting is applied after kMulticastDelayMs. The container is the timer's
  // context, so the call is dropped if the container goes, and alive is checked again inside.
  QTimer::singleShot(SettingsPage::kMulticastDelayMs, &container, [alive] {
    if (alive) nearbyDevicesOf(*alive).applyMulticastSetting();
  });
}

void SettingsPage::showEvent(QShowEvent* event) {
  PageScaffold::showEvent(event);
  if (!noticePending_) return;
  // The flag is cleared before scheduling, so a later show does not queue the notice a second
  // time.
  noticePending_ = false;
  QTimer::singleShot(kNoticeDelayMs, this, [this] { showFirstRunNotice(); });
}

QCoro::Task<void> SettingsPage::showFirstRunNotice() {
  Navigator* navigator = Navigator::of(this);
  // The notice is skipped if the page is no longer on screen when the delay ends.
  if (!navigator || !isShown()) co_return;
  const auto& t = texts().settings.translation;
  auto question = showConfirmDialog(*navigator, texts(), t.translatedByMachine, t.improveTranslationHint);
  QPointer<SettingsPage> self(this);
  const std::optional<bool> answer = co_await std::move(question);
  // Only an explicit yes opens the language dialog; a no, or none when dismissed, does nothing.
  if (answer == true && self && self->isShown()) {
    auto language = self->openLanguageDialog();
    co_await std::move(language);
  }
}

QCoro::Task<bool> applyServerSettings(AppContainer& container, QPointer<QWidget> page, SettingsState last,
                                      std::optional<QString> alias, std::optional<int> port) {
  try {
    // A missing alias or port falls back to the value in last.
    const QString name = alias.value_or(last.deviceName);
    const int number = port.value_or(last.port);
    auto restart = container.read(serverProvider).restartServerWith(name, number);
    const std::optional<ServerState> server = co_await std::move(restart);
    // The server reports a name and port, which may differ from those asked for, and those are
    // what get stored. A restart that gives no state stores nothing.
    if (server) {
      SettingsNotifier& notifier = container.read(settingsProvider);
      co_await notifier.set(settings::deviceName, server->alias);
      co_await notifier.set(settings::port, server->port);
    }
    // Known nearby devices are cleared and a new scan starts, even when no server state came back.
    nearbyDevicesOf(container).clearNearbyDevices();
    container.read(networkScanServiceProvider).scanNetwork(true);  // not waited for
    // True when this restart gave a state or a server is running anyway; editPortDiscoverySettings
    // reads false as a failed start.
    co_return bool(server) || container.read(serverProvider).state().has_value();
  } catch (const std::exception& error) {
    // An error from the restart or from either store lands here. It is shown only while the page
    // is on screen, and the result is false.
    Navigator* navigator = page ? Navigator::of(page) : nullptr;
    if (page && navigator && navigator->isShown(page))
      navigator->showMessage(QString::fromUtf8(error.what()));
  }
  co_return false;
}

QCoro::Task<void> openSettings(Navigator& navigator, AppContainer& container) {
  // A new page is built on each call, so it reads the current settings and texts when it opens.
  co_await navigator.pushPage(new SettingsPage(container));
}

}  // namespace qb
