#include "hxwavemix.h"

#include "mixer/api/error_texts.h"
#include "mixer/platform/memory_probe.h"
#include "mixer/session/library_state.h"

#include <cstring>

extern "C" {

uint16_t HXWINAPI HXWaveMixGetInfo(MixInfo *info) {
  if (!hx::isWritableMemory(info, sizeof(MixInfo)) || info->size != sizeof(MixInfo))
    return sizeof(MixInfo);
  static const MixInfo ours = {
      sizeof(MixInfo), 0x1802, {'M', 'a', 'y', ' ', ' ', '2', ' ', '1', '9', '9', '7', 0}, 0xFFF};
  std::memcpy(info, &ours, sizeof ours);
  return 0;
}

uint32_t HXWINAPI HXWaveMixGetInfoEx(MixInfoEx *info) {
  if (!hx::isWritableMemory(info, sizeof(MixInfoEx)) || info->size != sizeof(MixInfoEx))
    return sizeof(MixInfoEx);
  *info = MixInfoEx{sizeof(MixInfoEx), 2, 24, 12};
  return 0;
}

uint32_t HXWINAPI HXWaveMixGetLastError(void) { return uint32_t(hx::takeLastError()); }

uint32_t HXWINAPI HXWaveMixGetErrorText(int number, char *buffer, int size) {
  const char *text = hx::errorText(number);
  uint32_t result = text ? HXMixResult_NoError : HXMixResult_InvalidParam;
  if (!text)
    text = "Unknown error number.";
  if (size <= 0) {
    hx::setLastError(HXMixError_BadValue);
    return HXMixResult_InvalidParam;
  }
  std::size_t length = std::strlen(text);
  if (length > std::size_t(size) - 1)
    length = std::size_t(size) - 1;
  if (!hx::isWritableMemory(buffer, length + 1)) {
    hx::setLastError(HXMixError_BadPointer);
    return HXMixResult_InvalidParam;
  }
  std::memcpy(buffer, text, length);
  buffer[length] = '\0';
  return result;
}

} // extern "C"
