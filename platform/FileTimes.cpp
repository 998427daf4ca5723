/*
 * Reads when a file was last written, both as one nanosecond count and as local calendar fields. A
 * failure at any step, from the path to the local time, gives nullopt.
 */
#include "platform/FileTimes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>

#include "platform/FileSystem.h"

namespace platform {

std::optional<FileWriteTime> ReadFileWriteTime(std::string_view enginePath) {
  const std::optional<std::string> host = ToHostPath(enginePath);
  if (!host) {
    return std::nullopt;
  }
  const int fd = open(host->c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    return std::nullopt;
  }
  struct stat info {};
  const bool known = fstat(fd, &info) == 0;
  // Closed before the result is tested, so the failure path does not leak the descriptor.
  close(fd);
  if (!known) {
    return std::nullopt;
  }
  std::tm local{};
  const std::time_t seconds = info.st_mtim.tv_sec;
  if (localtime_r(&seconds, &local) == nullptr) {
    return std::nullopt;
  }
  FileWriteTime time;
  // Nanoseconds since the Unix epoch, independent of the time zone: 2 s and 5 ns give 2000000005.
  // The fields below follow the local zone.
  time.stamp = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
  // tm counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
  time.year = local.tm_year + 1900;
  time.month = local.tm_mon + 1;
  time.day = local.tm_mday;
  time.hour = local.tm_hour;
  time.minute = local.tm_min;
  time.second = local.tm_sec;
  return time;
}

}  // namespace platform
