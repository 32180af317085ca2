// The forms a WAV file's samples come in, in both header forms: what the
// wave's record shows, what its reader delivers, and where from.
#include "hxwavemix.h"
#include "mixer/wave/integer_pcm_reader.h"
#include "mixer/wave/open_wave.h"
#include "mixer/wave/wave_record.h"
#include "tests/support/test_env.h"
#include "tests/support/wav_builder.h"
#include "tests/wave/read_back.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace hx {
namespace {

using test::Bytes;

// Sample values that every width holds exactly, full scale included.
constexpr double values[] = {0.0, 0.25, -0.5, -1.0, 0.75, -0.125, 0.5};

struct Form {
  const char *name;
  uint16_t tag, bits;
  SampleKind delivered;
  bool inPlace; // read where the samples lie (mono), else converted into a block
};

const Form forms[] = {
    {"u8", formatTagPcm, 8, SampleKind::Unsigned8, true},    {"s16", formatTagPcm, 16, SampleKind::Signed16, true},
    {"s24", formatTagPcm, 24, SampleKind::Float32, false},   {"s32", formatTagPcm, 32, SampleKind::Float32, false},
    {"f32", formatTagFloat, 32, SampleKind::Float32, false},
};

void putSample(Bytes &out, const Form &form, double v) {
  if (form.tag == formatTagFloat) {
    float f = float(v);
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    test::put32(out, bits);
  } else if (form.bits == 8) {
    out.push_back(uint8_t(128 + int(v * 128)));
  } else {
    int64_t scaled = int64_t(std::ldexp(v, form.bits - 1));
    for (int i = 0; i < form.bits / 8; ++i)
      out.push_back(uint8_t(uint64_t(scaled) >> (8 * i)));
  }
}

// Sample i of a wave: the values round and round.
double valueAt(std::size_t i) { return values[i % std::size(values)]; }

// The delivered samples as fractions of full scale.
std::vector<double> asFractions(const std::vector<uint8_t> &bytes, SampleKind kind) {
  std::vector<double> out;
  for (std::size_t at = 0; at < bytes.size(); at += std::size_t(bytesPerSample(kind))) {
    if (kind == SampleKind::Unsigned8) {
      out.push_back((bytes[at] - 128) / 128.0);
    } else if (kind == SampleKind::Signed16) {
      int16_t s;
      std::memcpy(&s, &bytes[at], 2);
      out.push_back(s / 32768.0);
    } else {
      float f;
      std::memcpy(&f, &bytes[at], 4);
      out.push_back(f);
    }
  }
  return out;
}

struct FormCase {
  const Form &form;
  uint16_t channels;
  bool extensible;
  std::string name() const {
    return std::string(form.name) + (channels == 1 ? "-mono" : "-stereo") + (extensible ? "-extensible" : "-plain");
  }
  Bytes format() const {
    return extensible ? test::extensibleFormatBody(form.tag, channels, 22050, form.bits)
                      : test::formatBody(form.tag, channels, 22050, form.bits);
  }
};

// More frames than one converted block, so that the second one is read too.
constexpr uint32_t frames = IntegerPcmReader::framesPerBlock + 905;

TEST(WaveForms, EveryWidthAndHeaderFormOpensAsStoredAndPlaysItsSamples) {
  std::vector<float> scratchA(256), scratchB(256);
  std::string path = test::scratchPath("wave-forms.wav");
  for (const Form &form : forms)
    for (uint16_t channels : {1, 2})
      for (bool extensible : {false, true}) {
        FormCase c{form, channels, extensible};
        SCOPED_TRACE(c.name());
        Bytes samples;
        std::vector<double> expected;
        for (std::size_t i = 0; i < std::size_t(frames) * channels; ++i) {
          putSample(samples, form, valueAt(i));
          expected.push_back(valueAt(i));
        }
        Bytes format = c.format();
        Bytes image = test::riff({test::chunk("fmt ", format), test::chunk("data", samples)});
        test::writeFile(path, std::string(image.begin(), image.end()));
        WaveData *wave = nullptr;
        ASSERT_EQ(openWave(path.c_str(), nullptr, HXWaveOpen_File, &wave), 0);

        // The record shows the file's own header, as for any converted wave.
        EXPECT_EQ(std::memcmp(wave, format.data(), 16), 0);
        EXPECT_EQ(wave->formatTag, extensible ? uint16_t(formatTagExtensible) : form.tag);
        EXPECT_EQ(wave->bitsPerSample, form.bits);
        EXPECT_EQ(sourceOf(*wave)->frameCount(), frames);

        std::unique_ptr<WaveReader> reader;
        ASSERT_EQ(sourceOf(*wave)->createReader(floatEngine(), scratchA.data(), scratchB.data(), reader), 0);
        EXPECT_EQ(reader->kind(), form.delivered);
        EXPECT_EQ(reader->format().formatTag, form.delivered == SampleKind::Float32 ? formatTagFloat : formatTagPcm);
        EXPECT_EQ(reader->format().channels, channels);
        EXPECT_EQ(reader->format().samplesPerSec, 22050u);
        if (channels == 1) {
          SampleSpan span;
          int n = 256;
          reader->fetchMono(span, n, WaveReader::unchangedPitch, 0);
          EXPECT_EQ(span.data == wave->header.data, form.inPlace);
          reader->rewind();
        }
        EXPECT_EQ(asFractions(test::readBack(*reader), form.delivered), expected);
        reader.reset();
        destroyWaveRecord(wave);
      }
  std::remove(path.c_str());
}

// Valid bits below the container and any channel mask change nothing: the
// samples are left-justified in their container.
TEST(WaveForms, ValidBitsAndChannelMaskOfAnExtensibleWaveChangeNothing) {
  Bytes samples;
  const Form &s24 = forms[2];
  for (double v : values)
    putSample(samples, s24, v);
  Bytes format = test::extensibleFormatBody(formatTagPcm, 1, 48000, 24, 20, 0x4);
  WaveMemoryDesc desc{format.data(), samples.data(), uint32_t(samples.size()), 1};
  WaveData *wave = nullptr;
  ASSERT_EQ(openWave(&desc, nullptr, HXWaveOpen_Memory, &wave), 0);
  std::vector<float> scratchA(256), scratchB(256);
  std::unique_ptr<WaveReader> reader;
  ASSERT_EQ(sourceOf(*wave)->createReader(floatEngine(), scratchA.data(), scratchB.data(), reader), 0);
  EXPECT_EQ(asFractions(test::readBack(*reader), SampleKind::Float32),
            std::vector<double>(std::begin(values), std::end(values)));
  reader.reset();
  destroyWaveRecord(wave);
}

// A converting reader delivers one block at a time, reaches any frame
// directly (by skip or seek), honours a stop frame across its blocks, and
// stays at the end when asked to go beyond it.
TEST(WaveForms, WideIntegersAreReachedAtAnyFrameAcrossBlocks) {
  const int block = IntegerPcmReader::framesPerBlock;
  const int total = 3 * block + 100;
  Bytes samples;
  for (int i = 0; i < total; ++i) { // frame i holds i x 16, that is i / 2^19 of full scale
    samples.push_back(uint8_t(i << 4));
    samples.push_back(uint8_t(i >> 4));
    samples.push_back(uint8_t(i >> 12));
  }
  Bytes format = test::formatBody(formatTagPcm, 1, 22050, 24);
  WaveData *wave = nullptr;
  WaveMemoryDesc desc{format.data(), samples.data(), uint32_t(samples.size()), 1};
  ASSERT_EQ(openWave(&desc, nullptr, HXWaveOpen_Memory, &wave), 0);
  std::vector<float> scratchA(1000), scratchB(1000); // as many frames as one fetch asks for
  std::unique_ptr<WaveReader> reader;
  ASSERT_EQ(sourceOf(*wave)->createReader(floatEngine(), scratchA.data(), scratchB.data(), reader), 0);
  // Fetches of 1,000 frames until nothing comes, each checked at its first
  // frame; the spans they gave.
  auto drainFrom = [&](int at) {
    std::vector<int> spans;
    while (reader->available() > 0) {
      SampleSpan span;
      int n = 1000;
      reader->fetchMono(span, n, WaveReader::unchangedPitch, 0);
      EXPECT_EQ(static_cast<const float *>(span.data)[0], std::ldexp(float(at), -19)) << at;
      spans.push_back(n);
      at += n;
    }
    return spans;
  };
  EXPECT_EQ(drainFrom(0), (std::vector<int>{1000, 1000, 1000, 1000, 96, 1000, 1000, 1000, 1000, 96, 1000, 1000, 1000,
                                            1000, 96, 100}));

  struct Case {
    int start, stop, delivered;
  };
  const Case cases[] = {
      {5, 0, total - 5},
      {block + 5, 0, total - block - 5},
      {block - 96, block + 104, 200}, // the stop frame lies in the next block
      {2 * block - 1, 2 * block + 10, 11},
      {total - 1, 0, 1},
      {total, 0, 0},
      {total + 500, 0, 0},
  };
  for (const Case &c : cases)
    for (bool seek : {false, true}) {
      SCOPED_TRACE(c.start * 2 + seek);
      reader->setStopFrame(0);
      if (seek) {
        reader->seek(c.start);
      } else {
        reader->rewind();
        reader->skip(c.start);
      }
      reader->setStopFrame(c.stop);
      std::vector<int> spans = drainFrom(std::min(c.start, total));
      int delivered = 0;
      for (int n : spans)
        delivered += n;
      EXPECT_EQ(delivered, c.delivered);
      EXPECT_EQ(reader->available(), 0);
    }
  // Two skips land where one does.
  reader->rewind();
  reader->skip(10);
  reader->skip(block);
  reader->setStopFrame(0);
  EXPECT_EQ(reader->position(), block + 10);
  drainFrom(block + 10);
  reader.reset();
  destroyWaveRecord(wave);
}

} // namespace
} // namespace hx
