/*
 * Filters each chain by itself in plain scalar code, and supplies the single-chain functions that
 * other code calls directly. A chain is cut into groups of up to four sections, and each group
 * passes over the whole block before the next starts. That gives the same result as finishing all
 * sections sample by sample, since a section needs only the output of those before it and its own
 * state.
 */
#include "mixer/dsp/section_lanes.h"

#include "mixer/dsp/mix_kernels.h"

#include <algorithm>

namespace hx {

namespace {

// Direct form II, kSections sections per sample in one pass: the sections'
// recurrences overlap instead of each waiting for its own previous sample,
// and every section computes what it would alone.
template <int kSections> void biquadGroup(float *section, float *x, int count) {
  float a1[kSections], a2[kSections], b1[kSections], b2[kSections], s0[kSections], s1[kSections];
  for (int k = 0; k < kSections; ++k) {
    const float *c = section + 6 * k;
    a1[k] = c[0], a2[k] = c[1], b1[k] = c[2], b2[k] = c[3], s0[k] = c[4], s1[k] = c[5];
  }
  for (int i = 0; i < count; ++i) {
    float v = x[i];
    for (int k = 0; k < kSections; ++k) {
      // With a1 = -0.5, b1 = 1, the rest 0 and cleared state, input 1, 0 gives w = 1, 0.5 and
      // output 1, 1.5.
      const float w = v - a1[k] * s0[k] - a2[k] * s1[k];
      v = w + b1[k] * s0[k] + b2[k] * s1[k];
      s1[k] = s0[k];
      s0[k] = w;
    }
    x[i] = v;
  }
  // The state goes back into the records so that the next block continues where this one ended.
  for (int k = 0; k < kSections; ++k) {
    section[6 * k + 4] = s0[k];
    section[6 * k + 5] = s1[k];
  }
}

// kSections two-pole sections per sample in one pass, likewise.
template <int kSections> void resonatorGroup(float *section, float *x, int count) {
  float a1[kSections], a2[kSections], y1[kSections], y2[kSections];
  for (int k = 0; k < kSections; ++k) {
    const float *c = section + 4 * k;
    a1[k] = c[0], a2[k] = c[1], y1[k] = c[2], y2[k] = c[3];
  }
  for (int i = 0; i < count; ++i) {
    float v = x[i];
    for (int k = 0; k < kSections; ++k) {
      // The output is itself the next state: with a1 = -0.5 and a2 = 0, an input of 1, 0, 0 rings
      // as 1, 0.5, 0.25.
      v = v - a1[k] * y1[k] - a2[k] * y2[k];
      y2[k] = y1[k];
      y1[k] = v;
    }
    x[i] = v;
  }
  for (int k = 0; k < kSections; ++k) {
    section[4 * k + 2] = y1[k];
    section[4 * k + 3] = y2[k];
  }
}

using Group = void (*)(float *sections, float *x, int count);

// The sections in groups of four, groups[k - 1] taking k of them.
void runInGroups(const Group (&groups)[4], int stride, float *sections, int count, float *x, int n) {
  // Six sections run as groups[3] and then groups[1], the second starting at record 4. A count of
  // zero leaves x untouched.
  for (int s = 0; s < count; s += 4)
    groups[std::min(count - s, 4) - 1](sections + s * stride, x, n);
}

template <void (*kRun)(float *, int, float *, int)> void eachAlone(const SectionLane lanes[], int laneCount, int n) {
  for (int l = 0; l < laneCount; ++l) {
    // The gain has to come before the sections, as kRun does not take one.
    if (lanes[l].gain != 1.0f)
      scaleSamples(lanes[l].x, lanes[l].gain, n);
    kRun(lanes[l].sections, lanes[l].count, lanes[l].x, n);
  }
}

constexpr SectionLaneKernels kScalar{eachAlone<runBiquadSections>, eachAlone<runResonatorSections>,
                                     inTurn<eachAlone<runResonatorSections>, eachAlone<runBiquadSections>>};

} // namespace

const SectionLaneKernels &scalarSectionLaneKernels() { return kScalar; }

void runBiquadSections(float *sections, int count, float *x, int n) {
  // Entry k - 1 must hold the group of k sections, and the 6 below must match the record size
  // biquadGroup steps by.
  static constexpr Group kGroups[] = {biquadGroup<1>, biquadGroup<2>, biquadGroup<3>, biquadGroup<4>};
  runInGroups(kGroups, 6, sections, count, x, n);
}

void runResonatorSections(float *sections, int count, float *x, int n) {
  static constexpr Group kGroups[] = {resonatorGroup<1>, resonatorGroup<2>, resonatorGroup<3>, resonatorGroup<4>};
  runInGroups(kGroups, 4, sections, count, x, n);
}

} // namespace hx
