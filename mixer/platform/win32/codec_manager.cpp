#include "mixer/platform/codec_manager.h"

#include <windows.h>
// msacm.h needs the two before it.
#include <mmreg.h>
#include <msacm.h>

#include <atomic>
#include <cstddef>
#include <cstring>
#include <new>

namespace hx {

static_assert(sizeof(CodecStreamHeader) == sizeof(ACMSTREAMHEADER));
static_assert(offsetof(CodecStreamHeader, destinationLengthUsed) == offsetof(ACMSTREAMHEADER, cbDstLengthUsed));
static_assert(sizeof(WaveFormat) == sizeof(WAVEFORMATEX));

namespace {

// msacm32's calls, resolved by name: the library is linked at run time so
// that a system without it still plays PCM.
struct AcmCalls {
  decltype(&acmFormatSuggest) formatSuggest;
  decltype(&acmStreamOpen) streamOpen;
  decltype(&acmStreamSize) streamSize;
  decltype(&acmStreamPrepareHeader) prepareHeader;
  decltype(&acmStreamConvert) convert;
  decltype(&acmStreamUnprepareHeader) unprepareHeader;
  decltype(&acmStreamClose) streamClose;
};

LPWAVEFORMATEX wfx(const void *format) { return static_cast<LPWAVEFORMATEX>(const_cast<void *>(format)); }
LPACMSTREAMHEADER ash(CodecStreamHeader *header) { return reinterpret_cast<LPACMSTREAMHEADER>(header); }
HACMSTREAM has(CodecStream stream) { return static_cast<HACMSTREAM>(stream); }

class AcmLibrary final : public CodecManager {
public:
  explicit AcmLibrary(const AcmCalls &calls) : acm_(calls) {}

  uint32_t formatSuggest(const void *source, WaveFormat *destination, uint32_t size, uint32_t flags) const override {
    return acm_.formatSuggest(nullptr, wfx(source), wfx(destination), size, flags);
  }
  uint32_t streamOpen(CodecStream *stream, const void *source, const WaveFormat *destination) const override {
    HACMSTREAM opened = nullptr;
    MMRESULT result = acm_.streamOpen(&opened, nullptr, wfx(source), wfx(destination), nullptr, 0, 0, 0);
    *stream = result == 0 ? opened : nullptr;
    return result;
  }
  uint32_t streamSize(CodecStream stream, uint32_t sourceBytes, uint32_t *destinationBytes) const override {
    DWORD bytes = 0;
    MMRESULT result = acm_.streamSize(has(stream), sourceBytes, &bytes, ACM_STREAMSIZEF_SOURCE);
    *destinationBytes = bytes;
    return result;
  }
  uint32_t streamPrepareHeader(CodecStream stream, CodecStreamHeader *header) const override {
    return acm_.prepareHeader(has(stream), ash(header), 0);
  }
  uint32_t streamConvert(CodecStream stream, CodecStreamHeader *header, uint32_t flags) const override {
    return acm_.convert(has(stream), ash(header), flags);
  }
  uint32_t streamUnprepareHeader(CodecStream stream, CodecStreamHeader *header) const override {
    return acm_.unprepareHeader(has(stream), ash(header), 0);
  }
  uint32_t streamClose(CodecStream stream) const override { return acm_.streamClose(has(stream), 0); }

private:
  AcmCalls acm_;
};

const char *const defaultLibrary = "msacm32";
std::atomic<const char *> libraryName{defaultLibrary};
// Set once, for the process: the library is never unloaded.
std::atomic<const CodecManager *> bound{nullptr};

// Loaded from the system directory by its full name: a bare name would also
// be searched for in the application's and the current directory, where a
// planted copy would run inside every program that plays a compressed wave.
HMODULE loadSystemLibrary(const char *name) {
  char path[MAX_PATH];
  UINT length = GetSystemDirectoryA(path, MAX_PATH);
  if (length == 0 || length + 1 + std::strlen(name) + 4 >= MAX_PATH)
    return nullptr;
  std::strcat(std::strcat(std::strcat(path, "\\"), name), ".dll");
  return LoadLibraryA(path);
}

template <typename Call> bool resolve(HMODULE module, const char *name, Call &call) {
  call = reinterpret_cast<Call>(reinterpret_cast<void *>(GetProcAddress(module, name)));
  return call != nullptr;
}

} // namespace

bool platformHasCodecManager() { return true; }

const CodecManager *platformCodecManager() {
  if (const CodecManager *manager = bound.load())
    return manager;
  HMODULE module = loadSystemLibrary(libraryName.load());
  if (!module)
    return nullptr;
  AcmCalls calls{};
  bool found = resolve(module, "acmFormatSuggest", calls.formatSuggest) &&
               resolve(module, "acmStreamOpen", calls.streamOpen) &&
               resolve(module, "acmStreamSize", calls.streamSize) &&
               resolve(module, "acmStreamPrepareHeader", calls.prepareHeader) &&
               resolve(module, "acmStreamConvert", calls.convert) &&
               resolve(module, "acmStreamUnprepareHeader", calls.unprepareHeader) &&
               resolve(module, "acmStreamClose", calls.streamClose);
  if (!found) {
    FreeLibrary(module);
    return nullptr;
  }
  // Two sessions binding at once: the first one kept wins, the other's copy
  // goes (its library reference stays, as every binding's does).
  const CodecManager *made = new (std::nothrow) AcmLibrary(calls);
  if (!made)
    return nullptr;
  const CodecManager *expected = nullptr;
  if (!bound.compare_exchange_strong(expected, made)) {
    delete made;
    return expected;
  }
  return made;
}

void setCodecLibraryName(const char *name) { libraryName.store(name ? name : defaultLibrary); }

} // namespace hx
