#include "mixer/wave/mapped_wave_source.h"

#include "mixer/platform/file_stream.h"
#include "mixer/wave/open_wave.h"
#include "mixer/wave/wave_record.h"
#include "tests/support/test_env.h"
#include "tests/support/wav_builder.h"

#include <cctype>
#include <cstdio>
#include <gtest/gtest.h>
#include <string>

#ifdef _WIN32
#include <windows.h>
#endif

namespace hx {
namespace {

TEST(DriveMask, OneBitForTheDriveLetterOfAFullPath) {
  struct Case {
    const char *path;
    uint32_t mask;
  };
  const Case cases[] = {{"C:\\sounds\\a.wav", 1u << 2},
                        {"a:\\x.wav", 1u},
                        {"z:x.wav", 1u << 25},
                        {"\\\\server\\share\\a.wav", 0},
                        {"/usr/share/a.wav", 0},
                        {"1:\\x", 0},
                        {"[:\\x", 0},
                        {"", 0},
                        {"C", 0}};
  for (const Case &c : cases)
    EXPECT_EQ(driveMaskOfPath(c.path), c.mask) << c.path;
}

// Only local fixed disks count: a drive letter with no drive behind it (as a
// removable, remote or optical drive's) does not.
TEST(FixedDrives, AreTheLocalDisksAmongTheMask) {
#ifdef _WIN32
  char here[MAX_PATH];
  ASSERT_GT(GetCurrentDirectoryA(MAX_PATH, here), 2u);
  const uint32_t scratchDrive = driveMaskOfPath(here);
  ASSERT_NE(scratchDrive, 0u);
  ASSERT_EQ(GetDriveTypeA((std::string(1, here[0]) + ":\\").c_str()), UINT(DRIVE_FIXED));
  const uint32_t missing = ~GetLogicalDrives() & ((1u << 26) - 1);
  ASSERT_NE(missing, 0u);
  const uint32_t oneMissing = missing & (~missing + 1);
  EXPECT_EQ(fixedDrives(scratchDrive), scratchDrive);
  EXPECT_EQ(fixedDrives(oneMissing), 0u);
  EXPECT_EQ(fixedDrives(scratchDrive | oneMissing), scratchDrive);
  EXPECT_EQ(fixedDrives(0), 0u);
#else
  EXPECT_EQ(fixedDrives(~0u), 0u); // no drive letters here
#endif
}

// Mapped waves carry the drive bit of their full path; a relative name is
// completed first. Other kinds always carry 0.
TEST(MappedWaveSource, CarriesTheDriveBitOfItsFullPath) {
  std::string path = test::scratchPath("mapped-drive.wav");
  test::Bytes image = test::pcmWave(1, 8000, 8, test::Bytes(100, 0x80));
  test::writeFile(path, std::string(image.begin(), image.end()));
  for (uint32_t kind : {HXWaveOpen_MappedFile, HXWaveOpen_File}) {
    WaveData *wave = nullptr;
    ASSERT_EQ(openWave("mapped-drive.wav", nullptr, kind, &wave), 0);
#ifdef _WIN32
    uint32_t expected = kind == HXWaveOpen_MappedFile ? 1u << (std::toupper(path[0]) - 'A') : 0;
#else
    uint32_t expected = 0;         // POSIX paths have no drive letters
#endif
    EXPECT_EQ(sourceOf(*wave)->driveMask(), expected);
    EXPECT_EQ(sourceOf(*wave)->frameCount(), 100u);
    destroyWaveRecord(wave);
  }
  std::remove(path.c_str());
}

} // namespace
} // namespace hx
