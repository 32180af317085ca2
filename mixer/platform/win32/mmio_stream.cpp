#include "mixer/platform/mmio_stream.h"

#include <windows.h>

#include <mmsystem.h>

namespace hx {

namespace {
HMMIO handleOf(void *handle) { return static_cast<HMMIO>(handle); }
} // namespace

MmioStream::~MmioStream() { close(); }

bool MmioStream::open(void *mmioInfo) {
  close();
  handle_ = mmioOpenA(nullptr, static_cast<MMIOINFO *>(mmioInfo), MMIO_READ);
  return handle_ != nullptr;
}

// The caller's stream is closed with flags 0, as it was opened.
void MmioStream::close() {
  if (handle_)
    mmioClose(handleOf(handle_), 0);
  handle_ = nullptr;
}

uint32_t MmioStream::read(void *buffer, uint32_t count) {
  if (!handle_ || count > uint32_t(INT32_MAX))
    return 0;
  LONG got = mmioRead(handleOf(handle_), static_cast<HPSTR>(buffer), LONG(count));
  return got > 0 ? uint32_t(got) : 0;
}

bool MmioStream::seek(uint64_t offset) {
  return handle_ && offset <= uint64_t(INT32_MAX) && mmioSeek(handleOf(handle_), LONG(offset), SEEK_SET) == LONG(offset);
}

// The end of the stream, found by seeking there and back; some I/O procedures
// cannot tell.
uint64_t MmioStream::size() {
  if (!handle_)
    return unknownSize;
  LONG here = mmioSeek(handleOf(handle_), 0, SEEK_CUR);
  LONG end = mmioSeek(handleOf(handle_), 0, SEEK_END);
  if (here < 0 || end < 0 || mmioSeek(handleOf(handle_), here, SEEK_SET) != here)
    return unknownSize;
  return uint64_t(end);
}

} // namespace hx
