// Writes the fuzzer's seed corpus: RIFF/WAVE images of every sample width
// and chunk order, broken ones, and format blocks followed by raw samples.
#include "tests/support/wav_builder.h"

#include <cstdio>
#include <fstream>
#include <string>

using namespace hx::test;

namespace {

// The stream is a temporary that closes when the statement ends, so each seed is on disk before
// the next one is started. Opening truncates, so a second run into the same directory replaces the
// files. Binary mode keeps bytes of value 10 from being widened on Windows.
void write(const std::string &dir, const std::string &name, const Bytes &bytes) {
  std::ofstream(dir + "/" + name, std::ios::binary).write(reinterpret_cast<const char *>(bytes.data()), bytes.size());
}

// Every call restarts from the same value, so the seeds are the same on each run, and noise(7) is
// the first seven bytes of noise(1200).
Bytes noise(std::size_t count) {
  Bytes out;
  uint32_t x = 12345;
  for (std::size_t i = 0; i < count; ++i) {
    x = x * 1103515245u + 12345u;
    // Bits 16 to 23 are taken because the low bits of such a generator repeat after very few
    // steps.
    out.push_back(uint8_t(x >> 16));
  }
  return out;
}

// A compressed format with its block align, average byte rate and extra
// bytes (samples per block first).
Bytes compressedFormat(uint16_t tag, uint16_t channels, uint16_t blockAlign, const Bytes &extra) {
  // The rate and block align that formatBody puts at offsets 8 to 13 are overwritten below.
  Bytes format = formatBody(tag, channels, 22050, 4, &extra);
  // Counts 505 samples to a block: a blockAlign of 256 gives 22050 * 256 / 505 = 11177. The
  // product fits 32 bits for every 16-bit blockAlign.
  uint32_t bytesPerSecond = 22050u * blockAlign / 505u;
  // Lowest byte first, as RIFF stores numbers: 11177 is 0x2BA9 and becomes A9 2B 00 00.
  for (int i = 0; i < 4; ++i)
    format[8 + i] = uint8_t(bytesPerSecond >> (8 * i));
  format[12] = uint8_t(blockAlign);
  format[13] = uint8_t(blockAlign >> 8);
  return format;
}

// Works on its own copy. The size of the extra bytes stated inside the block is not adjusted, so a
// cut format promises more than it holds.
Bytes cut(Bytes bytes, std::size_t size) {
  bytes.resize(size);
  return bytes;
}

// An IMA block has a 4-byte header with one sample for each channel, then two samples a byte: 256
// mono bytes give 1 + 252 * 2 = 505, and 16 stereo bytes give 1 + 4 * 2 = 9.
Bytes imaExtra(uint16_t samplesPerBlock) {
  Bytes extra;
  put16(extra, samplesPerBlock);
  return extra;
}

// An MS block spends 7 header bytes a channel, which hold two samples: 256 mono bytes give 2 + 249
// * 2 = 500, and 15 stereo bytes give 3. The coefficient pairs follow their count, so seven pairs
// make 32 extra bytes.
Bytes msExtra(uint16_t samplesPerBlock, uint16_t coefficients) {
  static const int16_t standard[7][2] = {{256, 0}, {512, -256}, {0, 0}, {192, 64}, {240, 0}, {460, -208}, {392, -232}};
  Bytes extra;
  put16(extra, samplesPerBlock);
  put16(extra, coefficients);
  // Past seven pairs the table starts again, so 40 pairs are well formed in size but more than the
  // standard set.
  for (uint16_t i = 0; i < coefficients; ++i) {
    put16(extra, uint16_t(standard[i % 7][0]));
    put16(extra, uint16_t(standard[i % 7][1]));
  }
  return extra;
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
  struct NamedFormat {
    const char *name;
    Bytes format;
  };
  struct Width {
    const char *name;
    uint16_t tag, bits;
  };
  // Five widths by two channel counts by five layouts make 50 files.
  for (Width w :
       {Width{"u8", 1, 8}, Width{"s16", 1, 16}, Width{"f32", 3, 32}, Width{"s24", 1, 24}, Width{"s32", 1, 32}}) {
    for (uint16_t channels : {1, 2}) {
      std::string name = std::string(w.name) + (channels == 1 ? "-mono" : "-stereo");
      Bytes format = formatBody(w.tag, channels, 22050, w.bits);
      write(dir, name + ".wav", riff({chunk("fmt ", format), chunk("data", samples)}));
      // The LIST chunk has an odd length, so RIFF pads it, and a reader must step over the pad
      // byte to find the data.
      write(dir, name + "-fact.wav",
            riff({chunk("fact", factBody(4000)), chunk("fmt ", format), chunk("LIST", noise(9)),
                  chunk("data", samples)}));
      // A .desc seed has no RIFF header: the wave fuzzer splits it into format block and samples,
      // and takes 18 bytes as the block for tags 1 and 3.
      Bytes descriptor = formatBody(w.tag, channels, 22050, w.bits, &none);
      descriptor.insert(descriptor.end(), samples.begin(), samples.end());
      write(dir, name + ".desc", descriptor);
      // The same samples under the extensible header.
      Bytes extensible = extensibleFormatBody(w.tag, channels, 22050, w.bits);
      write(dir, name + "-extensible.wav",
            riff({chunk("fmt ", extensible), chunk("fact", factBody(300)), chunk("data", samples)}));
      descriptor = extensible;
      descriptor.insert(descriptor.end(), samples.begin(), samples.end());
      write(dir, name + "-extensible.desc", descriptor);
    }
  }
  // Extensible layouts that are refused at open, and one whose valid bits
  // and channel mask say less than its container.
  const uint8_t otherBase[14] = {0x00, 0x00, 0x21, 0x07, 0xD3, 0x11, 0x86, 0x44, 0xC8, 0xC1, 0xCA, 0x00, 0x00, 0x00};
  const NamedFormat extensibles[] = {
      {"extensible-six-channels", extensibleFormatBody(1, 6, 48000, 24, 0, 0x3F)},
      {"extensible-adpcm", extensibleFormatBody(0x11, 2, 22050, 4)},
      {"extensible-other-base", extensibleFormatBody(3, 2, 22050, 32, 0, 3, otherBase)},
      {"extensible-cut", cut(extensibleFormatBody(1, 2, 22050, 24), 30)},
      {"extensible-valid-bits", extensibleFormatBody(1, 1, 96000, 24, 20, 4)},
  };
  for (const NamedFormat &c : extensibles)
    write(dir, std::string(c.name) + ".wav", riff({chunk("fmt ", c.format), chunk("data", samples)}));
  write(dir, "adpcm.wav",
        riff({chunk("fmt ", formatBody(0x11, 1, 22050, 4, &adpcmExtra)), chunk("fact", factBody(2000)),
              chunk("data", samples)}));
  // Compressed waves the library decodes itself, whole and with a short last
  // block, and formats that disagree with their blocks.
  const NamedFormat compressed[] = {
      {"ima-mono", compressedFormat(0x11, 1, 256, imaExtra(505))},
      {"ima-stereo", compressedFormat(0x11, 2, 512, imaExtra(505))},
      {"ima-small-blocks", compressedFormat(0x11, 2, 16, imaExtra(9))},
      {"ima-align-odd", compressedFormat(0x11, 2, 260, imaExtra(505))},
      {"ms-mono", compressedFormat(2, 1, 256, msExtra(500, 7))},
      {"ms-stereo", compressedFormat(2, 2, 512, msExtra(500, 7))},
      {"ms-small-blocks", compressedFormat(2, 2, 15, msExtra(3, 2))},
      {"ms-many-coefficients", compressedFormat(2, 1, 64, msExtra(116, 40))},
      {"ms-coefficients-cut", cut(compressedFormat(2, 1, 256, msExtra(500, 7)), 40)},
  };
  for (const NamedFormat &c : compressed) {
    write(dir, std::string(c.name) + ".wav",
          riff({chunk("fmt ", c.format), chunk("fact", factBody(2400)), chunk("data", samples)}));
    Bytes descriptor = c.format;
    // 1000 bytes are three blocks of 256 and 232 bytes of a fourth, so the last block is short
    // here too.
    descriptor.insert(descriptor.end(), samples.begin(), samples.begin() + 1000);
    write(dir, std::string(c.name) + ".desc", descriptor);
  }
  // The junk, pad and data chunks all have odd lengths.
  write(dir, "odd-chunks.wav",
        riff({chunk("junk", noise(7)), chunk("fmt ", formatBody(1, 1, 8000, 8)), chunk("pad ", noise(1)),
              chunk("data", noise(333))}));
  write(dir, "data-first.wav", riff({chunk("data", samples), chunk("fmt ", formatBody(1, 1, 8000, 8))}));
  // Cut after building, so the sizes in the headers still state the whole wave.
  Bytes truncated = pcmWave(2, 44100, 16, samples);
  truncated.resize(truncated.size() / 2);
  write(dir, "truncated.wav", truncated);
  write(dir, "avi.wav", riff({chunk("fmt ", formatBody(1, 1, 8000, 8))}, "AVI "));
  return 0;
}
