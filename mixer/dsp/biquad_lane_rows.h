#pragma once
// What the biquad lanes of every instruction set share: the rows of section
// records gathered per lane and the passes over a long chain. Templates in
// an unnamed namespace, so that each instruction-set file has its own.
#include "mixer/dsp/section_lanes.h"

#include <algorithm>

namespace hx {
namespace {

constexpr int kStride = 6, kState = 4; // a biquad record and where its state starts

// Lanes beyond laneCount repeat lane 0: they compute its bits again and
// store them over its own, and their state is not kept.
inline int laneOf(int l, int laneCount) { return l < laneCount ? l : 0; }

// Section s of every lane as rows of kLanes values: the coefficients, the
// state, and all bits set in the lanes that have the section.
template <int kLanes> struct SectionRows {
  alignas(32) float c[4][kLanes] = {};
  alignas(32) float state[2][kLanes] = {};
  alignas(32) float live[kLanes] = {};

  SectionRows(const SectionLane lanes[], int laneCount, int s) {
    for (int l = 0; l < kLanes; ++l) {
      const SectionLane &lane = lanes[laneOf(l, laneCount)];
      if (s >= lane.count)
        continue;
      const float *record = lane.sections + s * kStride;
      for (int j = 0; j < kState; ++j)
        c[j][l] = record[j];
      state[0][l] = record[kState];
      state[1][l] = record[kState + 1];
      live[l] = -1.0f; // the sign bit, spread to all bits below
    }
  }
};

// Every lane's state of section s, rows of kLanes values, back into its
// records.
template <int kLanes> void keepStates(const SectionLane lanes[], int laneCount, int s, const float state[2][kLanes]) {
  for (int l = 0; l < laneCount; ++l) {
    if (s >= lanes[l].count)
      continue;
    float *record = lanes[l].sections + s * kStride;
    record[kState] = state[0][l];
    record[kState + 1] = state[1][l];
  }
}

// Each lane's samples.
template <int kLanes> struct LaneSamples {
  float *x[kLanes];
  LaneSamples(const SectionLane lanes[], int laneCount) {
    for (int l = 0; l < kLanes; ++l)
      x[l] = lanes[laneOf(l, laneCount)].x;
  }
};

// The chains' gains, which scale the samples on the way into the first
// section; false when all of them are 1.
template <int kLanes> bool laneGains(const SectionLane lanes[], int laneCount, int first, float gains[kLanes]) {
  bool scaled = false;
  for (int l = 0; l < kLanes; ++l) {
    gains[l] = first == 0 ? lanes[laneOf(l, laneCount)].gain : 1.0f;
    scaled = scaled || gains[l] != 1.0f;
  }
  return scaled;
}

using PassRun = void (*)(const SectionLane[], int, int, int, int);

// Sections apply in order, so a long chain is run in further passes of up to
// kPassCount sections (passes[k - 1] taking k of them).
template <int kPassCount>
void runPasses(const PassRun (&passes)[kPassCount], const SectionLane lanes[], int laneCount, int n) {
  int most = 0, fewest = 1 << 30;
  for (int l = 0; l < laneCount; ++l) {
    most = std::max(most, lanes[l].count);
    fewest = std::min(fewest, lanes[l].count);
  }
  for (int first = 0; first < most; first += kPassCount)
    passes[std::min(most - first, kPassCount) - 1](lanes, laneCount, n, first, fewest);
}

} // namespace
} // namespace hx
