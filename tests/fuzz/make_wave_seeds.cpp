// Writes the fuzzer's seed corpus: RIFF/WAVE images of every sample width
// and chunk order, broken ones, and format blocks followed by raw samples.
#include "tests/support/wav_builder.h"

#include <cstdio>
#include <fstream>
#include <string>

using namespace hx::test;

namespace {

void write(const std::string &dir, const std::string &name, const Bytes &bytes) {
  std::ofstream(dir + "/" + name, std::ios::binary).write(reinterpret_cast<const char *>(bytes.data()), bytes.size());
}

Bytes noise(std::size_t count) {
  Bytes out;
  uint32_t x = 12345;
  for (std::size_t i = 0; i < count; ++i) {
    x = x * 1103515245u + 12345u;
    out.push_back(uint8_t(x >> 16));
  }
  return out;
}

} // namespace

int main(int argc, char **argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_wave_seeds DIRECTORY\n");
    return 2;
  }
  std::string dir = argv[1];
  const Bytes samples = noise(1200);
  const Bytes none;
  const Bytes adpcmExtra = {0xF4, 0x01, 0x07, 0x00};
  struct Width {
    const char *name;
    uint16_t tag, bits;
  };
  for (Width w : {Width{"u8", 1, 8}, Width{"s16", 1, 16}, Width{"f32", 3, 32}, Width{"s24", 1, 24}}) {
    for (uint16_t channels : {1, 2}) {
      std::string name = std::string(w.name) + (channels == 1 ? "-mono" : "-stereo");
      Bytes format = formatBody(w.tag, channels, 22050, w.bits);
      write(dir, name + ".wav", pcmWave(channels, 22050, w.bits, samples));
      write(dir, name + "-fact.wav",
            riff({chunk("fact", factBody(4000)), chunk("fmt ", format), chunk("LIST", noise(9)), chunk("data", samples)}));
      Bytes descriptor = formatBody(w.tag, channels, 22050, w.bits, &none);
      descriptor.insert(descriptor.end(), samples.begin(), samples.end());
      write(dir, name + ".desc", descriptor);
    }
  }
  write(dir, "adpcm.wav",
        riff({chunk("fmt ", formatBody(0x11, 1, 22050, 4, &adpcmExtra)), chunk("fact", factBody(2000)),
              chunk("data", samples)}));
  write(dir, "odd-chunks.wav",
        riff({chunk("junk", noise(7)), chunk("fmt ", formatBody(1, 1, 8000, 8)), chunk("pad ", noise(1)),
              chunk("data", noise(333))}));
  write(dir, "data-first.wav", riff({chunk("data", samples), chunk("fmt ", formatBody(1, 1, 8000, 8))}));
  Bytes truncated = pcmWave(2, 44100, 16, samples);
  truncated.resize(truncated.size() / 2);
  write(dir, "truncated.wav", truncated);
  write(dir, "avi.wav", riff({chunk("fmt ", formatBody(1, 1, 8000, 8))}, "AVI "));
  return 0;
}
