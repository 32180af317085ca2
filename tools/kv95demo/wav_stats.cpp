#include "wav_stats.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace kv95demo {

namespace {
uint32_t le32(const uint8_t *p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }
uint16_t le16(const uint8_t *p) { return uint16_t(p[0] | p[1] << 8); }
} // namespace

WavStats measureWav(const std::string &path) {
  WavStats stats;
  std::ifstream file(path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) || std::memcmp(bytes.data() + 8, "WAVE", 4))
    return stats;
  const uint8_t *data = nullptr;
  uint32_t dataBytes = 0;
  int bits = 0;
  for (std::size_t at = 12; at + 8 <= bytes.size();) {
    uint32_t size = le32(&bytes[at + 4]);
    std::size_t body = at + 8, room = bytes.size() - body;
    if (size > room)
      size = uint32_t(room);
    if (!std::memcmp(&bytes[at], "fmt ", 4) && size >= 16) {
      stats.channels = le16(&bytes[body + 2]);
      stats.rate = int(le32(&bytes[body + 4]));
      bits = le16(&bytes[body + 14]);
    } else if (!std::memcmp(&bytes[at], "data", 4)) {
      data = &bytes[body];
      dataBytes = size;
    }
    at = body + size + (size & 1);
  }
  if (!data || bits != 16 || stats.channels < 1 || stats.channels > 2 || stats.rate <= 0)
    return stats;
  stats.frames = long(dataBytes / (2u * unsigned(stats.channels)));
  double sum[2] = {0, 0};
  for (long i = 0; i < stats.frames; ++i)
    for (int c = 0; c < stats.channels; ++c) {
      double v = int16_t(le16(data + 2 * (i * stats.channels + c))) / 32768.0;
      stats.levels[c].peak = std::fmax(stats.levels[c].peak, std::fabs(v));
      sum[c] += v * v;
    }
  for (int c = 0; c < stats.channels && stats.frames > 0; ++c)
    stats.levels[c].rms = std::sqrt(sum[c] / double(stats.frames));
  stats.ok = true;
  return stats;
}

double dbfs(double level) { return level > 1e-6 ? 20 * std::log10(level) : -120; }

} // namespace kv95demo
