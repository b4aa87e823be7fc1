#include "platform/LargeBuffer.h"

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#endif

#include <cstdint>

namespace qb::platform {

namespace {

// Below this, a block is left to the allocator as it is.
constexpr qsizetype kLargeBytes = 8 * 1024 * 1024;

void adviseHugePages([[maybe_unused]] char* data, [[maybe_unused]] qsizetype size) {
#if defined(Q_OS_LINUX) && defined(MADV_HUGEPAGE)
  constexpr std::uintptr_t kHuge = 2 * 1024 * 1024;
  const auto begin = (reinterpret_cast<std::uintptr_t>(data) + kHuge - 1) & ~(kHuge - 1);
  const auto end = (reinterpret_cast<std::uintptr_t>(data) + std::uintptr_t(size)) & ~(kHuge - 1);
  // Only a hint: without transparent huge pages the block stays in small pages.
  if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#endif
}

}  // namespace

void reserveLargeBuffer(QByteArray& bytes, qsizetype size) {
  if (size <= bytes.capacity()) return;
  if (size < kLargeBytes) {
    bytes.reserve(size);
    return;
  }
  // The advice must come before the first touch of the new room: a fresh array is advised, then
  // the old content copied into it.
  QByteArray next;
  next.reserve(size);
  adviseHugePages(next.data(), next.capacity());
  next.append(bytes.constData(), bytes.size());
  bytes.swap(next);
}

void appendToLargeBuffer(QByteArray& bytes, const char* data, qsizetype length) {
  const qsizetype needed = bytes.size() + length;
  if (needed > bytes.capacity()) reserveLargeBuffer(bytes, qMax(needed, bytes.size() + bytes.size() / 2));
  bytes.append(data, length);
}

}  // namespace qb::platform
