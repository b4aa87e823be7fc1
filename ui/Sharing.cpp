#include "ui/Sharing.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QPointer>
#include <QSaveFile>
#include <QUrl>

#include "core/NextSignal.h"

namespace qb {

QCoro::Task<platform::ShareResult> saveTextWithDialog(QString text) {
  QPointer<QFileDialog> dialog = new QFileDialog(QApplication::activeWindow());
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setAcceptMode(QFileDialog::AcceptSave);
  dialog->setDirectory(QDir::homePath());
  dialog->selectFile(QStringLiteral("text.txt"));
  dialog->setNameFilter(QStringLiteral("*.txt"));
  dialog->open();
  auto chosen = std::make_shared<QStringList>();
  QObject::connect(dialog, &QFileDialog::filesSelected, dialog, [chosen](const QStringList& files) { *chosen = files; });
  co_await nextSignal(dialog.data(), &QDialog::finished);
  if (chosen->isEmpty()) co_return platform::ShareResult::dismissed;
  QSaveFile file(chosen->front());
  if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0 || !file.commit())
    co_return platform::ShareResult::unavailable;
  co_return platform::ShareResult::success;
}

std::shared_ptr<platform::ShareFacility> desktopShareFacility() {
  return std::make_shared<platform::DesktopShareFacility>(
      QDBusConnection::sessionBus(), [](QString text) { return saveTextWithDialog(std::move(text)); },
      [](const QString& folder) { return QDesktopServices::openUrl(QUrl::fromLocalFile(folder)); });
}

}  // namespace qb
