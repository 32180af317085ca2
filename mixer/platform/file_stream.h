#pragma once
#include "mixer/platform/byte_stream.h"

#include <cstdint>
#include <utility>

namespace hx {

// A file opened for reading only, shared for reading, existing files only,
// with the sequential-scan hint. Closed when destroyed.
class FileStream final : public ByteStream {
public:
  FileStream() = default;
  ~FileStream() override;
  FileStream(FileStream &&other) noexcept : handle_(std::exchange(other.handle_, invalidHandle)) {}
  FileStream(const FileStream &) = delete;
  FileStream &operator=(const FileStream &) = delete;

  // False when the name does not lead to a readable regular file.
  bool open(const char *name);
  bool isOpen() const { return handle_ != invalidHandle; }
  void close();

  uint32_t read(void *buffer, uint32_t count) override;
  bool seek(uint64_t offset) override;
  uint64_t size() override;

  // The system's handle, for mapping the file.
  intptr_t nativeHandle() const { return handle_; }

private:
  static constexpr intptr_t invalidHandle = -1;
  intptr_t handle_ = invalidHandle;
};

// The drives among mask (bit n for drive letter n counted from A) that are
// local fixed disks, as the system sees them now. Paths here have no drive
// letters where the platform has none, so there it is always 0.
uint32_t fixedDrives(uint32_t mask);

// The absolute form of a file name (at most size characters with the
// terminating zero); false when the platform cannot form it.
bool fullPathName(const char *name, char *buffer, int size);

} // namespace hx
