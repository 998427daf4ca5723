/*
 * Takes a snapshot of the computer for the start-up check: time, system, folders, processor,
 * memory, drives, display, sound and the program's own module. Values come from the platform layer
 * and from the environment source, and texts the platform gives in UTF-8 are converted to code
 * page 932 on the way in. A query that fails leaves its entry empty, absent or at its default, and
 * gathering goes on.
 */
#include "07-app/diagnosis/DiagnosisFacts.h"

#include <algorithm>
#include <ctime>
#include <limits>
#include <optional>

#include "01-platform/CodePage.h"
#include "01-platform/CpuId.h"
#include "01-platform/FileSystem.h"
#include "01-platform/HostFacts.h"
#include "01-platform/SystemError.h"
#include "01-platform/SystemInfo.h"
#include "01-platform/SystemMemory.h"
#include "02-base/path/CPath.h"
#include "02-base/path/ProgramFolder.h"
#include "02-base/system/SystemInfo.h"
#include "07-app/userdata/UserDataFolder.h"

namespace {

// A path that cannot be converted gives an empty string, and no separator is added to it, so a
// failure does not look like a root folder.
std::string EngineFolder(const std::string& host, bool trailingSeparator) {
  std::string folder = platform::ToEnginePath(host).value_or(std::string());
  if (trailingSeparator && !folder.empty() && folder.back() != '\\') {
    folder += '\\';
  }
  return folder;
}

// The computer name as the system reports it: at most 15 characters.
std::string ComputerName() {
  std::string name = platform::QueryHostName();
  if (name.size() > 15) {
    name.resize(15);
  }
  return platform::Utf8ToCp932(name);
}

}  // namespace

DiagnosisFacts GatherDiagnosisFacts() {
  DiagnosisFacts facts;
  const std::time_t now = std::time(nullptr);
  // Zeroed in case the conversion fails: the date then reads year 1900, month 1, day 0 instead of
  // random values.
  std::tm local{};
  if (const std::tm* converted = std::localtime(&now)) {
    local = *converted;
  }
  // tm_year counts from 1900 and tm_mon from 0, so 100 and 0 stand for January 2000.
  facts.year = local.tm_year + 1900;
  facts.month = local.tm_mon + 1;
  facts.day = local.tm_mday;
  facts.hour = local.tm_hour;
  facts.minute = local.tm_min;
  facts.second = local.tm_sec;
  facts.computerName = ComputerName();

  GetOsVersion(facts.osBuild, facts.osMajor, facts.osMinor, facts.osPlatformId, facts.osExtra);
  // Converted in place, so this must happen exactly once, after GetOsVersion has filled it.
  facts.osExtra = platform::Utf8ToCp932(facts.osExtra);
  facts.osText = platform::Utf8ToCp932(GetOsText());
  // Linux is the system this program is made for, and it speaks Unicode throughout.
  facts.osSupported = platform::QueryOsRelease().sysname == "Linux";
  facts.unicodeOs = facts.osSupported;

  IEnvironmentSource& environment = GetEnvironmentSource();
  facts.mediaVersionText = platform::Utf8ToCp932(environment.MediaVersionText());

  // The system's own folders: the root in the Windows folder's place, the shared libraries in the system
  // folder's.
  facts.windowsFolder = EngineFolder("/", false);
  facts.systemFolder = EngineFolder("/usr/lib", false);
  facts.tempFolder = EngineFolder(platform::QueryTempFolder(), true);
  facts.currentFolder = EngineFolder(platform::QueryCurrentFolder(), false);
  facts.baseFolder = GetBaseDirectory();
  for (int kind : {kUserDataProgramFolder, kUserDataBaseFolder, kUserDataAppData, kUserDataMyDocuments,
                   kUserDataSavedGames, kUserDataProgramFiles, kUserDataRegistry}) {
    facts.userDataFolders.emplace_back(kind, GetUserDataFolder(kSystemDataTable, kind));
  }
  facts.activeUserDataFolder = GetSystemDataFolder();

  facts.hasCpuId = platform::HasCpuId();
  facts.cpu = GetCpuInfo();
  facts.totalMemory = platform::TotalPhysicalMemoryBytes();
  facts.freeMemory = platform::AvailablePhysicalMemoryBytes();

  // The root file system is drive Z:, as in every path of the program.
  if (const std::optional<platform::VolumeInfo> root = platform::QueryVolume("/")) {
    facts.drives.push_back({EngineFolder("/", true), root->type, root->totalBytes, root->freeBytes});
  }
  // Needs both the host path and its volume. If either is missing, programDriveType keeps its
  // default.
  const std::optional<std::string> programFolder = platform::ToHostPath(GetProgramDirectory());
  if (programFolder) {
    if (const std::optional<platform::VolumeInfo> volume = platform::QueryVolume(*programFolder)) {
      facts.programDriveType = volume->type;
    }
  }

  facts.display = environment.QueryDisplay();
  // Queried whatever the sound setting says; RunDiagnosis decides whether the answer is used.
  facts.sound = environment.QuerySound();

  CPath module;
  facts.moduleKnown = GetModuleFileNameCompat(module) != 0;
  if (facts.moduleKnown) {
    facts.modulePath = module.GetFullPath();
  } else {
    // Read straight after the failed call, before another system call can replace the error.
    facts.moduleError = platform::LastSystemError();
  }
  return facts;
}

int MegaBytes(std::uint64_t bytes) {
  // Shifting by 20 divides by 1048576 and drops the remainder. The limit is applied before the
  // cast, so sizes from 2^51 bytes up give the largest int instead of a negative number.
  return static_cast<int>(std::min<std::uint64_t>(bytes >> 20, std::numeric_limits<int>::max()));
}
