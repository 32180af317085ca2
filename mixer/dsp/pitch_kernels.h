#pragma once
#include <cstdint>

#include "mixer/dsp/pitch_shuffle.h"

// Pitch stepping of source samples, read at any alignment (the arguments are
// those of the VoiceEngine operations). The integer forms take frame p while the 16.16
// fraction is below one half and the floor of the half-sum of frames p and
// p + 1 from one half on; the mono float form interpolates linearly, the
// stereo float form takes frame p. Stepping past the end carries the
// overshoot in the integer part of the position.
namespace hx {

struct PitchStep {
  uint32_t step;
  int32_t stepDelta;
};

void resampleStereoFloat(const float *src, int *srcFrames, float *left, float *right, int *dstFrames, PitchStep step,
                         uint32_t *position);
void resampleStereo16(const int16_t *src, int *srcFrames, int16_t *left, int16_t *right, int *dstFrames, PitchStep step,
                      uint32_t *position);
void resampleStereo8(const uint8_t *src, int *srcFrames, uint8_t *left, uint8_t *right, int *dstFrames, PitchStep step,
                     uint32_t *position);
void resampleMonoFloat(const float *src, int *srcFrames, float *dst, int *dstFrames, PitchStep step,
                       uint32_t *position);
// widest caps the vector form (for tests; every form gives the same bits).
void resampleMono16(const int16_t *src, int *srcFrames, int16_t *dst, int *dstFrames, PitchStep step,
                    uint32_t *position, PitchVectors widest = PitchVectors::WideShuffle);
void resampleMono8(const uint8_t *src, int *srcFrames, uint8_t *dst, int *dstFrames, PitchStep step,
                   uint32_t *position);

} // namespace hx
