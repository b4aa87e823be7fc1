/*
 * Reads the built-in language file for a choice, asks the picker for a target, then writes the
 * bytes through QSaveFile so the target is replaced only on a successful commit.
 */
#include "locales/LanguageFileExport.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <stdexcept>

#include "texts/LanguageFiles.h"

namespace qb {

QString suggestedLanguageFileName(const QString& appName, std::optional<AppLocale> choice) {
  // No choice gives "<appName> (en).json".
  return appName + QStringLiteral(" (") + localeTag(choice.value_or(AppLocale::en)) + QStringLiteral(").json");
}

QCoro::Task<void> exportLanguageFile(std::optional<AppLocale> choice, QString appName, SaveLocationPicker pick,
                                     QString assetRoot) {
  const QString relative = languageFileAssetPath(choice);
  // Beside the program in a build; under share/quillbay once installed.
  if (assetRoot.isEmpty()) assetRoot = languageFileRoot();
  QFile asset(assetRoot + u'/' + relative);
  // The asset is read before the picker is shown, so an unreadable file ends without asking the
  // user anything.
  if (!asset.open(QIODevice::ReadOnly)) co_return;
  const QByteArray bytes = asset.readAll();
  asset.close();

  auto picking = pick(suggestedLanguageFileName(appName, choice));
  const std::optional<QString> target = co_await std::move(picking);
  if (!target || target->isEmpty()) co_return;

  QSaveFile file(*target);
  // A target that cannot be renamed over (another file system's rules) is still written.
  file.setDirectWriteFallback(true);
  const auto failure = [&] {
    return std::runtime_error(
        QStringLiteral("Cannot write %1: %2").arg(QDir::toNativeSeparators(*target), file.errorString()).toStdString());
  };
  if (!file.open(QIODevice::WriteOnly)) throw failure();
  // A short write or a failed commit throws; until commit, QSaveFile writes to a temporary file
  // that it discards when destroyed.
  if (file.write(bytes) != bytes.size() || !file.commit()) throw failure();
}

}  // namespace qb
