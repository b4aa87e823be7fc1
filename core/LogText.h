#pragma once

// Texts for log lines that may hold what a peer sent.

#include <QString>

namespace qb {

// Peer-supplied texts in log lines are cut at this length.
inline constexpr qsizetype kLogTextLimit = 256;
// A whole log line (message or error) is cut at this length.
inline constexpr qsizetype kLogLineLimit = 1024;

// `text` for a log line: control characters (line breaks included) escaped as \n, \r, \t or
// \u<hex>, so that no text can start a line of its own, and at most `maxLength` characters
// with "..." where it was cut. formatLogRecord applies it (kLogLineLimit) to message and error.
QString logSafeText(const QString& text, qsizetype maxLength = kLogTextLimit);

}  // namespace qb
