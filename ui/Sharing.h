#pragma once

// The share facility of the pages: the desktop's (file manager over the session bus; a text as a
// file in the cache folder) unless a container was given another.

#include <QString>

#include <qcoro/qcorotask.h>

#include "core/AppContainer.h"
#include "platform/ShareFacility.h"

class QWidget;

namespace qb {

std::shared_ptr<platform::ShareFacility> desktopShareFacility();

inline const Provider<platform::ShareFacility> shareFacilityProvider{
    "shareFacilityProvider", [](AppContainer&) { return desktopShareFacility(); }};

}  // namespace qb
