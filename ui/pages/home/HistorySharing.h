#pragma once

// What the history tab hands to the desktop's share facility: one entry's image or whole text, or
// the files and texts of the chosen entries.

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <optional>

#include "core/model/Clipboard.h"
#include "platform/ShareFacility.h"

namespace qb {

// Files in the history folder, and a text beside them or alone.
struct HistoryShare {
  QStringList files;
  QString text;
};

// Of one entry: its image file, else its whole text (a text file's content). Throws when the
// image's name leads outside the folder or the file does not exist.
HistoryShare historyShareOf(const QString& folder, const ClipboardEntry& entry);
// Of the entries `ids`, in that order: the images and files of those among `shown`, the whole
// texts of those in `history`, one a line. Throws as above for each file.
HistoryShare historyShareOf(const QString& folder, const QStringList& ids, const QList<ClipboardEntry>& shown,
                            const QList<ClipboardEntry>& history);

// Hands on the files (with the text, if any) when there are files, else the text; none when
// there is neither.
QCoro::Task<std::optional<platform::ShareResult>> shareHistory(platform::ShareFacility& facility, HistoryShare share,
                                                                QRect anchor);

}  // namespace qb
