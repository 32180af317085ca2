#pragma once
#include "mixer/dsp/filter_params.h"
#include "mixer/positioning/pole_zero_params.h"

// Measured filters of the speaker stage.
namespace hx {

// Elevation colourings, one row per supported rate (11025, 22050, 44100,
// 48000).
extern const PoleZeroSpec kSpeakerUpperFilter[4];
extern const PoleZeroSpec kSpeakerLowerFilter[4];

// The cross-talk resonators of the virtual bus per side (0 left, 1 right),
// with the signed delay of the side's buses: a positive delay holds the
// direct bus back, a negative one the virtual bus.
struct VirtualizerRow {
  int rate;
  ResonatorSpec side[2];
  int delay[2];
};

extern const VirtualizerRow kSpeakerVirtualizer[8];

// The row for exactly this rate, or null.
const VirtualizerRow *findVirtualizerRow(int sampleRate);

} // namespace hx
