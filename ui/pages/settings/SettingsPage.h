#pragma once

// The settings page: five cards of entries over the settings state. A switch stores its setting
// at once; the other entries open a dialog, a question or a page. Every change goes through the
// settings notifier, and the page shows the state as it is after each change.

#include <QPointer>

#include <qcoro/qcorotask.h>

#include <map>
#include <optional>

#include "core/SettingsState.h"
#include "ui/widgets/PageScaffold.h"

class QVBoxLayout;

namespace qb {

class AppContainer;
class Navigator;
class ResponsiveLayout;
class SettingsEntry;
class SettingsSection;
class SwitchTile;
class TextCatalog;

class SettingsPage : public PageScaffold {
  Q_OBJECT
 public:
  // The first-run notice waits this long after the page is first shown.
  static constexpr int kNoticeDelayMs = 1000;
  // After "OK" in the port dialog the multicast setting is applied again this much later.
  static constexpr int kMulticastDelayMs = 1000;

  explicit SettingsPage(AppContainer& container, QWidget* parent = nullptr);

  // Entries by name: "language", "theme", "primaryColor", "autostart", "closeToTray",
  // "preserveFormatting", "saveHistory", "historyDepth", "clearHistory", "deviceName",
  // "portDiscovery", "hideUnpaired", "blockUnpaired", "networkLog".
  QWidget* entry(const QString& name) const;
  QList<SettingsSection*> sections() const;

  // The entries' actions (a press on the entry runs the same).
  QCoro::Task<void> editHistoryDepth();
  QCoro::Task<void> editDeviceName();
  QCoro::Task<void> editPortDiscovery();
  QCoro::Task<void> openThemeDialog();
  QCoro::Task<void> openLanguageDialog();
  QCoro::Task<void> openPrimaryColorDialog();
  QCoro::Task<void> changeSwitch(const QString& name, bool value);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void build();
  void refresh(const SettingsState& settings);
  bool isShown() const;
  const TextCatalog& texts() const;
  QCoro::Task<void> showFirstRunNotice();
  void addEntry(SettingsSection* section, const QString& name, QWidget* widget);

  AppContainer& container_;
  SettingsState last_;
  ResponsiveLayout* body_ = nullptr;
  std::map<QString, QPointer<QWidget>> entries_;
  QList<QPointer<SettingsSection>> sections_;
  bool noticePending_ = false;
};

// Restarts the server with the alias and port (each taken from `last` when not given), stores
// what the new server reports, empties the nearby list and starts a scan without the /24
// networks. Any error is shown while `page` is shown. True when a server came up.
QCoro::Task<bool> applyServerSettings(AppContainer& container, QPointer<QWidget> page, SettingsState last,
                                      std::optional<QString> alias = std::nullopt,
                                      std::optional<int> port = std::nullopt);

// The port and discovery dialog and what its "OK" starts: the server restarted with the port (the
// one it ran on again when the new one cannot be opened) and multicast applied a second later.
// Errors are shown while `page` is shown.
QCoro::Task<void> editPortDiscoverySettings(Navigator& navigator, AppContainer& container, QPointer<QWidget> page,
                                            const TextCatalog& texts);

// Opens the settings page over the current route.
QCoro::Task<void> openSettings(Navigator& navigator, AppContainer& container);

}  // namespace qb
