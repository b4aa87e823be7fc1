#pragma once

// The settings store: one JSON file of typed values per key in the application-support folder,
// held in memory after opening, every write and removal written to the file atomically before it
// becomes visible. PersistenceService is the program's only access to it.

#include <QColor>
#include <QCoro/QCoroTask>
#include <QFuture>
#include <QObject>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "core/Settings.h"

class QThreadPool;

namespace qb {

// The store file cannot be read or parsed, or a write failed.
class SettingsStoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The key-value file itself. Reads come from memory; each write replaces the file in one step
// (QSaveFile, readable by the owner only: it holds the private key) and only then changes memory.
// The file is written on a worker thread, so that a disk's flush after a large download never
// holds the interface: changes asked for while one write runs are applied in order and written
// together next. The store's end waits for and writes whatever is still pending.
class SettingsStore {
 public:
  using Json = nlohmann::ordered_json;

  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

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
  // One stored value and, once a write has made it, its text in the file: a write makes the
  // text only of values set since the last one.
  struct Slot {
    std::string key;
    std::shared_ptr<const Json> value;
    std::shared_ptr<const std::string> text;
  };
  // In file order.
  using Values = std::vector<Slot>;
  using Change = std::function<bool(Values&)>;
  struct Batch;

  SettingsStore(QString filePath, Values values);
  const Slot* find(const QString& key) const;
  // The file's text of `values`, making the texts that they lack.
  static std::string fileText(Values& values);
  // Writes the file; the error text, or none. Runs on the worker: it touches nothing but its arguments.
  static std::optional<QString> writeFile(const QString& filePath, Values& values);
  // Queues `change` (it says whether it changed the values it is given) and waits until the
  // write that holds it ends; throws that write's error.
  QCoro::Task<void> commit(Change change);
  // Starts writing the queued changes unless a write runs.
  void writeQueued();
  void finishWrite(std::optional<QString> error);
  // The values of `batch` applied to memory when they were written, and its waiters told.
  void settle(Batch& batch, std::optional<QString> error);

  QString filePath_;
  Values values_;
  std::shared_ptr<Batch> queued_;
  std::shared_ptr<Batch> writing_;
  QFuture<std::optional<QString>> writingFile_;
  std::unique_ptr<QThreadPool> worker_;
  // The writes' ends are reported through it; it goes first when the store goes.
  std::unique_ptr<QObject> context_;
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

// Store keys of what is no preference (the preferences: core/Settings.h).
namespace keys {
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

  // A preference: the stored value, or the setting's fallback when the key is absent or holds
  // something else.
  template <class T>
  T value(const Setting<T>& setting) const {
    return decodeSetting(setting, store_->value(QString::fromLatin1(setting.key)));
  }
  // Stores a preference; none removes the key.
  template <class T>
  QCoro::Task<void> setValue(const Setting<T>& setting, std::type_identity_t<T> value);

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
  // The same with texts in UTF-8, as the store holds them.
  QCoro::Task<void> setHistoryTextsUtf8(std::vector<std::string> texts);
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

template <class T>
QCoro::Task<void> PersistenceService::setValue(const Setting<T>& setting, std::type_identity_t<T> value) {
  const QString key = QString::fromLatin1(setting.key);
  if constexpr (IsOptional<T>::value) {
    if (!value) {
      co_await store_->remove(key);
      co_return;
    }
    co_await store_->set(key, SettingCodec<typename T::value_type>::encode(*value));
  } else {
    co_await store_->set(key, SettingCodec<T>::encode(value));
  }
}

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

// Opens the store (moving a file that cannot be read aside and opening again, empty) and seeds the
// first-start values: version, history folder (with the first-run flag), identity, device name.
// Keys that are present are never changed. Throws when the store cannot be opened twice.
QCoro::Task<std::shared_ptr<PersistenceService>> initPersistence(PersistenceInitSteps steps);

}  // namespace qb
