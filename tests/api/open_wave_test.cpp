/*
 * Opens waves from files, mappings, caller memory, streams and, on Windows, an mmio stream, then
 * checks either the record that comes back or the refusal and its stored error. The tests share
 * one ramp of sample bytes, which is handed over directly or wrapped as a RIFF image, so
 * expectDescribes can compare a record with the same bytes whatever its source. A refused open
 * goes through expectFails, which reads the last error straight after the call. Each successful
 * open is paired with HXWaveMixFreeWave, and the fixture removes the files written through it.
 */
#include "hxwavemix.h"

#include "tests/support/test_env.h"
#include "tests/support/wav_builder.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

#ifdef _WIN32
#include <windows.h>

#include <mmsystem.h>
#else
#include <sys/stat.h>
#endif

namespace {

using hx::test::Bytes;

const Bytes samples = hx::test::rampSamples16(22050); // 44,100 bytes
const Bytes stereo16 = hx::test::formatBody(1, 2, 11025, 16);
// Built from the two constants' values above, so it must stay below `samples`. At 4 bytes a stereo
// frame, the 44,100 bytes make 11,025 frames, one second at this rate.
const Bytes image = hx::test::pcmWave(2, 11025, 16, samples);

class OpenWave : public ::testing::Test {
protected:
  // Called for its side effect: reading the last error clears it, so an error left by an earlier
  // test cannot reach this one.
  void SetUp() override { HXWaveMixGetLastError(); }
  void TearDown() override {
    for (const std::string &path : files_)
      std::remove(path.c_str());
  }
  std::string writeWave(const std::string &name, const Bytes &bytes) {
    std::string path = hx::test::scratchPath(name);
    hx::test::writeFile(path, std::string(bytes.begin(), bytes.end()));
    // A name written twice is listed twice; the second removal then finds nothing, and its result
    // is ignored.
    files_.push_back(path);
    return path;
  }
  // Opening fails with that last error and no record.
  void expectFails(const void *name, uint32_t flags, uint32_t error) {
    EXPECT_EQ(HXWaveMixOpenWave(nullptr, name, nullptr, flags), nullptr) << flags;
    // Must directly follow the open. The read also clears the error, so consecutive expectations
    // do not see each other's.
    EXPECT_EQ(HXWaveMixGetLastError(), error) << flags;
  }

private:
  std::vector<std::string> files_;
};

// The public first 64 bytes of a record over `samples`.
void expectDescribes(const WaveData &wave, const char *name, const Bytes &format, const void *inPlace = nullptr) {
  // The record itself starts with the 16 format bytes; the copy behind wave.format is compared
  // separately at the end.
  EXPECT_EQ(std::memcmp(&wave, format.data(), 16), 0);
  WaveBlockHeader header = wave.header;
  // A failed ASSERT leaves only this helper; the calling test carries on and still frees the wave.
  ASSERT_NE(header.data, nullptr);
  EXPECT_EQ(header.bufferLength, samples.size());
  EXPECT_EQ(std::memcmp(header.data, samples.data(), samples.size()), 0);
  // The OR is zero only if every one of these fields is zero.
  EXPECT_EQ(header.bytesRecorded | header.flags | header.loops | header.user | header.reserved, 0u);
  EXPECT_EQ(header.next, nullptr);
  // Passed only where the record must point at the caller's own bytes; otherwise just the contents
  // are compared.
  if (inPlace) {
    EXPECT_EQ(static_cast<const void *>(header.data), inPlace);
  }
  EXPECT_STREQ(wave.name, name);
  // At most 15 characters fit in front of this terminator, which is why long names are cut to
  // their tail.
  EXPECT_EQ(wave.name[15], '\0');
  EXPECT_EQ(std::memcmp(wave.format, format.data(), 16), 0);
}

TEST_F(OpenWave, FileCopiesTheSamplesAndNamesTheWaveByTheNamesTail) {
  std::string path = writeWave("open-file.wav", image);
  // The extra bit above the low byte must not change the kind: this still opens as a file.
  WaveData *wave = HXWaveMixOpenWave(nullptr, path.c_str(), nullptr, HXWaveOpen_File | 0x0100);
  ASSERT_NE(wave, nullptr);
  // The path needs at least 15 characters, or the subtraction wraps and substr throws.
  // "open-file.wav" has 13, so the scratch directory's part has to supply the rest.
  expectDescribes(*wave, path.substr(path.size() - 15).c_str(), stereo16);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(wave->header.data) % 8, 0u);
  EXPECT_EQ(HXWaveMixFreeWave(nullptr, wave), 0u);
  EXPECT_EQ(HXWaveMixGetLastError(), 0u);
}

TEST_F(OpenWave, LongAndShortNamesKeepTheirLast15Characters) {
  std::filesystem::create_directories(hx::test::scratchPath("dir1/dir2"));
  std::string longName = "dir1/dir2/long-name.wav"; // relative: the tail includes a separator
  // Written through scratchPath but opened below by the bare relative name, so both must lead to
  // the same file.
  writeWave(longName, image);
  writeWave("short.wav", image);
  for (uint32_t kind : {HXWaveOpen_File, HXWaveOpen_MappedFile}) {
    WaveData *wave = HXWaveMixOpenWave(nullptr, longName.c_str(), nullptr, kind);
    ASSERT_NE(wave, nullptr) << kind;
    // Exactly 15 characters: the cut falls inside "dir2" and keeps its last digit and the
    // separator.
    EXPECT_STREQ(wave->name, "2/long-name.wav");
    HXWaveMixFreeWave(nullptr, wave);
    wave = HXWaveMixOpenWave(nullptr, "short.wav", nullptr, kind);
    ASSERT_NE(wave, nullptr) << kind;
    EXPECT_STREQ(wave->name, "short.wav");
    HXWaveMixFreeWave(nullptr, wave);
  }
}

TEST_F(OpenWave, MappedFileReadsTheFileInPlace) {
  std::string path = writeWave("open-mapped.wav", image);
  WaveData *wave = HXWaveMixOpenWave(nullptr, path.c_str(), nullptr, HXWaveOpen_MappedFile);
  ASSERT_NE(wave, nullptr);
  expectDescribes(*wave, path.substr(path.size() - 15).c_str(), stereo16);
  EXPECT_EQ(HXWaveMixFreeWave(nullptr, wave), 0u);
}

TEST_F(OpenWave, MemoryBorrowsTheCallersBytesAndCopiesOnlyTheFormat) {
  Bytes format = hx::test::formatBody(1, 2, 22050, 16);
  format.push_back(0x77); // an extra count the PCM copy must not read
  WaveMemoryDesc desc{format.data(), samples.data(), uint32_t(samples.size()), 300};
  WaveData *wave = HXWaveMixOpenWave(nullptr, &desc, nullptr, HXWaveOpen_Memory);
  ASSERT_NE(wave, nullptr);
  expectDescribes(*wave, "mem#300", format, samples.data());
  EXPECT_NE(wave->format, static_cast<const void *>(format.data()));
  const uint8_t *copied = static_cast<const uint8_t *>(wave->format);
  // Had the count been taken from the caller's bytes, the 0x77 would show up here.
  EXPECT_EQ(copied[16] | copied[17], 0);
  EXPECT_EQ(HXWaveMixFreeWave(nullptr, wave), 0u);
}

// Never reset, so the zero expected below holds only while no other test lets countFill run.
int fillCalls = 0;
void HXCALLBACK countFill(void *, uint32_t, uint32_t) { ++fillCalls; }

// Samples are used where they lie at any address: the readers load them
// with loads that need no alignment.
TEST_F(OpenWave, MemoryReadsSamplesInPlaceAtAnyAlignment) {
  const uint32_t length = uint32_t(samples.size());
  // 44,100 / 4 + 2 is 11,027 words, or 44,108 bytes, enough for the samples at the largest offset,
  // 3, which end at 44,103.
  std::vector<uint32_t> held(length / 4 + 2); // on a 4-byte boundary
  uint8_t *base = reinterpret_cast<uint8_t *>(held.data());
  for (const Bytes &format : {hx::test::formatBody(3, 1, 22050, 32), hx::test::formatBody(1, 1, 22050, 16)})
    for (int offset : {0, 1, 2, 3}) {
      std::memcpy(base + offset, samples.data(), length);
      WaveMemoryDesc desc{format.data(), base + offset, length, 5};
      WaveData *wave = HXWaveMixOpenWave(nullptr, &desc, nullptr, HXWaveOpen_Memory);
      ASSERT_NE(wave, nullptr);
      // Equal addresses prove that no aligned copy was made, even at odd offsets.
      EXPECT_EQ(wave->header.data, reinterpret_cast<const char *>(base + offset)) << offset;
      EXPECT_EQ(HXWaveMixFreeWave(nullptr, wave), 0u);
    }
}

// A rate beyond any the mixer plays is refused where the header enters.
TEST_F(OpenWave, AbsurdSampleRatesAreRefused) {
  // At 2 bytes a frame this is 72,000,000 bytes a second, which still fits 32 bits, so the rate
  // itself is refused and not a wrapped product.
  Bytes fast = hx::test::formatBody(1, 1, 36000000, 16);
  WaveMemoryDesc desc{fast.data(), samples.data(), uint32_t(samples.size()), 5};
  expectFails(&desc, HXWaveOpen_Memory, HXMixError_BadValue);
  std::string path = writeWave("open-fast.wav", hx::test::pcmWave(1, 36000000, 16, samples));
  expectFails(path.c_str(), HXWaveOpen_File, HXMixError_BadValue);
  expectFails(path.c_str(), HXWaveOpen_MappedFile, HXMixError_BadValue);
}

TEST_F(OpenWave, StreamMakesItsOwnBufferAndCallsNothingYet) {
  WaveStreamDesc desc{stereo16.data(), 4096, countFill, 42, 2};
  WaveData *wave = HXWaveMixOpenWave(nullptr, &desc, nullptr, HXWaveOpen_Stream);
  ASSERT_NE(wave, nullptr);
  EXPECT_STREQ(wave->name, "istr#2");
  WaveBlockHeader header = wave->header;
  EXPECT_NE(header.data, nullptr);
  EXPECT_EQ(header.bufferLength, 4096u);
  EXPECT_EQ(fillCalls, 0);
  EXPECT_EQ(HXWaveMixFreeWave(nullptr, wave), 0u);
}

TEST_F(OpenWave, RefusedKindsAndBadNames) {
  std::string empty;
  expectFails(empty.c_str(), HXWaveOpen_File, HXMixError_CannotOpen);
  expectFails(empty.c_str(), HXWaveOpen_MappedFile, HXMixError_CannotOpen);
  std::string missing = hx::test::scratchPath("no-such-file.wav");
  expectFails(missing.c_str(), HXWaveOpen_File, HXMixError_CannotOpen);
  expectFails(missing.c_str(), HXWaveOpen_MappedFile, HXMixError_CannotOpen);
  std::string directory = hx::test::scratchPath("");
  expectFails(directory.c_str(), HXWaveOpen_File, HXMixError_CannotOpen);
  expectFails(image.data(), 18, HXMixError_NotSupported);
  // The low byte is 0x12, which is 18 again, so the higher bits do not rescue a refused kind.
  expectFails(image.data(), 0x0312, HXMixError_NotSupported);
  for (uint32_t kind : {0u, 3u, 5u, 7u, 9u, 15u, 19u, 255u})
    expectFails(image.data(), kind, HXMixError_NotSupported);

  WaveMemoryDesc memory{nullptr, samples.data(), uint32_t(samples.size()), 1};
  // The samples are valid here; the null format alone causes the refusal, and it is reported as
  // NoMemory, not BadValue.
  expectFails(&memory, HXWaveOpen_Memory, HXMixError_NoMemory);
  WaveStreamDesc stream{nullptr, 4096, nullptr, 0, 1};
  expectFails(&stream, HXWaveOpen_Stream, HXMixError_NoMemory);

  // A null name stores no error at all.
  HXWaveMixActivate(nullptr, 1); // leaves 2 behind
  // Kinds 0 and 18 are refused with NotSupported when a name is given, so their silence here shows
  // that the null name is checked before the kind.
  for (uint32_t kind : {1u, 2u, 4u, 8u, 16u, 17u, 18u, 0u})
    EXPECT_EQ(HXWaveMixOpenWave(nullptr, nullptr, nullptr, kind), nullptr);
  EXPECT_EQ(HXWaveMixGetLastError(), 2u);
}

#ifndef _WIN32
// A FIFO would hold the open until a writer came: it is no regular file and
// is refused at once.
TEST_F(OpenWave, AFifoIsRefusedWithoutWaitingForAWriter) {
  const std::string path = hx::test::scratchPath("open-fifo.wav");
  // mkfifo fails if the path exists, so a leftover from an interrupted run is cleared first. The
  // FIFO is not in files_, hence the removal by hand at the end.
  std::remove(path.c_str());
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  expectFails(path.c_str(), HXWaveOpen_File, HXMixError_CannotOpen);
  expectFails(path.c_str(), HXWaveOpen_MappedFile, HXMixError_CannotOpen);
  std::remove(path.c_str());
}
#endif

TEST_F(OpenWave, BadRiffFilesFailWith17) {
  Bytes avi = hx::test::riff({hx::test::chunk("fmt ", stereo16)}, "AVI ");
  Bytes shortData = image;
  // The data chunk still announces 44,100 bytes, but only 44,098 follow.
  shortData.resize(shortData.size() - 2);
  Bytes text = {'h', 'e', 'l', 'l', 'o'};
  for (const Bytes *bytes : {&avi, &shortData, &text}) {
    // Each round rewrites the same path, so on Windows the refused mapping must already have let
    // go of the file.
    std::string path = writeWave("bad-riff.wav", *bytes);
    expectFails(path.c_str(), HXWaveOpen_File, HXMixError_BadRiff);
    expectFails(path.c_str(), HXWaveOpen_MappedFile, HXMixError_BadRiff);
  }
  // An empty file has no RIFF form to read, and cannot be mapped either way.
  std::string path = writeWave("empty.wav", Bytes{});
  expectFails(path.c_str(), HXWaveOpen_File, HXMixError_BadRiff);
  expectFails(path.c_str(), HXWaveOpen_MappedFile, HXMixError_BadRiff);
}

TEST_F(OpenWave, FreeWaveWithABadSessionLeavesTheWave) {
  WaveMemoryDesc desc{stereo16.data(), samples.data(), uint32_t(samples.size()), 1};
  WaveData *wave = HXWaveMixOpenWave(nullptr, &desc, nullptr, HXWaveOpen_Memory);
  ASSERT_NE(wave, nullptr);
  // 128 readable bytes, so the session check has real memory to inspect before it refuses.
  uint16_t notASession[64] = {};
  // The returned code, 5, and the stored error, 2, are separate numbers.
  EXPECT_EQ(HXWaveMixFreeWave(reinterpret_cast<HXSESSION>(notASession), wave), 5u);
  EXPECT_EQ(HXWaveMixGetLastError(), 2u);
  // Reading the name relies on the refused call having left the record allocated; the free with a
  // null session then releases it.
  EXPECT_STREQ(wave->name, "mem#1");
  EXPECT_EQ(HXWaveMixFreeWave(nullptr, wave), 0u);
}

#ifdef _WIN32
TEST_F(OpenWave, MmioOpensTheCallersStream) {
  // MMIOINFO takes a writable buffer and `image` is const, so the test lends a copy, which must
  // outlive the open.
  Bytes bytes = image;
  MMIOINFO info{};
  info.fccIOProc = FOURCC_MEM;
  info.pchBuffer = reinterpret_cast<HPSTR>(bytes.data());
  info.cchBuffer = LONG(bytes.size());
  WaveData *wave = HXWaveMixOpenWave(nullptr, &info, nullptr, HXWaveOpen_Mmio);
  ASSERT_NE(wave, nullptr);
  expectDescribes(*wave, "", stereo16);
  // The samples start at 44: 12 bytes of RIFF header, 24 of format chunk and 8 of data chunk
  // header.
  EXPECT_NE(static_cast<const void *>(wave->header.data), bytes.data() + 44); // copied
  EXPECT_EQ(HXWaveMixFreeWave(nullptr, wave), 0u);

  MMIOINFO unopenable{};
  // No I/O procedure is installed under this code, so mmio cannot open the stream.
  unopenable.fccIOProc = mmioFOURCC('N', 'O', 'N', 'E');
  expectFails(&unopenable, HXWaveOpen_Mmio, HXMixError_CannotOpen);
}

#else
TEST_F(OpenWave, WithoutModuleResourcesOrMmioThoseKindsFail) {
  expectFails("7", HXWaveOpen_Resource, HXMixError_ResourceNotFound);
  // Any non-null pointer would do; a null one would return without storing an error.
  expectFails(image.data(), HXWaveOpen_Mmio, HXMixError_CannotOpen);
}
#endif

} // namespace
