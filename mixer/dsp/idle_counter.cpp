#include "mixer/dsp/idle_counter.h"

namespace hx {

bool IdleCounter::check(SampleBuffer *buf, int n) {
  const int zeros = n - buf->validCount;
  if (zeros <= 0) {
    count = 0;
    return true;
  }
  if (buf->validCount > 0) {
    count = zeros; // only the zero part at the end of this block
  } else {
    if (count >= limit)
      return false; // the buffer stays empty
    count = count + zeros >= limit ? limit : count + zeros;
  }
  buf->extendTo(n);
  return true;
}

} // namespace hx
