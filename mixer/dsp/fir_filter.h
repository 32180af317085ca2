#pragma once
#include "mixer/dsp/filter_node.h"

#include "mixer/dsp/owned_array.h"

#include <cstdint>

namespace hx {

// The sample arithmetic of each engine's FIR filter. Float: the
// coefficients as given, a dot product in four lanes and then the rest.
// Fixed point: Q15 coefficients padded with zeros to a multiple of 16, each
// output the sum of the (x * c) >> 15 terms held to the 16-bit range.
struct FloatFirTerms {
  using Sample = float;
  // Longest filter whose doubled history an int can count.
  static constexpr int kMaxCoefficients = (1 << 30) - 1;
  static int padded(int count) { return count; }
  static Sample coefficient(float c);
  static Sample output(const Sample *c, const Sample *h, int padded);
  // Nothing in the history can be heard any more.
  static bool silent(const Sample *history, int count);
};

struct FixedFirTerms {
  using Sample = int16_t;
  // Longest filter whose 32-bit sums cannot overflow.
  static constexpr int kMaxCoefficients = 65536;
  static int padded(int count) { return (count + 15) / 16 * 16; }
  static Sample coefficient(float c);
  static Sample output(const Sample *c, const Sample *h, int padded);
  static bool silent(const Sample *history, int count);
};

// A direct-form FIR filter working in place. The history holds every sample
// twice (at p and p + N) so the N newest samples are always contiguous, plus
// the padding, which meets zero coefficients only.
template <typename A> class FirNode : public FilterNode {
public:
  static constexpr int kMaxCoefficients = A::kMaxCoefficients;

  // Null on a bad record or when storage cannot be obtained.
  static FirNode *create(const FirSpec *spec);

  int isIdle() override;
  void reset() override;
  using FilterNode::process;
  void process(SampleBuffer *in, SampleBuffer *out, int count) override;

private:
  FirNode() = default;

  int count_ = 0; // N
  OwnedArray<typename A::Sample> coefficients_;
  OwnedArray<typename A::Sample> history_;
  int position_ = 0;
  bool idle_ = true;
};

using FirFilter = FirNode<FloatFirTerms>;
using FixedFir = FirNode<FixedFirTerms>;

} // namespace hx
