/*
 * Opens waves from the program's resources, once by number and once by name, and checks the header
 * fields, the frame count and the name given to the record. Ids that do not exist must give the
 * resource error and leave the out pointer null; that test is built everywhere, the opening one
 * only on Windows.
 */
#include "hxwavemix.h"
#include "mixer/wave/open_wave.h"
#include "mixer/wave/wave_record.h"

#include <cstdint>
#include <cstdio>
#include <gtest/gtest.h>

namespace hx {
namespace {

const void *resourceNumber(uintptr_t number) { return reinterpret_cast<const void *>(number); }

#ifdef _WIN32
// The test program carries chime8.wav as WAVE resources 7 and "CHIME"; a
// null module is the program itself.
TEST(WaveResource, OpensInPlaceByNumberOrName) {
  for (const void *name : {resourceNumber(7), static_cast<const void *>("CHIME")}) {
    WaveData *wave = nullptr;
    ASSERT_EQ(openWave(name, nullptr, HXWaveOpen_Resource, &wave), 0);
    EXPECT_EQ(wave->formatTag, 1);
    EXPECT_EQ(wave->samplesPerSec, 8000u);
    EXPECT_EQ(wave->bitsPerSample, 8);
    EXPECT_EQ(sourceOf(*wave)->frameCount(), 80u);
    WaveBlockHeader header = wave->header;
    EXPECT_EQ(header.bufferLength, 80u);
    char expected[16];
    // The name shows the low 16 bits of the id as a number: 7 gives "res#7", while for "CHIME"
    // they come from the string's address.
    std::snprintf(expected, sizeof expected, "res#%u", unsigned(reinterpret_cast<uintptr_t>(name) & 0xFFFF));
    EXPECT_STREQ(wave->name, expected);
    destroyWaveRecord(wave);
  }
}
#endif

TEST(WaveResource, MissingResourcesFailWith15) {
  WaveData *wave = nullptr;
  EXPECT_EQ(openWave(resourceNumber(9), nullptr, HXWaveOpen_Resource, &wave), HXMixError_ResourceNotFound);
  EXPECT_EQ(openWave("NOSUCHWAVE", nullptr, HXWaveOpen_Resource, &wave), HXMixError_ResourceNotFound);
  EXPECT_EQ(wave, nullptr);
}

} // namespace
} // namespace hx
