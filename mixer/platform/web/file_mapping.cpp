#include "mixer/platform/file_mapping.h"

#include "mixer/platform/web/memory_files.h"

#include <new>

namespace hx {

namespace {

// A view is the file's own bytes, held for as long as the mapping lives.
struct Held {
  MemoryFileBytes bytes;
};

} // namespace

FileMapping::~FileMapping() { unmap(); }

bool FileMapping::map(FileStream &file) {
  unmap();
  uint64_t length = file.size();
  if (!file.isOpen() || length == 0 || length == ByteStream::unknownSize)
    return false;
  auto *held = new (std::nothrow) Held{memoryFileOfHandle(file.nativeHandle())};
  if (!held)
    return false;
  mapping_ = reinterpret_cast<intptr_t>(held);
  view_ = held->bytes->data();
  size_ = held->bytes->size();
  return true;
}

void FileMapping::unmap() {
  delete reinterpret_cast<Held *>(mapping_);
  mapping_ = 0;
  view_ = nullptr;
  size_ = 0;
}

} // namespace hx
