#pragma once

// Eight-wide kernels (AVX2) next to the four-wide ones every x86 processor
// runs, chosen at run time; both give the same bits. Not on Windows, which
// does not keep the stack aligned for spills of 32-byte registers.
#if !defined(_WIN32) && (defined(__x86_64__) || defined(__i386__))
#define HX_WIDE_VECTORS 1
#include <immintrin.h>
#define HX_WIDE __attribute__((target("avx2")))

namespace hx {

inline bool hasWideVectors() {
  static const bool wide = __builtin_cpu_supports("avx2");
  return wide;
}

} // namespace hx
#endif
