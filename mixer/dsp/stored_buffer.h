#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "mixer/dsp/sample_buffer.h"
#include "mixer/dsp/sample_ops.h"

namespace hx {

// What the buffers of both engines share, over their sample type: the
// storage, the lead and validCount rules, and the positions that mixing,
// reading and adding buffers cover. Each engine's buffer brings its
// arithmetic.
template <typename Sample> class StoredBuffer : public SampleBuffer {
public:
  Sample *samples() const { return static_cast<Sample *>(data); }

  int isBad() const override { return raw == nullptr; }

  void advance(int consumed) override {
    if (lead > 0) {
      // The part of the block not yet output becomes the carried tail; a
      // block that was not read through keeps nothing.
      if (validCount == consumed)
        copySamples(samples(), samples() + consumed, lead);
      else
        zeroSamples(samples(), lead);
    }
    validCount = 0;
  }

  void extendTo(int count) override {
    count = std::min(count, capacity - lead);
    if (validCount < count) {
      zeroSamples(samples() + lead + validCount, count - validCount);
      validCount = count;
    }
  }

  void clearTail() override { zeroSamples(samples(), lead); }

protected:
  // capacity samples and slack bytes more; the samples start at the next
  // multiple of 8 at or above the allocation plus offset.
  StoredBuffer(int samples, size_t slack, uintptr_t offset) {
    if (samples < 0 || size_t(samples) > (SIZE_MAX - slack) / sizeof(Sample))
      return;
    raw = std::malloc(size_t(samples) * sizeof(Sample) + slack);
    if (!raw)
      return;
    data = reinterpret_cast<void *>((reinterpret_cast<uintptr_t>(raw) + offset + 7) & ~uintptr_t(7));
    capacity = samples;
  }

  static Sample *samplesOf(const SampleBuffer *buf) { return static_cast<Sample *>(buf->data); }

  // The first count samples of storage, extended for reading.
  int readable(int count) {
    count = std::min(count, capacity);
    extendTo(count);
    return count;
  }
  // The same for this buffer (left) and right.
  int readable(SampleBuffer *right, int frameCount) {
    frameCount = std::min({frameCount, capacity, right->capacity});
    extendTo(frameCount);
    right->extendTo(frameCount);
    return frameCount;
  }

  // mixFrom's region: mix(dst, nAdd, nStore) adds to the part already
  // holding data and stores the rest, which counts as zero.
  template <typename Mix> void mixRegion(const SampleSpan *src, int count, int start, Mix mix) {
    if (!src || !src->data || src->kind == SampleKind::None || start < 0)
      return;
    count = std::min(count, capacity - lead - start);
    if (count <= 0)
      return;
    extendTo(start);
    const int nAdd = std::min(validCount - start, count);
    mix(samples() + lead + start, nAdd, count - nAdd);
    validCount = std::max(validCount, start + count);
  }

  // Raw storage positions from index 0, the other buffer's lead being part
  // of the signal added: add(dst, src, n) where both hold data, store(dst,
  // src, n) where only the other does.
  template <typename Add, typename Store> void combine(const SampleBuffer *other, int count, Add add, Store store) {
    if (!other)
      return;
    count = std::min(count, capacity);
    const int mine = std::min(lead + validCount, count);
    const int theirs = std::min(other->lead + other->validCount, count);
    const int nAdd = std::min(mine, theirs);
    const Sample *src = samplesOf(other);
    add(samples(), src, nAdd);
    if (theirs > nAdd) {
      store(samples() + nAdd, src + nAdd, theirs - nAdd);
      validCount = theirs - lead;
    }
  }
};

} // namespace hx
