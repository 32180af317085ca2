/*
 * Reads the recorder's file back from disk, while the recorder is still alive, and checks it
 * against the WAV layout. A test calls start, then append, then complete, and only after complete
 * compares the header sizes and the data. The helpers load the file as bytes and pick 32-bit
 * header fields out of it.
 */
#include "mixer/platform/sim/wav_recorder.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

#include "tests/support/test_env.h"

namespace hx {
namespace {

std::string contents(const std::string &path) {
  // A file that cannot be opened gives an empty string. Binary mode keeps newline bytes
  // untranslated, so offsets stay exact.
  std::ifstream file(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

uint32_t at32(const std::string &bytes, std::size_t offset) {
  uint32_t value;
  std::memcpy(&value, bytes.data() + offset, 4);
  return value;
}

TEST(WavRecorder, WritesAValidFileAfterEveryComplete) {
  std::string path = test::scratchPath("recorder.wav");
  WavRecorder recorder;
  ASSERT_TRUE(recorder.start(path, pcmFormat(11025, 1, 8)));
  std::string header = contents(path);
  ASSERT_EQ(header.size(), 44u);
  EXPECT_EQ(header.substr(0, 4), "RIFF");
  EXPECT_EQ(header.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(at32(header, 16), 16u);
  EXPECT_EQ(at32(header, 24), 11025u);
  EXPECT_EQ(header.substr(36, 4), "data");

  recorder.append("abc", 3);
  recorder.complete();
  std::string odd = contents(path);
  // 44 header, 3 data and 1 pad byte make 48. The RIFF size skips its own first 8 bytes, hence 40;
  // the data size leaves out the pad.
  EXPECT_EQ(odd.size(), 48u) << "an odd data chunk is padded";
  EXPECT_EQ(at32(odd, 4), 40u);
  EXPECT_EQ(at32(odd, 40), 3u);

  recorder.append("de", 2);
  recorder.complete();
  std::string more = contents(path);
  // The second append has to overwrite the earlier pad byte, and a new pad follows the five data
  // bytes.
  EXPECT_EQ(more.substr(44), std::string("abcde") + '\0');
  EXPECT_EQ(at32(more, 40), 5u);
}

// Appends of every size, below, at and beyond what the recorder holds back
// between writes, reach the file whole and in order.
TEST(WavRecorder, AppendsOfAnySizeArriveInOrder) {
  std::string path = test::scratchPath("recorder-sizes.wav");
  WavRecorder recorder;
  ASSERT_TRUE(recorder.start(path, pcmFormat(11025, 1, 8)));
  std::string expected;
  char next = 0;
  // The first two sizes fill exactly 65536 bytes, and all seven add up to 266610.
  for (uint32_t size : {3u, 65533u, 1u, 70000u, 65536u, 2u, 65535u}) {
    std::string block(size, '\0');
    for (char &c : block)
      c = next++;
    recorder.append(block.data(), size);
    expected += block;
  }
  recorder.complete();
  const std::string file = contents(path);
  EXPECT_EQ(at32(file, 40), expected.size());
  EXPECT_TRUE(file.substr(44, expected.size()) == expected);
  EXPECT_FALSE(recorder.lost());
  std::remove(path.c_str());
}

TEST(WavRecorder, UnwritablePathFails) {
  WavRecorder recorder;
  EXPECT_FALSE(recorder.start(test::scratchPath("no_such_dir/x.wav"), pcmFormat(11025, 1, 8)));
  EXPECT_FALSE(recorder.started());
}

} // namespace
} // namespace hx
