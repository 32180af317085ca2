#include "mixer/platform/memory_probe.h"

#include <cstdint>

namespace hx {

namespace {

// Linear memory has no protection: every byte below its end can be read and
// written, and nothing beyond it exists. Null stays refused.
bool inLinearMemory(const void *address, std::size_t size) {
  uintptr_t begin = reinterpret_cast<uintptr_t>(address);
  uint64_t end = uint64_t(begin) + size;
  return address && end <= uint64_t(__builtin_wasm_memory_size(0)) * 65536u;
}

} // namespace

bool isWritableMemory(const void *address, std::size_t size) { return inLinearMemory(address, size); }

bool isReadableMemory(const void *address, std::size_t size) { return inLinearMemory(address, size); }

} // namespace hx
