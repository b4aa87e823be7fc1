#pragma once

// Byte arrays of tens to hundreds of megabytes (an image read from the clipboard or from a
// received file). The kernel maps such a block in pages of 4 KiB, each costing a fault on its
// first touch; on a virtual machine that is about 10 ms a megabyte, so these arrays ask for huge
// pages (2 MiB) where the system offers them.

#include <QByteArray>

namespace qb::platform {

// Makes room for at least `size` bytes in `bytes` (its content kept), the new room backed by
// huge pages when there are any.
void reserveLargeBuffer(QByteArray& bytes, qsizetype size);

// Appends `length` bytes, growing `bytes` as reserveLargeBuffer does: by half its size at least,
// so that appending n bytes copies each byte a bounded number of times.
void appendToLargeBuffer(QByteArray& bytes, const char* data, qsizetype length);

}  // namespace qb::platform
