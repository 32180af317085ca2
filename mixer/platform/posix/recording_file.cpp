#include "mixer/platform/recording_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace hx {

// O_NONBLOCK: opening a FIFO for writing would wait for a reader.
bool prepareRecordingFile(const char *path) {
  int fd = ::open(path, O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0)
    return false;
  struct stat info;
  const bool regular = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  ::close(fd);
  return regular;
}

} // namespace hx
