/*
 * Builds the 44-byte header in memory, low byte first whatever the host's order, then writes it
 * and the sample bytes as they are.
 */
#include "wav_file.h"

#include <cstdio>

namespace hx::tool {

namespace {
void put32(std::vector<uint8_t> &out, uint32_t v) {
  for (int i = 0; i < 4; ++i)
    out.push_back(uint8_t(v >> (8 * i)));
}
void put16(std::vector<uint8_t> &out, uint16_t v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}
void putTag(std::vector<uint8_t> &out, const char *tag) {
  for (int i = 0; i < 4; ++i)
    out.push_back(uint8_t(tag[i]));
}
} // namespace

bool writeStereoWav(const std::string &path, int sampleRate, int bits, const std::vector<uint8_t> &data) {
  const uint16_t blockAlign = uint16_t(2 * bits / 8);
  std::vector<uint8_t> header;
  putTag(header, "RIFF");
  // Counts what follows this field: 4 bytes of form type, 24 of format chunk, 8 of data chunk
  // header, the data and its padding. Three data bytes give 40, while the data chunk's own size
  // stays 3.
  put32(header, uint32_t(36 + data.size() + (data.size() & 1)));
  putTag(header, "WAVE");
  putTag(header, "fmt ");
  put32(header, 16);
  put16(header, 1); // PCM
  put16(header, 2);
  put32(header, uint32_t(sampleRate));
  put32(header, uint32_t(sampleRate) * blockAlign);
  put16(header, blockAlign);
  put16(header, uint16_t(bits));
  putTag(header, "data");
  put32(header, uint32_t(data.size()));
  std::FILE *file = std::fopen(path.c_str(), "wb");
  if (!file)
    return false;
  bool ok = std::fwrite(header.data(), 1, header.size(), file) == header.size() &&
            std::fwrite(data.data(), 1, data.size(), file) == data.size();
  if (ok && (data.size() & 1))
    ok = std::fputc(0, file) != EOF; // chunks are padded to even lengths
  // fclose comes first so that the file is closed even after a failed write, and an error while
  // flushing counts too.
  return std::fclose(file) == 0 && ok;
}

} // namespace hx::tool
