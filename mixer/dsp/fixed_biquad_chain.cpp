/*
 * Runs chains of second-order sections on 16-bit samples in Q13, alone or several chains at a time
 * in vector lanes. configure quantises each section twice, for single steps and for pairs of
 * steps, then settles whether its sums fit the 32-bit lanes. processMany gathers the chains that
 * fit into batches for the lane kernels and runs the others by themselves. The pair loop and the
 * tail loop share the past samples but keep separate rounding terms, so the pairs must run before
 * the tail.
 */
#include "mixer/dsp/fixed_biquad_chain.h"

#include "mixer/dsp/fixed_buffer.h"
#include "mixer/dsp/fixed_coefficients.h"
#include "mixer/dsp/fixed_section_lanes.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <initializer_list>
#include <limits>

namespace hx {

void FixedBiquadSection::runPairs(int16_t *x, int grouped) {
  FixedBiquadSection &s = *this;
  // Coefficients in locals: the samples are 16-bit like them and could alias.
  const int64_t px0 = s.pairX[0], px2 = s.pairX[2], px3 = s.pairX[3];
  const int64_t pp0 = s.pairPast[0], pp1 = s.pairPast[1], pp2 = s.pairPast[2], pp3 = s.pairPast[3];
  const int64_t py0 = s.pairY[0], py1 = s.pairY[1], py2 = s.pairY[2], py3 = s.pairY[3];
  int64_t x1 = s.x1, x2 = s.x2, y1 = s.y1, y2 = s.y2, r0 = s.rest0, r1 = s.rest1;
  for (int i = 0; i < grouped; i += 2) {
    // The second coefficient of pairX is 0: y0 does not see x1.
    const int64_t in0 = x[i], in1 = x[i + 1];
    const int64_t sum0 = px0 * in0 + pp0 * x2 + pp1 * x1 + r0 + py0 * y2 + py1 * y1;
    // out1 comes from the inputs and the outputs before the pair, with out0 already substituted in
    // the coefficients. The rounding and clamping of out0 therefore do not reach out1 within the
    // pair.
    const int64_t sum1 = px2 * in0 + px3 * in1 + pp2 * x2 + pp3 * x1 + r1 + py2 * y2 + py3 * y1;
    const int out0 = clampSample(sum0 >> 13), out1 = clampSample(sum1 >> 13);
    // Taken from the sum, not from the clamped output, so only the fraction is carried and never
    // the clipped excess. When the section carries, a sum of 20000 gives output 2 and leaves 20000
    // - 16384 = 3616.
    r0 = s.nextRest(sum0);
    r1 = s.nextRest(sum1);
    x[i] = int16_t(out0);
    x[i + 1] = int16_t(out1);
    x2 = in0;
    x1 = in1;
    y2 = out0;
    y1 = out1;
  }
  s.x1 = int(x1);
  s.x2 = int(x2);
  s.y1 = int(y1);
  s.y2 = int(y2);
  s.rest0 = int(r0);
  s.rest1 = int(r1);
}

void FixedBiquadSection::runTail(int16_t *x, int count) {
  const int64_t b = this->b, bb1 = this->bb1, bb2 = this->bb2, a1 = this->a1, a2 = this->a2;
  int64_t x1 = this->x1, x2 = this->x2, y1 = this->y1, y2 = this->y2, r = restTail;
  for (int i = 0; i < count; ++i) {
    const int64_t in = x[i];
    const int64_t sum = b * in + bb1 * x1 + bb2 * x2 + r - a1 * y1 - a2 * y2;
    const int out = clampSample(sum >> 13);
    r = nextRest(sum);
    x[i] = int16_t(out);
    x2 = x1;
    x1 = in;
    y2 = y1;
    y1 = out;
  }
  this->x1 = int(x1);
  this->x2 = int(x2);
  this->y1 = int(y1);
  this->y2 = int(y2);
  restTail = int(r);
}

void FixedBiquadSection::run(int16_t *x, int count) {
  // A count of 10 runs 8 samples in pairs and 2 in the tail. The two paths use separately rounded
  // coefficients, so moving this boundary can change output bits.
  const int grouped = count / 4 * 4;
  runPairs(x, grouped);
  runTail(x + grouped, count - grouped);
}

namespace {

// The casts to uint16_t stop the sign of low from spreading into the high half: (-1, 2) becomes
// 0x0002FFFF.
int32_t pairOf(int16_t low, int16_t high) { return int32_t(uint32_t(uint16_t(low)) | uint32_t(uint16_t(high)) << 16); }

// Whether products of samples (at most 2^15 in size) with these
// coefficients, plus the rounding term, sum exactly in 32 bits.
bool sumFits(std::initializer_list<int16_t> coefficients, int64_t rounding) {
  // Coefficient sizes that total 65535 give at most 2147450880, which leaves room for either
  // rounding term; a total of 65536 reaches 2^31 and fails.
  int64_t most = rounding;
  for (int16_t c : coefficients)
    most += 32768 * int64_t(c < 0 ? -c : c);
  return most <= INT32_MAX;
}

// Gives the largest of a row's quantised coefficients the negative sum of the
// others, so that the row sums to exactly zero (unless that does not fit,
// where the coefficients are held to their width already).
template <typename T> void sumToZero(std::initializer_list<T *> row) {
  T *largest = *row.begin();
  int64_t sum = 0;
  for (T *c : row) {
    sum += *c;
    if (std::abs(int64_t(*c)) > std::abs(int64_t(*largest)))
      largest = c;
  }
  // For the row 100, -201, 100 the sum is -1, so the largest becomes -201 + 1 = -200 and the row
  // sums to 0.
  const int64_t wanted = *largest - sum;
  if (wanted >= std::numeric_limits<T>::min() && wanted <= std::numeric_limits<T>::max())
    *largest = T(wanted);
}

} // namespace

void FixedBiquadSection::keepZeroOnDc() {
  carries = true;
  sumToZero<int32_t>({&b, &bb1, &bb2});
  // pairX[1] is left out because it is always 0. Before rounding this row sums to b (1 + b1 + b2)
  // and the next to that times (1 - a1), so both are zero when the section has a zero on DC.
  sumToZero<int16_t>({&pairX[0], &pairPast[0], &pairPast[1]});
  sumToZero<int16_t>({&pairX[2], &pairX[3], &pairPast[2], &pairPast[3]});
}

void FixedBiquadSection::packLanes() {
  const int16_t *px = pairX, *pp = pairPast, *py = pairY;
  for (int row = 0; row < 2; ++row) {
    lanePairs[3 * row] = pairOf(px[2 * row], px[2 * row + 1]);
    lanePairs[3 * row + 1] = pairOf(pp[2 * row], pp[2 * row + 1]);
    lanePairs[3 * row + 2] = pairOf(py[2 * row], py[2 * row + 1]);
  }
  const int64_t rounding = carries ? 2 * kHalfStep - 1 : kHalfStep; // the largest rounding term
  bool whole = true, halves = true;
  for (int r = 0; r < 4; r += 2) {
    whole = whole && sumFits({px[r], px[r + 1], pp[r], pp[r + 1], py[r], py[r + 1]}, rounding);
    // The rounding term is counted with the inputs' half only, so the outputs' half is tested with
    // 0.
    halves = halves && sumFits({px[r], px[r + 1], pp[r], pp[r + 1]}, rounding) && sumFits({py[r], py[r + 1]}, 0);
  }
  fit = whole ? kWhole : halves ? kHalves : kAlone;
}

FixedBiquadChain::FixedBiquadChain()
    : FixedChain(NodeKind::FixedBiquads), lanes_(&fixedLaneKernels(processorInstructionSet())) {}

void FixedBiquadChain::processMany(FilterNode *const nodes[], SampleBuffer *const bufs[], int count, int n) {
  for (int k = 0; k < count;) {
    // A batch of chains of this kind over buffers that hold n, as many as
    // the first one's kernels take in one call.
    const FixedLaneKernels *kernels = nullptr;
    Section *sections[kMostFixedLanes];
    int counts[kMostFixedLanes];
    int16_t *rows[kMostFixedLanes];
    int m = 0;
    for (; k < count && (!kernels || m < kernels->lanes); ++k) {
      // Nodes run here or by runSections below go ahead of chains already gathered, which wait for
      // the kernel call, so the nodes of one call must not depend on each other's buffers.
      if (nodes[k]->kind() != NodeKind::FixedBiquads || bufs[k]->capacity < n) {
        nodes[k]->process(bufs[k], n);
        continue;
      }
      auto *chain = static_cast<FixedBiquadChain *>(nodes[k]);
      // This stands in for the check inside process, which is why an unfit chain below calls
      // runSections: process would check the same block twice. A chain without sections leaves its
      // buffer as it is.
      if (!chain->idle_.check(bufs[k], n) || chain->sectionCount_ == 0)
        continue;
      auto *samples = static_cast<FixedBuffer *>(bufs[k])->samples();
      if (!chain->laneable_) {
        chain->runSections(samples, n);
        continue;
      }
      kernels = kernels ? kernels : chain->lanes_;
      sections[m] = &chain->sections_[0];
      counts[m] = chain->sectionCount_;
      rows[m++] = samples;
    }
    if (m > 0)
      kernels->biquads(sections, counts, rows, m, n);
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
    // Two steps of the recursion written out, with y0 replaced by its own formula in y1. An
    // int16_t in Q13 spans only -4 to just under 4, while the single-step coefficients have 32
    // bits.
    const double px[4] = {b, 0.0, b * (b1 - a1), b};
    const double pp[4] = {b * b2, b * b1, -b * a1 * b2, b * (b2 - a1 * b1)};
    const double py[4] = {-a2, -a1, a1 * a2, a1 * a1 - a2};
    for (int k = 0; k < 4; ++k) {
      s.pairX[k] = toFixed16(px[k], 13);
      s.pairPast[k] = toFixed16(pp[k], 13);
      s.pairY[k] = toFixed16(py[k], 13);
    }
    s.carries = false;
    // Only the rounding terms are restarted; the past samples are left to reset, which
    // newConfigured calls after configure.
    s.rest0 = s.rest1 = s.restTail = Section::kHalfStep;
    // An exact comparison: b1 = -2 with b2 = 1 qualifies, while a sum that misses zero slightly
    // keeps plain half-step rounding.
    if (1.0 + b1 + b2 == 0.0)
      s.keepZeroOnDc();
    // Must follow keepZeroOnDc, since it packs the adjusted coefficients and reads carries for the
    // largest rounding term.
    s.packLanes();
  }
  // One unfit section keeps the whole chain out of the lanes; an empty chain counts as fitting.
  laneable_ = std::none_of(sections_.data(), sections_.data() + sectionCount_,
                           [](const Section &s) { return s.fit == Section::kAlone; });
  return kConfigured;
}

} // namespace hx
