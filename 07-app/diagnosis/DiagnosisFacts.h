#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "02-base/system/CpuInfo.h"
#include "07-app/diagnosis/EnvironmentSource.h"

// Everything the start-up check and the diagnosis report tell about the computer, gathered at one moment. Texts
// are Shift-JIS; folders are engine paths.
struct DiagnosisFacts {
  // Local date and time.
  int year = 0;
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
  std::string computerName;

  // Operating system.
  std::string osText;  // "Linux 6.1.0-18-amd64 (x86_64)"
  int osMajor = 0;
  int osMinor = 0;
  std::uint32_t osBuild = 0;
  int osPlatformId = 0;
  std::string osExtra;  // the kernel's version string
  bool unicodeOs = false;
  bool osSupported = false;  // the check passes it

  // Media layer (in the report's "DirectX" place): empty when it cannot start.
  std::string mediaVersionText;

  // Folders.
  std::string windowsFolder;
  std::string systemFolder;
  std::string tempFolder;
  std::string currentFolder;
  std::string baseFolder;
  std::vector<std::pair<int, std::string>> userDataFolders;  // kind and system-data folder, in report order
  std::string activeUserDataFolder;

  // Processor and memory.
  bool hasCpuId = false;
  CpuInfo cpu;
  std::uint64_t totalMemory = 0;  // bytes
  std::uint64_t freeMemory = 0;

  // Drives: root ("Z:\"), kind (Windows drive type) and size in bytes.
  struct Drive {
    std::string root;
    int type = 0;
    std::uint64_t totalBytes = 0;
    std::uint64_t freeBytes = 0;
  };
  std::vector<Drive> drives;
  int programDriveType = 0;

  DisplayFacts display;
  SoundFacts sound;

  // The program file; the system's error code when its name could not be found.
  bool moduleKnown = false;
  std::string modulePath;
  std::uint32_t moduleError = 0;
};

// The facts of this computer now, the display and sound from the environment source.
DiagnosisFacts GatherDiagnosisFacts();

// Bytes as whole megabytes, saturated to an int (the report prints them with %d).
int MegaBytes(std::uint64_t bytes);
