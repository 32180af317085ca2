#pragma once
#include <cstdint>

namespace hx {

// The stored form of a run of source samples. The values index per-kind
// tables, so they are fixed; 0 is no kind.
enum class SampleKind : int32_t {
  None = 0,
  Unsigned8 = 1, // 0x80 is silence
  Signed16 = 2,
  Float32 = 3, // full scale +-1.0
};

inline int bytesPerSample(SampleKind kind) {
  static constexpr int bytes[] = {0, 1, 2, 4};
  unsigned i = unsigned(kind);
  return i < 4 ? bytes[i] : 0;
}

// Shift that turns a sample count into a byte offset.
inline int kindShift(SampleKind kind) {
  static constexpr int shifts[] = {0, 0, 1, 2};
  unsigned i = unsigned(kind);
  return i < 4 ? shifts[i] : 0;
}

// A borrowed run of source samples and their kind.
struct SampleSpan {
  const void *data = nullptr;
  SampleKind kind = SampleKind::None;
};

} // namespace hx
