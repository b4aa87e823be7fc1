/*
 * Returns the host name that Qt reads from the operating system, asked again on every call.
 */
#include "platform/SystemInfo.h"

#include <QSysInfo>

namespace qb::platform {

QString computerName() { return QSysInfo::machineHostName(); }

}  // namespace qb::platform
