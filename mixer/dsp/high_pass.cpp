/*
 * Runs a two-state recursive high-pass in place, with one node template shared by float and
 * fixed-point arithmetic. configure turns a cutoff into two factors, and process carries the band
 * and low states from block to block while the idle counter decides whether a block needs work.
 */
#include "mixer/dsp/high_pass.h"

#include "mixer/dsp/fixed_coefficients.h"
#include "mixer/dsp/sample_buffer.h"

#include <algorithm>
#include <cmath>

namespace hx {

namespace {

// States stay within 32 bits however loud the input.
int32_t clampState(int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

} // namespace

float FloatHighPassTerms::damping() { return 1.4142135f; }

float FloatHighPassTerms::factor(double f) { return float(f); }

// The order matters: low takes the old band, high takes the new low, and band takes the new high.
// From zero states with f = 0.1, an input of 1000 gives high 1000 and band 100; the next call then
// starts with low = 10.
float FloatHighPassTerms::step(float x, float q, float f, float &band, float &low) {
  low = low + f * band;
  const float high = x - q * band - low;
  band = band + f * high;
  return high;
}

int32_t FixedHighPassTerms::damping() { return toFixed(std::sqrt(2.0), 14); }

int32_t FixedHighPassTerms::factor(double f) { return toFixed(f, 14); }

int16_t FixedHighPassTerms::step(int16_t x, int32_t q, int32_t f, int32_t &band, int32_t &low) {
  // Both operands carry 14 fraction bits, so the product has 28 and needs 64 bits before the shift
  // brings it back to 14.
  low = clampState(low + ((int64_t(f) * band) >> 14));
  const int64_t high = clampState((int64_t(x) << 14) - ((int64_t(q) * band) >> 14) - low);
  band = clampState(band + ((int64_t(f) * high) >> 14));
  return int16_t(clampSample(high >> 14));
}

template <typename A> int HighPassNode<A>::isIdle() { return idle_.isIdle(); }

template <typename A> void HighPassNode<A>::reset() {
  idle_.reset();
  // The factors are kept, so the configured cutoff survives a reset.
  band_ = low_ = 0;
}

template <typename A> void HighPassNode<A>::process(SampleBuffer *, SampleBuffer *buf, int count) {
  count = std::min(count, buf->capacity);
  // False means the buffer is empty and the silence limit was already reached. Otherwise the
  // buffer now covers count samples, so the loop also runs the tail through trailing silence.
  if (!idle_.check(buf, count))
    return;
  // The buffer is of this node's engine.
  auto *x = static_cast<typename A::Sample *>(buf->data);
  State band = band_, low = low_;
  for (int i = 0; i < count; ++i)
    x[i] = A::step(x[i], q_, f_, band, low);
  band_ = band;
  low_ = low;
}

template <typename A> int HighPassNode<A>::configure(int cutoffHz) {
  // A refused cutoff leaves the earlier factors in force.
  if (cutoffHz <= 0 || cutoffHz > sampleRate_ / 2)
    return kConfigureFailed;
  constexpr double kPi = 3.14159265358979323846;
  q_ = A::damping();
  // At 48000 Hz a cutoff of 1000 gives 2 * sin(pi / 48), about 0.131.
  f_ = A::factor(2.0 * std::sin(kPi * cutoffHz / sampleRate_));
  return kConfigured;
}

// The member definitions live in this source file, so each arithmetic used elsewhere must be
// instantiated here.
template class HighPassNode<FloatHighPassTerms>;
template class HighPassNode<FixedHighPassTerms>;

} // namespace hx
