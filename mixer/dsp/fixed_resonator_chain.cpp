/*
 * Runs chains of two-pole resonators in place on 16-bit samples, several chains at a time where it
 * can. configure turns each pole into Q14 factors for single samples and Q13 factors for pairs.
 * process is a batch of one through processMany, which hands the active chains to the lane
 * kernels.
 */
#include "mixer/dsp/fixed_resonator_chain.h"

#include "mixer/dsp/fixed_coefficients.h"
#include "mixer/dsp/fixed_section_lanes.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace hx {

// Needs an even count. Both outputs of a pair come from the same two past outputs, so the second
// does not wait for the first. The input and feedback parts are rounded separately.
void FixedResonatorSection::runPairs(int16_t *x, int grouped) {
  FixedResonatorSection &s = *this;
  // Coefficients in locals: the samples are 16-bit like them and could alias.
  const int64_t px0 = s.pairX[0], px2 = s.pairX[2], px3 = s.pairX[3];
  const int64_t py0 = s.pairY[0], py1 = s.pairY[1], py2 = s.pairY[2], py3 = s.pairY[3];
  int64_t y1 = s.y1, y2 = s.y2;
  for (int i = 0; i < grouped; i += 2) {
    // The second coefficient of pairX is 0: y0 does not see x1.
    const int64_t x0 = x[i], x1 = x[i + 1];
    const int out0 = clampSample(((px0 * x0 + 4096) >> 13) + ((py0 * y2 + py1 * y1 + 4096) >> 13));
    const int out1 = clampSample(((px2 * x0 + px3 * x1 + 4096) >> 13) + ((py2 * y2 + py3 * y1 + 4096) >> 13));
    x[i] = int16_t(out0);
    x[i + 1] = int16_t(out1);
    y2 = out0;
    y1 = out1;
  }
  s.y1 = int(y1);
  s.y2 = int(y2);
}

void FixedResonatorSection::runTail(int16_t *x, int count) {
  const int64_t b = this->b, a1 = this->a1, a2 = this->a2;
  int64_t y1 = this->y1, y2 = this->y2;
  for (int i = 0; i < count; ++i) {
    const int out = clampSample((b * x[i] - a1 * y1 - a2 * y2 + 8192) >> 14);
    x[i] = int16_t(out);
    y2 = y1;
    y1 = out;
  }
  this->y1 = int(y1);
  this->y2 = int(y2);
}

// Seven samples run as two pairs and three singles. The two forms round differently, so moving the
// split can change the output.
void FixedResonatorSection::run(int16_t *x, int count) {
  const int grouped = count / 4 * 4;
  runPairs(x, grouped);
  runTail(x + grouped, count - grouped);
}

FixedResonatorChain::FixedResonatorChain()
    : FixedChain(NodeKind::FixedResonators), lanes_(&fixedLaneKernels(processorInstructionSet())) {}

void FixedResonatorChain::process(SampleBuffer *, SampleBuffer *buf, int count) {
  FilterNode *node = this;
  processMany(&node, &buf, 1, std::min(count, buf->capacity));
}

// Nodes handled alone run before the batch gathered so far, so no entry may depend on another's
// buffer.
void FixedResonatorChain::processMany(FilterNode *const nodes[], SampleBuffer *const bufs[], int count, int n) {
  for (int k = 0; k < count;) {
    const FixedLaneKernels *kernels = nullptr;
    FixedResonatorSection *sections[kMostFixedLanes];
    int counts[kMostFixedLanes];
    int16_t *rows[kMostFixedLanes];
    int m = 0;
    for (; k < count && m < kMostFixedLanes; ++k) {
      // process cuts its count to the capacity, so the batch of one it makes never takes this
      // branch and the two cannot call each other without end.
      if (nodes[k]->kind() != NodeKind::FixedResonators || bufs[k]->capacity < n) {
        nodes[k]->process(bufs[k], n);
        continue;
      }
      auto *chain = static_cast<FixedResonatorChain *>(nodes[k]);
      if (!chain->idle_.check(bufs[k], n))
        continue;
      kernels = kernels ? kernels : chain->lanes_;
      sections[m] = chain->sections_.data();
      counts[m] = chain->sectionCount_;
      rows[m++] = static_cast<int16_t *>(bufs[k]->data);
    }
    if (m > 0)
      kernels->resonators(sections, counts, rows, m, n);
  }
}

int FixedResonatorChain::configure(const ResonatorSpec *spec) {
  if (!spec || spec->designRate <= 0 || (spec->count > 0 && !spec->poles) || !resize(spec->count))
    return kConfigureFailed;
  constexpr double kTwoPi = 6.283185307179586476925;
  for (int i = 0; i < sectionCount_; ++i) {
    const double f = spec->poles[i].frequency, r = spec->poles[i].radius;
    // A pole at a sixth of the design rate with radius 0.5 gives a1 = -0.5 and a2 = 0.25, stored
    // as -8192 and 4096.
    const double a1 = -2.0 * r * std::cos(kTwoPi * f / spec->designRate), a2 = r * r;
    // A gain of -0.125 over three sections gives -0.5, 0.5 and 0.5.
    const double b = sectionGain(spec->gain, sectionCount_, i);
    FixedResonatorSection &s = sections_[i];
    s.b = toFixed16(b, 14);
    s.a1 = toFixed16(a1, 14);
    s.a2 = toFixed16(a2, 14);
    // The lower halves are the second output with the first substituted in. For radii up to 1, a1
    // * a1 - a2 can reach 3, which 16 bits hold in Q13 but not in Q14.
    const double px[4] = {b, 0.0, -b * a1, b}, py[4] = {-a2, -a1, a1 * a2, a1 * a1 - a2};
    for (int k = 0; k < 4; ++k) {
      s.pairX[k] = toFixed16(px[k], 13);
      s.pairY[k] = toFixed16(py[k], 13);
    }
  }
  return kConfigured;
}

} // namespace hx
