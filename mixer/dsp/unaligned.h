#pragma once
#include <cstring>

namespace hx {

// A value read from memory that need not be aligned for its type: a wave's
// samples lie wherever the caller's memory or a file's layout puts them.
template <class T> inline T loadUnaligned(const T *at) {
  T value;
  std::memcpy(&value, at, sizeof value);
  return value;
}

} // namespace hx
