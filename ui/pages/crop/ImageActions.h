#pragma once

// The clipboard card's two ways to a new image on the clipboard: cropping the clipboard's image
// (written back as a BMP) and an image file picked in a file dialog.

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

#include "clipboard/ClipboardUi.h"
#include "core/AppContainer.h"

class QWidget;

namespace qb {

class AppLifecycleWrapper;
class HomePage;

// Asks the user for one image file; none when nothing was chosen.
class ImagePicker {
 public:
  virtual ~ImagePicker() = default;
  virtual QCoro::Task<std::optional<QString>> pickImageFile(QWidget* parent) = 0;
};

// The desktop's picker: a file dialog for the image formats the program reads.
class FileDialogImagePicker : public ImagePicker {
 public:
  QCoro::Task<std::optional<QString>> pickImageFile(QWidget* parent) override;
};

inline const Provider<ImagePicker> imagePickerProvider{
    "imagePickerProvider", [](AppContainer&) -> std::shared_ptr<ImagePicker> { return std::make_shared<FileDialogImagePicker>(); }};

// The crop flow: the crop page over the clipboard's image; on "Done" the clipboard card shows
// its progress indicator while the crop is written to the clipboard as a BMP, transparent only
// where the uncropped image had transparency. A cancelled crop writes nothing.
QCoro::Task<void> cropClipboardImage(HomePage& home);

// Marks a picker as open on `lifecycle` while pickImageAndCopy runs, whatever its outcome.
QCoro::Task<void> pickImage(AppContainer& container, AppLifecycleWrapper& lifecycle, QWidget* parent,
                            std::shared_ptr<ClipboardUiContext> page);
// Picks an image file and puts it on the clipboard through the image channel; "Copied to
// clipboard" while the page is shown, a failure's text otherwise; nothing chosen shows nothing.
QCoro::Task<void> pickImageAndCopy(AppContainer& container, QWidget* parent, std::shared_ptr<ClipboardUiContext> page);

}  // namespace qb
