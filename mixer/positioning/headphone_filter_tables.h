#pragma once
#include "mixer/dsp/filter_params.h"
#include "mixer/positioning/pole_zero_params.h"

// Measured filters of the headphone stage. Every table has eight rows: 11025
// left, 11025 right, 22050 left, 22050 right, 44100 left, 44100 right, 48000
// left, 48000 right, so the row of a side is 2 * rate index + side.
namespace hx {

constexpr int kHeadphoneRates[4] = {11025, 22050, 44100, 48000};

extern const PoleZeroSpec kHeadphoneRearFilter[8];
extern const PoleZeroSpec kHeadphoneUpperFilter[8];
extern const PoleZeroSpec kHeadphoneLowerFilter[8];

// The room: early reflections for sources in front and behind, and the
// diffuse tail.
extern const DelayTapSet kHeadphoneFrontReflections[8];
extern const DelayTapSet kHeadphoneRearReflections[8];
extern const DelayTapSet kHeadphoneDiffuseTail[8];

} // namespace hx
