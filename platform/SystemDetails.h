#pragma once

// What the diagnostics page reads from the operating system: the device-information record, the
// connected displays, the system's version text, its locale name and the running executable.

#include <QList>
#include <QString>

namespace qb::platform {

// The operating system's description of this computer, with the fields of the Windows record.
// Fields that the running system has no value for stay empty (texts) or 0 (numbers).
struct DeviceInformation {
  QString computerName;
  int numberOfCores = 0;
  qint64 systemMemoryInMegabytes = 0;
  QString userName;
  int majorVersion = 0;
  int minorVersion = 0;
  int buildNumber = 0;
  int platformId = 0;
  QString csdVersion;
  int servicePackMajor = 0;
  int servicePackMinor = 0;
  int suitMask = 0;
  int productType = 0;
  int reserved = 0;
  QString buildLab;
  QString buildLabEx;
  QString displayVersion;
  QString editionId;
  QString installDate;
  QString productId;
  QString productName;
  QString registeredOwner;
  QString releaseId;
  QString deviceId;

  bool operator==(const DeviceInformation&) const = default;
  // "{computerName: ..., numberOfCores: ..., ..., deviceId: ...}" in the field order above.
  QString toString() const;
};

// One connected display, in logical pixels.
struct DisplayInformation {
  int id = 0;
  QString name;
  double width = 0, height = 0;            // the whole display
  double visibleX = 0, visibleY = 0;       // the area windows may use
  double visibleWidth = 0, visibleHeight = 0;
  double scaleFactor = 1;

  bool operator==(const DisplayInformation&) const = default;
  // "{id: 0, name: ..., size: {width: 1280.0, height: 1024.0}, visiblePosition: {dx: 0.0, dy: 0.0},
  //   visibleSize: {...}, scaleFactor: 1.0}".
  QString toString() const;
};

// A floating-point value as the text forms write it: 1280.0, 1.5.
QString decimalText(double value);

// Reads the record from the system (blocking, but only small files and calls).
DeviceInformation readDeviceInformation();
// The screens of the running application.
QList<DisplayInformation> readDisplays();
// The system's version text (kernel and distribution on Linux).
QString osVersionText();
// The platform's locale name, as "en_US".
QString localeName();
// The path of the running executable.
QString executablePath();

}  // namespace qb::platform
