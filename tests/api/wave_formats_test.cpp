// WAV files as today's editors and recorders write them, through the public
// interface: the extensible header and 24- and 32-bit integers play like
// the same sound in 16 bits, and extensible layouts the mixer cannot play
// are refused when the wave is opened.
#include "tests/api/offline_session.h"

#include <cstring>
#include <string>

namespace hx::test {
namespace {

using WaveFormats = OfflineSession;

// The same sound in one stored form: 16-bit samples placed in the top of a
// wider integer, or divided down to float.
struct Form {
  const char *name;
  uint16_t tag, bits;
  bool extensible;
};

const Form forms[] = {
    {"s16-extensible", 1, 16, true}, {"s24-plain", 1, 24, false},     {"s24-extensible", 1, 24, true},
    {"s32-plain", 1, 32, false},     {"s32-extensible", 1, 32, true}, {"f32-extensible", 3, 32, true},
};

Bytes stored(const Form &form, const std::vector<int16_t> &sound) {
  Bytes out;
  for (int16_t s : sound) {
    if (form.tag == 3) {
      float f = float(s) / 32768;
      uint32_t bits;
      std::memcpy(&bits, &f, 4);
      put32(out, bits);
      continue;
    }
    uint32_t wide = uint32_t(int32_t(s) * 65536); // the 16 bits at the top of 32
    for (int byte = 4 - form.bits / 8; byte < 4; ++byte)
      out.push_back(uint8_t(wide >> (8 * byte)));
  }
  return out;
}

// Extensible 16-bit samples play as plain ones and wide integers as the
// same sound in plain float, at any pitch, on either engine.
TEST_F(WaveFormats, WideAndExtensibleWavesMixExactlyAsTheirPlainCounterparts) {
  std::vector<int16_t> sound(3000);
  uint32_t x = 99;
  for (int16_t &s : sound) {
    x = x * 1103515245u + 12345u;
    s = int16_t(x >> 16);
  }
  std::string path = scratchPath("wave-formats.wav");
  for (int math : {HXMixMath_Float, HXMixMath_Fixed}) {
    HXSESSION s = open(22050, 40, 0, math);
    ASSERT_TRUE(s);
    HXWaveMixOpenChannel(s, 0, 0);
    for (uint16_t channels : {1, 2})
      for (int hertz : {-1, 31000}) {
        // What one play of a wave in a file mixes to, the file as named.
        auto mixOf = [&](const Bytes &format, const Bytes &samples) {
          Bytes image = riff({chunk("fmt ", format), chunk("data", samples)});
          writeFile(path, std::string(image.begin(), image.end()));
          WaveData *wave = HXWaveMixOpenWave(nullptr, path.c_str(), nullptr, HXWaveOpen_File);
          EXPECT_NE(wave, nullptr);
          std::vector<int16_t> out(2 * 2000);
          if (!wave)
            return out;
          HXWaveMixSetFrequency(s, 0, 0, hertz);
          EXPECT_EQ(HXWaveMixPlayEx(s, 0, HXMixPlay_ClearQueue, wave, 0, nullptr), 0u);
          {
            LockScope scope(inside(s).lock());
            inside(s).mix(out.data(), 2000, 16);
          }
          HXWaveMixFreeWave(s, wave);
          return out;
        };
        Bytes samples16;
        for (int16_t v : sound)
          put16(samples16, uint16_t(v));
        const Form plainFloat{"f32-plain", 3, 32, false};
        std::vector<int16_t> as16 = mixOf(formatBody(1, channels, 22050, 16), samples16);
        std::vector<int16_t> asFloat = mixOf(formatBody(3, channels, 22050, 32), stored(plainFloat, sound));
        int audible = 0;
        for (int16_t v : as16)
          audible += v != 0;
        EXPECT_GT(audible, 2000);
        // The pitch-stepping kernels of floats and 16-bit samples differ, and
        // the fixed-point engine takes floats in with a rounding of its own;
        // at unchanged pitch in floating point both give the 16-bit sound.
        if (hertz < 0 && math == HXMixMath_Float) {
          EXPECT_EQ(asFloat, as16);
        }
        for (const Form &form : forms) {
          SCOPED_TRACE(std::string(form.name) + " channels " + std::to_string(channels) + " math " +
                       std::to_string(math) + " hertz " + std::to_string(hertz));
          Bytes format = form.extensible ? extensibleFormatBody(form.tag, channels, 22050, form.bits)
                                         : formatBody(form.tag, channels, 22050, form.bits);
          EXPECT_EQ(mixOf(format, stored(form, sound)), form.bits == 16 ? as16 : asFloat);
        }
      }
    close(s);
  }
  std::remove(path.c_str());
}

int fills = 0;
void HXCALLBACK countFill(void *, uint32_t, uint32_t) { ++fills; }

TEST_F(WaveFormats, ExtensibleLayoutsTheMixerCannotPlayAreRefusedAtOpen) {
  const uint8_t otherBase[14] = {0x00, 0x00, 0x21, 0x07, 0xD3, 0x11, 0x86, 0x44, 0xC8, 0xC1, 0xCA, 0x00, 0x00, 0x00};
  auto cut = [](Bytes b, std::size_t size) {
    b.resize(size);
    return b;
  };
  Bytes noExtra = formatBody(0xFFFE, 2, 22050, 16);
  noExtra.resize(18, 0);
  struct Case {
    const char *name;
    Bytes format;
  };
  const Case cases[] = {
      {"three channels", extensibleFormatBody(1, 3, 22050, 16)},
      {"six float channels", extensibleFormatBody(3, 6, 48000, 32, 0, 0x3F)},
      {"ADPCM subformat", extensibleFormatBody(2, 2, 22050, 16)},
      {"subformat of another base", extensibleFormatBody(1, 2, 22050, 16, 0, 3, otherBase)},
      {"no extra bytes", noExtra},
      {"16-byte format", cut(noExtra, 16)},
      {"subformat cut short", cut(extensibleFormatBody(1, 2, 22050, 16), 30)},
  };
  const Bytes samples = rampSamples16(2400);
  std::string path = scratchPath("wave-formats-refused.wav");
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    Bytes image = riff({chunk("fmt ", c.format), chunk("data", samples)});
    writeFile(path, std::string(image.begin(), image.end()));
    for (uint32_t kind : {HXWaveOpen_File, HXWaveOpen_MappedFile}) {
      EXPECT_EQ(HXWaveMixOpenWave(nullptr, path.c_str(), nullptr, kind), nullptr) << kind;
      EXPECT_EQ(HXWaveMixGetLastError(), uint32_t(HXMixError_ExtensibleFormat)) << kind;
    }
    // A caller's format block is read as far as its extra count says.
    Bytes format = c.format;
    format.resize(std::max<std::size_t>(format.size(), 40), 0);
    WaveMemoryDesc memory{format.data(), samples.data(), uint32_t(samples.size()), 1};
    EXPECT_EQ(HXWaveMixOpenWave(nullptr, &memory, nullptr, HXWaveOpen_Memory), nullptr);
    EXPECT_EQ(HXWaveMixGetLastError(), uint32_t(HXMixError_ExtensibleFormat));
    WaveStreamDesc stream{format.data(), 4096, countFill, 0, 1};
    EXPECT_EQ(HXWaveMixOpenWave(nullptr, &stream, nullptr, HXWaveOpen_Stream), nullptr);
    EXPECT_EQ(HXWaveMixGetLastError(), uint32_t(HXMixError_ExtensibleFormat));
  }
  EXPECT_EQ(fills, 0);
  std::remove(path.c_str());

  char text[256] = {};
  ASSERT_EQ(HXWaveMixGetErrorText(HXMixError_ExtensibleFormat, text, sizeof text), 0u);
  EXPECT_NE(std::strstr(text, "more than two channels"), nullptr) << text;
  EXPECT_NE(std::strstr(text, "subformat"), nullptr) << text;
}

} // namespace
} // namespace hx::test
