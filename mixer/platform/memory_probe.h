#pragma once
#include <cstddef>

namespace hx {

// True when every byte of [address, address + size) is writable memory of
// this process. Never faults.
bool isWritableMemory(const void *address, std::size_t size);

// True when every byte of [address, address + size) can be read, as far as
// the platform can tell cheaply. Never faults; null is never readable.
bool isReadableMemory(const void *address, std::size_t size);

} // namespace hx
