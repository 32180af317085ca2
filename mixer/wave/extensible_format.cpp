/*
 * Recognises extensible formats whose subformat is PCM or float. Both public functions rest on
 * knownSubformat: checkExtensibleFormat turns its 0 into an error, while plainFormat puts the tag
 * it finds into the head.
 */
#include "mixer/wave/extensible_format.h"

#include "hxwavemix.h"

#include <cstring>

namespace hx {

namespace {

// The GUID follows the 18-byte head, 2 bytes of valid bits and 4 of channel mask, so it starts at
// 24 and ends at 40.
constexpr uint32_t subformatAt = 24, extensibleSize = 40, extensibleExtra = 22;
// KSDATAFORMAT_SUBTYPE_* after its first two bytes (the tag).
constexpr uint8_t subformatBase[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                       0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// The subformat's tag when it is PCM or float, else 0.
uint16_t knownSubformat(const FormatBlock &block) {
  // The bytes held and the declared extra count must both cover the GUID.
  if (block.size < extensibleSize || block.head().extraSize < extensibleExtra)
    return 0;
  const uint8_t *guid = block.bytes.get() + subformatAt;
  if (std::memcmp(guid + 2, subformatBase, sizeof subformatBase) != 0)
    return 0;
  uint16_t tag = uint16_t(guid[0] | guid[1] << 8);
  return isPlainPcmTag(tag) ? tag : 0;
}

} // namespace

int checkExtensibleFormat(const FormatBlock &block) {
  WaveFormat head = block.head();
  if (head.formatTag != formatTagExtensible)
    return 0;
  return head.channels > 2 || !knownSubformat(block) ? HXMixError_ExtensibleFormat : 0;
}

WaveFormat plainFormat(const FormatBlock &block) {
  WaveFormat head = block.head();
  if (head.formatTag == formatTagExtensible) {
    if (uint16_t tag = knownSubformat(block)) {
      head.formatTag = tag;
      head.extraSize = 0;
    }
  }
  return head;
}

} // namespace hx
