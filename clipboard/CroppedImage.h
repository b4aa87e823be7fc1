#pragma once

// Writing a cropped image to the clipboard: one item, BMP and PNG, that keeps the crop's
// transparency only when the uncropped image had any. The pixel work runs on a background worker.

#include <QByteArray>
#include <QImage>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

#include "core/AppContainer.h"

namespace qb {

// Decodes `bytes` (any known format) on a background worker: true when the image has an alpha
// channel with a pixel that is not fully opaque; false when the bytes cannot be decoded.
QCoro::Task<bool> hasTransparencyInBackground(QByteArray bytes);

// The BMP file of `rgba` (red, green, blue, alpha bytes of a width x height image), with every
// alpha set to 255 when `opaque`. Throws std::invalid_argument when `rgba` is too short.
QByteArray encodeRgbaAsBmp(const QByteArray& rgba, int width, int height, bool opaque);

// The PNG file of `rgba` (as for encodeRgbaAsBmp), its alpha left out when `opaque`; none when
// `rgba` is too short or encoding fails.
std::optional<QByteArray> encodeRgbaAsPng(const QByteArray& rgba, int width, int height, bool opaque);

// Replaces the clipboard's content with one item holding `bmp` as "image/bmp" and, when given,
// `png` as "image/png". Throws ClipboardError.
void writeClipboardBmp(AppContainer& container, const QByteArray& bmp, const std::optional<QByteArray>& png);

// Renders the crop (`render`, on the worker), reads its pixels, tests `sourceBytes` (the uncropped
// image) for transparency, encodes the BMP and writes it to the clipboard. False, with nothing
// written, when the rendered bitmap has no pixels. Throws ClipboardError when the clipboard
// cannot be written.
QCoro::Task<bool> writeCroppedImage(AppContainer& container, QByteArray sourceBytes, std::function<QImage()> render);

}  // namespace qb
