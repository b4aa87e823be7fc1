#include "platform/LargeBuffer.h"

#include <QFile>

#ifdef Q_OS_UNIX
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif
#endif

#include <array>
#include <atomic>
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
  // The whole pages the block spans, which for a block of its own are its whole mapping: advice
  // on a part would split the mapping, and realloc could then no longer grow it with mremap.
  const auto page = std::uintptr_t(::sysconf(_SC_PAGESIZE));
  const auto begin = reinterpret_cast<std::uintptr_t>(data) & ~(page - 1);
  const auto end = (reinterpret_cast<std::uintptr_t>(data) + std::uintptr_t(size) + page - 1) & ~(page - 1);
  // Only a hint: without transparent huge pages the block stays in small pages.
  ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#endif
}

}  // namespace

void reserveLargeBuffer(QByteArray& bytes, qsizetype size) {
  if (size <= bytes.capacity()) return;
  // An unshared array grows by realloc, which moves a mapped block's pages (mremap) instead of
  // copying them: the old and the new block are never resident side by side. The advice covers
  // the room not yet touched; pages already written stay as they are.
  bytes.reserve(size);
  if (size >= kLargeBytes) adviseHugePages(bytes.data(), bytes.capacity());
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

#ifdef Q_OS_UNIX
// Another program may shrink a mapped file (an editor saving over a received image): a read past
// its new end raises SIGBUS. The handler puts a page of zeros where the read faulted inside one of
// our mappings, so the reader gets zeros instead of the program ending; any other SIGBUS goes to
// the action that was there before. The ranges are lock-free slots, as a signal handler needs.
struct GuardedRange {
  std::atomic<std::uintptr_t> begin{0};
  std::atomic<std::uintptr_t> end{0};
};
std::array<GuardedRange, 64> guardedRanges;
struct sigaction previousBusAction {};

void onBusError(int signal, siginfo_t* info, void* context) {
  const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
  for (const GuardedRange& range : guardedRanges) {
    if (address >= range.begin.load() && address < range.end.load()) {
      const auto page = std::uintptr_t(::sysconf(_SC_PAGESIZE));
      void* at = reinterpret_cast<void*>(address & ~(page - 1));
      if (::mmap(at, page, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) != MAP_FAILED) return;
      break;
    }
  }
  if (previousBusAction.sa_flags & SA_SIGINFO) {
    if (previousBusAction.sa_sigaction) return previousBusAction.sa_sigaction(signal, info, context);
  } else if (previousBusAction.sa_handler != SIG_DFL && previousBusAction.sa_handler != SIG_IGN) {
    return previousBusAction.sa_handler(signal);
  }
  // The default action: the faulting read runs again and ends the program as it would have.
  ::signal(SIGBUS, SIG_DFL);
}

// False when every slot is taken: the caller then reads the file instead of mapping it.
bool guardRange(void* address, size_t length) {
  static std::once_flag installed;
  std::call_once(installed, [] {
    struct sigaction action {};
    action.sa_sigaction = onBusError;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGBUS, &action, &previousBusAction);
  });
  const auto begin = reinterpret_cast<std::uintptr_t>(address);
  for (GuardedRange& range : guardedRanges) {
    std::uintptr_t free = 0;
    if (range.begin.compare_exchange_strong(free, begin)) {
      range.end.store(begin + length);
      return true;
    }
  }
  return false;
}

void unguardRange(void* address) {
  const auto begin = reinterpret_cast<std::uintptr_t>(address);
  for (GuardedRange& range : guardedRanges) {
    if (range.begin.load() == begin) {
      range.end.store(0);
      range.begin.store(0);
      return;
    }
  }
}
#endif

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
  if (!guardRange(address, length)) {
    ::munmap(address, length);
    return {};
  }
  static_assert(QT_VERSION_MAJOR == 6, "the header below follows Qt 6's array layout, part of its inline ABI");
  // A header of Qt's own layout, from the allocator Qt frees it with, ahead of data that lies in
  // the mapping: copies share and count it like any array's; when the last goes, Qt frees the
  // header alone and the mapping waits for releaseUnusedFileMappings().
  auto* header = static_cast<QTypedArrayData<char>*>(std::malloc(sizeof(QTypedArrayData<char>)));
  if (!header) {
    unguardRange(address);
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
      unguardRange(it->address);
      ::munmap(it->address, it->length);
#endif
      it = mappings.erase(it);
    } else {
      ++it;
    }
  }
  return int(mappings.size());
}

void fixHeapMappingThreshold() {
#ifdef __GLIBC__
  mallopt(M_MMAP_THRESHOLD, 4 * 1024 * 1024);
  mallopt(M_TRIM_THRESHOLD, 8 * 1024 * 1024);
#endif
}

}  // namespace qb::platform
