/*
 * Gives engine buffers their shared defaults for lead changes and stereo summing, both built on
 * operations the engine itself supplies.
 */
#include "mixer/dsp/sample_buffer.h"

#include <algorithm>
#include <cstdlib>

namespace hx {

SampleBuffer::~SampleBuffer() { std::free(raw); }

void SampleBuffer::setLead(int samples) {
  lead = std::clamp(samples, 0, capacity);
  // With capacity 512 and lead 500, a validCount of 64 drops to 12, the room left behind the tail.
  validCount = std::min(validCount, capacity - lead);
  clearTail();
}

int SampleBuffer::takeClipCount() { return 0; }

void SampleBuffer::sumToStereo16(SampleBuffer *right, SampleBuffer *const leftParts[], SampleBuffer *const rightParts[],
                                 int parts, int16_t *frames, int frameCount) {
  for (int k = 0; k < parts; ++k) {
    addFrom(leftParts[k], frameCount);
    right->addFrom(rightParts[k], frameCount);
  }
  toStereo16(right, frames, frameCount);
}

} // namespace hx
