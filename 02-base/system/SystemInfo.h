#pragma once

#include <cstdint>
#include <string>

#include "02-base/startup/CGlobalInit.h"

// Facts about the machine for the diagnosis report and a few single flags, each found once and cached.

// Sets the large-memory flag once: at least 64 MB of physical memory.
void QueryPhysicalMemory();
bool IsLargeMemory();
// Forgets the cached memory and DirectX answers. Tests only.
void ResetSystemInfoForTest();
inline constexpr std::uint64_t kLargeMemoryBytes = 0x4000000;

// The operating system's version as the report prints it. Here the major, minor and build numbers come from the
// kernel release ("6.1.12-..." gives 6, 1, 12), the platform id is kOsPlatformOther and the extra text is the
// kernel's version string.
inline constexpr int kOsPlatformWin32s = 0;
inline constexpr int kOsPlatformWindows9x = 1;
inline constexpr int kOsPlatformNt = 2;
inline constexpr int kOsPlatformOther = 3;
void GetOsVersion(std::uint32_t& build, int& major, int& minor, int& platformId, std::string& servicePack);

// The Windows name and code of a version: "Windows XP" 9, "Windows 7 Later" 14, ... and "Unknown" 1 for a platform
// that is not Windows.
struct WindowsVersion {
  std::string text;
  int code;
};
WindowsVersion ClassifyWindowsVersion(int platformId, int major, int minor);
// The running system's code and text; an unknown platform is not cached and asked again next time.
int GetWindowsVersionCode();
std::string GetWindowsVersionText();

// The running system for the report: "Linux 6.1.0-18-amd64 (x86_64)".
std::string GetOsText();
// The processor's model name, or the vendor name when the system does not tell it.
std::string GetCpuModelText();

// DirectX does not exist here: the version is none, "No DirectX installed", code 0.
void DetectDirectXVersion();
const std::string& GetDirectXVersionText();
// Its start-up row (the program's table constructs it before main and destroys it at exit).
extern const CGlobalInit kSystemInfoTextGlobal;
int GetDirectXVersionCode();

// A file version: the most and the least significant 32-bit words (a.b.c.d is a<<16|b, c<<16|d).
struct FileVersion {
  std::uint32_t mostSignificant = 0;
  std::uint32_t leastSignificant = 0;
};
inline constexpr std::int32_t kResultOk = 0;
inline constexpr std::int32_t kResultFail = static_cast<std::int32_t>(0x80004005u);
inline constexpr std::int32_t kResultInvalidArg = static_cast<std::int32_t>(0x80070057u);
// Files carry no version resources here: kResultFail for every file, kResultInvalidArg for a null argument.
std::int32_t GetFileVersion(const char* path, FileVersion* version);
// The sign of (file - reference), comparing the most significant words first.
int CompareVersion(const FileVersion& file, const FileVersion& reference);
