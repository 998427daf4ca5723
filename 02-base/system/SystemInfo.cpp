/*
 * Gathers system facts as texts and numeric codes. The memory and DirectX answers are kept behind
 * flags that mark the query as done, and their getters do not start it, so the query must run
 * first. The OS and processor texts are built anew at each call. The Windows code and text come
 * from GetOsVersion passed through ClassifyWindowsVersion; the platform id set there leads to
 * "Unknown" and code 1.
 */
#include "02-base/system/SystemInfo.h"

#include <charconv>

#include "01-platform/SystemInfo.h"
#include "01-platform/SystemMemory.h"
#include "02-base/startup/CGlobalSlot.h"
#include "02-base/system/CpuInfo.h"
#include "02-base/text/SjisString.h"

namespace {

bool gMemoryQueried = false;
bool gLargeMemory = false;

// Code 1 is what ClassifyWindowsVersion gives an unknown platform, so it also serves as the value
// before the first query.
int gWindowsVersionCode = 1;
bool gWindowsVersionKnown = false;

bool gDirectXDetected = false;
constinit CGlobalSlot<std::string> gDirectXTextSlot;
int gDirectXCode = 0;

// Reads a decimal number at pos and steps past it and one following '.'; 0 when there is none.
std::uint32_t ReadVersionPart(const std::string& text, std::size_t& pos) {
  std::uint32_t value = 0;
  const char* begin = text.data() + pos;
  const char* end = text.data() + text.size();
  const auto [next, error] = std::from_chars(begin, end, value);
  // On failure pos stays where it is: "6.1-rc" gives 6, then 1, then 0, because '-' starts no
  // unsigned number. A number too large for 32 bits also gives 0.
  if (error != std::errc()) {
    return 0;
  }
  pos = static_cast<std::size_t>(next - text.data());
  if (pos < text.size() && text[pos] == '.') {
    ++pos;
  }
  return value;
}

}  // namespace

constinit const CGlobalInit kSystemInfoTextGlobal =
    GlobalSlotInit<gDirectXTextSlot>("a text of the system information");

void QueryPhysicalMemory() {
  if (gMemoryQueried) {
    return;
  }
  gMemoryQueried = true;
  gLargeMemory = platform::TotalPhysicalMemoryBytes() >= kLargeMemoryBytes;
}

bool IsLargeMemory() { return gLargeMemory; }

void ResetSystemInfoForTest() {
  gMemoryQueried = false;
  gLargeMemory = false;
  gWindowsVersionCode = 1;
  gWindowsVersionKnown = false;
  gDirectXDetected = false;
  gDirectXTextSlot.Get().clear();
  gDirectXCode = 0;
}

void GetOsVersion(std::uint32_t& build, int& major, int& minor, int& platformId, std::string& servicePack) {
  const platform::OsRelease os = platform::QueryOsRelease();
  std::size_t pos = 0;
  // Each read moves pos on, so the three calls must stay in this order. The mask keeps major and
  // minor within 16 bits.
  major = static_cast<int>(ReadVersionPart(os.release, pos) & 0xFFFFu);
  minor = static_cast<int>(ReadVersionPart(os.release, pos) & 0xFFFFu);
  build = ReadVersionPart(os.release, pos);
  platformId = kOsPlatformOther;
  servicePack = os.version;
}

// Versions without an entry of their own fall to a catch-all of their platform: on kOsPlatformNt,
// 6.2 gives "Windows 7 Later" with 14, while 4.0 gives "WindowsNT 4.0" with 7.
WindowsVersion ClassifyWindowsVersion(int platformId, int major, int minor) {
  switch (platformId) {
    case kOsPlatformWin32s:
      return {"Windows 3.1", 2};
    case kOsPlatformWindows9x:
      if (major != 4) {
        return {FormatString("Windows %d.%d", major, minor), 0};
      }
      switch (minor) {
        case 0:
          return {"Windows 95", 3};
        case 10:
          return {"Windows 98", 4};
        case 90:
          return {"Windows Me", 5};
        default:
          return {"Windows Me Later", 6};
      }
    case kOsPlatformNt:
      if (major == 5) {
        switch (minor) {
          case 0:
            return {"Windows 2000", 8};
          case 1:
            return {"Windows XP", 9};
          case 2:
            return {"Windows Server 2003", 10};
          default:
            return {"Windows XP Later", 11};
        }
      }
      if (major == 6) {
        switch (minor) {
          case 0:
            return {"Windows Vista", 12};
          case 1:
            return {"Windows 7", 13};
          default:
            return {"Windows 7 Later", 14};
        }
      }
      return {FormatString("WindowsNT %d.%d", major, minor), 7};
    default:
      return {"Unknown", 1};
  }
}

namespace {

WindowsVersion RunningWindowsVersion() {
  std::uint32_t build = 0;
  int major = 0;
  int minor = 0;
  int platformId = 0;
  std::string servicePack;
  GetOsVersion(build, major, minor, platformId, servicePack);
  return ClassifyWindowsVersion(platformId, major, minor);
}

}  // namespace

int GetWindowsVersionCode() {
  if (!gWindowsVersionKnown) {
    const WindowsVersion version = RunningWindowsVersion();
    gWindowsVersionCode = version.code;
    gWindowsVersionKnown = version.code != 1;
  }
  return gWindowsVersionCode;
}

std::string GetWindowsVersionText() { return RunningWindowsVersion().text; }

std::string GetOsText() {
  const platform::OsRelease os = platform::QueryOsRelease();
  // Without a system name the whole text is "Unknown"; without a machine name only the bracketed
  // part is dropped.
  if (os.sysname.empty()) {
    return "Unknown";
  }
  return os.sysname + " " + os.release + (os.machine.empty() ? std::string() : " (" + os.machine + ")");
}

std::string GetCpuModelText() {
  std::string model = platform::QueryCpuModelName();
  // GetCpuName runs the detection itself, so this fallback needs no earlier DetectCpu.
  return model.empty() ? GetCpuName() : model;
}

void DetectDirectXVersion() {
  if (gDirectXDetected) {
    return;
  }
  gDirectXDetected = true;
  gDirectXTextSlot.Get() = "No DirectX installed";
  gDirectXCode = 0;
}

const std::string& GetDirectXVersionText() { return gDirectXTextSlot.Get(); }

int GetDirectXVersionCode() { return gDirectXCode; }

std::int32_t GetFileVersion(const char* path, FileVersion* version) {
  // The version record is left untouched on both paths, so a caller must check the result before
  // reading it.
  if (path == nullptr || version == nullptr) {
    return kResultInvalidArg;
  }
  return kResultFail;
}

int CompareVersion(const FileVersion& file, const FileVersion& reference) {
  if (file.mostSignificant != reference.mostSignificant) {
    return file.mostSignificant < reference.mostSignificant ? -1 : 1;
  }
  if (file.leastSignificant != reference.leastSignificant) {
    return file.leastSignificant < reference.leastSignificant ? -1 : 1;
  }
  return 0;
}
