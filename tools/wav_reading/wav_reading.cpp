/*
 * Loads a whole file, walks its RIFF chunks to find the format and the sample data, and copies the
 * samples out only if the two fit the supported kinds.
 */
#include "wav_reading.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace wav_reading {

namespace {
uint32_t le32(const uint8_t *p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }
uint16_t le16(const uint8_t *p) { return uint16_t(p[0] | p[1] << 8); }
} // namespace

bool readWav16(const std::string &path, Wav16 &out) {
  std::ifstream file(path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) || std::memcmp(bytes.data() + 8, "WAVE", 4))
    return false;
  const uint8_t *data = nullptr;
  uint32_t dataBytes = 0;
  int bits = 0;
  out = Wav16{};
  for (std::size_t at = 12; at + 8 <= bytes.size();) {
    uint32_t size = le32(&bytes[at + 4]);
    std::size_t body = at + 8, room = bytes.size() - body;
    // A chunk that claims more than the file holds is cut to what is there, so a truncated
    // recording still yields its samples.
    if (size > room)
      size = uint32_t(room);
    if (!std::memcmp(&bytes[at], "fmt ", 4) && size >= 16) {
      out.channels = le16(&bytes[body + 2]);
      out.rate = int(le32(&bytes[body + 4]));
      bits = le16(&bytes[body + 14]);
    } else if (!std::memcmp(&bytes[at], "data", 4)) {
      data = &bytes[body];
      dataBytes = size;
    }
    // Chunks are padded to an even length: a body of 5 bytes is followed by one pad byte.
    at = body + size + (size & 1);
  }
  if (!data || bits != 16 || out.channels < 1 || out.channels > 2 || out.rate <= 0)
    return false;
  // Only whole frames are kept: 10 bytes of stereo give 2 frames, 4 samples.
  out.samples.resize(dataBytes / (2u * unsigned(out.channels)) * unsigned(out.channels));
  for (std::size_t i = 0; i < out.samples.size(); ++i)
    out.samples[i] = int16_t(le16(data + 2 * i));
  return true;
}

} // namespace wav_reading
