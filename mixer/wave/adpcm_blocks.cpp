/*
 * Decodes single blocks of IMA and Microsoft ADPCM into interleaved 16-bit samples. The frame
 * functions tell how many frames a block of a given size holds, and the decoders trust that count
 * without checking the block's length. Each channel is decoded in its own pass, starting from its
 * part of the block header and writing every channels-th sample.
 */
#include "mixer/wave/adpcm_blocks.h"

#include <algorithm>

namespace hx {

namespace {

constexpr int16_t imaSteps[89] = {
    7,    8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,   28,
    31,   34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,  118,
    130,  143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,  494,
    544,  598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878, 2066,
    2272, 2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845, 8630,
    9493, 10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
constexpr int imaIndexChange[8] = {-1, -1, -1, -1, 2, 4, 6, 8};

constexpr int msAdaptation[16] = {230, 230, 230, 230, 307, 409, 512, 614, 768, 614, 512, 409, 307, 230, 230, 230};
// Far above any delta an encoder writes, low enough that the next
// adaptation cannot overflow: a hostile block grows it by three a nibble.
constexpr int msDeltaLimit = 0x7FFFFFFF / 768;

int16_t read16(const uint8_t *at) { return int16_t(at[0] | at[1] << 8); }
int clamp16(int value) { return std::clamp(value, -32768, 32767); }

} // namespace

int imaBlockFrames(uint32_t bytes, int channels, int samplesPerBlock) {
  uint32_t group = 4u * uint32_t(channels);
  if (channels <= 0 || bytes < group)
    return 0;
  // The header carries the first frame and each further group eight: 256 mono bytes give 252 / 4 *
  // 8 + 1 = 505.
  uint32_t frames = (bytes - group) / group * 8 + 1;
  return int(std::min<uint32_t>(frames, uint32_t(std::max(samplesPerBlock, 0))));
}

void decodeImaBlock(const uint8_t *block, int channels, int frames, int16_t *out) {
  for (int c = 0; c < channels; ++c) {
    int sample = read16(block + 4 * c);
    // A larger index in the header would read past the step table.
    int index = std::min<int>(block[4 * c + 2], 88);
    int16_t *to = out + c;
    *to = int16_t(sample);
    auto decode = [&](int code) {
      // At index 0 the step is 7, so code 7 adds 0 + 1 + 3 + 7 = 11 and moves the index to 8. Bit
      // 3 only picks the sign.
      int step = imaSteps[index];
      int diff = step >> 3;
      if (code & 1)
        diff += step >> 2;
      if (code & 2)
        diff += step >> 1;
      if (code & 4)
        diff += step;
      sample = clamp16(code & 8 ? sample - diff : sample + diff);
      index = std::clamp(index + imaIndexChange[code & 7], 0, 88);
      to += channels;
      *to = int16_t(sample);
    };
    // Each channel's next eight samples lie in its next four bytes, low
    // nibble first; the groups of the channels take turns.
    int left = frames - 1;
    // In stereo the second channel's groups begin at bytes 12, 20, 28 and so on.
    for (const uint8_t *group = block + 4 * channels + 4 * c; left > 0; group += 4 * channels) {
      for (int b = 0; b < 4 && left > 0; ++b) {
        decode(group[b] & 0x0F);
        if (--left > 0) {
          decode(group[b] >> 4);
          --left;
        }
      }
    }
  }
}

int msAdpcmBlockFrames(uint32_t bytes, int channels, int samplesPerBlock) {
  uint32_t header = 7u * uint32_t(channels);
  if (channels <= 0 || bytes < header)
    return 0;
  // Two nibbles a byte, plus two frames from the header: 256 mono bytes give 249 * 2 + 2 = 500.
  uint64_t frames = uint64_t(bytes - header) * 2 / uint32_t(channels) + 2;
  return int(std::min<uint64_t>(frames, uint64_t(std::max(samplesPerBlock, 0))));
}

void decodeMsAdpcmBlock(const uint8_t *block, int channels, int frames, const MsAdpcmCoefficient *coefficients,
                        int coefficientCount, int16_t *out) {
  // The header holds, for all channels in turn, a predictor byte, then a delta, the newer sample
  // and the older one, two bytes each.
  const uint8_t *nibbles = block + 7 * channels;
  for (int c = 0; c < channels; ++c) {
    int predictor = block[c];
    // An index out of range falls back to the first pair, so the table must hold at least one.
    MsAdpcmCoefficient coefficient = coefficients[predictor < coefficientCount ? predictor : 0];
    int delta = read16(block + channels + 2 * c);
    int sample1 = read16(block + 3 * channels + 2 * c);
    int sample2 = read16(block + 5 * channels + 2 * c);
    // The older sample is played first.
    if (frames > 0)
      out[c] = int16_t(sample2);
    if (frames > 1)
      out[channels + c] = int16_t(sample1);
    for (int i = 2; i < frames; ++i) {
      // Nibbles alternate between channels, high one first: in stereo, frame 3 of channel 1 is
      // nibble 3, the low half of byte 1.
      int n = (i - 2) * channels + c;
      uint8_t byte = nibbles[n / 2];
      int code = n & 1 ? byte & 0x0F : byte >> 4;
      int signedCode = code & 8 ? code - 16 : code;
      // Two full-scale products may sum past 32 bits. The shift rounds
      // down, as the format's reference coder does (not towards zero).
      int prediction = int((int64_t(sample1) * coefficient.first + int64_t(sample2) * coefficient.second) >> 8);
      int sample = clamp16(prediction + signedCode * delta);
      sample2 = sample1;
      sample1 = sample;
      // Indexed by the unsigned code. The floor keeps the delta from dying out: 230 * 16 / 256 is
      // 14, raised to 16.
      delta = std::clamp(msAdaptation[code] * delta / 256, 16, msDeltaLimit);
      out[i * channels + c] = int16_t(sample);
    }
  }
}

} // namespace hx
