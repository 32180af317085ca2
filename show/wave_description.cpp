#include "show/wave_description.h"

#include <windows.h>
// msacm.h needs the two before it.
#include <mmreg.h>
#include <msacm.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace show {

namespace {

static_assert(sizeof(ACMFORMATTAGDETAILSA) == 72);

// The compression manager's format names, looked up once per run. It is
// loaded from the system directory by its full name: a copy planted beside
// the program or in the current directory would otherwise run inside it.
decltype(&acmFormatTagDetailsA) formatTagDetails() {
  static const auto call = []() -> decltype(&acmFormatTagDetailsA) {
    char path[MAX_PATH];
    UINT length = GetSystemDirectoryA(path, MAX_PATH);
    if (length == 0 || length + sizeof "\\msacm32.dll" > MAX_PATH)
      return nullptr;
    std::strcat(path, "\\msacm32.dll");
    HMODULE module = LoadLibraryA(path);
    if (!module)
      return nullptr;
    return reinterpret_cast<decltype(&acmFormatTagDetailsA)>(
        reinterpret_cast<void *>(GetProcAddress(module, "acmFormatTagDetailsA")));
  }();
  return call;
}

std::string formatTagName(WORD tag) {
  auto details = formatTagDetails();
  if (!details)
    return "";
  ACMFORMATTAGDETAILSA query{};
  query.cbStruct = sizeof query;
  query.dwFormatTag = tag;
  if (details(nullptr, &query, ACM_FORMATTAGDETAILSF_FORMATTAG) != 0)
    return "";
  query.szFormatTag[sizeof query.szFormatTag - 1] = 0;
  return query.szFormatTag;
}

// Larger "fmt " chunks than this are not waves the show can describe.
constexpr DWORD largestFormat = 1 << 16;

} // namespace

std::string waveDescription(const char *path) {
  HMMIO file = mmioOpenA(const_cast<char *>(path), nullptr, MMIO_READ | MMIO_ALLOCBUF);
  if (!file)
    return "";
  MMCKINFO form{}, chunk{};
  form.fccType = mmioFOURCC('W', 'A', 'V', 'E');
  chunk.ckid = mmioFOURCC('f', 'm', 't', ' ');
  std::vector<char> bytes;
  bool read = mmioDescend(file, &form, nullptr, MMIO_FINDRIFF) == 0 &&
              mmioDescend(file, &chunk, &form, MMIO_FINDCHUNK) == 0 && chunk.cksize <= largestFormat;
  if (read) {
    bytes.resize(chunk.cksize);
    read = mmioRead(file, bytes.data(), LONG(chunk.cksize)) == LONG(chunk.cksize);
  }
  mmioClose(file, 0);
  if (!read)
    return "";
  // A chunk shorter than the record leaves the missing fields 0.
  WAVEFORMATEX format{};
  std::memcpy(&format, bytes.data(), std::min(bytes.size(), sizeof format));
  char text[160];
  std::snprintf(text, sizeof text, "%s - %s - %u Hz - %u bits", formatTagName(format.wFormatTag).c_str(),
                format.nChannels == 1 ? "mono" : "stereo", unsigned(format.nSamplesPerSec),
                unsigned(format.wBitsPerSample));
  return text;
}

} // namespace show
