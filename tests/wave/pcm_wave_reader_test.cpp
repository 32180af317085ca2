/*
 * Tests the readers that a BufferWaveSource creates over samples held in memory: which formats get
 * one, where the delivered spans point, and how skips, rewinds, stop frames and pitch steps move
 * the cursor. makeWave builds a source over a byte vector, and readerOf asks it for a reader that
 * works with a Scratch pair. The tests then drain the reader through fetchMono or fetchStereo,
 * whose frames argument goes in as the block limit and comes back as the count delivered. The Wave
 * and the Scratch must outlive the reader, because the spans checked here point into one or the
 * other.
 */
#include "mixer/wave/pcm_wave_reader.h"

#include "hxwavemix.h"
#include "mixer/wave/buffer_wave_source.h"
#include "tests/support/wav_builder.h"

#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace hx {
namespace {

// The largest request a test makes. It is also the size of the scratch buffers, so raising it in
// one place only would let a fetch run past them.
constexpr int blockFrames = 256;

// A session's two scratch buffers: a block of frames of four bytes each.
struct Scratch {
  // Floats are the widest samples delivered, so the same pair also holds a block of 8- or 16-bit
  // samples.
  std::vector<float> a = std::vector<float>(blockFrames), b = std::vector<float>(blockFrames);
};

// Owns the bytes that its source merely points at. The source is declared second and therefore
// destroyed first.
struct Wave {
  test::Bytes samples;
  std::unique_ptr<BufferWaveSource> source;
};

// A factCount of 0 stands for no stored count. blockAlign uses -1 for "keep what formatBody
// wrote", because 0 is itself a value under test.
Wave makeWave(uint16_t tag, uint16_t channels, uint16_t bits, test::Bytes samples, uint32_t factCount = 0,
              int16_t blockAlign = -1) {
  // copyWaveFormat receives a pointer without a length, so the block has to carry its own
  // extra-size field. Passing an empty list, rather than none, makes formatBody write that field.
  const test::Bytes noExtra;
  test::Bytes format = test::formatBody(tag, channels, 22050, bits, &noExtra);
  // Offset 12 is the block align field: it follows the 2-byte tag, 2-byte channel count, 4-byte
  // rate and 4-byte byte rate.
  if (blockAlign >= 0)
    std::memcpy(format.data() + 12, &blockAlign, 2);
  Wave wave{std::move(samples), nullptr};
  // The pointer is taken after the move, from the vector that stays with the wave. Returning the
  // wave keeps it valid, since moving a vector hands over its storage.
  wave.source = std::make_unique<BufferWaveSource>(wave.samples.data(), uint32_t(wave.samples.size()), factCount,
                                                   copyWaveFormat(format.data()));
  return wave;
}

// Uses EXPECT because gtest's ASSERT macros need a function that returns void.
std::unique_ptr<WaveReader> readerOf(const Wave &wave, Scratch &scratch) {
  std::unique_ptr<WaveReader> reader;
  EXPECT_EQ(wave.source->createReader(floatEngine(), scratch.a.data(), scratch.b.data(), reader), 0);
  return reader;
}

// The spans one drain at unchanged pitch yields, in frames, with a check
// that each points at the next frame of the wave's own bytes.
std::vector<int> drainMono(WaveReader &reader, const uint8_t *data, int frameBytes) {
  std::vector<int> spans;
  const uint8_t *expected = data;
  while (reader.available() > 0) {
    SampleSpan span;
    int frames = blockFrames;
    reader.fetchMono(span, frames, WaveReader::unchangedPitch, 0);
    EXPECT_EQ(span.data, expected);
    expected += frames * frameBytes;
    spans.push_back(frames);
  }
  // One more fetch after the end records what an exhausted reader gives, which is why the expected
  // lists finish with 0.
  SampleSpan span;
  int frames = blockFrames;
  reader.fetchMono(span, frames, WaveReader::unchangedPitch, 0);
  spans.push_back(frames);
  return spans;
}

TEST(PcmWaveReader, DeliversSpansIntoTheWavesOwnBytes) {
  Wave wave = makeWave(1, 1, 16, test::rampSamples16(1000));
  Scratch scratch;
  std::unique_ptr<WaveReader> reader = readerOf(wave, scratch);
  EXPECT_EQ(reader->kind(), SampleKind::Signed16);
  // 1000 frames are three full blocks (768) and a rest of 232.
  EXPECT_EQ(drainMono(*reader, wave.samples.data(), 2), (std::vector<int>{256, 256, 256, 232, 0}));

  reader->rewind();
  // The stop frame counts from the start of the wave: 600 is 256 + 256 + 88.
  reader->setStopFrame(600);
  EXPECT_EQ(drainMono(*reader, wave.samples.data(), 2), (std::vector<int>{256, 256, 88, 0}));
  // Zero lifts the limit without moving the cursor, which stands at 600, so 400 of the 1000 frames
  // are left.
  reader->setStopFrame(0);
  EXPECT_EQ(reader->available(), 400);
}

TEST(PcmWaveReader, SkipAndRewind) {
  Wave wave = makeWave(1, 1, 16, test::rampSamples16(1000), 5000); // 'fact' promises more than is stored
  Scratch scratch;
  std::unique_ptr<WaveReader> reader = readerOf(wave, scratch);
  reader->skip(100);
  // Counted from the stored bytes, 1000 - 100, and not from the promised 5000.
  EXPECT_EQ(reader->available(), 900);
  SampleSpan span;
  int frames = 10;
  reader->fetchMono(span, frames, WaveReader::unchangedPitch, 0);
  // 100 skipped frames of 2 bytes each.
  EXPECT_EQ(span.data, wave.samples.data() + 200);
  reader->rewind();
  // The previous fetch overwrote frames with its result, so the request is set again before each
  // call.
  frames = 10;
  reader->fetchMono(span, frames, WaveReader::unchangedPitch, 0);
  EXPECT_EQ(span.data, wave.samples.data());
  EXPECT_EQ(frames, 10);

  // Beyond the stored frames nothing is left, and nothing below zero.
  for (int far : {990, 4000, INT32_MAX}) {
    // With 10 frames already skipped, 990 lands exactly on the end, 4000 goes past it, and
    // INT32_MAX would overflow an int if simply added to the cursor.
    reader->rewind();
    reader->skip(10);
    reader->skip(far);
    EXPECT_EQ(reader->available(), 0) << far;
    // A stop frame behind the cursor must give 0, not the negative difference 20 - 1000.
    reader->setStopFrame(20);
    EXPECT_EQ(reader->available(), 0) << far;
    reader->setStopFrame(0);
    frames = blockFrames;
    // A step other than unchangedPitch takes the resampling route, which must find the end as
    // well.
    reader->fetchMono(span, frames, 0x18000, 0);
    EXPECT_EQ(frames, 0);
  }
  reader->rewind();
  // A negative skip is ignored; it does not move the cursor back.
  reader->skip(-5);
  EXPECT_EQ(reader->available(), 1000);
}

TEST(PcmWaveReader, ATrailingPartialFrameIsNeverDelivered) {
  // 43 bytes at 4 bytes a frame make 10 frames, with 3 bytes left over.
  Wave wave = makeWave(1, 2, 16, test::Bytes(4 * 10 + 3, 0));
  Scratch scratch;
  EXPECT_EQ(readerOf(wave, scratch)->available(), 10);
}

TEST(PcmWaveReader, SplitsStereoIntoTheScratchBuffers) {
  struct Case {
    uint16_t tag, bits;
    SampleKind kind;
  };
  for (const Case &c :
       {Case{1, 8, SampleKind::Unsigned8}, Case{1, 16, SampleKind::Signed16}, Case{3, 32, SampleKind::Float32}}) {
    int bytes = c.bits / 8;
    test::Bytes samples(300 * 2 * bytes);
    // Neighbouring bytes differ, so swapped channels or a shifted frame show up in the comparison.
    for (std::size_t i = 0; i < samples.size(); ++i)
      samples[i] = uint8_t(i * 7 + 3);
    if (c.kind == SampleKind::Float32) // values the reader passes unchanged
      for (std::size_t i = 0; i < samples.size() / 4; ++i) {
        // Runs from -0.75 to 0.75 in steps of 1/64, all of which a float holds exactly.
        float value = float(int(i % 97) - 48) / 64.0f;
        std::memcpy(&samples[i * 4], &value, 4);
      }
    Wave wave = makeWave(c.tag, 2, c.bits, samples);
    Scratch scratch;
    std::unique_ptr<WaveReader> reader = readerOf(wave, scratch);
    std::size_t at = 0;
    // 300 frames are one full block, a rest of 44, and then the empty fetch at the end.
    for (int expectedFrames : {256, 44, 0}) {
      SampleSpan left, right;
      int frames = blockFrames;
      reader->fetchStereo(left, right, frames, WaveReader::unchangedPitch, 0);
      ASSERT_EQ(frames, expectedFrames) << c.bits;
      EXPECT_EQ(left.data, scratch.a.data());
      EXPECT_EQ(right.data, scratch.b.data());
      EXPECT_EQ(left.kind, c.kind);
      EXPECT_EQ(right.kind, c.kind);
      // Scalar reference: every frame's first sample to the left, second to the right.
      for (int f = 0; f < frames; ++f, at += 2 * bytes) {
        EXPECT_EQ(std::memcmp(static_cast<const uint8_t *>(left.data) + f * bytes, &samples[at], bytes), 0);
        EXPECT_EQ(std::memcmp(static_cast<const uint8_t *>(right.data) + f * bytes, &samples[at + bytes], bytes), 0);
      }
    }
  }
}

// Draining in blocks gives what one pitch-stepping call over the whole wave
// gives: the reader carries the cursor and the fraction between blocks.
TEST(PcmWaveReader, PitchSteppedDrainsMatchOnePassOverTheWave) {
  // step is the distance in source frames per output frame, with 0x10000 as one frame. delta is
  // added to it for each output frame.
  struct Step {
    uint32_t step;
    int32_t delta;
  };
  // Covers 1.5 times speed, half speed, glides up and down, and a step just above unchanged. The
  // pair {0x10000, 3} starts at the unchanged step but has reached 0x10300 after a block of 256,
  // so it cannot be served as a plain copy.
  const Step steps[] = {{0x18000, 0}, {0x8000, 0}, {0x10000, 3}, {0x24000, -8}, {0x10001, 0}};
  const test::Bytes samples = test::rampSamples16(2000); // 4000 bytes
  for (uint16_t channels : {1, 2}) {
    for (uint16_t bits : {8, 16, 32}) {
      for (const Step &s : steps) {
        Wave wave = makeWave(bits == 32 ? 3 : 1, channels, bits, samples);
        int frameBytes = channels * bits / 8;
        // Ranges from 4000 frames for 8-bit mono down to 500 for stereo floats.
        int waveFrames = int(samples.size()) / frameBytes;
        // Reference: the engine's kernel over the whole wave at once.
        // Room for every output frame even at half speed (one float holds any kind).
        std::vector<float> refA(waveFrames * 3), refB(waveFrames * 3);
        // refFrames goes in as the room in the output and comes back as the number of frames
        // written, which the size check below relies on.
        int refFrames = int(refA.size()), srcFrames = waveFrames;
        uint32_t position = 0;
        const VoiceEngine *e = floatEngine();
        const uint8_t *src = wave.samples.data();
        if (channels == 1 && bits == 8)
          e->resampleMono8(src, &srcFrames, reinterpret_cast<uint8_t *>(refA.data()), &refFrames, s.step, s.delta,
                           &position);
        else if (channels == 1 && bits == 16)
          e->resampleMono16(reinterpret_cast<const int16_t *>(src), &srcFrames,
                            reinterpret_cast<int16_t *>(refA.data()), &refFrames, s.step, s.delta, &position);
        else if (channels == 1)
          e->resampleMonoFloat(reinterpret_cast<const float *>(src), &srcFrames, refA.data(), &refFrames, s.step,
                               s.delta, &position);
        else if (bits == 8)
          e->resampleStereo8(src, &srcFrames, reinterpret_cast<uint8_t *>(refA.data()),
                             reinterpret_cast<uint8_t *>(refB.data()), &refFrames, s.step, s.delta, &position);
        else if (bits == 16)
          e->resampleStereo16(reinterpret_cast<const int16_t *>(src), &srcFrames,
                              reinterpret_cast<int16_t *>(refA.data()), reinterpret_cast<int16_t *>(refB.data()),
                              &refFrames, s.step, s.delta, &position);
        else
          e->resampleStereoFloat(reinterpret_cast<const float *>(src), &srcFrames, refA.data(), refB.data(), &refFrames,
                                 s.step, s.delta, &position);

        Scratch scratch;
        std::unique_ptr<WaveReader> reader = readerOf(wave, scratch);
        std::vector<uint8_t> gotA, gotB;
        int sampleBytes = bits / 8;
        uint32_t step = s.step; // a glide goes on where the last block left it, as a channel keeps it
        // The guard ends the loop if a reader never runs dry. The longest case, 4000 frames at
        // half speed, needs about 8000 / 256, or 32 blocks.
        for (int guard = 0; reader->available() > 0 && guard < 1000; ++guard) {
          SampleSpan left, right;
          int frames = blockFrames;
          if (channels == 1)
            reader->fetchMono(left, frames, step, s.delta);
          else
            reader->fetchStereo(left, right, frames, step, s.delta);
          // As long as frames are available, each fetch has to make progress.
          ASSERT_GT(frames, 0);
          // A negative delta wraps in the unsigned addition and so subtracts: -8 over 256 frames
          // takes 2048 off the step.
          step += uint32_t(frames * s.delta);
          const uint8_t *a = static_cast<const uint8_t *>(left.data);
          // Copied before the next fetch, which may write its block into the same scratch buffers.
          gotA.insert(gotA.end(), a, a + frames * sampleBytes);
          if (channels == 2) {
            const uint8_t *b = static_cast<const uint8_t *>(right.data);
            gotB.insert(gotB.end(), b, b + frames * sampleBytes);
          }
        }
        const char *what = channels == 1 ? "mono" : "stereo";
        // Must hold before the memcmp, which reads gotA.size() bytes from both sides.
        ASSERT_EQ(gotA.size(), std::size_t(refFrames) * sampleBytes) << what << bits << " " << s.step;
        EXPECT_EQ(std::memcmp(gotA.data(), refA.data(), gotA.size()), 0) << what << bits << " " << s.step;
        if (channels == 2) {
          EXPECT_EQ(std::memcmp(gotB.data(), refB.data(), gotB.size()), 0) << what << bits << " " << s.step;
        }
      }
    }
  }
}

TEST(PcmWaveReader, FormatsWithoutAKindOrWithBadFramesAreRefused) {
  struct Case {
    const char *name;
    uint16_t tag, channels, bits;
    int16_t blockAlign; // -1: channels x bytes
    int error;
  };
  // The block align must be exactly channels times sample bytes: 16-bit mono needs 2 and is
  // refused with 4, 24-bit stereo needs 6 and is refused with 5.
  const Case cases[] = {
      {"Pcm8", 1, 1, 8, -1, 0},
      {"Float32", 3, 2, 32, -1, 0},
      {"Pcm24", 1, 2, 24, -1, 0}, // these two play converted to float
      {"Pcm32Integers", 1, 1, 32, -1, 0},
      {"Pcm24BlockAlignTooSmall", 1, 2, 24, 5, HXMixError_NoConversion},
      {"Pcm24ThreeChannels", 1, 3, 24, -1, HXMixError_NoConversion},
      {"Pcm4", 1, 1, 4, -1, HXMixError_NoConversion},
      {"Bits0", 1, 1, 0, -1, HXMixError_NoConversion},
      {"NoChannels", 1, 0, 16, 2, HXMixError_NoConversion},
      {"ThreeChannels", 1, 3, 16, -1, HXMixError_NoConversion},
      {"BlockAlign0", 1, 2, 16, 0, HXMixError_NoConversion},
      {"BlockAlignTooSmall", 1, 2, 16, 1, HXMixError_NoConversion},
      {"BlockAlignTooLarge", 1, 1, 16, 4, HXMixError_NoConversion},
      {"Compressed", 2, 1, 4, -1, HXMixError_NoConversion},
  };
  for (const Case &c : cases) {
    Wave wave = makeWave(c.tag, c.channels, c.bits, test::Bytes(64, 0), 0, c.blockAlign);
    Scratch scratch;
    std::unique_ptr<WaveReader> reader;
    EXPECT_EQ(wave.source->createReader(floatEngine(), scratch.a.data(), scratch.b.data(), reader), c.error) << c.name;
    // A refusal leaves the caller's pointer null; success sets it.
    EXPECT_EQ(reader != nullptr, c.error == 0) << c.name;
  }
}

TEST(PcmWaveReader, StereoFetchesOfAMonoWaveDeliverNothing) {
  Wave wave = makeWave(1, 1, 16, test::rampSamples16(100));
  Scratch scratch;
  std::unique_ptr<WaveReader> reader = readerOf(wave, scratch);
  SampleSpan left, right;
  int frames = blockFrames;
  reader->fetchStereo(left, right, frames, WaveReader::unchangedPitch, 0);
  EXPECT_EQ(frames, 0);
  // The refused fetch must not use up frames either: all 100 are still there.
  EXPECT_EQ(reader->available(), 100);
}

} // namespace
} // namespace hx
