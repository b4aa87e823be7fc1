#include "clipboard/ImageFormats.h"

namespace qb {

QString imageFormatExtension(ClipboardImageFormat format) {
  switch (format) {
    case ClipboardImageFormat::png: return QStringLiteral("png");
    case ClipboardImageFormat::gif: return QStringLiteral("gif");
    case ClipboardImageFormat::tiff: return QStringLiteral("tiff");
    case ClipboardImageFormat::webp: return QStringLiteral("webp");
    case ClipboardImageFormat::svg: return QStringLiteral("svg");
    case ClipboardImageFormat::bmp: return QStringLiteral("bmp");
    case ClipboardImageFormat::ico: return QStringLiteral("ico");
    case ClipboardImageFormat::heic: return QStringLiteral("heic");
    case ClipboardImageFormat::heif: return QStringLiteral("heif");
    case ClipboardImageFormat::jpeg: break;
  }
  return QStringLiteral("jpg");
}

}  // namespace qb
