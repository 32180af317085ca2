#include "mixer/dsp/high_pass.h"

#include "mixer/dsp/float_buffer.h"

#include <algorithm>
#include <cmath>

namespace hx {

int HighPass::isIdle() { return idle_.isIdle(); }

void HighPass::reset() {
  idle_.reset();
  band_ = low_ = 0.0f;
}

void HighPass::process(SampleBuffer *, SampleBuffer *buf, int count) {
  count = std::min(count, buf->capacity);
  if (!idle_.check(buf, count))
    return;
  float *x = static_cast<FloatBuffer *>(buf)->samples();
  float band = band_, low = low_;
  for (int i = 0; i < count; ++i) {
    low = low + f_ * band;
    const float high = x[i] - q_ * band - low;
    x[i] = high;
    band = band + f_ * high;
  }
  band_ = band;
  low_ = low;
}

int HighPass::configure(int cutoffHz) {
  if (cutoffHz <= 0 || cutoffHz > sampleRate_ / 2)
    return kConfigureFailed;
  constexpr double kPi = 3.14159265358979323846;
  q_ = 1.4142135f;
  f_ = float(2.0 * std::sin(kPi * cutoffHz / sampleRate_));
  return kConfigured;
}

} // namespace hx
