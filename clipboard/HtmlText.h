#pragma once

// The plain-text form of an HTML text, for a clipboard that offers only HTML.

#include <QString>

namespace qb {

// The text a reader sees: tags, comments, scripts and styles dropped, character references
// decoded, white space collapsed as a browser does, and line breaks where blocks and <br> end.
// Linear in the length of `html`.
QString plainTextOfHtml(const QString& html);

}  // namespace qb
