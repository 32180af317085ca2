#pragma once
#include "mixer/dsp/fixed_buffer.h"
#include "mixer/dsp/voice_engine.h"

#include <memory>
#include <vector>

// Buffers of the fixed-point engine filled with known samples.
namespace hx::test {

using Samples = std::vector<int16_t>;

inline std::unique_ptr<FixedBuffer> makeFixedBuffer(int capacity, int lead = 0) {
  std::unique_ptr<FixedBuffer> buf(static_cast<FixedBuffer *>(mmxEngine()->createBuffer(capacity)));
  if (lead)
    buf->setLead(lead);
  return buf;
}

// Writes `values` at the write origin unchanged (a plain copy: mixing at
// unity gain would cost the Q15 kernels their lowest bit).
inline void fill(FixedBuffer &buf, const Samples &values, int start = 0) {
  buf.extendTo(start + int(values.size()));
  std::copy(values.begin(), values.end(), buf.samples() + buf.lead + start);
}

// Raw storage from index 0 (the carried tail first).
inline Samples storage(const FixedBuffer &buf, int count) { return Samples(buf.samples(), buf.samples() + count); }

} // namespace hx::test
