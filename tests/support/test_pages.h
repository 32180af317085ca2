#pragma once
#include <cstddef>
#include <cstdint>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/mman.h>
#endif

namespace hx::test {

// A run of whole pages of zeros whose pages a test can make read-only or
// inaccessible, to place a caller's record against memory the library must
// not write or read.
class TestPages {
public:
  static constexpr std::size_t pageBytes = 4096;
  enum Access { ReadWrite, ReadOnly, NoAccess };

  explicit TestPages(std::size_t count) : count_(count) {
#ifdef _WIN32
    bytes_ = static_cast<uint8_t *>(VirtualAlloc(nullptr, size(), MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE));
#else
    void *pages = mmap(nullptr, size(), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    bytes_ = pages == MAP_FAILED ? nullptr : static_cast<uint8_t *>(pages);
#endif
  }
  ~TestPages() {
    if (!bytes_)
      return;
#ifdef _WIN32
    VirtualFree(bytes_, 0, MEM_RELEASE);
#else
    munmap(bytes_, size());
#endif
  }
  TestPages(const TestPages &) = delete;
  TestPages &operator=(const TestPages &) = delete;

  uint8_t *bytes() const { return bytes_; }
  uint8_t *page(std::size_t index) const { return bytes_ + index * pageBytes; }
  std::size_t size() const { return count_ * pageBytes; }

  // Whatever a page should hold is written before it is protected.
  bool protect(std::size_t index, Access access) {
#ifdef _WIN32
    const DWORD kinds[] = {PAGE_READWRITE, PAGE_READONLY, PAGE_NOACCESS};
    DWORD before = 0;
    return VirtualProtect(page(index), pageBytes, kinds[access], &before) != 0;
#else
    const int kinds[] = {PROT_READ | PROT_WRITE, PROT_READ, PROT_NONE};
    return mprotect(page(index), pageBytes, kinds[access]) == 0;
#endif
  }

private:
  std::size_t count_;
  uint8_t *bytes_ = nullptr;
};

} // namespace hx::test
