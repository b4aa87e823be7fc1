#pragma once

// The program's native channel for images: puts an image file on the system clipboard.

#include <QString>

namespace qb::platform {

class ClipboardImageChannel {
 public:
  virtual ~ClipboardImageChannel() = default;
  // Puts the image file at `imagePath` on the clipboard, replacing its content. The answer of
  // the native side is returned; a failure throws std::runtime_error with its reason.
  virtual bool copyImage(const QString& imagePath) = 0;
};

// Loads the file and offers it in the image formats that other programs read: its own format
// (PNG, JPEG, BMP, GIF, TIFF, WebP), PNG, and every format Qt converts images to.
class QtClipboardImageChannel : public ClipboardImageChannel {
 public:
  bool copyImage(const QString& imagePath) override;
};

}  // namespace qb::platform
