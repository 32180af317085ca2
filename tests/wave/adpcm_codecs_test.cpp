/*
 * Checks the library's IMA and Microsoft ADPCM decoders, and the platform's compression manager
 * where there is one, against samples decoded by other means. Waves listed in a manifest are
 * opened with openWave and read either through createWith, which names the manager to use, or
 * through the source's own createReader, which takes the platform's conversion. readBack gathers
 * the bytes for comparison with sox's raw file or with msAdpcmTowardsZero. Formats and blocks that
 * no encoder would write are built in memory by imaFormat and msFormat and go through readerError
 * or decodedBy.
 */
#include "mixer/wave/adpcm_codecs.h"

#include "hxwavemix.h"
#include "mixer/wave/acm_wave_reader.h"
#include "mixer/wave/adpcm_blocks.h"
#include "mixer/wave/buffer_wave_source.h"
#include "mixer/wave/open_wave.h"
#include "mixer/wave/wave_record.h"
#include "tests/support/wav_builder.h"
#include "tests/wave/read_back.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace hx {
namespace {

using test::Bytes;

struct CompressedWave {
  std::string wav, raw;
  int channels = 0;
  uint32_t rate = 0;
};

// Waves sox encoded from a tone, with sox's decoding of each: ADPCM, or
// the other codecs a compression manager may have.
#ifndef HX_COMPRESSED_WAVES
#define HX_COMPRESSED_WAVES ""
#define HX_PLATFORM_CODEC_WAVES ""
#endif
// A manifest line holds the wave's path, the raw file's path, the channels and the rate, split at
// white space, so a path cannot contain a space. A line that does not parse is passed over, and a
// manifest that cannot be opened gives an empty list, on which the tests skip.
std::vector<CompressedWave> soxWaves(const char *list = HX_COMPRESSED_WAVES) {
  std::vector<CompressedWave> waves;
  std::ifstream manifest(list);
  std::string line;
  while (std::getline(manifest, line)) {
    CompressedWave w;
    if (std::istringstream(line) >> w.wav >> w.raw >> w.channels >> w.rate)
      waves.push_back(w);
  }
  return waves;
}

// A session's scratch buffers, large enough for any one block of these waves.
struct Scratch {
  std::vector<float> a = std::vector<float>(8192), b = std::vector<float>(8192);
};

// Goes past the source's createReader, so that the library's decoders are tested even on a
// platform whose own manager would be chosen there.
int createWith(const CodecManager &codecs, const WaveSource &source, Scratch &scratch,
               std::unique_ptr<WaveReader> &reader) {
  return AcmWaveReader::create(&codecs, source.format(), source.data(), source.byteLength(), floatEngine(),
                               scratch.a.data(), scratch.b.data(), reader);
}

// Both ADPCM formats keep this count in the first two extra bytes, straight after the 18-byte
// header. The format must therefore have at least two extra bytes.
uint16_t samplesPerBlock(const WaveSource &source) {
  uint16_t count;
  std::memcpy(&count, source.format().bytes.get() + 18, 2);
  return count;
}

TEST(AdpcmCodecs, DecodeTheSamplesSoxDecodesBlockByBlock) {
  std::vector<CompressedWave> waves = soxWaves();
  if (waves.empty())
    GTEST_SKIP() << "no sox on this machine";
  for (const CompressedWave &w : waves) {
    WaveData *wave = nullptr;
    ASSERT_EQ(openWave(w.wav.c_str(), nullptr, HXWaveOpen_File, &wave), 0) << w.wav;
    const WaveSource &source = *sourceOf(*wave);
    Scratch scratch;
    std::unique_ptr<WaveReader> reader;
    ASSERT_EQ(createWith(adpcmCodecs(), source, scratch, reader), 0) << w.wav;
    EXPECT_EQ(reader->format().formatTag, formatTagPcm);
    EXPECT_EQ(reader->format().channels, w.channels);
    EXPECT_EQ(reader->format().samplesPerSec, w.rate);
    EXPECT_EQ(reader->format().bitsPerSample, 16);
    std::vector<int> spans;
    std::vector<uint8_t> decoded = test::readBack(*reader, 1 << 16, &spans);
    EXPECT_EQ(decoded, test::fileBytes(w.raw)) << w.wav;
    // Each fetch ends with its block: one block's worth of frames each.
    ASSERT_GT(spans.size(), 2u) << w.wav;
    EXPECT_EQ(spans.front(), samplesPerBlock(source)) << w.wav;
    // The reader was created over the source's data pointer, so it goes before the record that
    // owns the source.
    reader.reset();
    destroyWaveRecord(wave);
  }
}

// Microsoft ADPCM as Wine's codec decodes it, whole blocks only: the
// prediction divided by 256 towards zero, where the format's reference coder
// (and sox, whose encoder made these waves) shifts, rounding down.
std::vector<uint8_t> msAdpcmTowardsZero(const WaveSource &source) {
  // After the 18-byte header come the samples per block at 18, the number of coefficient pairs at
  // 20 and the pairs themselves from 22, 4 bytes each.
  const uint8_t *format = source.format().bytes.get();
  int channels = source.format().head().channels, align = source.format().head().blockAlign;
  int spb = samplesPerBlock(source);
  auto at16 = [](const uint8_t *p) { return int16_t(p[0] | p[1] << 8); };
  std::vector<uint8_t> out;
  // A block that would run past the end is left out, which is what lets the short-block test use
  // this function for waves with a cut tail.
  for (uint32_t start = 0; start + align <= source.byteLength(); start += align) {
    const uint8_t *block = source.data() + start;
    std::vector<int> s1(channels), s2(channels), delta(channels), c1(channels), c2(channels);
    std::vector<int16_t> frames(std::size_t(spb * channels));
    for (int c = 0; c < channels; ++c) {
      // A block header holds one predictor byte per channel, then the deltas, the newer samples
      // and the older samples, each as 16-bit values per channel. In mono these lie at bytes 0, 1,
      // 3 and 5, with the codes from byte 7. The predictor has to be inside the format's table, as
      // in the waves sox encoded.
      c1[c] = at16(format + 22 + 4 * block[c]);
      c2[c] = at16(format + 24 + 4 * block[c]);
      delta[c] = at16(block + channels + 2 * c);
      s1[c] = at16(block + 3 * channels + 2 * c);
      s2[c] = at16(block + 5 * channels + 2 * c);
      // The older sample plays first, although the header stores it last.
      frames[c] = int16_t(s2[c]);
      frames[channels + c] = int16_t(s1[c]);
    }
    for (int n = 0; n < (spb - 2) * channels; ++n) {
      // The high nibble of a byte comes before the low one, and channels alternate by nibble, so a
      // stereo byte is one frame. A mono block of 256 bytes has 249 * 2 codes, which with the
      // header's two frames makes 500.
      int c = n % channels, code = n & 1 ? block[7 * channels + n / 2] & 15 : block[7 * channels + n / 2] >> 4;
      // Integer division is the point of this function: a prediction sum of -300 gives -1 here,
      // where a shift by 8 would give -2. Codes 8 to 15 stand for -8 to -1.
      int sample =
          std::clamp((s1[c] * c1[c] + s2[c] * c2[c]) / 256 + (code & 8 ? code - 16 : code) * delta[c], -32768, 32767);
      s2[c] = s1[c];
      s1[c] = sample;
      static const int adaptation[16] = {230, 230, 230, 230, 307, 409, 512, 614,
                                         768, 614, 512, 409, 307, 230, 230, 230};
      // The new delta applies from the channel's next code on, so it is set after the sample. The
      // table is indexed by the unsigned code: code 8 triples the delta, while code 0 shrinks it
      // by 230 / 256, and from 16 that would give 14, which the floor lifts back to 16.
      delta[c] = std::max(adaptation[code] * delta[c] / 256, 16);
      frames[std::size_t(2 * channels + n)] = int16_t(sample);
    }
    for (int16_t v : frames) {
      // Low byte first, the order of the samples that readBack returns, so that the two can be
      // compared as bytes.
      out.push_back(uint8_t(v));
      out.push_back(uint8_t(uint16_t(v) >> 8));
    }
  }
  return out;
}

// The conversion each platform makes: its compression manager where it has
// one, these decoders elsewhere; opened from a file and from a mapping.
TEST(AdpcmCodecs, ThePlatformsConversionGivesWhatSoxDecodes) {
  std::vector<CompressedWave> waves = soxWaves();
  if (waves.empty())
    GTEST_SKIP() << "no sox on this machine";
  for (const CompressedWave &w : waves) {
    std::vector<uint8_t> raw = test::fileBytes(w.raw);
    for (uint32_t kind : {HXWaveOpen_File, HXWaveOpen_MappedFile}) {
      WaveData *wave = nullptr;
      ASSERT_EQ(openWave(w.wav.c_str(), nullptr, kind, &wave), 0) << w.wav;
      Scratch scratch;
      std::unique_ptr<WaveReader> reader;
      ASSERT_EQ(sourceOf(*wave)->createReader(floatEngine(), scratch.a.data(), scratch.b.data(), reader), 0) << w.wav;
      std::vector<int> spans;
      std::vector<uint8_t> converted = test::readBack(*reader, 1 << 16, &spans);
      ASSERT_FALSE(spans.empty()) << w.wav;
      EXPECT_EQ(spans.front(), samplesPerBlock(*sourceOf(*wave))) << w.wav;
      // Rounding the other way, the two decoders part by a step now and
      // then, and the predictor carries it on through the block.
      if (platformHasCodecManager() && wave->formatTag == 2) {
        EXPECT_EQ(converted, msAdpcmTowardsZero(*sourceOf(*wave))) << w.wav;
      } else {
        EXPECT_EQ(converted, raw) << w.wav;
      }
      reader.reset();
      destroyWaveRecord(wave);
    }
  }
}

// G.711 and GSM 6.10 play where the platform's manager has codecs for them
// (Wine's has) and are refused where the library's decoders stand in.
TEST(AdpcmCodecs, OtherCodecsPlayThroughThePlatformsManagerOnly) {
  std::vector<CompressedWave> waves = soxWaves(HX_PLATFORM_CODEC_WAVES);
  if (waves.empty())
    GTEST_SKIP() << "no sox on this machine";
  for (const CompressedWave &w : waves) {
    WaveData *wave = nullptr;
    ASSERT_EQ(openWave(w.wav.c_str(), nullptr, HXWaveOpen_File, &wave), 0) << w.wav;
    Scratch scratch;
    std::unique_ptr<WaveReader> reader;
    int error = sourceOf(*wave)->createReader(floatEngine(), scratch.a.data(), scratch.b.data(), reader);
    if (!platformHasCodecManager()) {
      EXPECT_EQ(error, HXMixError_NoConversion) << w.wav;
    } else {
      ASSERT_EQ(error, 0) << w.wav;
      EXPECT_EQ(test::readBack(*reader), test::fileBytes(w.raw)) << w.wav;
    }
    // After a refusal the reader is null and the reset does nothing; otherwise it has to go before
    // the record.
    reader.reset();
    destroyWaveRecord(wave);
  }
}

// A wave of the first blocks of a sox wave and `tail` bytes of the next,
// kept in memory as a caller's block.
struct ShortWave {
  Bytes format, data;
  WaveData *wave = nullptr;
  // The destructor's body runs before the members are destroyed, so the record is gone before the
  // format and data it was opened from.
  ~ShortWave() {
    if (wave)
      destroyWaveRecord(wave);
  }
};

TEST(AdpcmCodecs, AShortLastBlockDecodesTheFramesItHolds) {
  std::vector<CompressedWave> waves = soxWaves();
  if (waves.empty())
    GTEST_SKIP() << "no sox on this machine";
  for (const CompressedWave &w : waves) {
    WaveData *file = nullptr;
    ASSERT_EQ(openWave(w.wav.c_str(), nullptr, HXWaveOpen_File, &file), 0) << w.wav;
    const WaveSource &source = *sourceOf(*file);
    uint16_t tag = source.format().head().formatTag, align = source.format().head().blockAlign;
    int spb = samplesPerBlock(source);
    std::vector<uint8_t> raw = test::fileBytes(w.raw);
    // An IMA header takes 4 bytes a channel and a Microsoft one 7. The tails below lie on both
    // sides of that edge, where the frame count goes from none to the header's own, and reach up
    // to one byte less than a full block.
    uint32_t header = (tag == 0x11 ? 4u : 7u) * uint32_t(w.channels);
    for (uint32_t tail : {1u, header - 1, header, header + 1, header + 8, uint32_t(align) - 1}) {
      ShortWave cut;
      cut.format.assign(source.format().bytes.get(), source.format().bytes.get() + source.format().size);
      // Two whole blocks and the tail are copied, so the sox wave has to be at least that long.
      cut.data.assign(source.data(), source.data() + 2 * align + tail);
      WaveMemoryDesc desc{cut.format.data(), cut.data.data(), uint32_t(cut.data.size()), 1};
      ASSERT_EQ(openWave(&desc, nullptr, HXWaveOpen_Memory, &cut.wave), 0);
      Scratch scratch;
      std::unique_ptr<WaveReader> reader;
      ASSERT_EQ(createWith(adpcmCodecs(), *sourceOf(*cut.wave), scratch, reader), 0);
      // The expected count comes from the library's own functions, whose results
      // ShortBlocksHoldTheFramesOfTheirWholeGroups pins down with fixed numbers.
      int last = tag == 0x11 ? imaBlockFrames(tail, w.channels, spb) : msAdpcmBlockFrames(tail, w.channels, spb);
      std::vector<uint8_t> decoded = test::readBack(*reader);
      std::size_t expected = std::size_t(2 * spb + last) * 2 * w.channels;
      ASSERT_EQ(decoded.size(), expected) << w.wav << " tail " << tail;
      // A cut block must decode to the beginning of what the full block gives, so sox's output for
      // the whole wave serves as the reference for every tail.
      EXPECT_TRUE(std::equal(decoded.begin(), decoded.end(), raw.begin())) << w.wav << " tail " << tail;

      // Wine's codecs convert whole blocks only: the short one gives nothing.
      if (!platformHasCodecManager())
        continue;
      ASSERT_EQ(sourceOf(*cut.wave)->createReader(floatEngine(), scratch.a.data(), scratch.b.data(), reader), 0);
      std::vector<uint8_t> converted = test::readBack(*reader);
      if (tag == 2)
        EXPECT_EQ(converted, msAdpcmTowardsZero(*sourceOf(*cut.wave))) << w.wav << " tail " << tail;
      else
        EXPECT_EQ(converted, std::vector<uint8_t>(raw.begin(), raw.begin() + 2 * spb * 2 * w.channels))
            << w.wav << " tail " << tail;
    }
    destroyWaveRecord(file);
  }
}

// Frames of a last block by the formats' rules: the header's frames, then
// whole groups (IMA: 4 bytes a channel) or whole nibbles (MS ADPCM).
TEST(AdpcmCodecs, ShortBlocksHoldTheFramesOfTheirWholeGroups) {
  struct Case {
    bool ima;
    uint32_t bytes;
    int channels, samplesPerBlock, frames;
  };
  // In IMA stereo the header takes 8 bytes and a group 8 more for 8 frames: 15 bytes hold 1 frame,
  // 16 hold 9. In Microsoft stereo 17 bytes are a 14-byte header with 2 frames and 3 bytes of one
  // frame each, so 5. The case with 100 samples per block shows the count capped by the format.
  const Case cases[] = {
      {true, 3, 1, 505, 0},     {true, 4, 1, 505, 1},     {true, 7, 1, 505, 1},   {true, 8, 1, 505, 9},
      {true, 256, 1, 505, 505}, {true, 256, 1, 100, 100}, {true, 15, 2, 505, 1},  {true, 16, 2, 505, 9},
      {false, 6, 1, 500, 0},    {false, 7, 1, 500, 2},    {false, 8, 1, 500, 4},  {false, 256, 1, 500, 500},
      {false, 13, 2, 500, 0},   {false, 14, 2, 500, 2},   {false, 15, 2, 500, 3}, {false, 17, 2, 500, 5},
  };
  for (const Case &c : cases) {
    int frames = c.ima ? imaBlockFrames(c.bytes, c.channels, c.samplesPerBlock)
                       : msAdpcmBlockFrames(c.bytes, c.channels, c.samplesPerBlock);
    EXPECT_EQ(frames, c.frames) << (c.ima ? "IMA " : "MS ") << c.bytes << " bytes, " << c.channels << " channels";
  }
}

// The block size is written over bytes 12 and 13 afterwards, so a test can pair it with a sample
// count that does not match.
Bytes imaFormat(uint16_t channels, uint16_t blockAlign, uint16_t samplesPerBlock, uint16_t bits = 4) {
  Bytes extra;
  test::put16(extra, samplesPerBlock);
  Bytes format = test::formatBody(0x11, channels, 22050, bits, &extra);
  std::memcpy(format.data() + 12, &blockAlign, 2);
  return format;
}

// Coefficients are in units of 1/256: {256, 0} repeats the last sample, and {512, -256} continues
// the line through the last two.
const int16_t standardCoefficients[7][2] = {{256, 0}, {512, -256}, {0, 0},     {192, 64},
                                            {240, 0}, {460, -208}, {392, -232}};

// Pairs beyond the seventh repeat the standard ones. extraBytesCut drops bytes from the end while
// the stated number of pairs stays, so 7 pairs with 2 bytes cut claim 28 bytes of table and bring
// 26.
Bytes msFormat(uint16_t channels, uint16_t blockAlign, uint16_t samplesPerBlock, int coefficients = 7,
               int extraBytesCut = 0) {
  Bytes extra;
  test::put16(extra, samplesPerBlock);
  test::put16(extra, uint32_t(coefficients));
  for (int i = 0; i < coefficients; ++i) {
    test::put16(extra, uint16_t(standardCoefficients[i % 7][0]));
    test::put16(extra, uint16_t(standardCoefficients[i % 7][1]));
  }
  extra.resize(extra.size() - std::size_t(extraBytesCut));
  Bytes format = test::formatBody(2, channels, 22050, 4, &extra);
  std::memcpy(format.data() + 12, &blockAlign, 2);
  return format;
}

int readerError(const Bytes &format, const Bytes &data) {
  BufferWaveSource source(data.data(), uint32_t(data.size()), 0, copyWaveFormat(format.data()));
  Scratch scratch;
  std::unique_ptr<WaveReader> reader;
  int error = createWith(adpcmCodecs(), source, scratch, reader);
  // A reader has to be handed out exactly when no error is returned.
  EXPECT_EQ(reader != nullptr, error == 0);
  return error;
}

TEST(AdpcmCodecs, FormatsTheDecodersCannotReadWholeAreRefused) {
  struct Case {
    const char *name;
    Bytes format;
    int error;
  };
  const Bytes twoExtra(2, 0);
  Bytes unknown = test::formatBody(0x1234, 1, 22050, 4, &twoExtra), mp3 = unknown;
  mp3[0] = 0x55;
  mp3[1] = 0;
  Bytes noRate = imaFormat(1, 256, 505);
  std::memset(noRate.data() + 4, 0, 4);
  // The limits follow from the block size. IMA mono at 256 bytes holds 505 frames, so 506 is
  // refused and 100 is not; stereo at 1028 leaves 1020 bytes after the header, not a multiple of
  // 8. Microsoft mono at 256 holds 500. A sample count of 0 is accepted for IMA but not for
  // Microsoft ADPCM.
  const Case cases[] = {
      {"ImaMono", imaFormat(1, 256, 505), 0},
      {"ImaStereo", imaFormat(2, 2048, 2041), 0},
      {"ImaFewerSamplesThanTheBlockHolds", imaFormat(1, 256, 100), 0},
      {"ImaSamplesUnstated", imaFormat(1, 256, 0), 0},
      {"ImaThreeBits", imaFormat(1, 256, 505, 3), HXMixError_NoConversion},
      {"ImaThreeChannels", imaFormat(3, 252, 81), HXMixError_NoConversion},
      {"ImaAlignNotInGroupsOfTheChannels", imaFormat(2, 1028, 1021), HXMixError_NoConversion},
      {"ImaAlignBelowTheHeader", imaFormat(2, 4, 1), HXMixError_NoConversion},
      {"ImaMoreSamplesThanTheBlockHolds", imaFormat(1, 256, 506), HXMixError_NoConversion},
      {"ImaNoRate", noRate, HXMixError_NoConversion},
      {"MsMono", msFormat(1, 256, 500), 0},
      {"MsStereo", msFormat(2, 512, 500), 0},
      {"MsOwnCoefficients", msFormat(1, 256, 500, 9), 0},
      {"MsNoCoefficients", msFormat(1, 256, 500, 0), HXMixError_NoConversion},
      {"MsCoefficientsCut", msFormat(1, 256, 500, 7, 2), HXMixError_NoConversion},
      {"MsAlignBelowTheHeader", msFormat(2, 13, 2), HXMixError_NoConversion},
      {"MsMoreSamplesThanTheBlockHolds", msFormat(1, 256, 501), HXMixError_NoConversion},
      {"MsNoSamples", msFormat(1, 256, 0), HXMixError_NoConversion},
      {"OtherTag", unknown, HXMixError_NoConversion},
      {"Mp3", mp3, HXMixError_NoConversion},
  };
  // As a header byte 0x5A is 90, past the last IMA step index, 88, and past the seven standard
  // pairs. Creation converts the first block, and such data must not turn an accepted format into
  // an error.
  const Bytes data(1000, 0x5A);
  for (const Case &c : cases)
    EXPECT_EQ(readerError(c.format, data), c.error) << c.name;
}

std::vector<int16_t> decodedBy(const Bytes &format, const Bytes &data, const CodecManager &codecs = adpcmCodecs()) {
  BufferWaveSource source(data.data(), uint32_t(data.size()), 0, copyWaveFormat(format.data()));
  Scratch scratch;
  std::unique_ptr<WaveReader> reader;
  EXPECT_EQ(createWith(codecs, source, scratch, reader), 0);
  std::vector<int16_t> samples;
  // The expectation above has already recorded the failure; returning here avoids reading through
  // a null reader.
  if (!reader)
    return samples;
  std::vector<uint8_t> bytes = test::readBack(*reader);
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
    samples.push_back(int16_t(bytes[i] | bytes[i + 1] << 8));
  return samples;
}

// Headers that no encoder writes decode as the nearest valid one: a step
// index beyond the table as its last step, a predictor beyond the
// coefficients as the first pair.
TEST(AdpcmCodecs, HeadersOutsideTheirTablesDecodeAsTheNearestValidOne) {
  Bytes block(256);
  for (std::size_t i = 0; i < block.size(); ++i)
    block[i] = uint8_t(i * 37 + 11);
  Bytes wild = block, last = block;
  // Byte 2 of an IMA mono header is the step index, and 88 is the last entry of the step table.
  wild[2] = 200;
  last[2] = 88;
  EXPECT_EQ(decodedBy(imaFormat(1, 256, 505), wild), decodedBy(imaFormat(1, 256, 505), last));
  // Wine's codec clamps the same way.
  if (const CodecManager *platform = platformCodecManager()) {
    EXPECT_EQ(decodedBy(imaFormat(1, 256, 505), wild, *platform), decodedBy(imaFormat(1, 256, 505), last));
  }

  Bytes wildPredictor = block, firstPredictor = block;
  // 7 is the first index past the seven pairs and 255 the largest a byte can hold, so both ends of
  // the invalid range are covered.
  wildPredictor[0] = 7;
  firstPredictor[0] = 0;
  std::vector<int16_t> first = decodedBy(msFormat(1, 256, 500), firstPredictor);
  EXPECT_EQ(decodedBy(msFormat(1, 256, 500), wildPredictor), first);
  wildPredictor[0] = 255;
  EXPECT_EQ(decodedBy(msFormat(1, 256, 500), wildPredictor), first);
  EXPECT_EQ(first.size(), 500u);
}

// Noise in every block, of every length, at the extremes of delta and
// sample: nothing is read or written outside the buffers (the sanitizers
// watch), and every sample stays a sample.
TEST(AdpcmCodecs, HostileBlocksStayInsideTheirBuffers) {
  // The last format has 256 pairs, which makes every predictor byte a valid index and lets noise
  // reach the far end of the table. The blocks are small, so lengths up to 199 run through several
  // blocks and many cut ones.
  const Bytes formats[] = {imaFormat(1, 36, 57), imaFormat(2, 72, 57), msFormat(1, 21, 30), msFormat(2, 28, 16),
                           msFormat(1, 21, 30, 256)};
  // The fixed seed gives the same noise on each run. The bytes are taken from bit 16 up, because
  // the low bits of such a generator repeat after short periods.
  uint32_t x = 99;
  for (const Bytes &format : formats) {
    for (uint32_t length = 0; length < 200; ++length) {
      Bytes data(length);
      for (uint8_t &b : data) {
        x = x * 1103515245u + 12345u;
        b = uint8_t(x >> 16);
      }
      // Deltas at their extremes, growing by three each nibble of 8.
      if (format[0] == 2 && length > 4) {
        data[1] = 0xFF;
        data[2] = 0x7F;
        for (std::size_t i = 7; i < data.size(); ++i)
          data[i] = 0x88;
      }
      std::vector<int16_t> samples = decodedBy(format, data);
      // A byte of codes gives two samples and header bytes give fewer, so four per byte is a loose
      // limit; for length 0 it demands an empty result.
      EXPECT_LE(samples.size(), std::size_t(length) * 4) << length;
    }
  }
}

} // namespace
} // namespace hx
