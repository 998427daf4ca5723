#pragma once

#include <cstdint>
#include <fstream>
#include <string>

// The bytes this process has read through the system's read calls so far (Linux: "rchar" of /proc/self/io), cached
// or not. A test that a reader refuses a file unread compares it before and after: unlike the time taken, no load on
// the machine changes it.
inline std::uint64_t BytesReadByThisProcess() {
  std::ifstream io("/proc/self/io");
  std::string key;
  std::uint64_t value = 0;
  while (io >> key >> value) {
    if (key == "rchar:") {
      return value;
    }
  }
  return 0;
}
