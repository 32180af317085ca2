#include "mixer/platform/file_stream.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace hx {

FileStream::~FileStream() { close(); }

bool FileStream::open(const char *name) {
  close();
  // Without O_NONBLOCK a FIFO's open waits for a writer, for ever.
  int fd = ::open(name, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0)
    return false;
  struct stat info;
  // Only regular files hold waves; a directory or a device would open here
  // but not on Windows. Their reads then block as usual.
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || fcntl(fd, F_SETFL, 0) != 0) {
    ::close(fd);
    return false;
  }
  posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
  handle_ = fd;
  return true;
}

void FileStream::close() {
  if (isOpen())
    ::close(int(handle_));
  handle_ = invalidHandle;
}

uint32_t FileStream::read(void *buffer, uint32_t count) {
  uint32_t done = 0;
  while (isOpen() && done < count) {
    ssize_t got = ::read(int(handle_), static_cast<char *>(buffer) + done, count - done);
    if (got < 0 && errno == EINTR)
      continue;
    if (got <= 0)
      break;
    done += uint32_t(got);
  }
  return done;
}

bool FileStream::seek(uint64_t offset) {
  return isOpen() && offset <= uint64_t(INT64_MAX) && lseek(int(handle_), off_t(offset), SEEK_SET) == off_t(offset);
}

uint64_t FileStream::size() {
  struct stat info;
  if (!isOpen() || fstat(int(handle_), &info) != 0)
    return unknownSize;
  return uint64_t(info.st_size);
}

uint32_t fixedDrives(uint32_t) { return 0; }

bool fullPathName(const char *name, char *buffer, int size) {
  if (size <= 0)
    return false;
  char *resolved = realpath(name, nullptr);
  if (!resolved)
    return false;
  std::size_t length = std::strlen(resolved);
  bool fits = length + 1 <= std::size_t(size);
  if (fits)
    std::memcpy(buffer, resolved, length + 1);
  std::free(resolved);
  return fits;
}

} // namespace hx
