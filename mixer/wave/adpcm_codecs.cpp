/*
 * Serves ADPCM decoding through the same CodecManager calls that a platform's compression manager
 * answers, so callers need not know which one they hold. readLayout checks a source format and
 * condenses it into an AdpcmLayout. streamOpen hands that layout out as the stream handle,
 * streamSize and streamConvert read it back through the handle, and streamClose deletes it. The
 * codec object has no state of its own: what belongs to one conversion lies in its handle and in
 * the caller's header, which must be prepared before it is converted.
 */
#include "mixer/wave/adpcm_codecs.h"

#include "mixer/wave/adpcm_blocks.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

namespace hx {

namespace {

// The manager's own error numbers for what they mean here.
constexpr uint32_t errorNoMemory = 7, errorInvalidParam = 11, errorNotPossible = 512, errorUnprepared = 514;

// What a decoder needs of a source format, checked once when it is read.
struct AdpcmLayout {
  uint16_t tag = 0;
  int channels = 0;
  uint32_t rate = 0;
  uint32_t blockAlign = 0;
  int samplesPerBlock = 0;
  int coefficientCount = 0;
  // Only the first coefficientCount entries are ever set, and only for the Microsoft tag; the rest
  // stay uninitialised and must not be read.
  MsAdpcmCoefficient coefficients[256];

  int blockFrames(uint32_t bytes) const {
    return tag == formatTagImaAdpcm ? imaBlockFrames(bytes, channels, samplesPerBlock)
                                    : msAdpcmBlockFrames(bytes, channels, samplesPerBlock);
  }
  void decode(const uint8_t *block, int frames, int16_t *out) const {
    if (tag == formatTagImaAdpcm)
      decodeImaBlock(block, channels, frames, out);
    else
      decodeMsAdpcmBlock(block, channels, frames, coefficients, coefficientCount, out);
  }
  uint32_t frameBytes() const { return 2u * uint32_t(channels); }
  WaveFormat pcm() const { return pcmFormat(rate, uint16_t(channels), 16); }
};

// Reads the 16-bit field that lies at bytes after the 18-byte head, at any alignment. It checks
// nothing, so the caller must first know that extraSize covers the field.
uint16_t extra16(const uint8_t *format, int at) {
  uint16_t value;
  std::memcpy(&value, format + sizeof(WaveFormat) + at, 2);
  return value;
}

// False for a format the decoders cannot read whole: another tag or width,
// more channels than the readers play, a block align that disagrees with
// the channel count, a samples-per-block count the block cannot hold.
bool readLayout(const void *source, AdpcmLayout &layout) {
  const auto *bytes = static_cast<const uint8_t *>(source);
  WaveFormat head;
  std::memcpy(&head, bytes, sizeof head);
  if (head.bitsPerSample != 4 || head.channels < 1 || head.channels > 2 || head.samplesPerSec == 0)
    return false;
  layout.tag = head.formatTag;
  layout.channels = head.channels;
  layout.rate = head.samplesPerSec;
  layout.blockAlign = head.blockAlign;
  uint32_t group = 4u * head.channels;
  int capacity;
  if (head.formatTag == formatTagImaAdpcm) {
    if (head.blockAlign < group || head.blockAlign % group != 0)
      return false;
    // The limit 0xFFFF is the most a 16-bit count can state, so the result is what the block
    // itself can hold: a mono block of 256 bytes gives 1 + 63 x 8 = 505 frames. A missing or zero
    // count in the format falls back on this capacity.
    capacity = imaBlockFrames(head.blockAlign, head.channels, 0xFFFF);
    layout.samplesPerBlock = head.extraSize >= 2 ? extra16(bytes, 0) : 0;
    if (layout.samplesPerBlock == 0)
      layout.samplesPerBlock = capacity;
  } else if (head.formatTag == formatTagMsAdpcm) {
    if (head.blockAlign < 7u * head.channels || head.extraSize < 4)
      return false;
    capacity = msAdpcmBlockFrames(head.blockAlign, head.channels, 0xFFFF);
    layout.samplesPerBlock = extra16(bytes, 0);
    layout.coefficientCount = extra16(bytes, 2);
    // The count is bounded before the loop fills the fixed array, and the extra bytes must hold
    // every pair: 7 pairs need 4 + 4 x 7 = 32.
    if (layout.coefficientCount < 1 || layout.coefficientCount > 256 ||
        head.extraSize < 4 + 4 * layout.coefficientCount)
      return false;
    for (int i = 0; i < layout.coefficientCount; ++i)
      layout.coefficients[i] = {int16_t(extra16(bytes, 4 + 4 * i)), int16_t(extra16(bytes, 6 + 4 * i))};
  } else {
    return false;
  }
  // A count below the capacity is accepted and then limits every block; a Microsoft count of 0
  // ends here, as only IMA has a fallback.
  return layout.samplesPerBlock >= 1 && layout.samplesPerBlock <= capacity;
}

bool samePcm(const WaveFormat &a, const WaveFormat &b) {
  return a.formatTag == b.formatTag && a.channels == b.channels && a.samplesPerSec == b.samplesPerSec &&
         a.blockAlign == b.blockAlign && a.bitsPerSample == b.bitsPerSample;
}

class AdpcmCodecs final : public CodecManager {
public:
  uint32_t formatSuggest(const void *source, WaveFormat *destination, uint32_t size, uint32_t flags) const override {
    AdpcmLayout layout;
    if (!source || !destination || size < 16)
      return errorInvalidParam;
    if (!readLayout(source, layout) || ((flags & codecSuggestFormatTag) && destination->formatTag != formatTagPcm))
      return errorNotPossible;
    WaveFormat pcm = layout.pcm();
    // A caller with the 16-byte structure that lacks the extra count gets just those 16 bytes.
    std::memcpy(destination, &pcm, std::min<uint32_t>(size, sizeof pcm));
    return 0;
  }

  // The destination must match the format that formatSuggest gives, as there is no resampling or
  // channel change. On success the caller owns the handle and must pass it to streamClose; on
  // failure it is null. The source format is not needed afterwards.
  uint32_t streamOpen(CodecStream *stream, const void *source, const WaveFormat *destination) const override {
    *stream = nullptr;
    auto layout = std::unique_ptr<AdpcmLayout>(new (std::nothrow) AdpcmLayout);
    if (!layout)
      return errorNoMemory;
    if (!readLayout(source, *layout) || !samePcm(*destination, layout->pcm()))
      return errorNotPossible;
    *stream = layout.release();
    return 0;
  }

  uint32_t streamSize(CodecStream stream, uint32_t sourceBytes, uint32_t *destinationBytes) const override {
    const AdpcmLayout &layout = *static_cast<const AdpcmLayout *>(stream);
    // Rounds up, so a short last block counts as a whole one and the result is an upper bound.
    // With 256-byte mono blocks of 505 frames, 1000 bytes make 4 blocks and 4 x 505 x 2 = 4040
    // bytes. readLayout has ruled out a block align of 0.
    uint64_t blocks = (uint64_t(sourceBytes) + layout.blockAlign - 1) / layout.blockAlign;
    uint64_t bytes = blocks * uint64_t(layout.samplesPerBlock) * layout.frameBytes();
    *destinationBytes = uint32_t(std::min<uint64_t>(bytes, UINT32_MAX));
    return bytes > UINT32_MAX ? errorNotPossible : 0;
  }

  uint32_t streamPrepareHeader(CodecStream, CodecStreamHeader *header) const override {
    if (header->size < sizeof *header || !header->source || !header->destination)
      return errorInvalidParam;
    header->status |= codecHeaderPrepared;
    return 0;
  }

  // Whole blocks while the destination has room for them, then what is left
  // of a short last block; the flags change nothing, as each block decodes
  // on its own.
  uint32_t streamConvert(CodecStream stream, CodecStreamHeader *header, uint32_t) const override {
    const AdpcmLayout &layout = *static_cast<const AdpcmLayout *>(stream);
    if (!(header->status & codecHeaderPrepared))
      return errorUnprepared;
    uint32_t used = 0, produced = 0;
    while (used < header->sourceLength) {
      // A remainder shorter than a block is decoded as a last block and counted as used, so a
      // caller feeding a wave in pieces must cut them at multiples of blockAlign.
      uint32_t bytes = std::min(header->sourceLength - used, layout.blockAlign);
      int frames = layout.blockFrames(bytes);
      uint32_t out = uint32_t(frames) * layout.frameBytes();
      // Stopping here is still success: the used counts tell the caller where to go on. produced
      // never exceeds destinationLength, so the subtraction cannot wrap.
      if (out > header->destinationLength - produced)
        break;
      layout.decode(header->source + used, frames, reinterpret_cast<int16_t *>(header->destination + produced));
      used += bytes;
      produced += out;
    }
    header->sourceLengthUsed = used;
    header->destinationLengthUsed = produced;
    return 0;
  }

  uint32_t streamUnprepareHeader(CodecStream, CodecStreamHeader *header) const override {
    header->status &= ~uint32_t(codecHeaderPrepared);
    return 0;
  }

  uint32_t streamClose(CodecStream stream) const override {
    // The cast back to the type streamOpen allocated is what makes this delete valid.
    delete static_cast<AdpcmLayout *>(stream);
    return 0;
  }
};

} // namespace

const CodecManager &adpcmCodecs() {
  static const AdpcmCodecs codecs;
  return codecs;
}

const CodecManager *conversionManager() { return platformHasCodecManager() ? platformCodecManager() : &adpcmCodecs(); }

} // namespace hx
