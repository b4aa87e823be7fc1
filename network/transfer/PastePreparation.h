#pragma once

// A paste prepared on disk: the clipboard's parts as the paste request lists them, the long ones
// written as files of the history folder.

#include "core/model/Clipboard.h"
#include "core/model/OrderedMap.h"
#include "core/model/Sessions.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <optional>

namespace qb {

// Texts of up to this many characters travel inside the paste request.
inline constexpr int kInlineTextLimit = 1024;
// A longer text keeps this many characters in the history entry.
inline constexpr int kHistoryTextPrefix = 512;

// What a paste wrote to disk and what its history entry names.
struct PasteFiles {
  QStringList written;  // deleted at the end unless the history took them
  std::optional<QString> historyText;
  std::optional<QString> textFile;
  std::optional<QString> inlineHtml;
  std::optional<QString> htmlFile;
  std::optional<QString> imageFile;
};

// Removes the files a paste wrote.
void deletePasteFiles(const QStringList& paths);

// The parts of a paste, by id, and which part is the text, the HTML and the image.
struct PastePlan {
  OrderedMap<QString, SendingFile> parts;
  std::optional<QString> textId, htmlId, imageId;
  // Parts whose bytes, as written to their files, are at hand in memory anyway (the clipboard's
  // own image): uploaded from there instead of being read back from the file.
  QHash<QString, QByteArray> bodies;
};

// The image alone (re-encoded for sending), else the text and, with `preserveFormatting`, the
// HTML; no parts when the clipboard holds none of these. What is written is recorded in `files`.
QCoro::Task<PastePlan> preparePaste(ClipboardState clipboard, QString folder, bool preserveFormatting,
                                    qint64 startTime, PasteFiles* files);

}  // namespace qb
