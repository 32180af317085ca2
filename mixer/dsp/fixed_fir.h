#pragma once
#include "mixer/dsp/filter_node.h"

#include "mixer/dsp/owned_array.h"

#include <cstdint>

namespace hx {

// The fixed-point FIR filter, in place: Q15 coefficients padded with zeros to
// a multiple of 16, a 16-bit history holding every sample twice. Each output
// is the sum of the (x * c) >> 15 terms, held to the 16-bit range.
class FixedFir : public FilterNode {
public:
  // Longest filter whose 32-bit sums cannot overflow.
  static constexpr int kMaxCoefficients = 65536;

  // Null on a bad record or when storage cannot be obtained.
  static FixedFir *create(const FirSpec *spec);

  int isIdle() override;
  void reset() override;
  using FilterNode::process;
  void process(SampleBuffer *in, SampleBuffer *out, int count) override;

private:
  FixedFir() = default;

  int count_ = 0;                    // N
  OwnedArray<int16_t> coefficients_; // padded
  // 2N entries plus the padding, so a padded dot product from any position
  // stays inside; the padding meets zero coefficients only.
  OwnedArray<int16_t> history_;
  int position_ = 0;
  bool idle_ = true;
};

} // namespace hx
