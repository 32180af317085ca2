#include "mixer/dsp/tap_delay.h"

#include "mixer/dsp/float_buffer.h"
#include "mixer/dsp/mix_kernels.h"
#include "mixer/dsp/sample_ops.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace hx {

TapDelay *TapDelay::create(const DelayTapSet *set) {
  if (!set || set->count <= 0 || !set->taps)
    return nullptr;
  int longest = 0;
  for (int t = 0; t < set->count; ++t) {
    if (set->taps[t].delay < 0)
      return nullptr;
    longest = std::max(longest, set->taps[t].delay);
  }
  auto *node = new (std::nothrow) TapDelay;
  if (!node)
    return nullptr;
  if (!node->taps_.allocate(set->count) || !node->ring_.allocate(longest)) {
    delete node;
    return nullptr;
  }
  std::copy_n(set->taps, set->count, node->taps_.data());
  node->reset();
  return node;
}

int TapDelay::isIdle() {
  if (idle_)
    return 1;
  double total = 0.0;
  for (int i = 0; i < ring_.size(); ++i)
    total += std::fabs(ring_[i]);
  idle_ = total <= 1.0;
  return idle_;
}

void TapDelay::reset() {
  std::fill_n(ring_.data(), ring_.size(), 0.0f);
  writePos_ = 0;
  idle_ = true;
}

void TapDelay::process(SampleBuffer *in, SampleBuffer *out, int count) {
  count = std::min({count, in->capacity, out->capacity});
  if (count <= 0)
    return;
  if (in->validCount < count) {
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
  const float *x = static_cast<FloatBuffer *>(in)->samples();
  float *o = static_cast<FloatBuffer *>(out)->samples();
  const int length = ring_.size();
  for (int t = 0; t < taps_.size(); ++t) {
    const int delay = taps_[t].delay;
    const float gain = taps_[t].gain;
    auto apply = store ? storeScaledSamples : addScaledSamples;
    store = false;
    // The first min(n, D) samples come from the ring, the rest from the input.
    const int fromRing = std::min(count, delay);
    int read = writePos_ - delay;
    if (read < 0)
      read += length;
    const int first = std::min(fromRing, length - read);
    apply(o, &ring_[read], gain, first);
    apply(o + first, ring_.data(), gain, fromRing - first);
    if (count > delay)
      apply(o + delay, x, gain, count - delay);
  }
  if (length > 0) {
    if (count >= length) {
      copyFloats(ring_.data(), x + count - length, length);
      writePos_ = 0;
    } else {
      const int first = std::min(count, length - writePos_);
      copyFloats(&ring_[writePos_], x, first);
      copyFloats(ring_.data(), x + first, count - first);
      writePos_ = (writePos_ + count) % length;
    }
  }
  idle_ = false;
}

} // namespace hx
