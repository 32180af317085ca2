#pragma once

namespace hx {

// True when path names a regular file this process may write, or nothing,
// in which case an empty file is created there; what a file there holds is
// left as it is. Never waits: a FIFO, a device or a directory is refused.
bool prepareRecordingFile(const char *path);

} // namespace hx
