#pragma once

#include "core/model/Enums.h"

#include <QString>

namespace qb {

// The file extension, without a dot, of a clipboard image format; JPEG (and any format without
// an extension of its own) gives "jpg".
QString imageFormatExtension(ClipboardImageFormat format);

}  // namespace qb
