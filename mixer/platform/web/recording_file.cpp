#include "mixer/platform/recording_file.h"

namespace hx {

// A page has no file system to record into.
bool prepareRecordingFile(const char *) { return false; }

} // namespace hx
