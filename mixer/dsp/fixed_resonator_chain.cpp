#include "mixer/dsp/fixed_resonator_chain.h"

#include "mixer/dsp/fixed_coefficients.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace hx {

void FixedResonatorSection::run(int16_t *x, int count) {
  FixedResonatorSection &s = *this;
  // Coefficients in locals: the samples are 16-bit like them and could alias.
  const int64_t px0 = s.pairX[0], px2 = s.pairX[2], px3 = s.pairX[3];
  const int64_t py0 = s.pairY[0], py1 = s.pairY[1], py2 = s.pairY[2], py3 = s.pairY[3];
  const int64_t b = s.b, a1 = s.a1, a2 = s.a2;
  int64_t y1 = s.y1, y2 = s.y2;
  const int grouped = count / 4 * 4;
  int i = 0;
  for (; i < grouped; i += 2) {
    // The second coefficient of pairX is 0: y0 does not see x1.
    const int64_t x0 = x[i], x1 = x[i + 1];
    const int out0 = clampSample(((px0 * x0) >> 13) + ((py0 * y2 + py1 * y1) >> 13));
    const int out1 = clampSample(((px2 * x0 + px3 * x1) >> 13) + ((py2 * y2 + py3 * y1) >> 13));
    x[i] = int16_t(out0);
    x[i + 1] = int16_t(out1);
    y2 = out0;
    y1 = out1;
  }
  for (; i < count; ++i) {
    const int out = clampSample((b * x[i] - a1 * y1 - a2 * y2) >> 14);
    x[i] = int16_t(out);
    y2 = y1;
    y1 = out;
  }
  s.y1 = int(y1);
  s.y2 = int(y2);
}

int FixedResonatorChain::configure(const ResonatorSpec *spec) {
  if (!spec || spec->designRate <= 0 || (spec->count > 0 && !spec->poles) || !resize(spec->count))
    return kConfigureFailed;
  constexpr double kTwoPi = 6.283185307179586476925;
  for (int i = 0; i < sectionCount_; ++i) {
    const double f = spec->poles[i].frequency, r = spec->poles[i].radius;
    const double a1 = -2.0 * r * std::cos(kTwoPi * f / spec->designRate), a2 = r * r;
    const double b = sectionGain(spec->gain, sectionCount_, i);
    FixedResonatorSection &s = sections_[i];
    s.b = toFixed16(b, 14);
    s.a1 = toFixed16(a1, 14);
    s.a2 = toFixed16(a2, 14);
    const double px[4] = {b, 0.0, -b * a1, b}, py[4] = {-a2, -a1, a1 * a2, a1 * a1 - a2};
    for (int k = 0; k < 4; ++k) {
      s.pairX[k] = toFixed16(px[k], 13);
      s.pairY[k] = toFixed16(py[k], 13);
    }
  }
  return kConfigured;
}

} // namespace hx
