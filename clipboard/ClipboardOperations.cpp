/*
 * Writes the clipboard for a page. Text and HTML go as one MIME item through the clipboard
 * facility. The coroutines report the outcome on the page's context only while it is still
 * mounted. clearClipboard writes an empty item list; editClipboardText awaits the edit prompt,
 * then clears the clipboard or writes the result.
 */
#include "clipboard/ClipboardOperations.h"

#include <QMimeData>

#include <stdexcept>

#include "clipboard/ClipboardFacility.h"
#include "locales/LocaleSettings.h"

namespace qb {

namespace {

// A null context counts as not mounted, so callers need not test it separately.
bool mounted(const std::shared_ptr<ClipboardUiContext>& context) { return context && context->isMounted(); }

QString errorText(const std::exception& error) { return QString::fromUtf8(error.what()); }

}  // namespace

void writeClipboardText(AppContainer& container, std::optional<QString> text, std::optional<QString> html) {
  auto item = std::make_unique<QMimeData>();
  if (text) item->setText(*text);
  if (html) item->setHtml(*html);
  std::vector<std::unique_ptr<QMimeData>> items;
  items.push_back(std::move(item));
  container.read(clipboardFacilityProvider).write(std::move(items));
}

QCoro::Task<> clearClipboard(AppContainer& container, std::shared_ptr<ClipboardUiContext> context) {
  try {
    container.read(clipboardFacilityProvider).write({});
  } catch (const std::exception& error) {
    if (mounted(context)) context->showMessage(errorText(error));
    co_return;
  }
  if (mounted(context)) context->showInfoMessage(currentTranslations(container).clipboardTab.clipboardCleared);
}

QCoro::Task<> editClipboardText(AppContainer& container, TextEditPrompt& prompt,
                                std::shared_ptr<ClipboardUiContext> context, std::optional<QString> text) {
  if (!context) co_return;
  const std::optional<QString> result = co_await prompt.editText(*context, std::move(text));
  if (!result) co_return;
  if (result->isEmpty()) {
    // An empty edited text empties the clipboard rather than writing an empty string. Mounted is
    // tested again because the page may have closed while the dialog was open.
    if (mounted(context)) co_await clearClipboard(container, context);
    co_return;
  }
  try {
    writeClipboardText(container, *result, std::nullopt);
  } catch (const std::exception& error) {
    if (mounted(context)) context->showMessage(errorText(error));
    co_return;
  }
  if (mounted(context)) context->showInfoMessage(currentTranslations(container).clipboardTab.copiedNotice);
}

}  // namespace qb
