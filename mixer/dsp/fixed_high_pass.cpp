/*
 * Removes the low end of 16-bit samples in place with two integrator states, which process carries
 * from call to call and configure leaves alone when it sets new factors.
 */
#include "mixer/dsp/fixed_high_pass.h"

#include "mixer/dsp/fixed_buffer.h"
#include "mixer/dsp/fixed_coefficients.h"

#include <algorithm>
#include <cmath>

namespace hx {

namespace {

// States stay within 32 bits however loud the input.
int32_t clampState(int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

} // namespace

int FixedHighPass::isIdle() { return idle_.isIdle(); }

void FixedHighPass::reset() {
  idle_.reset();
  band_ = low_ = 0;
}

void FixedHighPass::process(SampleBuffer *, SampleBuffer *buf, int count) {
  count = std::min(count, buf->capacity);
  if (!idle_.check(buf, count))
    return;
  int16_t *x = static_cast<FixedBuffer *>(buf)->samples();
  const int64_t q = q_, f = f_;
  int64_t band = band_, low = low_;
  for (int i = 0; i < count; ++i) {
    // The order matters: low takes the old band, high the new low, and band the new high.
    low = clampState(low + ((f * band) >> 14));
    const int64_t high = clampState((int64_t(x[i]) << 14) - ((q * band) >> 14) - low);
    x[i] = int16_t(clampSample(high >> 14));
    band = clampState(band + ((f * high) >> 14));
  }
  band_ = int32_t(band);
  low_ = int32_t(low);
}

int FixedHighPass::configure(int cutoffHz) {
  if (cutoffHz <= 0 || cutoffHz > sampleRate_ / 2)
    return kConfigureFailed;
  constexpr double kPi = 3.14159265358979323846;
  q_ = toFixed(std::sqrt(2.0), 14);
  // 8000 Hz at a rate of 48000 gives 2 * sin(30 degrees) = 1, stored as 16384; half the rate gives
  // 2, stored as 32768.
  f_ = toFixed(2.0 * std::sin(kPi * cutoffHz / sampleRate_), 14);
  return kConfigured;
}

} // namespace hx
