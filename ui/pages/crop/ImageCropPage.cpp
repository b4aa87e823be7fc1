/*
 * Builds the crop page and runs it from loading to a result. The constructor lays out a stacked
 * area (progress indicator, cropper, error label) and the aspect, flip and reset controls, then
 * decodes the bytes with decodeForCropping on a worker thread through QtConcurrent. The watcher's
 * finished signal brings the result back to showDecoded on the page's thread, which shows the
 * cropper or the error and emits loaded. Every change of the cropper runs syncControls to keep the
 * buttons' enabled and checked states in step with it, and restyle rebuilds the colours from the
 * scheme when the palette changes.
 */
#include "ui/pages/crop/ImageCropPage.h"

#include <QBuffer>
#include <QButtonGroup>
#include <QEvent>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <new>

#include "clipboard/ImagePreparation.h"
#include "texts/TextCatalog.h"
#include "ui/nav/Navigator.h"
#include "ui/theme/AppTheme.h"
#include "ui/widgets/FlowRow.h"
#include "ui/widgets/Icons.h"
#include "ui/widgets/Spinner.h"
#include "ui/widgets/AppWidgets.h"

namespace qb {

CropImages decodeForCropping(const QByteArray& bytes) {
  try {
    // QBuffer takes a non-const QByteArray pointer, so the bytes are copied into a local that the
    // buffer can point at for the whole decode.
    QByteArray data = bytes;
    QBuffer buffer(&data);
    if (!buffer.open(QIODevice::ReadOnly)) return {};
    QImageReader reader(&buffer);
    // Applies the orientation stored in the file, so the cropper and its result see the image
    // upright.
    reader.setAutoTransform(true);
    // Caps the decoded size; an image over the limit reads as null and takes the failure path
    // below, as does data no reader understands.
    reader.setAllocationLimit(kImageDecodeLimitMb);
    CropImages out;
    out.image = reader.read();
    if (out.image.isNull()) return {};
    const QSize size = out.image.size();
    // Only an image whose longer side exceeds kPreviewSide gets a reduced copy: 4000×3000 becomes
    // 2048×1536, while 1000×800 is its own preview.
    out.preview = std::max(size.width(), size.height()) > ImageCropPage::kPreviewSide
                      ? out.image.scaled(ImageCropPage::kPreviewSide, ImageCropPage::kPreviewSide, Qt::KeepAspectRatio,
                                         Qt::SmoothTransformation)
                      : out.image;
    return out;
  } catch (const std::bad_alloc&) {
    return {};
  }
}

namespace {

QPushButton* segment(const QString& label) {
  auto* button = new QPushButton(plainButtonText(label));
  button->setObjectName(QStringLiteral("CropAspect"));
  button->setCheckable(true);
  button->setCursor(Qt::PointingHandCursor);
  return button;
}

}  // namespace

ImageCropPage::ImageCropPage(const TextCatalog& texts, std::function<const ColorScheme&()> scheme,
                             QByteArray imageBytes, QWidget* parent)
    : PageScaffold(QString(), parent), scheme_(std::move(scheme)) {
  setObjectName(QStringLiteral("ImageCropPage"));
  setAutoFillBackground(true);
  backButton()->setGlyph(Glyph::close);
  setBackLabel(texts.actions.cancel);

  // Stays disabled until an image is decoded; syncControls enables it together with the other
  // tools.
  done_ = new QPushButton(texts.actions.done);
  done_->setObjectName(QStringLiteral("CropDone"));
  done_->setProperty("buttonRole", QStringLiteral("filled"));
  done_->setCursor(Qt::PointingHandCursor);
  done_->setDefault(true);
  done_->setEnabled(false);
  addAction(done_);

  auto* body = new QWidget;
  auto* column = new QVBoxLayout(body);
  column->setContentsMargins(0, 0, 0, 16);
  column->setSpacing(8);

  auto* stage = new QWidget;
  // The spinner is added first, so it is what shows while decoding; showDecoded then switches to
  // the cropper or the error label.
  stack_ = new QStackedLayout(stage);
  spinner_ = new Spinner(scheme_);
  stack_->addWidget(spinner_);
  cropper_ = new ImageCropper(scheme_);
  stack_->addWidget(cropper_);
  error_ = new QLabel;
  error_->setObjectName(QStringLiteral("CropError"));
  error_->setAlignment(Qt::AlignCenter);
  stack_->addWidget(error_);
  column->addWidget(stage, 1);

  square_ = segment(texts.crop.cropSquare);
  original_ = segment(texts.crop.cropOriginal);
  free_ = segment(texts.crop.cropFree);
  auto* aspects = new QWidget;
  aspects->setObjectName(QStringLiteral("CropAspects"));
  auto* aspectRow = new QHBoxLayout(aspects);
  aspectRow->setContentsMargins(0, 0, 0, 0);
  aspectRow->setSpacing(0);
  // A QButtonGroup is exclusive by default, so checking one aspect button in syncControls unchecks
  // the other two.
  auto* group = new QButtonGroup(this);
  for (QPushButton* b : {square_, original_, free_}) {
    aspectRow->addWidget(b);
    group->addButton(b);
  }
  flipV_ = new IconButton(Glyph::flipVertical, texts.imageTransform.flipVertically);
  flipV_->setObjectName(QStringLiteral("CropFlipVertically"));
  flipH_ = new IconButton(Glyph::flipHorizontal, texts.imageTransform.flipHorizontally);
  flipH_->setObjectName(QStringLiteral("CropFlipHorizontally"));
  reset_ = new QPushButton(texts.crop.reset);
  reset_->setObjectName(QStringLiteral("CropReset"));
  reset_->setProperty("buttonRole", QStringLiteral("text"));
  reset_->setCursor(Qt::PointingHandCursor);
  auto* flips = new QWidget;
  auto* flipRow = new QHBoxLayout(flips);
  flipRow->setContentsMargins(0, 0, 0, 0);
  flipRow->setSpacing(4);
  flipRow->addWidget(flipV_);
  flipRow->addWidget(flipH_);
  flipRow->addWidget(reset_);
  QWidget* tools = flowRow({aspects, flips}, 16, 8, Qt::AlignHCenter);
  tools->setObjectName(QStringLiteral("CropTools"));
  tools->setContentsMargins(16, 0, 16, 0);
  column->addWidget(tools);
  setBody(body);
  // The page's focus (given when it opens) goes to the rectangle: the arrow keys work at once.
  setFocusProxy(cropper_->frame());
  setTabOrder(done_, cropper_->frame());

  connect(square_, &QPushButton::clicked, this, [this] { cropper_->setAspect(CropAspect::square); });
  connect(original_, &QPushButton::clicked, this, [this] { cropper_->setAspect(CropAspect::original); });
  connect(free_, &QPushButton::clicked, this, [this] { cropper_->setAspect(CropAspect::free); });
  connect(flipV_, &QToolButton::clicked, cropper_, &ImageCropper::flipVertically);
  connect(flipH_, &QToolButton::clicked, cropper_, &ImageCropper::flipHorizontally);
  connect(reset_, &QPushButton::clicked, cropper_, &ImageCropper::reset);
  connect(cropper_, &ImageCropper::changed, this, [this] { syncControls(); });
  // Closes the route with the crop wrapped in a QVariant, which the metatype declaration allows;
  // the hasImage check keeps a press with no image from closing with an empty crop.
  connect(done_, &QPushButton::clicked, this, [this] {
    if (cropper_->hasImage()) closeRouteOf(this, QVariant::fromValue(cropper_->result()));
  });

  restyle();
  syncControls();
  // Parented to the page. The connection is made before setFuture, so the finished signal has its
  // receiver even for a very quick decode.
  auto* watcher = new QFutureWatcher<CropImages>(this);
  connect(watcher, &QFutureWatcher<CropImages>::finished, this, [this, watcher] {
    watcher->deleteLater();
    // The page is the connection's context, so this runs on the page's thread and showDecoded may
    // touch widgets.
    showDecoded(watcher->result());
  });
  watcher->setFuture(QtConcurrent::run(decodeForCropping, std::move(imageBytes)));
}

QPushButton* ImageCropPage::aspectButton(CropAspect aspect) const {
  switch (aspect) {
    case CropAspect::square: return square_;
    case CropAspect::original: return original_;
    case CropAspect::free: return free_;
  }
  return free_;
}

void ImageCropPage::showDecoded(CropImages images) {
  loading_ = false;
  // A null image is the decoder's only failure signal, whether the data was unreadable, too large
  // or memory ran out.
  failed_ = images.image.isNull();
  if (failed_) {
    stack_->setCurrentWidget(error_);
  } else {
    cropper_->setImage(std::move(images.image), std::move(images.preview));
    stack_->setCurrentWidget(cropper_);
  }
  // restyle runs after failed_ is set, because it draws the error icon only when failed_ is true.
  restyle();
  syncControls();
  emit loaded();
}

void ImageCropPage::syncControls() {
  const bool ready = cropper_->hasImage();
  for (QWidget* w : std::initializer_list<QWidget*>{done_, square_, original_, free_, flipV_, flipH_})
    w->setEnabled(ready);
  // Reset is offered only when there is something to undo: a smaller rectangle, a ratio other than
  // free, or a flip.
  reset_->setEnabled(ready && !cropper_->isReset());
  // Runs on every change of the cropper, so the checked button follows an aspect change made by
  // reset as well as by the buttons.
  aspectButton(cropper_->aspect())->setChecked(true);
}

void ImageCropPage::changeEvent(QEvent* event) {
  PageScaffold::changeEvent(event);
  // The colours come from scheme_, so a palette change needs the style sheets and the error icon
  // rebuilt.
  if (event->type() == QEvent::PaletteChange) restyle();
}

void ImageCropPage::restyle() {
  const ColorScheme& s = scheme_();
  const QString disabledText = cssColor(disabledContentColor(s));
  const QString css =
      QStringLiteral(
          "QPushButton#CropDone:disabled { background: %1; color: %2; }\n"
          "QPushButton#CropReset { padding: 10px 12px; }\n"
          "QPushButton#CropReset:disabled { background: transparent; color: %2; }\n")
          .arg(cssColor(withAlpha(s.onSurface, 0.12)), disabledText);
  // Each segment carries its own rule: the outer corners of the row are round.
  const QString segmentCss =
      QStringLiteral(
          "QPushButton { background: transparent; color: %1; border: 1px solid %2; %3 padding: 9px 14px; min-height: 20px; "
          "min-width: 48px; %4 }\n"
          "QPushButton:hover { background: %5; }\n"
          "QPushButton:checked { background: %6; color: %7; }\n"
          "QPushButton:disabled { background: transparent; color: %8; }\n")
          .arg(cssColor(s.onSurface), cssColor(s.outline));
  // segmentCss already has %1 and %2 filled; styleOf fills the rest in order: %3 the corner rules,
  // %4 the font, %5 to %8 the hover, checked background, checked text and disabled colours.
  const QString font = cssFontOf(TextRole::labelLarge);
  const QString states[] = {cssColor(withAlpha(s.onSurface, 0.08)), cssColor(s.secondaryContainer),
                            cssColor(s.onSecondaryContainer), disabledText};
  const auto styleOf = [&](const QString& corners) {
    return segmentCss.arg(corners, font, states[0], states[1], states[2], states[3]);
  };
  // Square takes the left end of the row and free the right end; original, in the middle, drops
  // its side borders so adjacent segments do not draw doubled lines.
  square_->setStyleSheet(styleOf(QStringLiteral("border-radius: 0; border-top-left-radius: 19px; border-bottom-left-radius: 19px;")));
  original_->setStyleSheet(styleOf(QStringLiteral("border-radius: 0; border-left: none; border-right: none;")));
  free_->setStyleSheet(styleOf(QStringLiteral("border-radius: 0; border-top-right-radius: 19px; border-bottom-right-radius: 19px;")));
  // Setting a style sheet re-polishes the page's widgets, so it is set only when the text differs.
  if (styleSheet() != css) setStyleSheet(css);
  // Rendered at the current device pixel ratio in the scheme's error colour, so it is redrawn on
  // each restyle.
  if (failed_) error_->setPixmap(glyphPixmap(Glyph::brokenImage, s.error, 48, devicePixelRatioF()));
  // The segments' corners are rounded by the style sheet; the focus ring follows a pill.
  for (QPushButton* b : {square_, original_, free_}) b->setProperty("focusRadius", 20);
}

}  // namespace qb
