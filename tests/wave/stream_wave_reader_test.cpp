#include "mixer/wave/stream_wave_reader.h"

#include "hxwavemix.h"
#include "mixer/wave/stream_wave_source.h"
#include "tests/support/wav_builder.h"

#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace hx {
namespace {

// Records every call and fills the buffer with 16-bit frames counting on
// from the last one, so that a test can tell the buffers apart.
struct Feed {
  std::vector<uint32_t> requests;
  std::vector<int> deliveredBefore; // frames taken from the reader before each call
  int delivered = 0;
  uint16_t next = 0;
};

// The user value is 32 bits wide, too narrow for a pointer on 64-bit
// platforms: it numbers the feed instead.
Feed *feeds[16];
uint32_t feedCount = 0;

void HXCALLBACK fillFrom(void *buffer, uint32_t bytes, uint32_t user) {
  Feed &feed = *feeds[user];
  feed.requests.push_back(bytes);
  feed.deliveredBefore.push_back(feed.delivered);
  for (uint32_t i = 0; i + 2 <= bytes; i += 2, ++feed.next)
    std::memcpy(static_cast<uint8_t *>(buffer) + i, &feed.next, 2);
}

// Each buffer the callback fills with 24-bit frames is delivered as floats,
// and the callback is asked for whole frames of the stored width.
void HXCALLBACK fill24(void *buffer, uint32_t bytes, uint32_t user) {
  Feed &feed = *feeds[user];
  feed.requests.push_back(bytes);
  for (uint32_t i = 0; i + 3 <= bytes; i += 3, ++feed.next) {
    int32_t value = (int32_t(feed.next) - 50) * 0x1000; // -50, -49, ... in 2048ths of full scale
    std::memcpy(static_cast<uint8_t *>(buffer) + i, &value, 3);
  }
}

struct Stream {
  Feed feed;
  std::vector<float> a = std::vector<float>(256), b = std::vector<float>(256);
  std::unique_ptr<StreamWaveSource> source;
  std::unique_ptr<WaveReader> reader;

  Stream(uint16_t tag, uint16_t channels, uint32_t bufferSize, bool withCallback = true, uint16_t bits = 16) {
    const test::Bytes noExtra;
    test::Bytes format = test::formatBody(tag, channels, 22050, bits, &noExtra);
    std::unique_ptr<uint8_t[]> buffer(new uint8_t[bufferSize]());
    uint32_t user = feedCount++ % 16;
    feeds[user] = &feed;
    source = std::make_unique<StreamWaveSource>(std::move(buffer), bufferSize, copyWaveFormat(format.data()),
                                                withCallback ? bits == 24 ? fill24 : fillFrom : nullptr, user);
  }
  int create() { return source->createReader(floatEngine(), a.data(), b.data(), reader); }
  int fetch(int wanted) {
    SampleSpan left, right;
    int frames = wanted;
    if (source->format().head().channels == 2)
      reader->fetchStereo(left, right, frames, WaveReader::unchangedPitch, 0);
    else
      reader->fetchMono(left, frames, WaveReader::unchangedPitch, 0);
    firstLeft = frames > 0 ? static_cast<const int16_t *>(left.data)[0] : -1;
    feed.delivered += frames;
    return frames;
  }
  int firstLeft = -1;
};

TEST(StreamWaveReader, CallsBackBeforeTheFirstFramesAndAfterEveryBuffer) {
  Stream stream(1, 2, 4096);
  ASSERT_EQ(stream.create(), 0);
  EXPECT_TRUE(stream.feed.requests.empty());
  int total = 0;
  while (total < 5000)
    total += stream.fetch(256);
  EXPECT_EQ(stream.feed.requests, std::vector<uint32_t>(5, 4096));
  EXPECT_EQ(stream.feed.deliveredBefore, (std::vector<int>{0, 1024, 2048, 3072, 4096}));
}

TEST(StreamWaveReader, RewindDeliversTheCurrentBufferAgainAndSkipDoesNothing) {
  Stream stream(1, 1, 200); // 100 mono frames per buffer
  ASSERT_EQ(stream.create(), 0);
  EXPECT_EQ(stream.fetch(60), 60);
  EXPECT_EQ(stream.firstLeft, 0);
  stream.reader->skip(30);
  EXPECT_EQ(stream.fetch(60), 40);
  EXPECT_EQ(stream.firstLeft, 60);
  stream.reader->rewind();
  EXPECT_EQ(stream.fetch(60), 60);
  EXPECT_EQ(stream.firstLeft, 0);
  EXPECT_EQ(stream.feed.requests.size(), 1u);
  EXPECT_EQ(stream.fetch(60), 40);
  EXPECT_EQ(stream.fetch(60), 60);
  EXPECT_EQ(stream.firstLeft, 100);
  EXPECT_EQ(stream.feed.requests.size(), 2u);
}

TEST(StreamWaveReader, AStopFrameLimitsEachBuffer) {
  Stream stream(1, 1, 200);
  ASSERT_EQ(stream.create(), 0);
  stream.reader->setStopFrame(30);
  EXPECT_EQ(stream.fetch(256), 30);
  EXPECT_EQ(stream.fetch(256), 0);
  EXPECT_EQ(stream.reader->available(), 0);
  stream.reader->setStopFrame(150); // above the buffer: the stream never ends by itself
  EXPECT_EQ(stream.fetch(256), 70);
  EXPECT_EQ(stream.fetch(256), 100);
  EXPECT_EQ(stream.fetch(256), 100);
}

TEST(StreamWaveReader, AnyTagIsReadAsItsWidthSaysAndUnreadableWidthsAreRefused) {
  Stream compressedTag(0x55, 2, 4096);
  EXPECT_EQ(compressedTag.create(), 0);
  // A buffer smaller than one frame and a missing callback deliver nothing
  // and never fault.
  Stream tiny(1, 2, 3, false);
  ASSERT_EQ(tiny.create(), 0);
  EXPECT_EQ(tiny.fetch(256), 0);
  Stream silent(1, 1, 64, false);
  ASSERT_EQ(silent.create(), 0);
  EXPECT_EQ(silent.fetch(256), 32);

  const test::Bytes noExtra;
  test::Bytes format12 = test::formatBody(1, 1, 22050, 12, &noExtra);
  StreamWaveSource narrow(std::unique_ptr<uint8_t[]>(new uint8_t[96]), 96, copyWaveFormat(format12.data()), nullptr, 0);
  std::vector<float> a(256), b(256);
  std::unique_ptr<WaveReader> reader;
  EXPECT_EQ(narrow.createReader(floatEngine(), a.data(), b.data(), reader), HXMixError_NoConversion);
  EXPECT_EQ(reader, nullptr);
}

TEST(StreamWaveReader, WideIntegerStreamsAreDeliveredAsFloats) {
  Stream stream(1, 2, 602, true, 24); // 100 stereo frames of 24 bits per buffer, 2 bytes left over
  ASSERT_EQ(stream.create(), 0);
  EXPECT_EQ(stream.reader->format().formatTag, formatTagFloat);
  EXPECT_EQ(stream.reader->kind(), SampleKind::Float32);
  for (int pass = 0; pass < 2; ++pass) {
    SampleSpan left, right;
    int frames = 256;
    stream.reader->fetchStereo(left, right, frames, WaveReader::unchangedPitch, 0);
    ASSERT_EQ(frames, 100);
    for (int f = 0; f < frames; f += 33) {
      int sample = 200 * pass + 2 * f - 50;
      EXPECT_EQ(static_cast<const float *>(left.data)[f], float(sample) / 2048) << f;
      EXPECT_EQ(static_cast<const float *>(right.data)[f], float(sample + 1) / 2048) << f;
    }
  }
  EXPECT_EQ(stream.feed.requests, std::vector<uint32_t>(2, 600));
}

} // namespace
} // namespace hx
