#pragma once
#include <cstddef>

namespace hx {

// True when every byte of [address, address + size) is writable memory of
// this process. Never faults.
bool isWritableMemory(const void *address, std::size_t size);

} // namespace hx
