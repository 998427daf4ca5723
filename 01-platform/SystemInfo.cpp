/*
 * Reads the system's uname fields and the processor's model name, giving empty strings instead of
 * an error when either cannot be had.
 */
#include "01-platform/SystemInfo.h"

#include <sys/utsname.h>

#include <fstream>

namespace platform {

OsRelease QueryOsRelease() {
  struct utsname names {};
  if (uname(&names) != 0) {
    return {};
  }
  return OsRelease{names.sysname, names.release, names.version, names.machine};
}

std::string QueryCpuModelName() {
  std::ifstream in("/proc/cpuinfo");
  std::string line;
  // The first processor's entry is enough; the file is small but bounded anyway.
  for (int lines = 0; lines < 4096 && std::getline(in, line); ++lines) {
    if (line.rfind("model name", 0) != 0) {
      continue;
    }
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos) {
      return {};
    }
    std::size_t start = line.find_first_not_of(" \t", colon + 1);
    // "model name : X 1" gives "X 1". With only blanks after the colon start is npos, which substr
    // would answer with an exception.
    return start == std::string::npos ? std::string() : line.substr(start);
  }
  return {};
}

}  // namespace platform
