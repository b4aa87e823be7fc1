#include "platform/LargeBuffer.h"

#include <QFile>

#ifdef Q_OS_UNIX
#include <sys/mman.h>
#include <sys/stat.h>
#endif

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <vector>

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

namespace {

// The mappings handed out, each with one array of its own that shares the mapping's header:
// while that header counts more than this one holder, some copy still reads the mapping.
struct FileMapping {
  QByteArray holder;
  void* address;
  size_t length;
};

std::mutex& mappingsMutex() {
  static std::mutex mutex;
  return mutex;
}

std::vector<FileMapping>& fileMappings() {
  static std::vector<FileMapping> mappings;
  return mappings;
}

}  // namespace

QByteArray mapWholeFile(const QFile& file) {
#ifdef Q_OS_UNIX
  const int descriptor = file.handle();
  struct stat status {};
  if (descriptor < 0 || ::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size <= 0 ||
      quint64(status.st_size) > quint64(std::numeric_limits<qsizetype>::max()))
    return {};
  const auto length = size_t(status.st_size);
  void* address = ::mmap(nullptr, length, PROT_READ, MAP_PRIVATE, descriptor, 0);
  if (address == MAP_FAILED) return {};
  // A header of Qt's own layout, from the allocator Qt frees it with, ahead of data that lies in
  // the mapping: copies share and count it like any array's; when the last goes, Qt frees the
  // header alone and the mapping waits for releaseUnusedFileMappings().
  auto* header = static_cast<QTypedArrayData<char>*>(std::malloc(sizeof(QTypedArrayData<char>)));
  if (!header) {
    ::munmap(address, length);
    return {};
  }
  header->ref_.storeRelaxed(1);
  header->flags = {};
  header->alloc = qsizetype(length);
  QByteArray bytes(QByteArray::DataPointer(header, static_cast<char*>(address), qsizetype(length)));
  const std::lock_guard lock(mappingsMutex());
  fileMappings().push_back({bytes, address, length});
  return bytes;
#else
  Q_UNUSED(file);
  return {};
#endif
}

int releaseUnusedFileMappings() {
  const std::lock_guard lock(mappingsMutex());
  std::vector<FileMapping>& mappings = fileMappings();
  for (auto it = mappings.begin(); it != mappings.end();) {
    // Only the holder left: no other thread can make a copy of it.
    if (it->holder.isDetached()) {
      it->holder = QByteArray();
#ifdef Q_OS_UNIX
      ::munmap(it->address, it->length);
#endif
      it = mappings.erase(it);
    } else {
      ++it;
    }
  }
  return int(mappings.size());
}

}  // namespace qb::platform
