#include "core/Persistence.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QFutureWatcher>
#include <QPointer>
#include <QStandardPaths>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <coroutine>
#include <limits>
#include <utility>
#include <vector>

#include "core/Logger.h"
#include "core/StoreRecovery.h"
#include "platform/SystemInfo.h"

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace qb {

namespace {

using Json = SettingsStore::Json;

std::string keyOf(const QString& key) { return key.toStdString(); }

}  // namespace

// ---- SettingsStore

QCoro::Task<std::unique_ptr<SettingsStore>> SettingsStore::open(QString filePath) {
  QFile file(filePath);
  Json parsed = Json::object();
  if (file.exists()) {
    if (!file.open(QIODevice::ReadOnly)) {
      throw SettingsStoreError(
          QStringLiteral("Cannot read %1: %2").arg(QDir::toNativeSeparators(filePath), file.errorString()).toStdString());
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
      throw SettingsStoreError(
          QStringLiteral("Cannot read %1: %2").arg(QDir::toNativeSeparators(filePath), file.errorString()).toStdString());
    }
    if (!bytes.trimmed().isEmpty()) {
      parsed = Json::parse(bytes.constBegin(), bytes.constEnd(), nullptr, /*allow_exceptions=*/false);
      if (parsed.is_discarded()) {
        throw SettingsStoreError(
            QStringLiteral("%1 is not valid JSON").arg(QDir::toNativeSeparators(filePath)).toStdString());
      }
      if (!parsed.is_object()) {
        throw SettingsStoreError(
            QStringLiteral("%1 does not hold a JSON object").arg(QDir::toNativeSeparators(filePath)).toStdString());
      }
    }
  }
  Values values;
  values.reserve(parsed.size());
  for (auto& [key, value] : parsed.items()) values.push_back({key, std::make_shared<const Json>(std::move(value)), nullptr});
  co_return std::unique_ptr<SettingsStore>(new SettingsStore(std::move(filePath), std::move(values)));
}

const SettingsStore::Slot* SettingsStore::find(const QString& key) const {
  const std::string name = keyOf(key);
  const auto it = std::find_if(values_.begin(), values_.end(), [&name](const Slot& slot) { return slot.key == name; });
  return it == values_.end() ? nullptr : &*it;
}

bool SettingsStore::contains(const QString& key) const { return find(key) != nullptr; }

const SettingsStore::Json* SettingsStore::value(const QString& key) const {
  const Slot* slot = find(key);
  return slot ? slot->value.get() : nullptr;
}

QStringList SettingsStore::keys() const {
  QStringList result;
  for (const Slot& slot : values_) result << QString::fromStdString(slot.key);
  return result;
}

std::string SettingsStore::fileText(Values& values) {
  // As the values' object would dump itself: {"key":value,...} without spaces.
  const auto dumped = [](const Json& json) { return json.dump(-1, ' ', false, Json::error_handler_t::replace); };
  std::vector<std::string> keys;
  keys.reserve(values.size());
  size_t size = 2;
  for (Slot& slot : values) {
    if (!slot.text) slot.text = std::make_shared<const std::string>(dumped(*slot.value));
    keys.push_back(dumped(Json(slot.key)));
    size += keys.back().size() + slot.text->size() + 2;
  }
  std::string text;
  text.reserve(size);
  text += '{';
  for (size_t i = 0; i < values.size(); ++i) {
    if (i > 0) text += ',';
    text += keys[i];
    text += ':';
    text += *values[i].text;
  }
  text += '}';
  return text;
}

namespace {

#ifdef Q_OS_UNIX

// The file that a write at `filePath` replaces: a link is followed, as QSaveFile follows it, so
// that the link stays and the file it leads to is replaced.
QString replacedFile(const QString& filePath) {
  QFileInfo file(filePath);
  if (!file.isSymLink()) return filePath;
  int depth = 128;
  while (--depth > 0 && file.isSymLink()) file.setFile(file.symLinkTarget());
  return depth > 0 ? file.filePath() : filePath;
}

// Writes `text` to a new file beside the replaced one, flushes it to the disk and renames it over
// that file: a failure at any step leaves the old file as it was and removes the new one. The
// same steps as QSaveFile's, without its look-ups and its extra link of an unnamed file.
std::optional<QString> replaceFileText(const QString& filePath, const std::string& text) {
  const auto failure = [&filePath](int error) {
    return QStringLiteral("Cannot write %1: %2").arg(QDir::toNativeSeparators(filePath), qt_error_string(error));
  };
  const QString target = replacedFile(filePath);
  const QByteArray path = QFile::encodeName(target);
  // As QSaveFile: a file its owner made read-only is not replaced.
  if (::access(path.constData(), W_OK) != 0 && errno != ENOENT) return failure(errno);
  QByteArray temporary = path + ".XXXXXX";
  // Readable by the owner only (it holds the private key); the folder is made when the file
  // cannot be made without it, not looked up on every write.
  int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  int error = fd < 0 ? errno : 0;
  if (fd < 0 && error == ENOENT) {
    const QString folder = QFileInfo(target).absolutePath();
    if (!QFileInfo::exists(folder)) {
      if (!QDir().mkpath(folder)) return QStringLiteral("Cannot create folder %1").arg(QDir::toNativeSeparators(folder));
      temporary = path + ".XXXXXX";
      fd = ::mkostemp(temporary.data(), O_CLOEXEC);
      error = fd < 0 ? errno : 0;
    }
  }
  if (fd < 0) return failure(error);
  const auto abandon = [&](int error) {
    if (fd >= 0) ::close(fd);
    ::unlink(temporary.constData());
    return failure(error);
  };
  const char* data = text.data();
  size_t left = text.size();
  while (left > 0) {
    const ssize_t written = ::write(fd, data, left);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return abandon(written < 0 ? errno : EIO);
    data += written;
    left -= size_t(written);
  }
  if (::fdatasync(fd) != 0) return abandon(errno);
  const int closed = ::close(fd);
  fd = -1;
  if (closed != 0) return abandon(errno);
  if (::rename(temporary.constData(), path.constData()) != 0) return abandon(errno);
  return std::nullopt;
}

#else

std::optional<QString> replaceFileText(const QString& filePath, const std::string& text) {
  // Unbuffered: a buffered QSaveFile flushes its last bytes inside commit(), loses the error of
  // that flush (a full disk) and renames the short file over the good one.
  QSaveFile file(filePath);
  auto failure = [&] {
    return QStringLiteral("Cannot write %1: %2").arg(QDir::toNativeSeparators(filePath), file.errorString());
  };
  constexpr auto mode = QIODevice::WriteOnly | QIODevice::Unbuffered;
  // The folder is made when the file cannot be opened without it: not looked up on every write.
  if (!file.open(mode)) {
    const QString folder = QFileInfo(filePath).absolutePath();
    if (QFileInfo::exists(folder)) return failure();
    if (!QDir().mkpath(folder)) return QStringLiteral("Cannot create folder %1").arg(QDir::toNativeSeparators(folder));
    if (!file.open(mode)) return failure();
  }
  file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  const char* data = text.data();
  qint64 left = static_cast<qint64>(text.size());
  // A save file that is not committed is discarded: the store file stays as it was.
  while (left > 0) {
    const qint64 written = file.write(data, left);
    if (written <= 0) return failure();
    data += written;
    left -= written;
  }
  if (file.error() != QFileDevice::NoError || !file.flush() || !file.commit()) return failure();
  return std::nullopt;
}

#endif

}  // namespace

std::optional<QString> SettingsStore::writeFile(const QString& filePath, Values& values) {
  return replaceFileText(filePath, fileText(values));
}

// Changes asked for while no write of theirs has started; written together, in order.
struct SettingsStore::Batch {
  std::vector<Change> changes;
  // The values after the changes; read by the worker while it writes them, by nobody else then.
  // A copy of the slots: the values themselves are shared, never changed in place.
  std::shared_ptr<Values> values;
  std::optional<QString> error;
  bool done = false;
  std::vector<std::coroutine_handle<>> waiters;

  // Applies the changes, in order, to a copy of `from`; whether any changed it.
  bool apply(const Values& from) {
    values = std::make_shared<Values>(from);
    bool changed = false;
    for (Change& change : changes) changed = change(*values) || changed;
    return changed;
  }

  struct Awaiter {
    std::shared_ptr<Batch> batch;
    bool await_ready() const { return batch->done; }
    void await_suspend(std::coroutine_handle<> waiter) { batch->waiters.push_back(waiter); }
    void await_resume() const {}
  };
};

SettingsStore::SettingsStore(QString filePath, Values values)
    : filePath_(std::move(filePath)),
      values_(std::move(values)),
      worker_(std::make_unique<QThreadPool>()),
      context_(std::make_unique<QObject>()) {
  worker_->setMaxThreadCount(1);
}

// What is pending is written before the store goes. Its waiters are not resumed: what awaits a
// write goes with the store.
SettingsStore::~SettingsStore() {
  context_.reset();
  if (writing_) {
    writingFile_.waitForFinished();
    settle(*writing_, writingFile_.result());
    writing_.reset();
  }
  if (const std::shared_ptr<Batch> batch = std::exchange(queued_, nullptr))
    settle(*batch, batch->apply(values_) ? writeFile(filePath_, *batch->values) : std::nullopt);
}

QCoro::Task<void> SettingsStore::commit(Change change) {
  if (!queued_) queued_ = std::make_shared<Batch>();
  const std::shared_ptr<Batch> batch = queued_;
  batch->changes.push_back(std::move(change));
  writeQueued();
  // A named awaiter: g++ 12 destroys a brace-initialised temporary of an awaited expression twice.
  Batch::Awaiter written{batch};
  co_await written;
  if (batch->error) throw SettingsStoreError(batch->error->toStdString());
}

void SettingsStore::writeQueued() {
  if (writing_ || !queued_) return;
  std::shared_ptr<Batch> batch = std::exchange(queued_, nullptr);
  if (!batch->apply(values_)) {
    settle(*batch, std::nullopt);
    return;
  }
  writing_ = std::move(batch);
  writingFile_ = QtConcurrent::run(worker_.get(), [path = filePath_, values = writing_->values] {
    return writeFile(path, *values);
  });
  auto* watcher = new QFutureWatcher<std::optional<QString>>(context_.get());
  QObject::connect(watcher, &QFutureWatcherBase::finished, context_.get(), [this, watcher] {
    watcher->deleteLater();
    finishWrite(writingFile_.result());
  });
  watcher->setFuture(writingFile_);
}

void SettingsStore::finishWrite(std::optional<QString> error) {
  const std::shared_ptr<Batch> batch = std::exchange(writing_, nullptr);
  const QPointer<QObject> alive = context_.get();
  settle(*batch, std::move(error));
  if (alive) writeQueued();
}

void SettingsStore::settle(Batch& batch, std::optional<QString> error) {
  batch.error = std::move(error);
  if (!batch.error && batch.values) values_ = std::move(*batch.values);
  batch.done = true;
  // At once, so that what follows a write sees its values in the same turn of the event loop;
  // a waiter may end the store, and those after it are then left alone.
  const QPointer<QObject> alive = context_.get();
  for (const std::coroutine_handle<> waiter : std::exchange(batch.waiters, {})) {
    if (!alive) break;
    waiter.resume();
  }
}

// Each change is made as a task of its own before it is awaited: g++ 12 destroys the std::function
// that a lambda argument of an awaited call converts to twice.
QCoro::Task<void> SettingsStore::set(QString key, Json value) {
  auto committing = commit([key = keyOf(key), value = std::make_shared<const Json>(std::move(value))](Values& values) {
    const auto it = std::find_if(values.begin(), values.end(), [&key](const Slot& slot) { return slot.key == key; });
    if (it == values.end()) {
      values.push_back({key, value, nullptr});
    } else {
      it->value = value;
      it->text = nullptr;
    }
    return true;
  });
  co_await std::move(committing);
}

QCoro::Task<void> SettingsStore::remove(QString key) {
  auto committing = commit([key = keyOf(key)](Values& values) {
    return std::erase_if(values, [&key](const Slot& slot) { return slot.key == key; }) > 0;
  });
  co_await std::move(committing);
}

QCoro::Task<void> SettingsStore::clear() {
  auto committing = commit([](Values& values) {
    values.clear();
    return true;
  });
  co_await std::move(committing);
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
  return name.isEmpty() ? settings::deviceName.fallback : name;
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

// ---- PersistenceService: identity, lists, window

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
QCoro::Task<void> PersistenceService::setHistoryTextsUtf8(std::vector<std::string> texts) {
  Json array = Json::array();
  for (std::string& text : texts) array.push_back(std::move(text));
  co_await store_->set(QString::fromLatin1(keys::history), std::move(array));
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
  const QString folder = getString(QString::fromLatin1(settings::historyPath.key)).value_or(defaultHistoryFolder(supportFolder_));
  // An empty or relative path would name the working directory or a folder below it: skip it.
  if (!folder.isEmpty() && QDir::isAbsolutePath(folder) && !QDir(folder).isRoot()) {
    QDir(folder).removeRecursively();
  }
  co_await clearSettingsStore();
}

// ---- first start

namespace {

// Moves a store file that cannot be read to "<path>.damaged-<UTC time>"; returns the new path.
QString moveDamagedStoreAside(const QString& path, const QDateTime& now) {
  const QString stamp = now.toUTC().toString(QStringLiteral("yyyyMMdd-HHmmss"));
  QString target = QStringLiteral("%1.damaged-%2").arg(path, stamp);
  for (int n = 2; QFileInfo::exists(target); ++n) target = QStringLiteral("%1.damaged-%2-%3").arg(path, stamp).arg(n);
  if (!QDir().rename(path, target)) {
    throw SettingsStoreError(
        QStringLiteral("Cannot move %1 aside").arg(QDir::toNativeSeparators(path)).toStdString());
  }
  return target;
}

}  // namespace

QCoro::Task<std::shared_ptr<PersistenceService>> initPersistence(PersistenceInitSteps steps) {
  // 1. Open the store. A file that exists but cannot be read (damaged, a folder, unreadable) is
  // moved aside, never deleted: it may hold the identity and the pairings. Then the store is
  // opened again, empty.
  const QString supportFolder = steps.supportFolder.isEmpty() ? applicationSupportFolder() : steps.supportFolder;
  std::shared_ptr<PersistenceService> service;
  QString openError;
  try {
    service = co_await PersistenceService::open(supportFolder);
  } catch (const SettingsStoreError& e) {
    openError = QString::fromUtf8(e.what());
  }
  QString damagedCopy;
  if (!service) {
    const QString path = settingsFilePath(supportFolder);
    if (QFileInfo::exists(path)) damagedCopy = moveDamagedStoreAside(path, QDateTime::currentDateTimeUtc());
    Logger("Init").warning(QStringLiteral("Settings could not be read; moved to %1, starting with new settings.")
                               .arg(QDir::toNativeSeparators(damagedCopy)),
                           openError);
    service = co_await PersistenceService::open(supportFolder);
    if (!damagedCopy.isEmpty()) co_await service->setString(kDamagedStoreCopyKey, damagedCopy);
  }
  PersistenceService& p = *service;

  // 2. Locale.
  if (steps.applyLocale) co_await steps.applyLocale(p);

  // 3. Version.
  if (!p.contains(keys::version)) co_await p.setInt(keys::version, 1);

  // 4. History folder; its absence marks the first start.
  if (!p.contains(QString::fromLatin1(settings::historyPath.key))) {
    p.setFirstRun(true);
    const QString historyFolder = defaultHistoryFolder(supportFolder);
    co_await p.setValue(settings::historyPath, historyFolder);
  }

  // 5. Identity.
  if (steps.seedIdentity) co_await steps.seedIdentity(p);

  // 6. Device name.
  // (No conditional expression inside the co_await: g++ 12 destroys its temporary twice.)
  if (!p.contains(QString::fromLatin1(settings::deviceName.key))) {
    QString name = defaultDeviceName();
    if (steps.deviceName) name = steps.deviceName();
    co_await p.setValue(settings::deviceName, name);
  }

  co_return service;
}

}  // namespace qb
