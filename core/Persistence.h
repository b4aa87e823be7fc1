#pragma once

// The settings store: one JSON file of typed values per key in the application-support folder,
// held in memory after opening, every write and removal written to the file atomically before it
// becomes visible. PersistenceService is the program's only access to it.

#include <QColor>
#include <QCoro/QCoroTask>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

#include "texts/AppLocale.h"

namespace qb {

// The store file cannot be read or parsed, or a write failed.
class SettingsStoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class ThemeMode { system, light, dark };

// "system", "light", "dark".
QString themeModeName(ThemeMode mode);
// The mode of that name; any other text is system.
ThemeMode themeModeFromName(const QString& name);

// The key-value file itself. Reads come from memory; each write replaces the file in one step
// (QSaveFile, readable by the owner only: it holds the private key) and only then changes memory.
class SettingsStore {
 public:
  using Json = nlohmann::ordered_json;

  // Opens the store at `filePath`. A missing or empty file is an empty store; a file that cannot
  // be read, is not JSON or is not a JSON object throws SettingsStoreError.
  static QCoro::Task<std::unique_ptr<SettingsStore>> open(QString filePath);

  const QString& filePath() const { return filePath_; }
  bool contains(const QString& key) const;
  // The stored value, or null when the key is absent.
  const Json* value(const QString& key) const;
  QStringList keys() const;

  QCoro::Task<void> set(QString key, Json value);
  QCoro::Task<void> remove(QString key);
  QCoro::Task<void> clear();

 private:
  SettingsStore(QString filePath, Json values) : filePath_(std::move(filePath)), values_(std::move(values)) {}
  void write(const Json& values) const;

  QString filePath_;
  Json values_;
};

// The application-support folder of the current user (QStandardPaths::AppDataLocation); throws
// SettingsStoreError when the platform has none.
QString applicationSupportFolder();
// The store's file inside a support folder.
QString settingsFilePath(const QString& supportFolder);
// The support folder followed by "History", with the platform's separator.
QString defaultHistoryFolder(const QString& supportFolder);
QString defaultHistoryFolder();
// This computer's name from the platform; "My Device" when it reports none.
QString defaultDeviceName();

// Size and position of the window as stored; each only when both of its keys are stored.
struct WindowGeometry {
  std::optional<QSizeF> size;
  std::optional<QPointF> position;

  bool operator==(const WindowGeometry&) const = default;
};

// Defaults of the keys whose getters return a value when the key is absent.
namespace defaults {
inline const QString deviceName = QStringLiteral("My Device");
inline constexpr int port = 49282;
inline constexpr bool multicastScan = true;
inline const QString multicastGroup = QStringLiteral("224.0.0.192");
inline constexpr bool fullNetScan = true;
inline constexpr ThemeMode themeMode = ThemeMode::system;
inline constexpr int historyDepth = 100;
inline constexpr bool autostart = true;
inline constexpr bool closeToTray = true;
inline constexpr bool saveHistory = true;
inline constexpr bool preserveFormatting = false;
inline constexpr bool blockUnpaired = false;
inline constexpr bool hideUnpaired = false;
inline constexpr int hideDeviceTypes = 0;
inline constexpr bool shortenIp = false;
inline constexpr double splitSize = 236.0;
}  // namespace defaults

// Store keys.
namespace keys {
inline constexpr const char* alias = "alias";
inline constexpr const char* port = "port";
inline constexpr const char* multicastScan = "multicast_scan";
inline constexpr const char* multicastGroup = "multicast_group";
inline constexpr const char* multicastPort = "multicast_port";
inline constexpr const char* fullNetScan = "full_net_scan";
inline constexpr const char* scanIpRange = "scan_ip_range";
inline constexpr const char* themeMode = "theme_mode";
inline constexpr const char* primaryColor = "primary_color";
inline constexpr const char* locale = "locale";
inline constexpr const char* historyPath = "history_path";
inline constexpr const char* historyDepth = "history_depth";
inline constexpr const char* autostart = "autostart";
inline constexpr const char* closeToTray = "close_to_tray";
inline constexpr const char* saveHistory = "save_history";
inline constexpr const char* preserveFormatting = "preserve_formatting";
inline constexpr const char* blockUnpaired = "block_unpaired";
inline constexpr const char* hideUnpaired = "hide_unpaired";
inline constexpr const char* hideDeviceTypes = "hide_device_types";
inline constexpr const char* shortenIp = "shorten_ip";
inline constexpr const char* splitSize = "split_size";
inline constexpr const char* version = "version";
inline constexpr const char* privateKey = "key";
inline constexpr const char* certificate = "cert";
inline constexpr const char* fingerprint = "fingerprint";
inline constexpr const char* history = "history";
inline constexpr const char* devices = "devices";
inline constexpr const char* windowPosX = "window_pos_x";
inline constexpr const char* windowPosY = "window_pos_y";
inline constexpr const char* windowWidth = "window_width";
inline constexpr const char* windowHeight = "window_height";
}  // namespace keys

class PersistenceService {
 public:
  // `supportFolder` is the folder whose default history folder the service uses (resetAllData).
  PersistenceService(std::unique_ptr<SettingsStore> store, QString supportFolder);
  // Opens the store file `<supportFolder>/settings.json`; throws SettingsStoreError.
  static QCoro::Task<std::shared_ptr<PersistenceService>> open(QString supportFolder);

  PersistenceService(const PersistenceService&) = delete;
  PersistenceService& operator=(const PersistenceService&) = delete;

  SettingsStore& store() { return *store_; }
  const QString& supportFolder() const { return supportFolder_; }

  // Set by initPersistence when the store had no history folder yet; the settings page reads
  // and clears it.
  bool isFirstRun() const { return firstRun_; }
  void setFirstRun(bool value) { firstRun_ = value; }

  // Store primitives. A getter gives none for an absent key and for a value of another type.
  // Writes throw SettingsStoreError and leave the stored value as it was.
  bool contains(const QString& key) const { return store_->contains(key); }
  std::optional<QString> getString(const QString& key) const;
  std::optional<qint64> getInt(const QString& key) const;
  std::optional<bool> getBool(const QString& key) const;
  std::optional<double> getDouble(const QString& key) const;  // integers read as doubles too
  std::optional<QStringList> getStringList(const QString& key) const;  // elements that are no text skipped
  QCoro::Task<void> setString(QString key, QString value);
  QCoro::Task<void> setInt(QString key, qint64 value);
  QCoro::Task<void> setBool(QString key, bool value);
  QCoro::Task<void> setDouble(QString key, double value);
  QCoro::Task<void> setStringList(QString key, QStringList value);
  QCoro::Task<void> removeSettingsKey(QString key);
  QCoro::Task<void> clearSettingsStore();

  // Settings: the stored value, or the default when the key is absent or mistyped.
  QString getDeviceName() const;
  int getPort() const;
  bool getMulticastScan() const;
  QString getMulticastGroup() const;
  std::optional<int> getMulticastPort() const;
  bool getFullNetScan() const;
  std::optional<QString> getScanIpRange() const;
  ThemeMode getThemeMode() const;
  std::optional<QColor> getPrimaryColor() const;
  // The locale whose tag equals the stored text; none for no text or a text that is no tag.
  std::optional<AppLocale> getLocale() const;
  QString getHistoryPath() const;
  int getHistoryDepth() const;
  bool getAutostart() const;
  bool getCloseToTray() const;
  bool getSaveHistory() const;
  bool getPreserveFormatting() const;
  bool getBlockUnpaired() const;
  bool getHideUnpaired() const;
  int getHideDeviceTypes() const;
  bool getShortenIp() const;
  double getSplitSize() const;

  // Writers of the settings; none removes the key.
  QCoro::Task<void> setDeviceName(QString name);
  QCoro::Task<void> setPort(int port);
  QCoro::Task<void> setMulticastScan(bool on);
  QCoro::Task<void> setMulticastGroup(QString group);
  QCoro::Task<void> setMulticastPort(std::optional<int> port);
  QCoro::Task<void> setFullNetScan(bool on);
  QCoro::Task<void> setScanIpRange(std::optional<QString> range);
  QCoro::Task<void> setThemeMode(ThemeMode mode);
  QCoro::Task<void> setPrimaryColor(std::optional<QColor> color);  // stored as its 32-bit ARGB value
  QCoro::Task<void> setLocale(std::optional<AppLocale> locale);    // stored as the locale's tag
  QCoro::Task<void> setHistoryDepth(int depth);
  QCoro::Task<void> setAutostart(bool on);
  QCoro::Task<void> setCloseToTray(bool on);
  QCoro::Task<void> setSaveHistory(bool on);
  QCoro::Task<void> setPreserveFormatting(bool on);
  QCoro::Task<void> setBlockUnpaired(bool on);
  QCoro::Task<void> setHideUnpaired(bool on);
  QCoro::Task<void> setHideDeviceTypes(int bits);
  QCoro::Task<void> setShortenIp(bool on);
  QCoro::Task<void> setSplitSize(double size);

  // The identity texts ("key", "cert", "fingerprint"), none when absent.
  std::optional<QString> getPrivateKey() const { return getString(keys::privateKey); }
  std::optional<QString> getCertificate() const { return getString(keys::certificate); }
  std::optional<QString> getFingerprint() const { return getString(keys::fingerprint); }
  QCoro::Task<void> setPrivateKey(QString text);
  QCoro::Task<void> setCertificate(QString text);
  QCoro::Task<void> setFingerprint(QString text);

  // The stored history entries and favourite devices as their JSON texts, in stored order
  // (empty when absent).
  QStringList historyTexts() const;
  QCoro::Task<void> setHistoryTexts(QStringList texts);
  QStringList favoriteDeviceTexts() const;
  QCoro::Task<void> setFavoriteDeviceTexts(QStringList texts);

  WindowGeometry readWindowGeometry() const;
  QCoro::Task<void> setWindowPositionX(double x);
  QCoro::Task<void> setWindowPositionY(double y);
  QCoro::Task<void> setWindowWidth(double width);
  QCoro::Task<void> setWindowHeight(double height);

  // Deletes the history folder (the stored one, else the default; errors ignored) and then
  // removes every key. The running program keeps the values it holds.
  QCoro::Task<void> resetAllData();

 private:
  std::unique_ptr<SettingsStore> store_;
  QString supportFolder_;
  bool firstRun_ = false;
};

// Stores a new identity when one of its keys is missing (core/Identity.h).
QCoro::Task<void> seedSecurityContext(PersistenceService& persistence);

// The steps of initPersistence that other parts of the program provide; an empty step is skipped.
struct PersistenceInitSteps {
  // The folder of the store file and of the default history folder; empty: applicationSupportFolder().
  QString supportFolder;
  // Step 2: apply the stored locale ("locale" holds a text) or the device locale.
  std::function<QCoro::Task<void>(PersistenceService&)> applyLocale;
  // Step 5: store a new identity unless "fingerprint", "key" and "cert" are all present.
  std::function<QCoro::Task<void>(PersistenceService&)> seedIdentity = seedSecurityContext;
  // The name stored as "alias" at the first start.
  std::function<QString()> deviceName = defaultDeviceName;
};

// Opens the store (deleting a file that cannot be opened and opening again) and seeds the
// first-start values: version, history folder (with the first-run flag), identity, device name.
// Keys that are present are never changed. Throws when the store cannot be opened twice.
QCoro::Task<std::shared_ptr<PersistenceService>> initPersistence(PersistenceInitSteps steps);

}  // namespace qb
