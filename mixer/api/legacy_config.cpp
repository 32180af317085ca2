/*
 * Translates a legacy configuration record into a MixConfig, taking over a value only when its
 * flag is set and leaving the other fields zero.
 */
#include "mixer/api/legacy_config.h"

namespace hx {

MixConfig translateLegacyConfig(const LegacyMixConfig &legacy) {
  MixConfig config{};
  config.size = HXMixConfig_Size;
  uint32_t flags = legacy.flags;
  if (flags & HXMixLegacy_WritePrimary)
    config.flags |= HXMix_WritePrimary;
  if (flags & HXMixLegacy_ManualPump)
    config.flags |= HXMix_ManualPump;
  // Code 22 becomes 22050, while an unlisted code such as 48 gives 0, the same as no rate at all.
  if (flags & HXMixLegacy_Rate)
    config.samplesPerSec = legacy.rateCode == 11 ? 11025 : legacy.rateCode == 22 ? 22050 : legacy.rateCode == 44 ? 44100 : 0;
  if (flags & HXMixLegacy_ChannelCount)
    config.channelCount = legacy.channelCount;
  if (flags & HXMixLegacy_DirectSound)
    config.directSound = legacy.directSound;
  // Values other than 0 and 1 select HXMixOutput_Auto.
  if (flags & HXMixLegacy_Output)
    config.output = legacy.output == 0 ? HXMixOutput_WaveOut : legacy.output == 1 ? HXMixOutput_DirectSound : HXMixOutput_Auto;
  if (flags & HXMixLegacy_Latency)
    config.latencyMs = legacy.latencyMs;
  return config;
}

} // namespace hx
