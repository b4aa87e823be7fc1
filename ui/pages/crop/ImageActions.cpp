/*
 * Runs the clipboard page's image actions: choosing an image file and copying it to the clipboard,
 * and cropping the clipboard's current image on a pushed page, then writing the result back. The
 * coroutines hold QPointers to the pages, the navigator and the lifecycle wrapper and check them
 * after awaits, since those widgets may be gone by then. pickImage sets the lifecycle's picker
 * flag around pickImageAndCopy, clears it even when that throws, and then rethrows. Errors reach
 * the user through the page context only while it is still mounted.
 */
#include "ui/pages/crop/ImageActions.h"

#include <QBuffer>
#include <QDir>
#include <QFileDialog>
#include <QImageReader>
#include <QPointer>
#include <QStandardPaths>
#include <QTimer>

#include <exception>

#include "clipboard/ClipboardNotifier.h"
#include "clipboard/ClipboardOperations.h"
#include "clipboard/CroppedImage.h"
#include "core/NextSignal.h"
#include "desktop/Desktop.h"
#include "locales/LocaleSettings.h"
#include "texts/TextCatalog.h"
#include "ui/AppLifecycle.h"
#include "ui/nav/Navigator.h"
#include "ui/pages/crop/ImageCropPage.h"
#include "ui/pages/home/ClipboardPage.h"
#include "ui/pages/home/HomePage.h"

namespace qb {

namespace {

// The wait before the title bar's brightness is applied again once the crop page has closed.
constexpr int kBrightnessDelayMs = 500;

bool mounted(const std::shared_ptr<ClipboardUiContext>& page) { return page && page->isMounted(); }

bool canDecode(const QByteArray& bytes) {
  // The data is copied into a QByteArray that QBuffer can open; canRead checks whether a reader
  // exists for the data's format, without decoding the whole image.
  QByteArray data = bytes;
  QBuffer buffer(&data);
  if (!buffer.open(QIODevice::ReadOnly)) return false;
  return QImageReader(&buffer).canRead();
}

// The navigator's scheme while it exists (the page is painted only inside it).
std::function<const ColorScheme&()> schemeOf(Navigator& navigator) {
  return [navigator = QPointer<Navigator>(&navigator)]() -> const ColorScheme& {
    // A static fallback keeps the returned reference valid after the navigator is gone.
    static const ColorScheme fallback;
    return navigator ? navigator->colorScheme() : fallback;
  };
}

}  // namespace

QCoro::Task<std::optional<QString>> FileDialogImagePicker::pickImageFile(QWidget* parent) {
  QPointer<QFileDialog> dialog = new QFileDialog(parent ? parent->window() : nullptr);
  // The dialog deletes itself when closed; the shared list keeps the selection readable after
  // that.
  dialog->setAttribute(Qt::WA_DeleteOnClose);
  dialog->setAcceptMode(QFileDialog::AcceptOpen);
  dialog->setFileMode(QFileDialog::ExistingFile);
  dialog->setNameFilter(QStringLiteral("*.png *.jpg *.jpeg *.bmp *.gif *.webp *.tif *.tiff"));
  const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
  dialog->setDirectory(QDir(pictures).exists() ? pictures : QDir::homePath());
  auto chosen = std::make_shared<QStringList>();
  // filesSelected is emitted only on accept, so a cancelled dialog leaves the list empty and the
  // result is nullopt.
  QObject::connect(dialog, &QFileDialog::filesSelected, dialog, [chosen](const QStringList& files) { *chosen = files; });
  dialog->open();
  co_await nextSignal(dialog.data(), &QDialog::finished);
  if (chosen->isEmpty()) co_return std::nullopt;
  co_return chosen->front();
}

QCoro::Task<void> cropClipboardImage(HomePage& home) {
  QPointer<HomePage> page(&home);
  AppContainer& container = home.container();
  QPointer<Navigator> navigator(&home.navigator());
  const std::shared_ptr<ClipboardUiContext> context = home.uiContext();
  // The scheme's darkness is read before any await, so the brightness restored later matches the
  // page as it was when the crop started.
  const bool dark = home.scheme().isDark();
  const std::optional<QByteArray> bytes = container.read(clipboardProvider).state().image;
  if (!bytes) co_return;
  navigator->messageBar()->dismiss();
  // An image that cannot be read opens no page (its card shows the broken-image icon).
  if (!canDecode(*bytes)) co_return;
  if (!page->isShown()) co_return;

  auto* cropPage = new ImageCropPage(home.texts(), schemeOf(*navigator), *bytes);
  auto route = navigator->pushPage(cropPage);
  const QVariant result = co_await std::move(route);

  // The title bar's brightness, in case the page changed it.
  if (page) {
    QTimer::singleShot(kBrightnessDelayMs, page.data(), [page, dark, &container] {
      if (page && page->isShown() && container.isBuilt(desktopProvider)) container.read(desktopProvider).applyBrightness(dark);
    });
  }
  // A route that ends without a CropResult, such as going back, writes nothing.
  if (!result.canConvert<CropResult>()) co_return;
  const CropResult crop = result.value<CropResult>();

  QPointer<ClipboardPage> clipboardPage =
      page ? qobject_cast<ClipboardPage*>(page->tabPage(HomeTab::clipboard)) : nullptr;
  // The clipboard tab shows its processing state around the write and clears it afterwards, also
  // when the write throws.
  if (clipboardPage) clipboardPage->setProcessing(true);
  try {
    // The clipboard's change report then shows the new image on the card.
    auto write = writeCroppedImage(container, *bytes, [crop] { return crop.render(); });
    co_await std::move(write);
  } catch (const std::exception& error) {
    if (mounted(context)) context->showMessage(QString::fromUtf8(error.what()));
  }
  if (clipboardPage) clipboardPage->setProcessing(false);
}

QCoro::Task<void> pickImage(AppContainer& container, AppLifecycleWrapper& lifecycle, QWidget* parent,
                            std::shared_ptr<ClipboardUiContext> page) {
  // The guard is checked after the await, so the flag is cleared only on a wrapper that still
  // exists.
  QPointer<AppLifecycleWrapper> marked(&lifecycle);
  lifecycle.setPickerOpen(true);
  std::exception_ptr failure;
  try {
    auto pick = pickImageAndCopy(container, parent, std::move(page));
    co_await std::move(pick);
  } catch (...) {
    failure = std::current_exception();
  }
  if (marked) marked->setPickerOpen(false);
  if (failure) std::rethrow_exception(failure);
}

QCoro::Task<void> pickImageAndCopy(AppContainer& container, QWidget* parent, std::shared_ptr<ClipboardUiContext> page) {
  try {
    const std::optional<QString> path = co_await container.read(imagePickerProvider).pickImageFile(parent);
    if (!path || path->isEmpty()) co_return;
    auto copying = container.read(clipboardImageChannelProvider).copyImage(*path);
    // A false result ends quietly without the copied notice.
    if (!co_await std::move(copying)) co_return;  // a newer clipboard change came first
  } catch (const platform::ClipboardImageError& error) {
    // Image problems are mapped to their translated text; other exceptions show their own message.
    if (mounted(page)) page->showMessage(imageProblemText(container, error.problem));
    co_return;
  } catch (const std::exception& error) {
    if (mounted(page)) page->showMessage(QString::fromUtf8(error.what()));
    co_return;
  }
  if (mounted(page)) page->showInfoMessage(currentTranslations(container).clipboardTab.copiedNotice);
}

}  // namespace qb
