#pragma once
#include <cstdint>
#include <string>
#include <vector>

// RIFF/WAVE images built byte by byte, so that tests and the fuzzer's seed
// corpus can put chunks in any order, with any sizes, and break them.
namespace hx::test {

using Bytes = std::vector<uint8_t>;

inline void put16(Bytes &out, uint32_t value) {
  out.push_back(uint8_t(value));
  out.push_back(uint8_t(value >> 8));
}

inline void put32(Bytes &out, uint32_t value) {
  put16(out, value & 0xFFFF);
  put16(out, value >> 16);
}

inline void putId(Bytes &out, const char *id) {
  for (int i = 0; i < 4; ++i)
    out.push_back(uint8_t(id[i]));
}

// A chunk with its header and, for an odd size, the pad byte.
inline Bytes chunk(const char *id, const Bytes &body) {
  Bytes out;
  putId(out, id);
  put32(out, uint32_t(body.size()));
  out.insert(out.end(), body.begin(), body.end());
  if (body.size() & 1)
    out.push_back(0);
  return out;
}

// The 16 bytes every format has, then extra bytes when asked for.
inline Bytes formatBody(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits, const Bytes *extra = nullptr) {
  Bytes out;
  uint16_t blockAlign = uint16_t(channels * bits / 8);
  put16(out, tag);
  put16(out, channels);
  put32(out, rate);
  put32(out, rate * blockAlign);
  put16(out, blockAlign);
  put16(out, bits);
  if (extra) {
    put16(out, uint32_t(extra->size()));
    out.insert(out.end(), extra->begin(), extra->end());
  }
  return out;
}

// WAVE_FORMAT_EXTENSIBLE: the head with tag 0xFFFE, then 22 extra bytes:
// valid bits (0: all), channel mask and the subformat's GUID, the given tag
// (1 PCM, 3 float) on the common base unless another base is given.
inline Bytes extensibleFormatBody(uint16_t subformat, uint16_t channels, uint32_t rate, uint16_t bits,
                                  uint16_t validBits = 0, uint32_t channelMask = 0, const uint8_t *base = nullptr) {
  static const uint8_t common[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                     0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
  Bytes extra;
  put16(extra, validBits ? validBits : bits);
  put32(extra, channelMask);
  put16(extra, subformat);
  extra.insert(extra.end(), base ? base : common, (base ? base : common) + 14);
  Bytes out = formatBody(0xFFFE, channels, rate, bits, &extra);
  return out;
}

inline Bytes factBody(uint32_t frames) {
  Bytes out;
  put32(out, frames);
  return out;
}

// A RIFF form of the given type around chunks laid one after the other.
inline Bytes riff(const std::vector<Bytes> &chunks, const char *form = "WAVE") {
  Bytes body;
  putId(body, form);
  for (const Bytes &c : chunks)
    body.insert(body.end(), c.begin(), c.end());
  Bytes out;
  putId(out, "RIFF");
  put32(out, uint32_t(body.size()));
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

// 16-bit samples 0, 1, 2, ... (wrapping), as many as asked for.
inline Bytes rampSamples16(uint32_t count) {
  Bytes out;
  for (uint32_t i = 0; i < count; ++i)
    put16(out, i & 0xFFFF);
  return out;
}

// A plain PCM wave: "fmt " then "data".
inline Bytes pcmWave(uint16_t channels, uint32_t rate, uint16_t bits, const Bytes &samples) {
  return riff({chunk("fmt ", formatBody(1, channels, rate, bits)), chunk("data", samples)});
}

} // namespace hx::test
