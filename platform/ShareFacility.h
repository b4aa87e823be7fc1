#pragma once

// Handing files or a text to the rest of the desktop. On Linux a file is shown in the file
// manager (org.freedesktop.FileManager1.ShowItems on the session bus; its folder is opened when no
// file manager answers); a text is written to a file of its own, which is shown the same way.

#include <QDBusConnection>
#include <QRect>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace qb::platform {

enum class ShareResult { success, dismissed, unavailable };

class ShareFacility {
 public:
  virtual ~ShareFacility() = default;
  // `anchor` is where on the screen the share window may point (unused where there is none).
  virtual QCoro::Task<ShareResult> shareFiles(QStringList paths, std::optional<QString> text, QRect anchor) = 0;
  virtual QCoro::Task<ShareResult> shareText(QString text, QRect anchor) = 0;
};

class DesktopShareFacility : public ShareFacility {
 public:
  // Opens a folder when no file manager takes the files; true when it could.
  using OpenFolder = std::function<bool(const QString& folder)>;

  // `textFolder` holds the file of a shared text; it keeps the last one only.
  DesktopShareFacility(QDBusConnection bus, QString textFolder, OpenFolder openFolder);

  // Fails with unavailable when a file does not exist; no file manager and no folder opener is
  // unavailable too. The text that goes with files is left out: a file manager takes none.
  QCoro::Task<ShareResult> shareFiles(QStringList paths, std::optional<QString> text, QRect anchor) override;
  // Writes the text (UTF-8) to a new file in the text folder and shares that file; unavailable
  // when it cannot be written.
  QCoro::Task<ShareResult> shareText(QString text, QRect anchor) override;

 private:
  QDBusConnection bus_;
  QString textFolder_;
  OpenFolder openFolder_;
};

}  // namespace qb::platform
