#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

// When a file was last written: a stamp that grows with the time (nanoseconds since 1970) and the same moment in
// the user's local time (month 1-12, day 1-31).
struct FileWriteTime {
  std::int64_t stamp = 0;
  int year = 0;
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
};

// The last-write time of the file at the engine path when it can be opened for reading (a regular file only, as
// OpenFileStream opens); nothing otherwise.
std::optional<FileWriteTime> ReadFileWriteTime(std::string_view enginePath);

}  // namespace platform
