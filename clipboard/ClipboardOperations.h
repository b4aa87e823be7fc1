#pragma once

// Writing the clipboard: text and HTML, emptying it, an edited text, a history entry.

#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

#include "clipboard/ClipboardUi.h"
#include "core/AppContainer.h"
#include "core/model/Clipboard.h"
#include "platform/ClipboardImage.h"

namespace qb {

// The native channel that puts image files on the clipboard.
inline const Provider<platform::ClipboardImageChannel> clipboardImageChannelProvider{
    "clipboardImageChannelProvider", [](AppContainer&) -> std::shared_ptr<platform::ClipboardImageChannel> {
      return std::make_shared<platform::QtClipboardImageChannel>();
    }};

// Replaces the clipboard's content with one item holding the text and/or the HTML that are
// given. The clipboard state follows through the change report. Throws ClipboardError.
void writeClipboardText(AppContainer& container, std::optional<QString> text, std::optional<QString> html);

// Empties the clipboard, then shows "Clipboard cleared" while the page is shown; a failure
// shows its text instead.
QCoro::Task<> clearClipboard(AppContainer& container, std::shared_ptr<ClipboardUiContext> context);

// Opens the text-editing dialog with `text` and acts on its result: none does nothing, an empty
// text empties the clipboard, any other text replaces the clipboard's content.
QCoro::Task<> editClipboardText(AppContainer& container, TextEditPrompt& prompt,
                                std::shared_ptr<ClipboardUiContext> context, std::optional<QString> text);

// A history entry made ready for the clipboard: its files read and its image decoded.
struct PreparedEntry {
  std::shared_ptr<const platform::PreparedImage> image;  // none for a text, or when overtaken
  std::optional<QString> text;
  std::optional<QString> html;
  bool hasImage = false;  // the entry is an image
};

// Reads what the entry puts on the clipboard: its image (decoded on a worker), else its text
// with the HTML when formatting is preserved. Throws platform::ClipboardImageError for an image
// that cannot go on the clipboard, std::runtime_error for a file that cannot be read.
QCoro::Task<PreparedEntry> prepareEntryForClipboard(AppContainer& container, ClipboardEntry entry);

// Writes a prepared entry; false when there was nothing to write (only other files, or an image
// overtaken by a newer clipboard change). Throws ClipboardError.
bool writePreparedEntry(AppContainer& container, const PreparedEntry& prepared);

// The user's words for an image that cannot go on the clipboard.
QString imageProblemText(AppContainer& container, platform::ImageProblem problem);

// Puts a history entry back on the clipboard (its image, else its text with the HTML when
// formatting is preserved) and shows `message`; a failure shows its text. An entry of other
// files only writes nothing. Messages appear only while the page is shown.
QCoro::Task<> copyEntryToClipboard(AppContainer& container, ClipboardEntry entry,
                                   std::shared_ptr<ClipboardUiContext> context, QString message);

}  // namespace qb
