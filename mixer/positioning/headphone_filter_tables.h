#pragma once
#include "mixer/dsp/filter_params.h"
#include "mixer/positioning/pole_zero_params.h"

// Measured filters of the headphone stage. Every table has six rows: 11025
// left, 11025 right, 22050 left, 22050 right, 44100 left, 44100 right, so the
// row of a side is 2 * rate index + side.
namespace hx {

constexpr int kHeadphoneRates[3] = {11025, 22050, 44100};

extern const PoleZeroSpec kHeadphoneRearFilter[6];
extern const PoleZeroSpec kHeadphoneUpperFilter[6];
extern const PoleZeroSpec kHeadphoneLowerFilter[6];

// The room: early reflections for sources in front and behind, and the
// diffuse tail.
extern const DelayTapSet kHeadphoneFrontReflections[6];
extern const DelayTapSet kHeadphoneRearReflections[6];
extern const DelayTapSet kHeadphoneDiffuseTail[6];

} // namespace hx
