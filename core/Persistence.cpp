#include "core/Persistence.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <limits>

#include "platform/SystemInfo.h"

namespace qb {

namespace {

using Json = SettingsStore::Json;

std::string keyOf(const QString& key) { return key.toStdString(); }

std::optional<int> toInt(std::optional<qint64> value) {
  if (!value || *value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max()) {
    return std::nullopt;
  }
  return static_cast<int>(*value);
}

}  // namespace

QString themeModeName(ThemeMode mode) {
  switch (mode) {
    case ThemeMode::light:
      return QStringLiteral("light");
    case ThemeMode::dark:
      return QStringLiteral("dark");
    case ThemeMode::system:
      break;
  }
  return QStringLiteral("system");
}

ThemeMode themeModeFromName(const QString& name) {
  if (name == u"light") return ThemeMode::light;
  if (name == u"dark") return ThemeMode::dark;
  return ThemeMode::system;
}

// ---- SettingsStore

QCoro::Task<std::unique_ptr<SettingsStore>> SettingsStore::open(QString filePath) {
  QFile file(filePath);
  Json values = Json::object();
  if (file.exists()) {
    if (!file.open(QIODevice::ReadOnly)) {
      throw SettingsStoreError(
          QStringLiteral("Cannot read %1: %2").arg(QDir::toNativeSeparators(filePath), file.errorString()).toStdString());
    }
    const QByteArray bytes = file.readAll();
    if (!bytes.trimmed().isEmpty()) {
      Json parsed = Json::parse(bytes.constBegin(), bytes.constEnd(), nullptr, /*allow_exceptions=*/false);
      if (parsed.is_discarded()) {
        throw SettingsStoreError(
            QStringLiteral("%1 is not valid JSON").arg(QDir::toNativeSeparators(filePath)).toStdString());
      }
      if (!parsed.is_object()) {
        throw SettingsStoreError(
            QStringLiteral("%1 does not hold a JSON object").arg(QDir::toNativeSeparators(filePath)).toStdString());
      }
      values = std::move(parsed);
    }
  }
  co_return std::unique_ptr<SettingsStore>(new SettingsStore(std::move(filePath), std::move(values)));
}

bool SettingsStore::contains(const QString& key) const { return values_.contains(keyOf(key)); }

const SettingsStore::Json* SettingsStore::value(const QString& key) const {
  const auto it = values_.find(keyOf(key));
  return it == values_.end() ? nullptr : &*it;
}

QStringList SettingsStore::keys() const {
  QStringList result;
  for (const auto& item : values_.items()) result << QString::fromStdString(item.key());
  return result;
}

void SettingsStore::write(const Json& values) const {
  const QFileInfo info(filePath_);
  if (!QDir().mkpath(info.absolutePath())) {
    throw SettingsStoreError(
        QStringLiteral("Cannot create folder %1").arg(QDir::toNativeSeparators(info.absolutePath())).toStdString());
  }
  QSaveFile file(filePath_);
  if (!file.open(QIODevice::WriteOnly)) {
    throw SettingsStoreError(
        QStringLiteral("Cannot write %1: %2").arg(QDir::toNativeSeparators(filePath_), file.errorString()).toStdString());
  }
  file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  const std::string text = values.dump(-1, ' ', false, Json::error_handler_t::replace);
  if (file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size()) ||
      !file.commit()) {
    throw SettingsStoreError(
        QStringLiteral("Cannot write %1: %2").arg(QDir::toNativeSeparators(filePath_), file.errorString()).toStdString());
  }
}

QCoro::Task<void> SettingsStore::set(QString key, Json value) {
  Json next = values_;
  next[keyOf(key)] = std::move(value);
  write(next);
  values_ = std::move(next);
  co_return;
}

QCoro::Task<void> SettingsStore::remove(QString key) {
  if (!contains(key)) co_return;
  Json next = values_;
  next.erase(keyOf(key));
  write(next);
  values_ = std::move(next);
}

QCoro::Task<void> SettingsStore::clear() {
  const Json next = Json::object();
  write(next);
  values_ = next;
  co_return;
}

// ---- folders and names

QString applicationSupportFolder() {
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
  if (folder.isEmpty()) throw SettingsStoreError("The application-support folder cannot be found");
  return folder;
}

QString settingsFilePath(const QString& supportFolder) {
  return QDir(supportFolder).filePath(QStringLiteral("settings.json"));
}

QString defaultHistoryFolder(const QString& supportFolder) {
  return QDir::toNativeSeparators(QDir(supportFolder).filePath(QStringLiteral("History")));
}

QString defaultHistoryFolder() { return defaultHistoryFolder(applicationSupportFolder()); }

QString defaultDeviceName() {
  const QString name = platform::computerName();
  return name.isEmpty() ? defaults::deviceName : name;
}

// ---- PersistenceService: primitives

PersistenceService::PersistenceService(std::unique_ptr<SettingsStore> store, QString supportFolder)
    : store_(std::move(store)), supportFolder_(std::move(supportFolder)) {}

QCoro::Task<std::shared_ptr<PersistenceService>> PersistenceService::open(QString supportFolder) {
  auto store = co_await SettingsStore::open(settingsFilePath(supportFolder));
  co_return std::make_shared<PersistenceService>(std::move(store), std::move(supportFolder));
}

std::optional<QString> PersistenceService::getString(const QString& key) const {
  const Json* v = store_->value(key);
  if (!v || !v->is_string()) return std::nullopt;
  return QString::fromStdString(v->get<std::string>());
}

std::optional<qint64> PersistenceService::getInt(const QString& key) const {
  const Json* v = store_->value(key);
  if (!v) return std::nullopt;
  if (v->is_number_unsigned()) {
    const auto u = v->get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(std::numeric_limits<qint64>::max())) return std::nullopt;
    return static_cast<qint64>(u);
  }
  if (v->is_number_integer()) return v->get<std::int64_t>();
  return std::nullopt;
}

std::optional<bool> PersistenceService::getBool(const QString& key) const {
  const Json* v = store_->value(key);
  if (!v || !v->is_boolean()) return std::nullopt;
  return v->get<bool>();
}

std::optional<double> PersistenceService::getDouble(const QString& key) const {
  const Json* v = store_->value(key);
  if (!v || !v->is_number()) return std::nullopt;
  return v->get<double>();
}

std::optional<QStringList> PersistenceService::getStringList(const QString& key) const {
  const Json* v = store_->value(key);
  if (!v || !v->is_array()) return std::nullopt;
  QStringList result;
  result.reserve(static_cast<qsizetype>(v->size()));
  // Elements that are not texts are skipped: one damaged element must not cost the whole list.
  for (const Json& element : *v) {
    if (element.is_string()) result << QString::fromStdString(element.get<std::string>());
  }
  return result;
}

QCoro::Task<void> PersistenceService::setString(QString key, QString value) {
  co_await store_->set(std::move(key), Json(value.toStdString()));
}

QCoro::Task<void> PersistenceService::setInt(QString key, qint64 value) {
  co_await store_->set(std::move(key), Json(static_cast<std::int64_t>(value)));
}

QCoro::Task<void> PersistenceService::setBool(QString key, bool value) {
  co_await store_->set(std::move(key), Json(value));
}

QCoro::Task<void> PersistenceService::setDouble(QString key, double value) {
  co_await store_->set(std::move(key), Json(value));
}

QCoro::Task<void> PersistenceService::setStringList(QString key, QStringList value) {
  Json array = Json::array();
  for (const QString& element : value) array.push_back(element.toStdString());
  co_await store_->set(std::move(key), std::move(array));
}

QCoro::Task<void> PersistenceService::removeSettingsKey(QString key) { co_await store_->remove(std::move(key)); }

QCoro::Task<void> PersistenceService::clearSettingsStore() { co_await store_->clear(); }

// ---- PersistenceService: settings

QString PersistenceService::getDeviceName() const { return getString(keys::alias).value_or(defaults::deviceName); }
int PersistenceService::getPort() const { return toInt(getInt(keys::port)).value_or(defaults::port); }
bool PersistenceService::getMulticastScan() const {
  return getBool(keys::multicastScan).value_or(defaults::multicastScan);
}
QString PersistenceService::getMulticastGroup() const {
  return getString(keys::multicastGroup).value_or(defaults::multicastGroup);
}
std::optional<int> PersistenceService::getMulticastPort() const { return toInt(getInt(keys::multicastPort)); }
bool PersistenceService::getFullNetScan() const { return getBool(keys::fullNetScan).value_or(defaults::fullNetScan); }
std::optional<QString> PersistenceService::getScanIpRange() const { return getString(keys::scanIpRange); }
ThemeMode PersistenceService::getThemeMode() const {
  const auto name = getString(keys::themeMode);
  return name ? themeModeFromName(*name) : defaults::themeMode;
}
std::optional<QColor> PersistenceService::getPrimaryColor() const {
  const auto value = getInt(keys::primaryColor);
  if (!value) return std::nullopt;
  // The low 32 bits are the ARGB value (also when a writer stored it as a negative 32-bit int).
  return QColor::fromRgba(static_cast<QRgb>(static_cast<quint64>(*value) & 0xFFFFFFFFu));
}
std::optional<AppLocale> PersistenceService::getLocale() const {
  const auto tag = getString(keys::locale);
  if (!tag) return std::nullopt;
  return appLocaleFromTag(*tag);
}
QString PersistenceService::getHistoryPath() const { return getString(keys::historyPath).value_or(QString()); }
int PersistenceService::getHistoryDepth() const {
  return toInt(getInt(keys::historyDepth)).value_or(defaults::historyDepth);
}
bool PersistenceService::getAutostart() const { return getBool(keys::autostart).value_or(defaults::autostart); }
bool PersistenceService::getCloseToTray() const { return getBool(keys::closeToTray).value_or(defaults::closeToTray); }
bool PersistenceService::getSaveHistory() const { return getBool(keys::saveHistory).value_or(defaults::saveHistory); }
bool PersistenceService::getPreserveFormatting() const {
  return getBool(keys::preserveFormatting).value_or(defaults::preserveFormatting);
}
bool PersistenceService::getBlockUnpaired() const {
  return getBool(keys::blockUnpaired).value_or(defaults::blockUnpaired);
}
bool PersistenceService::getHideUnpaired() const { return getBool(keys::hideUnpaired).value_or(defaults::hideUnpaired); }
int PersistenceService::getHideDeviceTypes() const {
  return toInt(getInt(keys::hideDeviceTypes)).value_or(defaults::hideDeviceTypes);
}
bool PersistenceService::getShortenIp() const { return getBool(keys::shortenIp).value_or(defaults::shortenIp); }
double PersistenceService::getSplitSize() const { return getDouble(keys::splitSize).value_or(defaults::splitSize); }

QCoro::Task<void> PersistenceService::setDeviceName(QString name) { co_await setString(keys::alias, std::move(name)); }
QCoro::Task<void> PersistenceService::setPort(int port) { co_await setInt(keys::port, port); }
QCoro::Task<void> PersistenceService::setMulticastScan(bool on) { co_await setBool(keys::multicastScan, on); }
QCoro::Task<void> PersistenceService::setMulticastGroup(QString group) {
  co_await setString(keys::multicastGroup, std::move(group));
}
QCoro::Task<void> PersistenceService::setMulticastPort(std::optional<int> port) {
  if (port) {
    co_await setInt(keys::multicastPort, *port);
  } else {
    co_await removeSettingsKey(keys::multicastPort);
  }
}
QCoro::Task<void> PersistenceService::setFullNetScan(bool on) { co_await setBool(keys::fullNetScan, on); }
QCoro::Task<void> PersistenceService::setScanIpRange(std::optional<QString> range) {
  if (range) {
    co_await setString(keys::scanIpRange, std::move(*range));
  } else {
    co_await removeSettingsKey(keys::scanIpRange);
  }
}
QCoro::Task<void> PersistenceService::setThemeMode(ThemeMode mode) {
  co_await setString(keys::themeMode, themeModeName(mode));
}
QCoro::Task<void> PersistenceService::setPrimaryColor(std::optional<QColor> color) {
  if (color) {
    co_await setInt(keys::primaryColor, static_cast<qint64>(color->rgba()));
  } else {
    co_await removeSettingsKey(keys::primaryColor);
  }
}
QCoro::Task<void> PersistenceService::setLocale(std::optional<AppLocale> locale) {
  if (locale) {
    co_await setString(keys::locale, localeTag(*locale));
  } else {
    co_await removeSettingsKey(keys::locale);
  }
}
QCoro::Task<void> PersistenceService::setHistoryDepth(int depth) { co_await setInt(keys::historyDepth, depth); }
QCoro::Task<void> PersistenceService::setAutostart(bool on) { co_await setBool(keys::autostart, on); }
QCoro::Task<void> PersistenceService::setCloseToTray(bool on) { co_await setBool(keys::closeToTray, on); }
QCoro::Task<void> PersistenceService::setSaveHistory(bool on) { co_await setBool(keys::saveHistory, on); }
QCoro::Task<void> PersistenceService::setPreserveFormatting(bool on) {
  co_await setBool(keys::preserveFormatting, on);
}
QCoro::Task<void> PersistenceService::setBlockUnpaired(bool on) { co_await setBool(keys::blockUnpaired, on); }
QCoro::Task<void> PersistenceService::setHideUnpaired(bool on) { co_await setBool(keys::hideUnpaired, on); }
QCoro::Task<void> PersistenceService::setHideDeviceTypes(int bits) { co_await setInt(keys::hideDeviceTypes, bits); }
QCoro::Task<void> PersistenceService::setShortenIp(bool on) { co_await setBool(keys::shortenIp, on); }
QCoro::Task<void> PersistenceService::setSplitSize(double size) { co_await setDouble(keys::splitSize, size); }

QCoro::Task<void> PersistenceService::setPrivateKey(QString text) {
  co_await setString(keys::privateKey, std::move(text));
}
QCoro::Task<void> PersistenceService::setCertificate(QString text) {
  co_await setString(keys::certificate, std::move(text));
}
QCoro::Task<void> PersistenceService::setFingerprint(QString text) {
  co_await setString(keys::fingerprint, std::move(text));
}

QStringList PersistenceService::historyTexts() const { return getStringList(keys::history).value_or(QStringList()); }
QCoro::Task<void> PersistenceService::setHistoryTexts(QStringList texts) {
  co_await setStringList(keys::history, std::move(texts));
}
QStringList PersistenceService::favoriteDeviceTexts() const {
  return getStringList(keys::devices).value_or(QStringList());
}
QCoro::Task<void> PersistenceService::setFavoriteDeviceTexts(QStringList texts) {
  co_await setStringList(keys::devices, std::move(texts));
}

WindowGeometry PersistenceService::readWindowGeometry() const {
  WindowGeometry geometry;
  const auto width = getDouble(keys::windowWidth);
  const auto height = getDouble(keys::windowHeight);
  if (width && height) geometry.size = QSizeF(*width, *height);
  const auto x = getDouble(keys::windowPosX);
  const auto y = getDouble(keys::windowPosY);
  if (x && y) geometry.position = QPointF(*x, *y);
  return geometry;
}
QCoro::Task<void> PersistenceService::setWindowPositionX(double x) { co_await setDouble(keys::windowPosX, x); }
QCoro::Task<void> PersistenceService::setWindowPositionY(double y) { co_await setDouble(keys::windowPosY, y); }
QCoro::Task<void> PersistenceService::setWindowWidth(double width) { co_await setDouble(keys::windowWidth, width); }
QCoro::Task<void> PersistenceService::setWindowHeight(double height) {
  co_await setDouble(keys::windowHeight, height);
}

QCoro::Task<void> PersistenceService::resetAllData() {
  const QString folder = getString(keys::historyPath).value_or(defaultHistoryFolder(supportFolder_));
  // An empty or relative path would name the working directory or a folder below it: skip it.
  if (!folder.isEmpty() && QDir::isAbsolutePath(folder) && !QDir(folder).isRoot()) {
    QDir(folder).removeRecursively();
  }
  co_await clearSettingsStore();
}

// ---- first start

QCoro::Task<std::shared_ptr<PersistenceService>> initPersistence(PersistenceInitSteps steps) {
  // 1. Open the store; a file that cannot be opened is deleted and the store opened again.
  const QString supportFolder = steps.supportFolder.isEmpty() ? applicationSupportFolder() : steps.supportFolder;
  std::shared_ptr<PersistenceService> service;
  try {
    service = co_await PersistenceService::open(supportFolder);
  } catch (const SettingsStoreError&) {
  }
  if (!service) {
    const QString path = settingsFilePath(supportFolder);
    QFile file(path);
    if (file.exists() && !file.remove()) {
      throw SettingsStoreError(
          QStringLiteral("Cannot delete %1: %2").arg(QDir::toNativeSeparators(path), file.errorString()).toStdString());
    }
    service = co_await PersistenceService::open(supportFolder);
  }
  PersistenceService& p = *service;

  // 2. Locale.
  if (steps.applyLocale) co_await steps.applyLocale(p);

  // 3. Version.
  if (!p.contains(keys::version)) co_await p.setInt(keys::version, 1);

  // 4. History folder; its absence marks the first start.
  if (!p.contains(keys::historyPath)) {
    p.setFirstRun(true);
    const QString historyFolder = defaultHistoryFolder(supportFolder);
    co_await p.setString(keys::historyPath, historyFolder);
  }

  // 5. Identity.
  if (steps.seedIdentity) co_await steps.seedIdentity(p);

  // 6. Device name.
  // (No conditional expression inside the co_await: g++ 12 destroys its temporary twice.)
  if (!p.contains(keys::alias)) {
    QString name = defaultDeviceName();
    if (steps.deviceName) name = steps.deviceName();
    co_await p.setString(keys::alias, name);
  }

  co_return service;
}

}  // namespace qb
