/*
 * Tests how a RIFF/WAVE image becomes a WaveSource, by copying from a stream with copyRiffWave and
 * by pointing into memory with riffWaveInPlace. Images are put together from chunks, some of them
 * damaged on purpose, and go through openCopied and openInPlace, which share a signature so that
 * one loop can expect the same result of both. Further tests cover what differs between the two,
 * namely where the samples lie, and how the format block is stored.
 */
#include "mixer/wave/riff_wave.h"

#include "hxwavemix.h"
#include "mixer/wave/memory_stream.h"
#include "tests/support/wav_builder.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>

namespace hx {
namespace {

using test::Bytes;
using test::chunk;

const Bytes pcmFormat = test::formatBody(1, 2, 22050, 16);
const Bytes samples = test::rampSamples16(64); // 128 bytes, 32 stereo frames

// Both ways a RIFF image is read: copied out through a stream (files, mmio)
// and found in place (resources, mapped files).
struct Opened {
  int error;
  std::unique_ptr<WaveSource> source;
};

// The stream is gone when this returns, so the source has to own what it read.
Opened openCopied(const Bytes &image) {
  MemoryStream stream(image.data(), image.size());
  Opened opened;
  opened.error = copyRiffWave(stream, opened.source);
  return opened;
}

// The source points into the image, so the image must outlive the returned Opened.
Opened openInPlace(const Bytes &image) {
  Opened opened;
  opened.error = riffWaveInPlace(image.data(), uint32_t(image.size()), opened.source);
  return opened;
}

struct Case {
  const char *name;
  Bytes image;
  int error;
  uint32_t frames; // when it opens
};

// Bytes 4 to 7 hold the RIFF size. The image is taken by value, so the caller's copy stays as it
// was.
Bytes withRiffSize(Bytes image, uint32_t size) {
  std::memcpy(image.data() + 4, &size, 4);
  return image;
}

// Shortens the image but leaves its size fields alone, so that they claim more than is there.
Bytes truncated(Bytes image, std::size_t cut) {
  image.resize(image.size() - cut);
  return image;
}

std::vector<Case> cases() {
  Bytes fmt = chunk("fmt ", pcmFormat), data = chunk("data", samples);
  Bytes junk = chunk("junk", Bytes(5, 0xEE)); // odd: a pad byte follows
  // A chunk header whose size is the largest 32-bit value. Adding the 8 header bytes in 32 bits
  // would wrap to 7 and send a chunk walk backwards or round in circles.
  Bytes endless = {'j', 'u', 'n', 'k', 0xFF, 0xFF, 0xFF, 0xFF};
  // Without a usable fact count the 128 bytes make 32 frames of 4 bytes. A fact chunk counts
  // wherever it stands, even after the data, but one of 3 bytes or with a count of 0 is passed
  // over. "fmt " must come before "data". A RIFF size beyond the stream is tolerated, while a size
  // of 4 covers no more than the form type and hides the chunks. A "fmt " or "data" chunk that
  // runs past the end is refused.
  return {
      {"FmtData", test::riff({fmt, data}), 0, 32},
      {"FactBetween", test::riff({fmt, chunk("fact", test::factBody(500)), data}), 0, 500},
      {"FactFirst", test::riff({chunk("fact", test::factBody(700)), fmt, data}), 0, 700},
      {"FactAfterData", test::riff({fmt, data, chunk("fact", test::factBody(900))}), 0, 900},
      {"FactShort", test::riff({chunk("fact", Bytes{1, 2, 3}), fmt, data}), 0, 32},
      {"FactZero", test::riff({fmt, chunk("fact", test::factBody(0)), data}), 0, 32},
      {"OddChunksPadded", test::riff({junk, fmt, junk, data}), 0, 32},
      {"RiffSizeBeyondStream", withRiffSize(test::riff({fmt, data}), 0xFFFFFFF0), 0, 32},
      {"DataBeforeFmt", test::riff({data, fmt}), HXMixError_BadRiff, 0},
      {"NoData", test::riff({fmt}), HXMixError_BadRiff, 0},
      {"NoFmt", test::riff({data}), HXMixError_BadRiff, 0},
      {"AviForm", test::riff({fmt, data}, "AVI "), HXMixError_BadRiff, 0},
      {"NotRiff", Bytes{'R', 'I', 'F', 'X', 4, 0, 0, 0, 'W', 'A', 'V', 'E'}, HXMixError_BadRiff, 0},
      {"Empty", Bytes{}, HXMixError_BadRiff, 0},
      {"HeaderOnly", Bytes{'R', 'I', 'F', 'F'}, HXMixError_BadRiff, 0},
      {"RiffSizeTooSmall", withRiffSize(test::riff({fmt, data}), 4), HXMixError_BadRiff, 0},
      {"FmtTooShort", test::riff({chunk("fmt ", Bytes(pcmFormat.begin(), pcmFormat.begin() + 14)), data}),
       HXMixError_BadRiff, 0},
      {"DataPastTheEnd", truncated(test::riff({fmt, data}), 1), HXMixError_BadRiff, 0},
      {"FmtPastTheEnd", truncated(test::riff({fmt}), 4), HXMixError_BadRiff, 0},
      {"EndlessChunkBeforeFmt", test::riff({endless, fmt, data}), HXMixError_BadRiff, 0},
  };
}

TEST(RiffWave, OpensOrRefusesEachImageBothWays) {
  for (const Case &c : cases()) {
    for (auto open : {openCopied, openInPlace}) {
      Opened opened = open(c.image);
      EXPECT_EQ(opened.error, c.error) << c.name;
      if (c.error != 0) {
        EXPECT_EQ(opened.source, nullptr) << c.name;
        continue;
      }
      ASSERT_NE(opened.source, nullptr) << c.name;
      EXPECT_EQ(opened.source->frameCount(), c.frames) << c.name;
      EXPECT_EQ(opened.source->byteLength(), samples.size()) << c.name;
      EXPECT_EQ(std::memcmp(opened.source->data(), samples.data(), samples.size()), 0) << c.name;
      EXPECT_EQ(opened.source->sampleRate(), 22050u) << c.name;
      // An image read from memory has no path, hence no drive bit.
      EXPECT_EQ(opened.source->driveMask(), 0u) << c.name;
    }
  }
}

TEST(RiffWave, CopiesOnAn8ByteBoundaryAndReadsInPlaceWithoutACopy) {
  Bytes image = test::riff({chunk("junk", Bytes(3, 0)), chunk("fmt ", pcmFormat), chunk("data", samples)});
  // Moves the stream's bytes through all eight offsets, so an aligned copy cannot be owed to where
  // the image happened to lie.
  for (int shift = 0; shift < 8; ++shift) {
    Bytes shifted(shift, 0);
    shifted.insert(shifted.end(), image.begin(), image.end());
    MemoryStream stream(shifted.data() + shift, image.size());
    std::unique_ptr<WaveSource> source;
    ASSERT_EQ(copyRiffWave(stream, source), 0);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(source->data()) % 8, 0u) << shift;
  }
  Opened inPlace = openInPlace(image);
  ASSERT_EQ(inPlace.error, 0);
  // The data chunk comes last and its 128 bytes need no pad, so the samples are the image's final
  // bytes.
  EXPECT_EQ(inPlace.source->data(), image.data() + image.size() - samples.size());
}

// Chunks start on even offsets only: float samples after an 18-byte "fmt "
// chunk lie two bytes off a multiple of four. They are read where they lie
// all the same: the readers load samples at any alignment.
TEST(RiffWave, InPlaceSamplesStayInPlaceAtAnyAlignment) {
  const Bytes none;
  const Bytes floats = test::formatBody(3, 1, 44100, 32, &none); // 18 bytes
  const Bytes eightBit = test::formatBody(1, 1, 8000, 8, &none);
  // 256 bytes, enough for the largest image here: 12 + 8 + 18 + 8 + 128 = 174. With an 18-byte
  // format the samples start at offset 46, two past a multiple of four.
  std::vector<uint32_t> aligned(64);
  for (const Bytes *format : {&floats, &pcmFormat, &eightBit}) {
    Bytes image = test::riff({chunk("fmt ", *format), chunk("data", samples)});
    std::memcpy(aligned.data(), image.data(), image.size()); // the image on a 4-byte boundary
    const uint8_t *bytes = reinterpret_cast<const uint8_t *>(aligned.data());
    std::unique_ptr<WaveSource> source;
    ASSERT_EQ(riffWaveInPlace(bytes, uint32_t(image.size()), source), 0);
    const uint8_t *inPlace = bytes + image.size() - samples.size();
    EXPECT_EQ(source->data(), inPlace);
    EXPECT_EQ(std::memcmp(source->data(), samples.data(), samples.size()), 0);
  }
}

TEST(RiffWave, FormatBlockIsTheWholeChunkWithANeverOverstatedExtraCount) {
  Bytes extra = {0x20, 0x00, 0xF9, 0x01}; // e.g. samples per block of a codec
  Bytes adpcm = test::formatBody(0x11, 1, 22050, 4, &extra);
  Bytes overstated = adpcm;
  // Offset 16 is the low byte of the extra count, right after the 16 bytes of fixed fields.
  overstated[16] = 200; // claims 200 extra bytes, holds 4
  struct FormatCase {
    Bytes body;
    uint32_t size;
    uint16_t extraCount;
  };
  // The size is 16 fixed bytes, 2 for the count and the extra bytes really held: 18 without any,
  // 22 with four. The claimed 200 is cut to 4, so code that trusts the count stays inside the
  // block.
  const FormatCase formats[] = {{pcmFormat, 18, 0}, {adpcm, 22, 4}, {overstated, 22, 4}};
  for (const FormatCase &f : formats) {
    Opened opened = openCopied(test::riff({chunk("fmt ", f.body), chunk("data", samples)}));
    ASSERT_EQ(opened.error, 0);
    const FormatBlock &block = opened.source->format();
    EXPECT_EQ(block.size, f.size);
    // The comparison stops before the count, which may differ from the one in the file.
    EXPECT_EQ(std::memcmp(block.bytes.get(), f.body.data(), 16), 0);
    uint16_t extraCount = block.head().extraSize;
    EXPECT_EQ(extraCount, f.extraCount);
  }
}

TEST(RiffWave, AnOddDataChunkAtTheVeryEndNeedsNoPadByte) {
  Bytes odd = {1, 2, 3};
  Bytes image = test::riff({chunk("fmt ", test::formatBody(1, 1, 8000, 8)), chunk("data", odd)});
  // The chunk states 3 bytes and all 3 are present, so it is complete. "DataPastTheEnd" above also
  // loses one byte, but there it is a sample byte.
  image.pop_back(); // the writer left the pad byte out
  for (auto open : {openCopied, openInPlace}) {
    Opened opened = open(image);
    ASSERT_EQ(opened.error, 0);
    EXPECT_EQ(opened.source->byteLength(), 3u);
    EXPECT_EQ(opened.source->frameCount(), 3u);
  }
}

} // namespace
} // namespace hx
