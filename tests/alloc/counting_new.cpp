#include "tests/alloc/counting_new.h"

#include <atomic>
#include <cstdlib>
#include <new>

// Every replaceable form that the program can reach, so that allocation and
// release always pair up in the same allocator (malloc and free), also under
// AddressSanitizer, which otherwise supplies its own operators.
namespace {
std::atomic<int64_t> allocations{0};

void *allocate(std::size_t size) noexcept {
  allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size ? size : 1);
}
} // namespace

namespace hx::test {
int64_t allocationCount() { return allocations.load(std::memory_order_relaxed); }
} // namespace hx::test

void *operator new(std::size_t size) {
  if (void *p = allocate(size))
    return p;
  throw std::bad_alloc();
}
void *operator new[](std::size_t size) { return operator new(size); }
void *operator new(std::size_t size, const std::nothrow_t &) noexcept { return allocate(size); }
void *operator new[](std::size_t size, const std::nothrow_t &) noexcept { return allocate(size); }
void operator delete(void *p) noexcept { std::free(p); }
void operator delete[](void *p) noexcept { std::free(p); }
void operator delete(void *p, std::size_t) noexcept { std::free(p); }
void operator delete[](void *p, std::size_t) noexcept { std::free(p); }
void operator delete(void *p, const std::nothrow_t &) noexcept { std::free(p); }
void operator delete[](void *p, const std::nothrow_t &) noexcept { std::free(p); }
