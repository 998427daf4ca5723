#pragma once

#include <string>

namespace platform {

// The operating system as uname reports it.
struct OsRelease {
  std::string sysname;  // "Linux"
  std::string release;  // "6.1.0-18-amd64"
  std::string version;  // "#1 SMP PREEMPT_DYNAMIC Debian 6.1.76-1 (2024-02-01)"
  std::string machine;  // "x86_64"
};
OsRelease QueryOsRelease();

// The processor's model name from /proc/cpuinfo ("model name"), or empty when the system does not tell.
std::string QueryCpuModelName();

}  // namespace platform
