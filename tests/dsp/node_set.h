#pragma once
#include "mixer/dsp/voice_engine.h"

#include <array>
#include <memory>

namespace hx::test {

// One node of each kind from an engine's factories, built from small valid
// records: tap delay, FIR, biquad chain, resonator chain, high-pass.
inline std::array<std::unique_ptr<FilterNode>, 5> oneNodeOfEachKind(const VoiceEngine *engine) {
  static const DelayTap tap{4, 1.0f};
  static const DelayTapSet taps{&tap, 1};
  static const float c[2] = {1, 1};
  static const FirSpec fir{c, 2};
  static const float section[4] = {0.1f, 0.2f, 0.3f, 0.4f};
  static const BiquadSpec biquad{1.0f, 1, section};
  static const PolePair pole{440.0f, 0.9f};
  static const ResonatorSpec resonator{44100, 1.0f, 1, &pole};
  return {std::unique_ptr<FilterNode>(engine->createTapDelay(&taps)),
          std::unique_ptr<FilterNode>(engine->createFir(&fir)),
          std::unique_ptr<FilterNode>(engine->createBiquadChain(&biquad)),
          std::unique_ptr<FilterNode>(engine->createResonatorChain(&resonator)),
          std::unique_ptr<FilterNode>(engine->createHighPass(44100))};
}

} // namespace hx::test
