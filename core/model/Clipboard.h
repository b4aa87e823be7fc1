#pragma once

#include "core/model/DateTime.h"
#include "core/model/Enums.h"
#include "core/model/Json.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace qb {

// The local clipboard as last read. Its start value is empty.
struct ClipboardState {
  std::optional<QString> text;
  std::optional<QString> html;
  std::optional<QByteArray> image;  // an image file's bytes in imageFormat
  std::optional<ClipboardImageFormat> imageFormat;
  QStringList files;  // paths of the files on the clipboard
  // A password manager marked the content secret: it is never logged, shown or kept in the history.
  bool secret = false;

  // Every field; image bytes that share one buffer are equal without reading them (a copy of the
  // state compared with the state itself would otherwise compare the whole image).
  bool operator==(const ClipboardState& other) const;
  // The text shortened to 64 characters (none of it when secret), HTML and image as sizes, the
  // format as its extension.
  QString toString() const;
  // What kind of content it holds and how long it is, none of the content itself:
  // "text of 12 characters, HTML of 40 characters".
  QString summary() const;
};

// One entry of the clipboard history; stored under "history" as one JSON text per entry.
struct ClipboardEntry {
  QString id;
  std::optional<QString> text;
  std::optional<QString> textFile;
  std::optional<QString> html;
  std::optional<QString> htmlFile;
  std::optional<QString> imageFile;
  QStringList files;
  DateTime timestamp;
  std::optional<QString> fingerprint;
  std::optional<QString> alias;
  bool pasted = true;  // true: sent to the peer; false: received

  // No text, text file, image file or other files (HTML does not count).
  bool isEmpty() const;

  static auto fields();
  bool operator==(const ClipboardEntry&) const = default;
  Json toJson() const;
  static ClipboardEntry fromJson(const Json& json);
  // The text shortened to 64 characters and the HTML as a size.
  QString toString() const;
};

// A byte count as "1023 B", "1 KB", "1.5 MB", "2.0 GB".
QString formatByteSize(qint64 bytes);

}  // namespace qb
