/*
 * Checks how Windows version numbers map to a text and a code, what is reported on a system that
 * is not Windows, how file versions compare, and when the large-memory flag is settled. The memory
 * test replaces the reported memory size and resets the remembered result between its two
 * thresholds.
 */
#include <gtest/gtest.h>

#include "01-platform/SystemMemory.h"
#include "02-base/system/SystemInfo.h"

namespace {

TEST(SystemInfoTest, WindowsVersionTable) {
  // Platform 2 has two fallbacks: 6.2 is above the last listed 6.x and gives "Windows 7 Later",
  // while 4.0 and 10.0 are written out as "WindowsNT" plus the number and share code 7.
  const struct {
    int platform, major, minor;
    const char* text;
    int code;
  } kCases[] = {
      {0, 3, 1, "Windows 3.1", 2},       {1, 4, 0, "Windows 95", 3},        {1, 4, 10, "Windows 98", 4},
      {1, 4, 90, "Windows Me", 5},       {1, 4, 95, "Windows Me Later", 6}, {1, 5, 2, "Windows 5.2", 0},
      {2, 5, 0, "Windows 2000", 8},      {2, 5, 1, "Windows XP", 9},        {2, 5, 2, "Windows Server 2003", 10},
      {2, 5, 3, "Windows XP Later", 11}, {2, 6, 0, "Windows Vista", 12},    {2, 6, 1, "Windows 7", 13},
      {2, 6, 2, "Windows 7 Later", 14},  {2, 4, 0, "WindowsNT 4.0", 7},     {2, 10, 0, "WindowsNT 10.0", 7},
      {3, 6, 1, "Unknown", 1},
  };
  for (const auto& c : kCases) {
    const WindowsVersion v = ClassifyWindowsVersion(c.platform, c.major, c.minor);
    EXPECT_EQ(v.text, c.text);
    EXPECT_EQ(v.code, c.code) << c.text;
  }
}

TEST(SystemInfoTest, ThisSystemIsNoWindowsAndHasNoDirectX) {
  std::uint32_t build = 99;
  // Starts below zero so that the check for a positive major version fails if the call leaves it
  // untouched.
  int major = -1;
  int minor = -1;
  int platformId = -1;
  std::string servicePack;
  GetOsVersion(build, major, minor, platformId, servicePack);
  EXPECT_EQ(platformId, kOsPlatformOther);
  EXPECT_GT(major, 0);  // the kernel release
  EXPECT_EQ(GetWindowsVersionCode(), 1);
  EXPECT_EQ(GetWindowsVersionText(), "Unknown");
  EXPECT_NE(GetOsText(), "Unknown");
  EXPECT_FALSE(GetCpuModelText().empty());

  DetectDirectXVersion();
  EXPECT_EQ(GetDirectXVersionText(), "No DirectX installed");
  EXPECT_EQ(GetDirectXVersionCode(), 0);

  FileVersion version;
  // An existing file that carries no Windows version information is a plain failure; a null path
  // has its own result code.
  EXPECT_EQ(GetFileVersion("/bin/sh", &version), kResultFail);
  EXPECT_EQ(GetFileVersion(nullptr, &version), kResultInvalidArg);
}

TEST(SystemInfoTest, CompareVersionWeighsTheMostSignificantWordFirst) {
  // The first word decides: 5.3 beats 4.8 although its second word, 0x0A280000, is smaller than
  // 0xFFFFFFFF.
  const FileVersion v5_3{0x00050003, 0x0A280000};
  const FileVersion v4_8{0x00040008, 0xFFFFFFFF};
  EXPECT_EQ(CompareVersion(v5_3, v4_8), 1);
  EXPECT_EQ(CompareVersion(v4_8, v5_3), -1);
  EXPECT_EQ(CompareVersion(v5_3, v5_3), 0);
  // The first words tie at 1, so the second words decide: 2 is below 3.
  EXPECT_EQ(CompareVersion(FileVersion{1, 2}, FileVersion{1, 3}), -1);
}

TEST(SystemInfoTest, LargeMemoryFlagIsSetOnce) {
  ResetSystemInfoForTest();
  platform::OverrideTotalPhysicalMemory(kLargeMemoryBytes - 1);
  QueryPhysicalMemory();
  EXPECT_FALSE(IsLargeMemory());
  // Without this reset the second query would keep the earlier answer.
  ResetSystemInfoForTest();
  // The limit is inclusive: exactly kLargeMemoryBytes counts as large, one byte less does not.
  platform::OverrideTotalPhysicalMemory(kLargeMemoryBytes);
  QueryPhysicalMemory();
  EXPECT_TRUE(IsLargeMemory());
  platform::OverrideTotalPhysicalMemory(kLargeMemoryBytes - 1);
  QueryPhysicalMemory();  // already known: not asked again
  EXPECT_TRUE(IsLargeMemory());
  platform::OverrideTotalPhysicalMemory(std::nullopt);
  EXPECT_GT(platform::AvailablePhysicalMemoryBytes(), 0u);
}

}  // namespace
