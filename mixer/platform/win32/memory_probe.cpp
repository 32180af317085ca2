#include "mixer/platform/memory_probe.h"

#include <cstdint>
#include <windows.h>

namespace hx {

namespace {

constexpr DWORD writableProtections = PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
constexpr DWORD readableProtections = writableProtections | PAGE_READONLY | PAGE_EXECUTE_READ;

// The calling thread's stack from this frame up to its base is committed
// read-write, so records a caller keeps there need no query.
bool onOwnStack(uintptr_t begin, uintptr_t end) {
  // The toolchain's segment read of the thread block trips its own bounds
  // warning.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
  const auto *block = reinterpret_cast<const NT_TIB *>(NtCurrentTeb());
#pragma GCC diagnostic pop
  return begin >= reinterpret_cast<uintptr_t>(__builtin_frame_address(0)) &&
         end <= reinterpret_cast<uintptr_t>(block->StackBase);
}

// Asks the memory manager about each region the range touches; the range
// itself is never read or written.
bool hasProtection(const void *address, std::size_t size, DWORD protections) {
  if (!address)
    return false;
  uintptr_t at = reinterpret_cast<uintptr_t>(address);
  uintptr_t end = at + size;
  if (end < at)
    return false;
  if (onOwnStack(at, end))
    return true;
  while (at < end) {
    MEMORY_BASIC_INFORMATION info;
    if (VirtualQuery(reinterpret_cast<const void *>(at), &info, sizeof info) == 0)
      return false;
    if (info.State != MEM_COMMIT || (info.Protect & PAGE_GUARD) || !(info.Protect & protections))
      return false;
    at = reinterpret_cast<uintptr_t>(info.BaseAddress) + info.RegionSize;
  }
  return true;
}

} // namespace

bool isWritableMemory(const void *address, std::size_t size) {
  return hasProtection(address, size, writableProtections);
}

bool isReadableMemory(const void *address, std::size_t size) {
  return hasProtection(address, size, readableProtections);
}

} // namespace hx
