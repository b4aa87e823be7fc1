#pragma once

// The user's preferences in memory, and the notifier that is the only way to change them: every
// setter writes the store first and then replaces the state, so the state never shows a value
// that is not stored.

#include <QColor>
#include <QList>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

#include "core/AppContainer.h"
#include "core/Persistence.h"
#include "core/Providers.h"
#include "core/State.h"
#include "core/model/Enums.h"
#include "texts/AppLocale.h"

namespace qb {

// The 21 settings, in store order, each with the default of its key.
struct SettingsState {
  QString deviceName = defaults::deviceName;
  int port = defaults::port;
  bool multicastScan = defaults::multicastScan;
  QString multicastGroup = defaults::multicastGroup;
  std::optional<int> multicastPort;  // none: the TCP port is used
  bool fullNetScan = defaults::fullNetScan;
  std::optional<QString> scanIpRange;
  ThemeMode themeMode = defaults::themeMode;
  std::optional<QColor> primaryColor;  // none: the system's accent colour
  std::optional<AppLocale> locale;     // none: follow the device locale
  QString historyPath;
  int historyDepth = defaults::historyDepth;
  bool autostart = defaults::autostart;
  bool closeToTray = defaults::closeToTray;
  bool saveHistory = defaults::saveHistory;
  bool preserveFormatting = defaults::preserveFormatting;
  bool blockUnpaired = defaults::blockUnpaired;
  bool hideUnpaired = defaults::hideUnpaired;
  int hideDeviceTypes = defaults::hideDeviceTypes;  // bit i set: the DeviceType of index i is hidden
  bool shortenIp = defaults::shortenIp;
  double splitSize = defaults::splitSize;

  bool operator==(const SettingsState&) const = default;
  QString toString() const;
};

// The settings as stored (getters with their defaults, in field order).
SettingsState loadSettingsState(const PersistenceService& persistence);

// The bit set of hidden device types for a list of types (bit = 1 << index in declaration order).
int deviceTypeBits(const QList<DeviceType>& types);

// The notifier of settingsProvider. Setters validate nothing; a failed store write ends the setter
// with its error before the state changes.
class SettingsNotifier : public Notifier<SettingsState> {
 public:
  explicit SettingsNotifier(PersistenceService& persistence) : persistence_(persistence) {}

  QCoro::Task<void> setDeviceName(QString name);
  QCoro::Task<void> setPort(int port);
  QCoro::Task<void> setMulticastScan(bool on);
  QCoro::Task<void> setMulticastGroup(QString group);
  QCoro::Task<void> setMulticastPort(std::optional<int> port);  // none removes the key
  QCoro::Task<void> setFullNetScan(bool on);
  QCoro::Task<void> setScanIpRange(std::optional<QString> range);  // none removes the key
  QCoro::Task<void> setThemeMode(ThemeMode mode);
  QCoro::Task<void> setPrimaryColor(std::optional<QColor> color);  // none removes the key
  QCoro::Task<void> storeLocaleChoice(std::optional<AppLocale> locale);  // none removes the key
  QCoro::Task<void> setHistoryDepth(int depth);
  QCoro::Task<void> setAutostart(bool on);
  QCoro::Task<void> setCloseToTray(bool on);
  QCoro::Task<void> setSaveHistory(bool on);
  QCoro::Task<void> setPreserveFormatting(bool on);
  QCoro::Task<void> setBlockUnpaired(bool on);
  QCoro::Task<void> setHideUnpaired(bool on);
  // The list replaces the whole set: types not in it are shown again.
  QCoro::Task<void> setHiddenDeviceTypes(QList<DeviceType> types);
  QCoro::Task<void> setShortenIp(bool on);
  QCoro::Task<void> setSplitSize(double size);

 protected:
  SettingsState init() override { return loadSettingsState(persistence_); }

 private:
  // Awaits the store write, then replaces only `field` in the state current at that moment.
  template <class V>
  QCoro::Task<void> replaceAfter(QCoro::Task<void> write, V SettingsState::*field, V value) {
    QPointer<SettingsNotifier> alive(this);
    co_await write;
    if (!alive) co_return;
    SettingsState next = state();
    next.*field = std::move(value);
    setState(std::move(next));
  }

  PersistenceService& persistence_;
};

inline const Provider<SettingsNotifier> settingsProvider{
    "settingsProvider",
    [](AppContainer& container) { return std::make_shared<SettingsNotifier>(container.read(persistenceProvider)); }};

// The part of the settings that the application's theme depends on.
struct SettingsSelection {
  ThemeMode themeMode = defaults::themeMode;
  std::optional<QColor> primaryColor;

  bool operator==(const SettingsSelection&) const = default;
};

// Selector for watchSelect: (themeMode, primaryColor).
inline SettingsSelection settingsSelection(const SettingsState& settings) {
  return {settings.themeMode, settings.primaryColor};
}

// "#" and the part of the address after its last "." (the whole address when it has none).
QString shortIpLabel(const QString& address);

}  // namespace qb
