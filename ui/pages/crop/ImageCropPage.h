#pragma once

// The crop page: the cropper over the clipboard's image with its ratio, flip and reset controls,
// "Done" in the app bar and the close button as "Cancel". The image is decoded on a worker while
// a progress indicator turns. The page's route closes with a CropResult on "Done", and with none
// on "Cancel", Escape or back.

#include <QByteArray>
#include <QImage>

#include <functional>

#include "ui/color/ColorScheme.h"
#include "ui/pages/crop/ImageCropper.h"
#include "ui/widgets/PageScaffold.h"

class QLabel;
class QPushButton;
class QStackedLayout;

namespace qb {

class Spinner;
class TextCatalog;

// The image for the cropper: the full decoded image and a copy small enough to paint.
struct CropImages {
  QImage image;
  QImage preview;
};
// Decodes any known format (turned as its orientation says), at most kImageDecodeLimitMb of
// pixels; null images when it cannot.
CropImages decodeForCropping(const QByteArray& bytes);

class ImageCropPage : public PageScaffold {
  Q_OBJECT
 public:
  // The longest side of the painted copy.
  static constexpr int kPreviewSide = 2048;

  ImageCropPage(const TextCatalog& texts, std::function<const ColorScheme&()> scheme, QByteArray imageBytes,
                QWidget* parent = nullptr);

  ImageCropper* cropper() const { return cropper_; }
  QPushButton* aspectButton(CropAspect aspect) const;
  QPushButton* resetButton() const { return reset_; }
  bool isLoading() const { return loading_; }
  bool hasFailed() const { return failed_; }

 signals:
  // The image was decoded, or it could not be.
  void loaded();

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void showDecoded(CropImages images);
  void syncControls();
  void restyle();

  std::function<const ColorScheme&()> scheme_;
  QStackedLayout* stack_;
  Spinner* spinner_;
  QLabel* error_;
  ImageCropper* cropper_;
  QPushButton* done_;
  QPushButton* square_;
  QPushButton* original_;
  QPushButton* free_;
  IconButton* flipV_;
  IconButton* flipH_;
  QPushButton* reset_;
  bool loading_ = true;
  bool failed_ = false;
};

}  // namespace qb
