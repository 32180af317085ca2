/*
 * Runs AcmWaveReader against a scripted codec manager whose output can be predicted frame by
 * frame. compressedWave fills a wave with block numbers, ScriptedCodecs turns those numbers into a
 * running frame count, and drain reads the reader empty while checking that the count has no gap
 * or repeat. Two logs in the manager show what the reader asked for: calls keeps the order of
 * setup and release, conversions the flags and length of the converted blocks. Creating a reader
 * already converts the first block, so the manager is set up before that, and the conversion log
 * is cleared where a later rewind or seek is measured by itself.
 */
#include "mixer/wave/acm_wave_reader.h"

#include "hxwavemix.h"
#include "tests/support/wav_builder.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace hx {
namespace {

// The two sizes agree as in mono IMA ADPCM: a 4-byte header that gives one frame, then 252 bytes
// of two frames each, 1 + 504 = 505.
constexpr uint32_t blockBytes = 256;
constexpr int framesPerBlock = 505;

// A scripted compression manager. Each byte of the compressed data holds
// the number of its block; a block converts to 16-bit mono frames whose
// values count the frames of the wave, a short block to proportionally
// fewer. It records every call, and fails the one it is told to.
class ScriptedCodecs final : public CodecManager {
public:
  // One step at most fails per manager. Converting, unpreparing and closing have no entry here and
  // so succeed.
  enum Step { None, Suggest, Open, Size, Prepare };
  Step failing = None;
  WaveFormat suggestion = pcmFormat(22050, 1, 16);
  int silentBlocks = 0; // the first blocks yield nothing

  // The defaulted equality lets a test compare the whole log with a literal list, so a surplus,
  // missing or reordered conversion fails it.
  struct Conversion {
    uint32_t flags, length;
    bool operator==(const Conversion &) const = default;
  };
  // The interface's methods are const, so the logs they append to have to be mutable.
  mutable std::vector<Conversion> conversions;
  mutable std::vector<std::string> calls;

  // The reader has to ask by format tag: the destination arrives with PCM set and the manager
  // fills in the rest. 18 is the byte size of a wave format with its extra-size field. A failing
  // step leaves the destination as it came.
  uint32_t formatSuggest(const void *, WaveFormat *destination, uint32_t size, uint32_t flags) const override {
    calls.push_back("suggest");
    EXPECT_EQ(size, 18u);
    EXPECT_EQ(flags, codecSuggestFormatTag);
    EXPECT_EQ(destination->formatTag, formatTagPcm);
    if (failing == Suggest)
      return 512;
    *destination = suggestion;
    return 0;
  }
  // The handle is the manager itself, a non-null value that needs no allocation; the const_cast is
  // there because the method is const and the handle type is not.
  uint32_t streamOpen(CodecStream *stream, const void *, const WaveFormat *destination) const override {
    calls.push_back("open");
    EXPECT_EQ(destination->samplesPerSec, suggestion.samplesPerSec);
    *stream = failing == Open ? nullptr : const_cast<ScriptedCodecs *>(this);
    return failing == Open ? 512 : 0;
  }
  // Gives 505 * 2 = 1010 bytes for a full block and 0 for another size, so a reader that sized its
  // output from anything else would fail the length check in streamPrepareHeader.
  uint32_t streamSize(CodecStream, uint32_t sourceBytes, uint32_t *destinationBytes) const override {
    calls.push_back("size");
    *destinationBytes = sourceBytes == blockBytes ? framesPerBlock * 2 : 0;
    return failing == Size ? 512 : 0;
  }
  uint32_t streamPrepareHeader(CodecStream, CodecStreamHeader *header) const override {
    calls.push_back("prepare");
    EXPECT_EQ(header->size, sizeof *header);
    // Preparation is for a full block even when the wave ends in a short one; the smaller length
    // appears later, in streamConvert.
    EXPECT_EQ(header->sourceLength, blockBytes);
    EXPECT_EQ(header->destinationLength, framesPerBlock * 2u);
    if (failing == Prepare)
      return 512;
    header->status |= codecHeaderPrepared;
    return 0;
  }
  // Takes the whole source and writes block * 505 + i for frame i, so block 2 starts at 1010. The
  // frame count rounds down: 128 bytes give 128 * 505 / 256 = 252. A silent block uses up its
  // source but reports 0 bytes, and the numbering of the blocks after it does not shift.
  uint32_t streamConvert(CodecStream, CodecStreamHeader *header, uint32_t flags) const override {
    conversions.push_back({flags, header->sourceLength});
    header->sourceLengthUsed = header->sourceLength;
    int block = header->source[0];
    int frames = int(header->sourceLength * framesPerBlock / blockBytes);
    if (block < silentBlocks)
      frames = 0;
    for (int i = 0; i < frames; ++i) {
      int16_t value = int16_t(block * framesPerBlock + i);
      std::memcpy(header->destination + 2 * i, &value, 2);
    }
    header->destinationLengthUsed = uint32_t(frames * 2);
    return 0;
  }
  uint32_t streamUnprepareHeader(CodecStream, CodecStreamHeader *header) const override {
    calls.push_back("unprepare");
    header->status &= ~codecHeaderPrepared;
    return 0;
  }
  uint32_t streamClose(CodecStream) const override {
    calls.push_back("close");
    return 0;
  }
};

struct CompressedWave {
  FormatBlock format;
  test::Bytes data;
};

// The extra bytes 0xF9 0x01 read as 505, low byte first, and byte 12 of the format is where the
// block size lies. Block numbers must stay below 64 for the frame values to fit in int16_t; the
// longest wave here, 40 blocks, ends at 20199.
CompressedWave compressedWave(uint32_t bytes) {
  const test::Bytes extra = {0xF9, 0x01};
  test::Bytes body = test::formatBody(0x11, 1, 22050, 4, &extra);
  std::memcpy(body.data() + 12, &blockBytes, 2);
  CompressedWave wave{copyWaveFormat(body.data()), {}};
  for (uint32_t i = 0; i < bytes; ++i)
    wave.data.push_back(uint8_t(i / blockBytes));
  return wave;
}

struct Scratch {
  std::vector<float> a = std::vector<float>(1024), b = std::vector<float>(1024);
};

// The reader calls back into codecs when it is destroyed, so codecs has to outlive the returned
// reader.
std::unique_ptr<WaveReader> readerOf(const ScriptedCodecs &codecs, const CompressedWave &wave, Scratch &scratch) {
  std::unique_ptr<WaveReader> reader;
  EXPECT_EQ(AcmWaveReader::create(&codecs, wave.format, wave.data.data(), uint32_t(wave.data.size()), floatEngine(),
                                  scratch.a.data(), scratch.b.data(), reader),
            0);
  return reader;
}

// Spans of at most 256 frames until the reader has no more, with the first
// value of each; every span continues the count of the one before.
struct Drained {
  std::vector<int> spans;
  int first = -1;
};
// The count passed to fetchMono goes in as the most frames wanted and comes back as what the span
// holds. Frame values start at 0, so first stays -1 until a span is read, and an exhausted reader
// gives -1 with no spans. The cast to int16_t relies on a 16-bit mono suggestion.
Drained drain(WaveReader &reader) {
  Drained out;
  int expected = -1;
  while (reader.available() > 0) {
    SampleSpan span;
    int frames = 256;
    reader.fetchMono(span, frames, WaveReader::unchangedPitch, 0);
    const auto *samples = static_cast<const int16_t *>(span.data);
    if (out.first < 0)
      expected = out.first = samples[0];
    for (int i = 0; i < frames; ++i, ++expected)
      EXPECT_EQ(samples[i], expected) << "span " << out.spans.size() << " frame " << i;
    out.spans.push_back(frames);
  }
  return out;
}

// start goes with the first block after a rewind or seek, and end with the block that reaches the
// end of the data. end takes the place of aligned, because aligned lets a codec convert whole
// blocks only.
constexpr uint32_t start = codecConvertStart, aligned = codecConvertBlockAlign, end = codecConvertEnd;
using Conversions = std::vector<ScriptedCodecs::Conversion>;

TEST(AcmWaveReader, ConvertsOneBlockPerRefillWithTheCodecsFormat) {
  ScriptedCodecs codecs;
  CompressedWave wave = compressedWave(4 * blockBytes + 128); // a short last block
  Scratch scratch;
  std::unique_ptr<WaveReader> reader = readerOf(codecs, wave, scratch);
  EXPECT_EQ(reader->format().bitsPerSample, 16);
  EXPECT_EQ(reader->format().channels, 1);
  EXPECT_EQ(reader->format().samplesPerSec, 22050u);
  EXPECT_EQ(reader->kind(), SampleKind::Signed16);
  // Rewinding at creation converts the first block, and nothing more.
  EXPECT_EQ(codecs.conversions, (Conversions{{start | aligned, blockBytes}}));

  Drained drained = drain(*reader);
  EXPECT_EQ(drained.first, 0);
  // A span stops at its block's edge, so 505 frames come as 256 + 249. The 128-byte tail gives
  // 252, which puts the final position at 2020 + 252 = 2272.
  EXPECT_EQ(drained.spans, (std::vector<int>{256, 249, 256, 249, 256, 249, 256, 249, 252}));
  EXPECT_EQ(codecs.conversions, (Conversions{{start | aligned, blockBytes},
                                             {aligned, blockBytes},
                                             {aligned, blockBytes},
                                             {aligned, blockBytes},
                                             {end, 128}}));
  EXPECT_EQ(reader->position(), 4 * framesPerBlock + 252);

  // A loop starts the conversion again from the first byte.
  codecs.conversions.clear();
  reader->rewind();
  EXPECT_EQ(reader->position(), 0);
  EXPECT_EQ(codecs.conversions, (Conversions{{start | aligned, blockBytes}}));
  EXPECT_EQ(drain(*reader).first, 0);
}

TEST(AcmWaveReader, AWaveOfWholeBlocksEndsWithAFullEndConversion) {
  for (uint32_t blocks : {1u, 3u}) {
    ScriptedCodecs codecs;
    CompressedWave wave = compressedWave(blocks * blockBytes);
    Scratch scratch;
    std::unique_ptr<WaveReader> reader = readerOf(codecs, wave, scratch);
    drain(*reader);
    EXPECT_EQ(reader->position(), int(blocks) * framesPerBlock);
    Conversions expected;
    // Three blocks give start | aligned, aligned, end. A single block is first and last at once
    // and gets start | end, already at creation.
    for (uint32_t b = 0; b < blocks; ++b)
      expected.push_back({(b == 0 ? start : 0) | (b + 1 == blocks ? end : aligned), blockBytes});
    EXPECT_EQ(codecs.conversions, expected) << blocks;
  }
}

TEST(AcmWaveReader, SkipConvertsForwardToTheExactFrame) {
  ScriptedCodecs codecs;
  CompressedWave wave = compressedWave(5 * blockBytes);
  Scratch scratch;
  std::unique_ptr<WaveReader> reader = readerOf(codecs, wave, scratch);
  // Frame 1027 is frame 17 of the third block. The three conversions include the one made at
  // creation, and the rest of that block comes as 256 and then 505 - 17 - 256 = 232 frames.
  reader->skip(2 * framesPerBlock + 17); // inside the third block
  EXPECT_EQ(codecs.conversions.size(), 3u);
  EXPECT_EQ(reader->position(), 2 * framesPerBlock + 17);
  Drained drained = drain(*reader);
  EXPECT_EQ(drained.first, 2 * framesPerBlock + 17);
  EXPECT_EQ(drained.spans.front(), 256);
  EXPECT_EQ(drained.spans[1], framesPerBlock - 17 - 256);

  // The stop frame counts from the wave's first frame, across blocks.
  reader->rewind();
  // From frame 500 to the stop at 515 there are 5 frames left in the first block and 10 in the
  // second.
  reader->skip(framesPerBlock - 5);
  reader->setStopFrame(framesPerBlock + 10);
  EXPECT_EQ(drain(*reader).spans, (std::vector<int>{5, 10}));

  // Beyond the end: every block converted, nothing left to deliver.
  reader->setStopFrame(0);
  codecs.conversions.clear();
  reader->rewind();
  reader->skip(100 * framesPerBlock);
  EXPECT_EQ(codecs.conversions.size(), 5u);
  EXPECT_EQ(reader->available(), 0);
  EXPECT_EQ(reader->position(), 5 * framesPerBlock);
  // A negative skip must not move back into frames already passed.
  reader->skip(-3);
  EXPECT_EQ(reader->available(), 0);
}

// A loop near the end of a long wave: after the first pass, each seek to its
// start converts from the block that holds it, not from the wave's start.
TEST(AcmWaveReader, SeekingBackToALoopStartConvertsOnlyItsBlock) {
  ScriptedCodecs codecs;
  CompressedWave wave = compressedWave(40 * blockBytes);
  Scratch scratch;
  std::unique_ptr<WaveReader> reader = readerOf(codecs, wave, scratch);
  // Frame 18785, which is frame 100 of the block numbered 37, the 38th.
  const int loopStart = 37 * framesPerBlock + 100;
  codecs.conversions.clear();
  // Creation had converted block 0, yet the seek converts it again: 38 conversions, not 37.
  reader->seek(loopStart); // the first time from the start: 38 blocks
  EXPECT_EQ(codecs.conversions.size(), 38u);
  for (int pass = 0; pass < 3; ++pass) {
    // Moves on to frame 100 of block 39, the last one, so the block with the loop start is no
    // longer the current one and the seek has to convert it again.
    reader->skip(2 * framesPerBlock); // a pass over the loop
    codecs.conversions.clear();
    reader->seek(loopStart);
    EXPECT_EQ(codecs.conversions, (Conversions{{start | aligned, blockBytes}})) << pass;
    EXPECT_EQ(reader->position(), loopStart);
    Drained drained = drain(*reader);
    EXPECT_EQ(drained.first, loopStart);
    // drain ran to the end of the wave; the next pass has to begin at the loop start.
    reader->seek(loopStart);
  }
  // Before the block it knows, a seek converts from the start again.
  codecs.conversions.clear();
  reader->seek(framesPerBlock + 1);
  EXPECT_EQ(codecs.conversions.size(), 2u);
  EXPECT_EQ(drain(*reader).first, framesPerBlock + 1);
}

TEST(AcmWaveReader, ABlockThatYieldsNothingDoesNotEndTheWave) {
  ScriptedCodecs codecs;
  // Set before the reader exists, since its creation converts the first block. The first value
  // delivered is then 1010, the number of block 2's first frame, while the two silent blocks add
  // no spans.
  codecs.silentBlocks = 2;
  CompressedWave wave = compressedWave(3 * blockBytes);
  Scratch scratch;
  std::unique_ptr<WaveReader> reader = readerOf(codecs, wave, scratch);
  Drained drained = drain(*reader);
  EXPECT_EQ(drained.first, 2 * framesPerBlock);
  EXPECT_EQ(drained.spans, (std::vector<int>{256, 249}));

  // A wave whose every block yields nothing is simply empty.
  codecs.silentBlocks = 3;
  // The reader still uses the same manager, so the rewind meets the new setting. It has to come
  // back although no block gives it a frame to stop at.
  reader->rewind();
  EXPECT_EQ(reader->available(), 0);
  reader->skip(10);
  EXPECT_EQ(reader->available(), 0);
}

TEST(AcmWaveReader, RefusesWhatTheManagerCannotDoAndReleasesWhatItOpened) {
  struct Case {
    ScriptedCodecs::Step failing;
    WaveFormat suggestion;
    std::vector<std::string> calls; // until the reader is gone
  };
  const WaveFormat pcm = pcmFormat(22050, 1, 16);
  // The release mirrors how far creation got: an open stream is closed, but a header whose
  // preparation failed is not unprepared. An unusable suggestion is turned down before a stream is
  // opened.
  const Case cases[] = {
      {ScriptedCodecs::Suggest, pcm, {"suggest"}},
      {ScriptedCodecs::Open, pcm, {"suggest", "open"}},
      {ScriptedCodecs::Size, pcm, {"suggest", "open", "size", "close"}},
      {ScriptedCodecs::Prepare, pcm, {"suggest", "open", "size", "prepare", "close"}},
      // Suggestions the kernels cannot read.
      {ScriptedCodecs::None, pcmFormat(22050, 1, 24), {"suggest"}},
      {ScriptedCodecs::None, pcmFormat(22050, 6, 16), {"suggest"}},
      {ScriptedCodecs::None, WaveFormat{formatTagPcm, 1, 22050, 0, 0, 16, 0}, {"suggest"}},
  };
  CompressedWave wave = compressedWave(2 * blockBytes);
  Scratch scratch;
  for (const Case &c : cases) {
    ScriptedCodecs codecs;
    codecs.failing = c.failing;
    codecs.suggestion = c.suggestion;
    std::unique_ptr<WaveReader> reader;
    EXPECT_EQ(AcmWaveReader::create(&codecs, wave.format, wave.data.data(), uint32_t(wave.data.size()), floatEngine(),
                                    scratch.a.data(), scratch.b.data(), reader),
              HXMixError_NoConversion);
    // With no reader handed out, the calls compared next show that create itself released what it
    // had opened.
    EXPECT_EQ(reader, nullptr);
    EXPECT_EQ(codecs.calls, c.calls) << c.failing;
    EXPECT_TRUE(codecs.conversions.empty());
  }

  std::unique_ptr<WaveReader> reader;
  EXPECT_EQ(AcmWaveReader::create(nullptr, wave.format, wave.data.data(), uint32_t(wave.data.size()), floatEngine(),
                                  scratch.a.data(), scratch.b.data(), reader),
            HXMixError_NoConversion);

  // A reader that played is unprepared and closed once, in that order.
  ScriptedCodecs codecs;
  reader = readerOf(codecs, wave, scratch);
  drain(*reader);
  // This reader is declared before codecs and would otherwise be destroyed after it, calling into
  // a dead manager. Resetting it here also brings the release calls into the log.
  reader.reset();
  EXPECT_EQ(codecs.calls, (std::vector<std::string>{"suggest", "open", "size", "prepare", "unprepare", "close"}));
}

TEST(AcmWaveReader, AFormatWithoutBlocksIsRefused) {
  ScriptedCodecs codecs;
  CompressedWave wave = compressedWave(blockBytes);
  // Bytes 12 and 13 hold the block size; at zero there is no unit to convert by.
  std::memset(wave.format.bytes.get() + 12, 0, 2);
  Scratch scratch;
  std::unique_ptr<WaveReader> reader;
  EXPECT_EQ(AcmWaveReader::create(&codecs, wave.format, wave.data.data(), uint32_t(wave.data.size()), floatEngine(),
                                  scratch.a.data(), scratch.b.data(), reader),
            HXMixError_NoConversion);
}

} // namespace
} // namespace hx
