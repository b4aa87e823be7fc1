/*
 * For each preference, settingCase turns a Setting<T> descriptor and its expected values into a
 * SettingCase. Every value becomes text through the shown overloads, and the case keeps closures
 * that read, apply, store and set the sample through PersistenceService, SettingsState and
 * SettingsNotifier. settingCases holds the whole table, built once and returned by reference.
 */
#pragma once

// Every preference in one table: the key it must be stored under, what an empty store reads, a
// sample value and the JSON form the sample must have in the file. Values are compared by their
// text so that one table holds settings of every type.

#include <QColor>
#include <QString>

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <vector>

#include "core/Persistence.h"
#include "core/SettingsState.h"

namespace qb::testing {

// Strings are quoted, so an empty string shows as "" and cannot be confused with "none", which
// stands for an empty optional.
inline QString shown(const QString& v) { return QLatin1Char('"') + v + QLatin1Char('"'); }
inline QString shown(bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); }
inline QString shown(int v) { return QString::number(v); }
// 17 significant digits let a double read back exactly, so 301.5 and any value near it show
// differently.
inline QString shown(double v) { return QString::number(v, 'g', 17); }
inline QString shown(ThemeMode v) { return themeModeName(v); }
// Alpha is included, so kSampleColor shows as "80336699".
inline QString shown(const QColor& v) { return QString::number(v.rgba(), 16); }
inline QString shown(AppLocale v) { return localeTag(v); }
template <class T>
QString shown(const std::optional<T>& v) {
  return v ? shown(*v) : QStringLiteral("none");
}

struct SettingCase {
  QString name;
  QString expectedKey;
  // Read from the descriptor, so a test can compare it with expectedKey.
  QString key;  // the description's key
  QString fallback;
  QString sample;
  nlohmann::ordered_json stored;  // the sample as the file holds it
  std::function<QString(const PersistenceService&)> read;
  std::function<QString(const SettingsState&)> field;
  std::function<void(SettingsState&)> applySample;
  std::function<QCoro::Task<void>(PersistenceService&)> storeSample;
  std::function<QCoro::Task<void>(SettingsNotifier&)> setSample;
  std::function<QCoro::Task<void>(SettingsNotifier&)> setNone;  // empty: the setting cannot be none
};

template <class T>
SettingCase settingCase(QString name, const Setting<T>& setting, const char* expectedKey, T expectedFallback,
                        T sample, nlohmann::ordered_json stored) {
  SettingCase c;
  c.name = std::move(name);
  c.expectedKey = QString::fromLatin1(expectedKey);
  c.key = QString::fromLatin1(setting.key);
  c.fallback = shown(expectedFallback);
  c.sample = shown(sample);
  c.stored = std::move(stored);
  // The closures hold the setting by reference, so it must outlive the case.
  c.read = [&setting](const PersistenceService& p) { return shown(p.value(setting)); };
  // settingMember gives the SettingsState member that belongs to this setting, and .* reaches it
  // on the given state.
  c.field = [&setting](const SettingsState& s) { return shown(s.*settingMember(setting)); };
  // The sample is copied into each closure, so the case needs no other storage for it.
  c.applySample = [&setting, sample](SettingsState& s) { s.*settingMember(setting) = sample; };
  c.storeSample = [&setting, sample](PersistenceService& p) { return p.setValue(setting, sample); };
  c.setSample = [&setting, sample](SettingsNotifier& n) { return n.set(setting, sample); };
  // Only optional settings get setNone; for the others it stays empty.
  if constexpr (IsOptional<T>::value) {
    c.setNone = [&setting](SettingsNotifier& n) { return n.set(setting, std::nullopt); };
  }
  return c;
}

// Alpha 0x80 with colour 0x336699, which the primaryColor row expects to be stored as the JSON
// number 0x80336699.
inline const QColor kSampleColor = QColor::fromRgba(0x80336699);

// One row per preference; a few have a second sample where the codec has more than one case.
inline const std::vector<SettingCase>& settingCases() {
  using J = nlohmann::ordered_json;
  using std::optional;
  // A function-local static, built on the first call and shared by every later call.
  static const std::vector<SettingCase> cases = {
      settingCase("deviceName", settings::deviceName, "alias", QString("My Device"), QString("Desk"), J("Desk")),
      settingCase("deviceName empty", settings::deviceName, "alias", QString("My Device"), QString(""), J("")),
      settingCase("port", settings::port, "port", 49282, 50123, J(50123)),
      settingCase("multicastScan", settings::multicastScan, "multicast_scan", true, false, J(false)),
      settingCase("multicastGroup", settings::multicastGroup, "multicast_group", QString("224.0.0.192"),
                  QString("224.0.0.200"), J("224.0.0.200")),
      settingCase("multicastPort", settings::multicastPort, "multicast_port", optional<int>(), optional(53317),
                  J(53317)),
      settingCase("fullNetScan", settings::fullNetScan, "full_net_scan", true, false, J(false)),
      settingCase("scanIpRange", settings::scanIpRange, "scan_ip_range", optional<QString>(),
                  optional<QString>("10.77.0.1-10.77.0.9"), J("10.77.0.1-10.77.0.9")),
      settingCase("themeMode dark", settings::themeMode, "theme_mode", ThemeMode::system, ThemeMode::dark, J("dark")),
      settingCase("themeMode light", settings::themeMode, "theme_mode", ThemeMode::system, ThemeMode::light,
                  J("light")),
      settingCase("primaryColor", settings::primaryColor, "primary_color", optional<QColor>(), optional(kSampleColor),
                  J(0x80336699)),
      settingCase("locale zhHant", settings::locale, "locale", optional<AppLocale>(), optional(AppLocale::zhHant),
                  J("zh-Hant")),
      settingCase("historyPath", settings::historyPath, "history_path", QString(), QString("/h"), J("/h")),
      settingCase("historyDepth", settings::historyDepth, "history_depth", 100, 10, J(10)),
      settingCase("autostart", settings::autostart, "autostart", true, false, J(false)),
      settingCase("closeToTray", settings::closeToTray, "close_to_tray", true, false, J(false)),
      settingCase("saveHistory", settings::saveHistory, "save_history", true, false, J(false)),
      settingCase("preserveFormatting", settings::preserveFormatting, "preserve_formatting", false, true, J(true)),
      settingCase("blockUnpaired", settings::blockUnpaired, "block_unpaired", false, true, J(true)),
      settingCase("hideUnpaired", settings::hideUnpaired, "hide_unpaired", false, true, J(true)),
      settingCase("hideDeviceTypes", settings::hideDeviceTypes, "hide_device_types", 0, 3, J(3)),
      settingCase("shortenIp", settings::shortenIp, "shorten_ip", false, true, J(true)),
      settingCase("splitSize", settings::splitSize, "split_size", 236.0, 301.5, J(301.5)),
  };
  return cases;
}

}  // namespace qb::testing
