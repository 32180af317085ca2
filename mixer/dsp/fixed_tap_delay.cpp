/*
 * Mixes delayed, scaled copies of the input into the output, one per tap. The ring holds as many
 * past samples as the longest delay; each tap reads its older samples there and the rest from the
 * current block. The ring takes in the block only after all the taps have read it.
 */
#include "mixer/dsp/fixed_tap_delay.h"

#include "mixer/dsp/fixed_buffer.h"
#include "mixer/dsp/fixed_kernels.h"
#include "mixer/dsp/sample_ops.h"

#include <algorithm>
#include <new>

namespace hx {

FixedTapDelay *FixedTapDelay::create(const DelayTapSet *set) {
  if (!set || set->count <= 0 || !set->taps)
    return nullptr;
  int longest = 0;
  for (int t = 0; t < set->count; ++t) {
    if (set->taps[t].delay < 0)
      return nullptr;
    longest = std::max(longest, set->taps[t].delay);
  }
  auto *node = new (std::nothrow) FixedTapDelay;
  if (!node)
    return nullptr;
  if (!node->taps_.allocate(set->count) || !node->ring_.allocate(longest)) {
    delete node;
    return nullptr;
  }
  for (int t = 0; t < set->count; ++t)
    node->taps_[t] = {set->taps[t].delay, toQ15(set->taps[t].gain)};
  node->reset();
  return node;
}

int FixedTapDelay::isIdle() {
  // A true answer is kept until process takes in samples again, which saves scanning the ring at
  // each call.
  if (!idle_)
    idle_ = fixedBelowTen(ring_.data(), ring_.size());
  return idle_;
}

void FixedTapDelay::reset() {
  zeroInt16(ring_.data(), ring_.size());
  writePos_ = 0;
  idle_ = true;
}

void FixedTapDelay::process(SampleBuffer *in, SampleBuffer *out, int count) {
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
  const int16_t *x = static_cast<FixedBuffer *>(in)->samples();
  int16_t *o = static_cast<FixedBuffer *>(out)->samples();
  const int length = ring_.size();
  for (int t = 0; t < taps_.size(); ++t) {
    const int delay = taps_[t].delay;
    const int gain = taps_[t].gain;
    // A tap's ring and input parts together cover all count samples, so after one storing tap the
    // others can add.
    auto apply = store ? fixedStore16 : fixedAdd16;
    store = false;
    // The first min(n, D) samples come from the ring, the rest from the input.
    const int fromRing = std::min(count, delay);
    // No delay exceeds length, so one wrap is enough. With length 10, writePos_ 3, delay 8 and
    // count 12, read is -5 + 10 = 5: five samples come from there, three from the ring's start and
    // four from the input.
    int read = writePos_ - delay;
    if (read < 0)
      read += length;
    const int first = std::min(fromRing, length - read);
    apply(o, ring_.data() + read, gain, 0, first);
    apply(o + first, ring_.data(), gain, 0, fromRing - first);
    if (count > delay)
      apply(o + delay, x, gain, 0, count - delay);
  }
  // Written last: a tap as long as the ring reads the oldest samples, which this overwrites.
  if (length > 0) {
    if (count >= length) {
      copyInt16(ring_.data(), x + count - length, length);
      writePos_ = 0;
    } else {
      const int first = std::min(count, length - writePos_);
      copyInt16(ring_.data() + writePos_, x, first);
      copyInt16(ring_.data(), x + first, count - first);
      writePos_ = (writePos_ + count) % length;
    }
  }
  idle_ = false;
}

} // namespace hx
