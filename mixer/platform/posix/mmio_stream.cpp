#include "mixer/platform/mmio_stream.h"

namespace hx {

// There is no MMIOINFO outside Windows: a caller's mmio stream never opens.
MmioStream::~MmioStream() = default;

bool MmioStream::open(void *) { return false; }

void MmioStream::close() {}

uint32_t MmioStream::read(void *, uint32_t) { return 0; }

bool MmioStream::seek(uint64_t) { return false; }

uint64_t MmioStream::size() { return unknownSize; }

} // namespace hx
