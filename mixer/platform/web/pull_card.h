#pragma once
#include <cstdint>
#include <memory>

#include "mixer/platform/wave_out_api.h"

namespace hx {

// The sound card of a page: nothing in it runs by itself. The blocks a
// session writes wait in order until the page's audio code pulls frames from
// them; a block comes back (done, and posted to its target) once it has been
// pulled to its end, and a reset returns every waiting block at once.
std::unique_ptr<WaveOutApi> createPullCard();

// Takes frames frames from the open stream that was opened last, as floats
// in [-1, 1) into left and right (a mono stream into both). Frames a paused
// or empty stream cannot give are silence. Returns how many came from blocks.
uint32_t pullFrames(float *left, float *right, uint32_t frames);

} // namespace hx
