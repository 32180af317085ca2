#include "mixer/platform/file_stream.h"

#include "mixer/platform/web/memory_files.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace hx {

namespace {

// What a handle stands for: the bytes of a memory file and a position in them.
struct OpenFile {
  MemoryFileBytes bytes;
  uint64_t position = 0;
};

OpenFile &openFile(intptr_t handle) { return *reinterpret_cast<OpenFile *>(handle); }

} // namespace

MemoryFileBytes memoryFileOfHandle(intptr_t handle) { return openFile(handle).bytes; }

FileStream::~FileStream() { close(); }

bool FileStream::open(const char *name) {
  close();
  MemoryFileBytes bytes = findMemoryFile(name);
  if (!bytes)
    return false;
  auto *file = new (std::nothrow) OpenFile{std::move(bytes)};
  if (!file)
    return false;
  handle_ = reinterpret_cast<intptr_t>(file);
  return true;
}

void FileStream::close() {
  if (isOpen())
    delete &openFile(handle_);
  handle_ = invalidHandle;
}

uint32_t FileStream::read(void *buffer, uint32_t count) {
  if (!isOpen())
    return 0;
  OpenFile &file = openFile(handle_);
  uint64_t size = file.bytes->size();
  uint32_t got = uint32_t(std::min<uint64_t>(count, size - std::min(file.position, size)));
  if (got)
    std::memcpy(buffer, file.bytes->data() + file.position, got);
  file.position += got;
  return got;
}

bool FileStream::seek(uint64_t offset) {
  if (!isOpen())
    return false;
  openFile(handle_).position = offset;
  return true;
}

uint64_t FileStream::size() { return isOpen() ? openFile(handle_).bytes->size() : unknownSize; }

// Memory files lie on no drive.
uint32_t fixedDrives(uint32_t) { return 0; }

// Memory files have no folders: a name is its own full path.
bool fullPathName(const char *name, char *buffer, int size) {
  std::size_t length = std::strlen(name);
  if (size <= 0 || length + 1 > std::size_t(size))
    return false;
  std::memcpy(buffer, name, length + 1);
  return true;
}

} // namespace hx
