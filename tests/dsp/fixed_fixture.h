#pragma once
#include "buffer_fixture.h"
#include "mixer/dsp/fixed_buffer.h"
#include "mixer/dsp/voice_engine.h"

#include <algorithm>
#include <cmath>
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

// Runs the same input through a floating-point node and its fixed-point twin
// in blocks of uneven lengths (so the pair forms meet their scalar tails) and
// returns the largest difference between the outputs. The tap delay writes
// into an empty output; the other nodes work in place.
inline float largestDifference(FilterNode &floatNode, FilterNode &fixedNode, const Samples &input,
                               bool tapDelay = false) {
  static const int lengths[] = {256, 101, 7, 62};
  auto floatIn = makeBuffer(256), floatOut = makeBuffer(256);
  auto fixedIn = makeFixedBuffer(256), fixedOut = makeFixedBuffer(256);
  float largest = 0.0f;
  for (size_t at = 0, k = 0; at < input.size(); ++k) {
    const int n = std::min(lengths[k % 4], int(input.size() - at));
    const Samples block(input.begin() + long(at), input.begin() + long(at) + n);
    fill(*floatIn, std::vector<float>(block.begin(), block.end()));
    fill(*fixedIn, block);
    FloatBuffer &floatResult = tapDelay ? *floatOut : *floatIn;
    FixedBuffer &fixedResult = tapDelay ? *fixedOut : *fixedIn;
    floatNode.process(floatIn.get(), &floatResult, n);
    fixedNode.process(fixedIn.get(), &fixedResult, n);
    for (int i = 0; i < n; ++i)
      largest = std::max(largest, std::fabs(floatResult.samples()[i] - float(fixedResult.samples()[i])));
    for (SampleBuffer *buf : {(SampleBuffer *)floatIn.get(), (SampleBuffer *)floatOut.get(),
                              (SampleBuffer *)fixedIn.get(), (SampleBuffer *)fixedOut.get()})
      buf->advance(buf->validCount);
    at += size_t(n);
  }
  return largest;
}

// Uniform noise of the given level.
inline Samples noise(int count, int level, unsigned seed = 7) {
  const auto values = randomValues<int>(count, -level, level, seed);
  return Samples(values.begin(), values.end());
}

} // namespace hx::test
