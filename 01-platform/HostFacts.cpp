/*
 * Asks the operating system for the host name, the volume behind a path and the working and
 * temporary folders, keeping nothing between calls.
 */
#include "01-platform/HostFacts.h"

#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

namespace platform {

std::string QueryHostName() {
  // One byte less than the buffer is offered below, because gethostname may leave a cut-off name
  // without an end; the zeroed last byte then ends it.
  char name[HOST_NAME_MAX + 1] = {};
  if (gethostname(name, sizeof name - 1) != 0) {
    return {};
  }
  return name;
}

namespace {

int DriveTypeOf(unsigned long magic) {
  switch (magic) {
    case 0x6969:      // NFS
    case 0x517B:      // SMB
    case 0xFE534D42:  // SMB2
    case 0xFF534D42:  // CIFS
    case 0x5346414F:  // AFS
    case 0x73757245:  // Coda
    case 0x01021997:  // 9P
      return DRIVE_REMOTE;
    case 0x9660:      // ISO 9660
    case 0x15013346:  // UDF
      return DRIVE_CDROM;
    case 0x01021994:  // tmpfs
    case 0x858458F6:  // ramfs
      return DRIVE_RAMDISK;
    default:
      return DRIVE_FIXED;
  }
}

}  // namespace

std::optional<VolumeInfo> QueryVolume(const std::string& hostPath) {
  struct statfs kind {};
  struct statvfs size {};
  // Both calls are needed: statfs gives the magic number that names the file system's kind,
  // statvfs the fragment size that its block counts are measured in.
  if (statfs(hostPath.c_str(), &kind) != 0 || statvfs(hostPath.c_str(), &size) != 0) {
    return std::nullopt;
  }
  VolumeInfo volume;
  volume.type = DriveTypeOf(static_cast<unsigned long>(kind.f_type));
  volume.totalBytes = static_cast<std::uint64_t>(size.f_blocks) * size.f_frsize;
  // f_bavail leaves out blocks reserved for the superuser. With 1000 blocks available at 4096
  // bytes this gives 4096000.
  volume.freeBytes = static_cast<std::uint64_t>(size.f_bavail) * size.f_frsize;
  return volume;
}

std::string QueryCurrentFolder() {
  char folder[PATH_MAX] = {};
  if (getcwd(folder, sizeof folder) == nullptr) {
    return {};
  }
  return folder;
}

std::string QueryTempFolder() {
  const char* temp = std::getenv("TMPDIR");
  if (temp != nullptr && temp[0] == '/') {
    return temp;
  }
  return "/tmp";
}

}  // namespace platform
