#pragma once
#include "mixer/wave/format_block.h"

namespace hx {

// WAVE_FORMAT_EXTENSIBLE: the 18-byte head (tag 0xFFFE), then at least 22
// extra bytes: valid bits per sample, the channel mask and the subformat's
// GUID. The PCM and IEEE float subformats are the GUIDs whose first 16 bits
// are tag 1 or 3 and whose other bytes are the common base.

// 0, or HXMixError_ExtensibleFormat for an extensible block that the readers
// can never play: more than two channels, no complete subformat, or one
// other than PCM and float. Blocks of other tags pass.
int checkExtensibleFormat(const FormatBlock &block);

// The head as the readers see it: for an extensible block with a known
// subformat, the subformat's tag and no extra bytes (the samples are laid
// out as in the plain format; valid bits and channel mask change nothing for
// one or two channels); any other block's head unchanged.
WaveFormat plainFormat(const FormatBlock &block);

} // namespace hx
