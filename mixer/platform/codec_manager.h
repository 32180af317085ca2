#pragma once
#include "mixer/platform/wave_format.h"

#include <cstdint>

namespace hx {

// A compression manager's conversion header (ACMSTREAMHEADER): the manager
// reads and writes it in place between prepare and unprepare, so it must not
// move while prepared. The platform declares it byte-packed: on 64-bit
// Windows that makes it 124 bytes, not 128, and the manager checks the size.
#pragma pack(push, 1)
struct CodecStreamHeader {
  uint32_t size;
  uint32_t status;
  uintptr_t user;
  uint8_t *source;
  uint32_t sourceLength;
  uint32_t sourceLengthUsed;
  uintptr_t sourceUser;
  uint8_t *destination;
  uint32_t destinationLength;
  uint32_t destinationLengthUsed;
  uintptr_t destinationUser;
  uint32_t reserved[sizeof(void *) == 4 ? 10 : 15];
};
#pragma pack(pop)

inline constexpr uint32_t codecHeaderPrepared = 0x20000;   // header status
inline constexpr uint32_t codecSuggestFormatTag = 0x10000; // suggest: only the tag is fixed
inline constexpr uint32_t codecConvertBlockAlign = 0x4;
inline constexpr uint32_t codecConvertStart = 0x10;
inline constexpr uint32_t codecConvertEnd = 0x20;

// An open conversion stream of a manager (HACMSTREAM).
using CodecStream = void *;

// The seven calls of a compression manager that conversion to PCM needs,
// shaped like the platform's own. Each returns 0 or the manager's error.
class CodecManager {
public:
  virtual ~CodecManager() = default;
  // Completes destination (size bytes, its tag set) with the layout the
  // codec would convert the source format to.
  virtual uint32_t formatSuggest(const void *source, WaveFormat *destination, uint32_t size, uint32_t flags) const = 0;
  virtual uint32_t streamOpen(CodecStream *stream, const void *source, const WaveFormat *destination) const = 0;
  // The destination bytes that sourceBytes of input can become at most.
  virtual uint32_t streamSize(CodecStream stream, uint32_t sourceBytes, uint32_t *destinationBytes) const = 0;
  virtual uint32_t streamPrepareHeader(CodecStream stream, CodecStreamHeader *header) const = 0;
  // Converts header's source into its destination and stores the lengths used.
  virtual uint32_t streamConvert(CodecStream stream, CodecStreamHeader *header, uint32_t flags) const = 0;
  virtual uint32_t streamUnprepareHeader(CodecStream stream, CodecStreamHeader *header) const = 0;
  virtual uint32_t streamClose(CodecStream stream) const = 0;
};

// True where the platform has a compression manager of its own (Win32);
// elsewhere the library's own decoders take its place.
bool platformHasCodecManager();

// The platform's compression manager: msacm32, loaded by name on first use
// and kept for the process once all seven calls were found. Null when it
// cannot be loaded or lacks a call (the next call tries again), and always
// null where the platform has none.
const CodecManager *platformCodecManager();

// Test seam: the name of the library that the next binding loads (null
// restores "msacm32"). It changes nothing once bound.
void setCodecLibraryName(const char *name);

} // namespace hx
