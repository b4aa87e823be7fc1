/*
 * Collects what a diagnostics view shows about a Linux machine: the host name, core count, memory
 * from /proc/meminfo, the user from the environment, the kernel version split into numbers,
 * distribution values from /etc/os-release and the screens of a running GUI application. Both
 * records become brace-wrapped "name: value" text through the field and braced helpers, and
 * decimalText gives every floating-point value the same shape. Nothing is cached, so each read
 * function asks the system again on every call.
 */
#include "platform/SystemDetails.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QLocale>
#include <QRegularExpression>
#include <QScreen>
#include <QStringList>
#include <QSysInfo>
#include <QThread>

namespace qb::platform {

namespace {

QString field(const char* name, const QString& value) { return QLatin1StringView(name) + QStringLiteral(": ") + value; }
QString field(const char* name, qint64 value) { return field(name, QString::number(value)); }

// Joins the fields with ", " inside braces: {"a: 1", "b: 2"} gives "{a: 1, b: 2}", and an empty
// list gives "{}".
QString braced(const QStringList& fields) { return u'{' + fields.join(QStringLiteral(", ")) + u'}'; }

// A missing or unreadable file gives an empty string, so no pattern matches and the fields it
// feeds keep their defaults; at most 64 KiB are read.
QString readSmallFile(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.read(64 * 1024));
}

// The value of KEY=value (quotes removed) in an os-release file.
QString osReleaseValue(const QString& text, const QString& key) {
  // The pattern is anchored at a line start in multiline mode, so key ID matches ID=x but not
  // VERSION_ID=y; NAME="Example OS" and NAME=Example OS both give Example OS.
  const QRegularExpression line(QStringLiteral("^%1=\"?([^\"\\n]*)\"?$").arg(key), QRegularExpression::MultilineOption);
  const auto match = line.match(text);
  return match.hasMatch() ? match.captured(1) : QString();
}

}  // namespace

QString DeviceInformation::toString() const {
  return braced({field("computerName", computerName), field("numberOfCores", numberOfCores),
                 field("systemMemoryInMegabytes", systemMemoryInMegabytes), field("userName", userName),
                 field("majorVersion", majorVersion), field("minorVersion", minorVersion),
                 field("buildNumber", buildNumber), field("platformId", platformId), field("csdVersion", csdVersion),
                 field("servicePackMajor", servicePackMajor), field("servicePackMinor", servicePackMinor),
                 field("suitMask", suitMask), field("productType", productType), field("reserved", reserved),
                 field("buildLab", buildLab), field("buildLabEx", buildLabEx),
                 field("displayVersion", displayVersion), field("editionId", editionId),
                 field("installDate", installDate), field("productId", productId), field("productName", productName),
                 field("registeredOwner", registeredOwner), field("releaseId", releaseId),
                 field("deviceId", deviceId)});
}

QString decimalText(double value) {
  // The shortest digits that read back as the same value, never in exponent form.
  QString text = QString::number(value, 'f', QLocale::FloatingPointShortest);
  // 1280 prints as "1280" and gains ".0", 1.5 stays "1.5", and -3 becomes "-3.0"; "nan" and "inf"
  // contain an n or an i and are left unchanged.
  if (!text.contains(u'.') && !text.contains(u'n') && !text.contains(u'i')) text += QStringLiteral(".0");
  return text;
}

QString DisplayInformation::toString() const {
  const QString size = braced({field("width", decimalText(width)), field("height", decimalText(height))});
  const QString position = braced({field("dx", decimalText(visibleX)), field("dy", decimalText(visibleY))});
  const QString visible =
      braced({field("width", decimalText(visibleWidth)), field("height", decimalText(visibleHeight))});
  return braced({field("id", id), field("name", name), field("size", size), field("visiblePosition", position),
                 field("visibleSize", visible), field("scaleFactor", decimalText(scaleFactor))});
}

DeviceInformation readDeviceInformation() {
  DeviceInformation info;
  info.computerName = QSysInfo::machineHostName();
  info.numberOfCores = QThread::idealThreadCount();
  const QString meminfo = readSmallFile(QStringLiteral("/proc/meminfo"));
  const auto total = QRegularExpression(QStringLiteral("MemTotal:\\s+(\\d+) kB")).match(meminfo);
  // "MemTotal: 16384000 kB" gives 16384000 / 1024 = 16000 megabytes; with no match the field stays
  // 0.
  if (total.hasMatch()) info.systemMemoryInMegabytes = total.captured(1).toLongLong() / 1024;
  // USER is used first, LOGNAME only when USER is unset, and with both unset the name is empty.
  info.userName = qEnvironmentVariable("USER", qEnvironmentVariable("LOGNAME"));
  // The kernel's version stands where Windows gives its own.
  const QStringList kernel = QSysInfo::kernelVersion().split(QRegularExpression(QStringLiteral("[.-]")));
  // "6.5.0-14-generic" splits on dots and dashes into 6, 5, 0, 14 and generic, which gives major
  // 6, minor 5 and build 0; a piece that is not a number becomes 0.
  if (kernel.size() > 0) info.majorVersion = kernel[0].toInt();
  if (kernel.size() > 1) info.minorVersion = kernel[1].toInt();
  if (kernel.size() > 2) info.buildNumber = kernel[2].toInt();
  info.buildLab = QSysInfo::kernelVersion();
  const QString release = readSmallFile(QStringLiteral("/etc/os-release"));
  info.productName = osReleaseValue(release, QStringLiteral("PRETTY_NAME"));
  info.displayVersion = osReleaseValue(release, QStringLiteral("VERSION_ID"));
  info.editionId = osReleaseValue(release, QStringLiteral("ID"));
  info.releaseId = osReleaseValue(release, QStringLiteral("VERSION_CODENAME"));
  return info;
}

QList<DisplayInformation> readDisplays() {
  QList<DisplayInformation> displays;
  // Screens exist only under a QGuiApplication, so a core-only application, or none at all, gets
  // an empty list.
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return displays;
  int id = 0;
  for (QScreen* screen : QGuiApplication::screens()) {
    DisplayInformation d;
    // Ids are positions in the order screens() reports, starting at 0, and are not tied to a
    // particular screen.
    d.id = id++;
    d.name = screen->name();
    d.width = screen->geometry().width();
    d.height = screen->geometry().height();
    const QRect available = screen->availableGeometry();
    d.visibleX = available.x();
    d.visibleY = available.y();
    d.visibleWidth = available.width();
    d.visibleHeight = available.height();
    d.scaleFactor = screen->devicePixelRatio();
    displays << d;
  }
  return displays;
}

QString osVersionText() {
  return QSysInfo::prettyProductName() + QStringLiteral(" (") + QSysInfo::kernelType() + u' ' +
         QSysInfo::kernelVersion() + u')';
}

QString localeName() { return QLocale::system().name(); }

QString executablePath() { return QCoreApplication::applicationFilePath(); }

}  // namespace qb::platform
