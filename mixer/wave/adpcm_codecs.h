#pragma once
#include "mixer/platform/codec_manager.h"

namespace hx {

// The library's own decoders behind the compression manager's calls: IMA
// ADPCM (tag 0x11) and Microsoft ADPCM (tag 2), mono or stereo, to 16-bit
// PCM at the wave's rate. Every other format is not possible.
const CodecManager &adpcmCodecs();

// The manager that converts compressed waves on this platform: its own
// compression manager where it has one (null when that cannot be bound),
// else the library's decoders.
const CodecManager *conversionManager();

} // namespace hx
