#pragma once

// Byte arrays of tens to hundreds of megabytes (an image read from the clipboard or from a
// received file). The kernel maps such a block in pages of 4 KiB, each costing a fault on its
// first touch; on a virtual machine that is about 10 ms a megabyte, so these arrays ask for huge
// pages (2 MiB) where the system offers them, and a file's bytes are mapped instead of read.

#include <QByteArray>

class QFile;

namespace qb::platform {

// Makes room for at least `size` bytes in `bytes` (its content kept), the new room backed by
// huge pages when there are any. An unshared large array grows in place, without a transient
// second copy of its content.
void reserveLargeBuffer(QByteArray& bytes, qsizetype size);

// Appends `length` bytes, growing `bytes` as reserveLargeBuffer does: by half its size at least,
// so that appending n bytes copies each byte a bounded number of times.
void appendToLargeBuffer(QByteArray& bytes, const char* data, qsizetype length);

// The whole of an open regular file as an array backed by the page cache (a private read-only
// mapping): no fresh memory to fault in, and resident only as far as it is read. The array and
// every copy of it hold the mapping; releaseUnusedFileMappings() unmaps the mappings that no
// copy holds any more. A null array when the file cannot be mapped (empty, or not a regular
// file). The file must not shrink while it is mapped: reading past its new end raises SIGBUS.
QByteArray mapWholeFile(const QFile& file);

// Unmaps every mapping of mapWholeFile whose arrays are all gone; the number still held.
int releaseUnusedFileMappings();

// Fixes the heap's thresholds for the whole process, before its first allocations. Blocks
// under 4 MiB (a connection's buffers, a request body's slices of 1 MiB, the file writer's
// batches) come from the heap and are reused: mapped on their own instead, each would be faulted
// in fresh, and on a virtual machine that costs about 10 ms a megabyte, which held a received
// upload to about 90 MB/s. Up to 8 MiB of free heap is kept for them, and larger blocks are
// mapped on their own and go back to the system when freed. glibc's moving thresholds would
// instead rise with the largest block freed, keeping tens of megabytes after a large transfer.
void fixHeapMappingThreshold();

}  // namespace qb::platform
