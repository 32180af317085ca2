/*
 * Mixes delayed, scaled copies of an input into an output, with the sample arithmetic supplied by
 * a float or a fixed-point policy. Each tap takes its older samples from a ring of past input and
 * the rest from the current block. The block enters the ring only after the last tap has read,
 * because writing earlier would overwrite history still needed. writePos_ marks the oldest sample,
 * which is also the next one replaced.
 */
#include "mixer/dsp/tap_delay.h"

#include "mixer/dsp/fixed_kernels.h"
#include "mixer/dsp/mix_kernels.h"
#include "mixer/dsp/sample_buffer.h"
#include "mixer/dsp/sample_ops.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace hx {

FloatTaps::Gain FloatTaps::gain(float g) { return g; }

void FloatTaps::mix(bool store, float *dst, const float *src, Gain g, int count) {
  (store ? storeScaledSamples : addScaledSamples)(dst, src, g, count);
}

// The limit applies to the sum of magnitudes over the whole ring, not to a peak. An empty ring
// counts as silent.
bool FloatTaps::silent(const float *ring, int count) {
  double total = 0.0;
  for (int i = 0; i < count; ++i)
    total += std::fabs(ring[i]);
  return total <= 1.0;
}

FixedTaps::Gain FixedTaps::gain(float g) { return toQ15(g); }

void FixedTaps::mix(bool store, int16_t *dst, const int16_t *src, Gain g, int count) {
  (store ? fixedStore16 : fixedAdd16)(dst, src, g, 0, count);
}

bool FixedTaps::silent(const int16_t *ring, int count) { return fixedBelowTen(ring, count); }

template <typename A> TapDelayNode<A> *TapDelayNode<A>::create(const DelayTapSet *set) {
  if (!set || set->count <= 0 || !set->taps)
    return nullptr;
  int longest = 0;
  for (int t = 0; t < set->count; ++t) {
    if (set->taps[t].delay < 0)
      return nullptr;
    longest = std::max(longest, set->taps[t].delay);
  }
  auto *node = new (std::nothrow) TapDelayNode;
  if (!node)
    return nullptr;
  if (!node->taps_.allocate(set->count) || !node->ring_.allocate(longest)) {
    delete node;
    return nullptr;
  }
  for (int t = 0; t < set->count; ++t)
    node->taps_[t] = {set->taps[t].delay, A::gain(set->taps[t].gain)};
  node->reset();
  return node;
}

template <typename A> int TapDelayNode<A>::isIdle() {
  // A silent result is remembered, so the ring is not scanned again until process has run a block
  // through it.
  if (!idle_)
    idle_ = A::silent(ring_.data(), ring_.size());
  return idle_;
}

template <typename A> void TapDelayNode<A>::reset() {
  zeroSamples(ring_.data(), ring_.size());
  writePos_ = 0;
  idle_ = true;
}

template <typename A> void TapDelayNode<A>::process(SampleBuffer *in, SampleBuffer *out, int count) {
  using Sample = typename A::Sample;
  count = std::min({count, in->capacity, out->capacity});
  if (count <= 0)
    return;
  if (in->validCount < count) {
    // With no input and a silent ring the output is left untouched, not even extended with zeros.
    if (in->validCount == 0 && isIdle())
      return;
    in->extendTo(count);
  }
  // An empty output without carried tail is stored into by the first tap; a
  // carried tail is signal already mixed, so it is added to like any data.
  bool store = false;
  if (out->validCount != count) {
    if (out->validCount == 0 && out->lead == 0) {
      out->validCount = count;
      store = true;
    } else {
      out->extendTo(count);
    }
  }
  // Both buffers are of this node's engine.
  const Sample *x = static_cast<const Sample *>(in->data);
  Sample *o = static_cast<Sample *>(out->data);
  Sample *ring = ring_.data();
  const int length = ring_.size();
  for (int t = 0; t < taps_.size(); ++t) {
    const int delay = taps_[t].delay;
    const auto gain = taps_[t].gain;
    // The first min(n, D) samples come from the ring, the rest from the input.
    const int fromRing = std::min(count, delay);
    // With length 100, writePos_ 10 and delay 30, read becomes 80. A block of 64 then takes 20
    // samples from 80, 10 from the ring's start and 34 from the input.
    int read = writePos_ - delay;
    if (read < 0)
      read += length;
    const int first = std::min(fromRing, length - read);
    A::mix(store, o, ring + read, gain, first);
    A::mix(store, o + first, ring, gain, fromRing - first);
    if (count > delay)
      A::mix(store, o + delay, x, gain, count - delay);
    // The first tap has covered all count samples, so the later ones must add.
    store = false;
  }
  if (length > 0) {
    // Only the newest length samples of a long block can be needed again, so they replace the
    // whole ring.
    if (count >= length) {
      copySamples(ring, x + count - length, length);
      writePos_ = 0;
    } else {
      const int first = std::min(count, length - writePos_);
      copySamples(ring + writePos_, x, first);
      copySamples(ring, x + first, count - first);
      writePos_ = (writePos_ + count) % length;
    }
  }
  idle_ = false;
}

template class TapDelayNode<FloatTaps>;
template class TapDelayNode<FixedTaps>;

} // namespace hx
