#pragma once
#include "mixer/positioning/pole_zero_spec.h"

// Measured filters of the speaker stage.
namespace hx {

// Elevation colourings, one row per supported rate (11025, 22050, 44100).
extern const PoleZeroSpec kSpeakerUpperFilter[3];
extern const PoleZeroSpec kSpeakerLowerFilter[3];

} // namespace hx
