#pragma once

// Every record and enum of the data model.

#include "core/model/Clipboard.h"
#include "core/model/DateTime.h"
#include "core/model/Device.h"
#include "core/model/Enums.h"
#include "core/model/Handles.h"
#include "core/model/Json.h"
#include "core/model/OrderedMap.h"
#include "core/model/ProtocolDtos.h"
#include "core/model/Sessions.h"
#include "core/model/States.h"
