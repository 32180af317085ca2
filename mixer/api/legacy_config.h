#pragma once
#include "hxwavemix.h"

namespace hx {

// The MixConfig that HXWaveMixConfigureInit passes on for a legacy record.
MixConfig translateLegacyConfig(const LegacyMixConfig &legacy);

} // namespace hx
