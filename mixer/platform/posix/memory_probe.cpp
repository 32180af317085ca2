#include "mixer/platform/memory_probe.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <link.h>
#include <mutex>
#include <pthread.h>
#include <sys/uio.h>
#include <unistd.h>

namespace hx {

namespace {

struct Span {
  uintptr_t begin = 0, end = 0;
  bool holds(uintptr_t from, uintptr_t to) const { return from >= begin && to <= end; }
};

struct OwnStack {
  Span span;
  OwnStack() {
    pthread_attr_t attributes;
    if (pthread_getattr_np(pthread_self(), &attributes) != 0)
      return;
    void *low = nullptr;
    std::size_t size = 0;
    if (pthread_attr_getstack(&attributes, &low, &size) == 0)
      span = {reinterpret_cast<uintptr_t>(low), reinterpret_cast<uintptr_t>(low) + size};
    pthread_attr_destroy(&attributes);
  }
};

// The calling thread's stack from this frame up to its top is mapped and
// writable, so records a caller keeps there need no system call. Only while
// the frame lies on that stack: on a stack of the program's own (a fiber)
// the range up to the thread's top covers memory of any kind.
bool onOwnStack(uintptr_t begin, uintptr_t end) {
  [[gnu::tls_model("initial-exec")]] thread_local const OwnStack own;
  const uintptr_t frame = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
  return own.span.holds(frame, frame) && begin >= frame && end <= own.span.end;
}

// Memory that stays mapped for the life of the process with a permission
// that nothing in the program's run-time changes: the program's own loaded
// segments (a program is never unloaded; its relocated read-only part is
// read-only from before main on) and the allocator's break heap between its
// start and the current break.
struct KnownRegions {
  static constexpr int most = 16;
  Span readable[most], writable[most];
  int readableCount = 0, writableCount = 0;
  uintptr_t heapStart = 0;
  pid_t pid = 0;
};

KnownRegions regions;
std::once_flag regionsFound;
std::atomic<pid_t> cachedPid{0};

void add(Span *spans, int &count, Span span) {
  if (count < KnownRegions::most && span.end > span.begin)
    spans[count++] = span;
}

// The first object the loader reports is the program itself.
int programSegments(dl_phdr_info *info, std::size_t, void *) {
  Span relro;
  for (int i = 0; i < info->dlpi_phnum; ++i)
    if (info->dlpi_phdr[i].p_type == PT_GNU_RELRO) {
      // The loader protects whole pages from the one the part begins in.
      const uintptr_t begin = info->dlpi_addr + info->dlpi_phdr[i].p_vaddr;
      relro = {begin & ~uintptr_t(sysconf(_SC_PAGESIZE) - 1), begin + info->dlpi_phdr[i].p_memsz};
    }
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr) &segment = info->dlpi_phdr[i];
    if (segment.p_type != PT_LOAD)
      continue;
    Span span{info->dlpi_addr + segment.p_vaddr, info->dlpi_addr + segment.p_vaddr + segment.p_memsz};
    if (segment.p_flags & PF_R)
      add(regions.readable, regions.readableCount, span);
    if (!(segment.p_flags & PF_W))
      continue;
    // The relocated part is made read-only once relocated: only what lies
    // outside it stays writable.
    if (relro.end > relro.begin && relro.begin < span.end && relro.end > span.begin) {
      add(regions.writable, regions.writableCount, {span.begin, std::max(span.begin, relro.begin)});
      add(regions.writable, regions.writableCount, {std::min(span.end, relro.end), span.end});
    } else {
      add(regions.writable, regions.writableCount, span);
    }
  }
  return 1;
}

uintptr_t breakHeapStart() {
  std::FILE *maps = std::fopen("/proc/self/maps", "r");
  if (!maps)
    return 0;
  char line[512];
  uintptr_t start = 0;
  while (!start && std::fgets(line, sizeof line, maps)) {
    unsigned long low = 0, high = 0;
    if (std::strstr(line, "[heap]") && std::sscanf(line, "%lx-%lx", &low, &high) == 2)
      start = low;
  }
  std::fclose(maps);
  return start;
}

void findRegions() {
  dl_iterate_phdr(programSegments, nullptr);
  regions.heapStart = breakHeapStart();
  cachedPid.store(getpid());
  // A child of fork has a process id of its own.
  pthread_atfork(nullptr, nullptr, [] { cachedPid.store(getpid()); });
}

const KnownRegions &knownRegions() {
  std::call_once(regionsFound, findRegions);
  return regions;
}

// The break heap as it is now; the break moves only at its end, and the
// library's own C run-time keeps it without a system call.
bool inBreakHeap(const KnownRegions &known, uintptr_t begin, uintptr_t end) {
  if (!known.heapStart)
    return false;
  return Span{known.heapStart, reinterpret_cast<uintptr_t>(sbrk(0))}.holds(begin, end);
}

bool inAny(const Span *spans, int count, uintptr_t begin, uintptr_t end) {
  return std::any_of(spans, spans + count, [&](const Span &span) { return span.holds(begin, end); });
}

bool knownWritable(uintptr_t begin, uintptr_t end) {
  if (onOwnStack(begin, end))
    return true;
  const KnownRegions &known = knownRegions();
  return inAny(known.writable, known.writableCount, begin, end) || inBreakHeap(known, begin, end);
}

bool knownReadable(uintptr_t begin, uintptr_t end) {
  if (knownWritable(begin, end))
    return true;
  const KnownRegions &known = knownRegions();
  return inAny(known.readable, known.readableCount, begin, end);
}

} // namespace

// Walks the process's mappings: the range must be covered, without gaps, by
// mappings that allow writing. Reading the map never touches the range.
bool isWritableMemory(const void *address, std::size_t size) {
  if (!address)
    return false;
  uintptr_t begin = reinterpret_cast<uintptr_t>(address);
  if (size == 0)
    return true;
  uintptr_t end = begin + size;
  if (end < begin)
    return false;
  if (knownWritable(begin, end))
    return true;
  std::FILE *maps = std::fopen("/proc/self/maps", "r");
  if (!maps)
    return false;
  char line[512];
  uintptr_t covered = begin;
  while (covered < end && std::fgets(line, sizeof line, maps)) {
    unsigned long low = 0, high = 0;
    char perms[5] = {};
    if (std::sscanf(line, "%lx-%lx %4s", &low, &high, perms) != 3)
      continue;
    if (covered >= low && covered < high) {
      if (perms[1] != 'w')
        break;
      covered = high;
    }
  }
  std::fclose(maps);
  return covered >= end;
}

namespace {

// Memory is readable page by page, so one byte of each page the range
// touches answers for the whole page; up to this many pages per call.
constexpr std::size_t pagesPerCall = 256;

std::size_t pageSize() {
  static const std::size_t size = std::size_t(sysconf(_SC_PAGESIZE));
  return size;
}

// The kernel reads the bytes on our behalf and answers EFAULT where they
// cannot be read; nothing faults. 1 readable, 0 not, -1 when the call is
// refused here (a sandbox may forbid it).
int readThroughKernel(const iovec *pages, std::size_t count) {
  char copy[pagesPerCall];
  iovec local{copy, count};
  ssize_t n = process_vm_readv(cachedPid.load(std::memory_order_relaxed), &local, 1, pages, count, 0);
  if (n < 0)
    return errno == EFAULT ? 0 : -1;
  return std::size_t(n) == count ? 1 : 0;
}

// The same through a pipe made for the probe alone, so that no descriptor
// the program may close or reuse is written to. Without a pipe the answer
// is yes, as it would be without a probe.
bool readThroughPipe(const iovec *pages, std::size_t count) {
  int ends[2];
  if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
    return true;
  bool readable = true;
  char copy;
  for (std::size_t i = 0; i < count && readable; ++i) {
    ssize_t n = ::write(ends[1], pages[i].iov_base, 1);
    readable = !(n < 0 && errno == EFAULT);
    if (n == 1 && ::read(ends[0], &copy, 1) != 1)
      break;
  }
  ::close(ends[0]);
  ::close(ends[1]);
  return readable;
}

} // namespace

bool isReadableMemory(const void *address, std::size_t size) {
  if (!address)
    return false;
  uintptr_t begin = reinterpret_cast<uintptr_t>(address);
  uintptr_t end = begin + size;
  if (end < begin)
    return false;
  if (size == 0 || knownReadable(begin, end))
    return true;
  const uintptr_t page = pageSize();
  const uintptr_t lastPage = (end - 1) & ~(page - 1);
  iovec pages[pagesPerCall];
  uintptr_t at = begin;
  for (bool more = true; more;) {
    std::size_t count = 0;
    while (more && count < pagesPerCall) {
      pages[count++] = {reinterpret_cast<void *>(at), 1};
      more = (at & ~(page - 1)) != lastPage;
      at = (at | (page - 1)) + 1;
    }
    int answer = readThroughKernel(pages, count);
    if (answer < 0 ? !readThroughPipe(pages, count) : answer == 0)
      return false;
  }
  return true;
}

} // namespace hx
