#pragma once
#include "mixer/dsp/float_buffer.h"
#include "mixer/dsp/voice_engine.h"

#include <memory>
#include <random>
#include <vector>

// Buffers of the floating-point engine filled with known samples.
namespace hx::test {

inline std::unique_ptr<FloatBuffer> makeBuffer(int capacity, int lead = 0) {
  std::unique_ptr<FloatBuffer> buf(static_cast<FloatBuffer *>(floatEngine()->createBuffer(capacity)));
  if (lead)
    buf->setLead(lead);
  return buf;
}

// Writes `values` at the write origin (stored, gain 1).
inline void fill(FloatBuffer &buf, const std::vector<float> &values, int start = 0) {
  std::vector<int16_t> ints(values.begin(), values.end());
  SampleSpan span{ints.data(), SampleKind::Signed16};
  buf.mixFrom(&span, 1.0f, 0.0f, int(ints.size()), start);
}

// Raw storage from index 0 (the carried tail first).
inline std::vector<float> storage(const FloatBuffer &buf, int count) {
  return std::vector<float>(buf.samples(), buf.samples() + count);
}

template <typename T> std::vector<T> randomValues(int count, double lo, double hi, unsigned seed = 1) {
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> dist(lo, hi);
  std::vector<T> values(static_cast<size_t>(count));
  for (T &v : values)
    v = T(dist(gen));
  return values;
}

} // namespace hx::test
