#include "mixer/dsp/fixed_biquad_chain.h"

#include "mixer/dsp/fixed_buffer.h"
#include "mixer/dsp/fixed_coefficients.h"
#include "mixer/dsp/fixed_section_lanes.h"

#include <algorithm>
#include <climits>

namespace hx {

void FixedBiquadSection::run(int16_t *x, int count) {
  FixedBiquadSection &s = *this;
  // Coefficients in locals: the samples are 16-bit like them and could alias.
  const int64_t px0 = s.pairX[0], px2 = s.pairX[2], px3 = s.pairX[3];
  const int64_t pp0 = s.pairPast[0], pp1 = s.pairPast[1], pp2 = s.pairPast[2], pp3 = s.pairPast[3];
  const int64_t py0 = s.pairY[0], py1 = s.pairY[1], py2 = s.pairY[2], py3 = s.pairY[3];
  const int64_t b = s.b, bb1 = s.bb1, bb2 = s.bb2, a1 = s.a1, a2 = s.a2;
  int64_t x1 = s.x1, x2 = s.x2, y1 = s.y1, y2 = s.y2;
  const int grouped = count / 4 * 4;
  int i = 0;
  for (; i < grouped; i += 2) {
    // The second coefficient of pairX is 0: y0 does not see x1.
    const int64_t in0 = x[i], in1 = x[i + 1];
    const int out0 = clampSample((px0 * in0 + pp0 * x2 + pp1 * x1 + 4096 + py0 * y2 + py1 * y1) >> 13);
    const int out1 = clampSample((px2 * in0 + px3 * in1 + pp2 * x2 + pp3 * x1 + 4096 + py2 * y2 + py3 * y1) >> 13);
    x[i] = int16_t(out0);
    x[i + 1] = int16_t(out1);
    x2 = in0;
    x1 = in1;
    y2 = out0;
    y1 = out1;
  }
  for (; i < count; ++i) {
    const int64_t in = x[i];
    const int out = clampSample((b * in + bb1 * x1 + bb2 * x2 + 4096 - a1 * y1 - a2 * y2) >> 13);
    x[i] = int16_t(out);
    x2 = x1;
    x1 = in;
    y2 = y1;
    y1 = out;
  }
  s.x1 = int(x1);
  s.x2 = int(x2);
  s.y1 = int(y1);
  s.y2 = int(y2);
}

void FixedBiquadChain::processMany(FilterNode *const nodes[], SampleBuffer *const bufs[], int count, int n) {
  if (!hasFixedLanes()) {
    for (int k = 0; k < count; ++k)
      nodes[k]->process(bufs[k], n);
    return;
  }
  constexpr int kBatch = 2 * kFixedLanes;
  for (int k = 0; k < count;) {
    // A batch of chains of this class over buffers that hold n.
    FixedBiquadChain *chains[kBatch];
    int16_t *rows[kBatch];
    int m = 0;
    for (; k < count && m < kBatch; ++k) {
      if (nodes[k]->kind() != NodeKind::FixedBiquads || bufs[k]->capacity < n) {
        nodes[k]->process(bufs[k], n);
        continue;
      }
      auto *chain = static_cast<FixedBiquadChain *>(nodes[k]);
      if (!chain->idle_.check(bufs[k], n) || chain->sectionCount_ == 0)
        continue;
      chains[m] = chain;
      rows[m++] = static_cast<FixedBuffer *>(bufs[k])->samples();
    }
    // Chains of equal length share a pass.
    bool taken[kBatch] = {};
    for (int i = 0; i < m; ++i) {
      if (taken[i])
        continue;
      Section *sections[kFixedLanes];
      int16_t *x[kFixedLanes];
      int lanes = 0;
      for (int j = i; j < m && lanes < kFixedLanes; ++j)
        if (!taken[j] && chains[j]->sectionCount_ == chains[i]->sectionCount_) {
          taken[j] = true;
          sections[lanes] = &chains[j]->sections_[0];
          x[lanes++] = rows[j];
        }
      if (lanes == 1)
        chains[i]->runSections(x[0], n);
      else
        runFixedBiquadLanes(sections, chains[i]->sectionCount_, x, lanes, n);
    }
  }
}

int FixedBiquadChain::configure(const BiquadSpec *spec) {
  if (!spec || (spec->sectionCount > 0 && !spec->sections) || !resize(spec->sectionCount))
    return kConfigureFailed;
  for (int i = 0; i < sectionCount_; ++i) {
    const float *c = spec->sections + i * 4;
    const double a1 = c[0], a2 = c[1], b1 = c[2], b2 = c[3];
    const double b = sectionGain(spec->gain, sectionCount_, i);
    Section &s = sections_[i];
    s.b = toFixed32(b, 13);
    s.a1 = toFixed32(a1, 13);
    s.a2 = toFixed32(a2, 13);
    s.bb1 = toFixed32(b * b1, 13);
    s.bb2 = toFixed32(b * b2, 13);
    const double px[4] = {b, 0.0, b * (b1 - a1), b};
    const double pp[4] = {b * b2, b * b1, -b * a1 * b2, b * (b2 - a1 * b1)};
    const double py[4] = {-a2, -a1, a1 * a2, a1 * a1 - a2};
    for (int k = 0; k < 4; ++k) {
      s.pairX[k] = toFixed16(px[k], 13);
      s.pairPast[k] = toFixed16(pp[k], 13);
      s.pairY[k] = toFixed16(py[k], 13);
    }
  }
  return kConfigured;
}

} // namespace hx
