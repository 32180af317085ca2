#include "mixer/platform/codec_manager.h"

namespace hx {

// No compression manager here: the library's own decoders take its place.
bool platformHasCodecManager() { return false; }
const CodecManager *platformCodecManager() { return nullptr; }
void setCodecLibraryName(const char *) {}

} // namespace hx
