#include "platform/FontConfiguration.h"

#include <QtGlobal>

#if defined(Q_OS_LINUX) && !defined(Q_OS_ANDROID)
#include <QtConcurrent/QtConcurrentRun>

#include <fontconfig/fontconfig.h>
#endif

namespace qb::platform {

void readFontConfigurationAhead() {
#if defined(Q_OS_LINUX) && !defined(Q_OS_ANDROID)
  // FcInit keeps what it reads as the process's current configuration, which the toolkit's own
  // FcInit then returns at once; a toolkit that asks before it is done reads it itself.
  (void)QtConcurrent::run([] { FcInit(); });
#endif
}

}  // namespace qb::platform
