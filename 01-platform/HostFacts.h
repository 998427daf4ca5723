#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// Facts about the computer for the diagnosis report. Paths are host paths (UTF-8, '/').

// The computer's name (the host name), empty when the system does not tell.
std::string QueryHostName();

// The kind of a file system as Windows names drive kinds.
enum DriveType : int {
  DRIVE_UNKNOWN = 0,
  DRIVE_NO_ROOT_DIR = 1,
  DRIVE_REMOVABLE = 2,
  DRIVE_FIXED = 3,
  DRIVE_REMOTE = 4,
  DRIVE_CDROM = 5,
  DRIVE_RAMDISK = 6,
};

// The file system holding the path: its kind (network file systems are remote, ISO 9660 and UDF are CD-ROMs,
// memory file systems RAM disks, everything else fixed) and its size. Nothing when the path names nothing.
struct VolumeInfo {
  int type = DRIVE_UNKNOWN;
  std::uint64_t totalBytes = 0;
  std::uint64_t freeBytes = 0;
};
std::optional<VolumeInfo> QueryVolume(const std::string& hostPath);

// The working folder of the process, empty when it cannot be named.
std::string QueryCurrentFolder();
// The folder for temporary files: $TMPDIR when it is absolute, else /tmp.
std::string QueryTempFolder();

}  // namespace platform
