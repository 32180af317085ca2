#include "mixer/dsp/sample_buffer.h"

#include <algorithm>
#include <cstdlib>

namespace hx {

SampleBuffer::~SampleBuffer() { std::free(raw); }

void SampleBuffer::setLead(int samples) {
  lead = std::clamp(samples, 0, capacity);
  validCount = std::min(validCount, capacity - lead);
  clearTail();
}

int SampleBuffer::takeClipCount() { return 0; }

} // namespace hx
