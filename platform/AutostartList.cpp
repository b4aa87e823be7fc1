#include "platform/AutostartList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#if defined(Q_OS_WIN)
#include <QSettings>
#endif

namespace qb::platform {

namespace {

// A value of the Exec key: every argument in double quotes, with the characters that the
// freedesktop desktop-entry format reserves inside quotes escaped, then the whole escaped once more
// for the string type of the key file.
QString quotedExecArgument(const QString& argument) {
  QString quoted;
  for (const QChar c : argument) {
    if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') quoted += u'\\';
    quoted += c;
  }
  quoted = u'"' + quoted + u'"';
  QString escaped;
  for (const QChar c : quoted) {
    if (c == u'\\') escaped += u'\\';
    escaped += c;
  }
  return escaped;
}

// Line breaks would start a new key; control characters are not allowed in a value.
QString plainValue(const QString& text) {
  QString value;
  for (const QChar c : text) value += c.isPrint() ? c : u' ';
  return value;
}

}  // namespace

QString XdgAutostartFolder::userFolder() {
  QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
  if (config.isEmpty() || QDir::isRelativePath(config)) config = QDir::homePath() + QStringLiteral("/.config");
  return config + QStringLiteral("/autostart");
}

QByteArray XdgAutostartFolder::desktopEntry(const QString& name, const QString& program, const QString& arguments) {
  QString exec = quotedExecArgument(program);
  for (const QString& argument : arguments.split(u' ', Qt::SkipEmptyParts))
    exec += u' ' + quotedExecArgument(argument);
  const QString entry = QStringLiteral(
                            "[Desktop Entry]\n"
                            "Type=Application\n"
                            "Name=%1\n"
                            "Exec=%2\n"
                            "Icon=%3\n"
                            "Terminal=false\n"
                            "X-GNOME-Autostart-enabled=true\n")
                            .arg(plainValue(name), exec, QLatin1String(kDesktopEntryId));
  return entry.toUtf8();
}

QString XdgAutostartFolder::entryPath(const QString& name) const {
  // The name is the program's own; separators would leave the folder.
  QString file = name;
  file.replace(u'/', u'_');
  return folder_ + u'/' + file + QStringLiteral(".desktop");
}

bool XdgAutostartFolder::isPresent(const QString& name) {
  const QFileInfo info(entryPath(name));
  // A dangling link or a directory starts nothing: absent, like a registry value of another type.
  return info.exists() && info.isFile();
}

void XdgAutostartFolder::create(const QString& name, const QString& program, const QString& arguments) {
  const QString path = entryPath(name);
  const QFileInfo info(path);
  if (info.isDir() && !info.isSymLink())
    throw AutostartError(QStringLiteral("%1 is a directory").arg(path).toStdString());
  if (!QDir().mkpath(folder_)) throw AutostartError(QStringLiteral("cannot create %1").arg(folder_).toStdString());
  // A link (dangling or not) is replaced by the entry itself, never written through.
  if (info.isSymLink() && !QFile::remove(path))
    throw AutostartError(QStringLiteral("cannot replace the link %1").arg(path).toStdString());
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly))
    throw AutostartError(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()).toStdString());
  file.write(desktopEntry(name, program, arguments));
  if (!file.commit())
    throw AutostartError(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()).toStdString());
}

void XdgAutostartFolder::remove(const QString& name) {
  const QString path = entryPath(name);
  QFile file(path);
  if (!file.remove())
    throw AutostartError(QStringLiteral("cannot remove %1: %2").arg(path, file.errorString()).toStdString());
}

#if defined(Q_OS_WIN)

namespace {

// HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Run through Qt's native settings.
class RunKey : public AutostartList {
 public:
  RunKey()
      : settings_(QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Run"),
                  QSettings::NativeFormat) {}

  bool isPresent(const QString& name) override {
    check();
    // Qt reads REG_SZ, REG_EXPAND_SZ and REG_LINK as text; numbers come back as numbers.
    const QVariant value = settings_.value(name);
    return value.isValid() && value.typeId() == QMetaType::QString;
  }
  void create(const QString& name, const QString& program, const QString& arguments) override {
    settings_.setValue(name, u'"' + QDir::toNativeSeparators(program) + QStringLiteral("\" ") + arguments);
    settings_.sync();
    check();
  }
  void remove(const QString& name) override {
    settings_.remove(name);
    settings_.sync();
    check();
  }

 private:
  void check() {
    if (settings_.status() != QSettings::NoError) throw AutostartError("the Run key cannot be accessed");
  }
  QSettings settings_;
};

}  // namespace

std::unique_ptr<AutostartList> systemAutostartList() { return std::make_unique<RunKey>(); }

#else

std::unique_ptr<AutostartList> systemAutostartList() {
  return std::make_unique<XdgAutostartFolder>(XdgAutostartFolder::userFolder());
}

#endif

}  // namespace qb::platform
