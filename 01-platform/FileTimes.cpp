/*
 * Resolves an engine path to a host file, opens it and turns the modification time of the open
 * descriptor into one sortable stamp and local calendar fields; a failure at any step gives
 * nothing.
 */
#include "01-platform/FileTimes.h"

#include <sys/stat.h>

#include <cstdio>
#include <ctime>

#include "01-platform/FileSystem.h"

namespace platform {

std::optional<FileWriteTime> ReadFileWriteTime(std::string_view enginePath) {
  const std::optional<std::string> host = ToHostPath(enginePath);
  if (!host) {
    return std::nullopt;
  }
  std::FILE* file = OpenRegularHostFile(*host);
  if (file == nullptr) {
    return std::nullopt;
  }
  struct stat info {};
  const bool known = fstat(fileno(file), &info) == 0;
  std::fclose(file);
  if (!known) {
    return std::nullopt;
  }
  std::tm local{};
  const std::time_t seconds = info.st_mtim.tv_sec;
  if (localtime_r(&seconds, &local) == nullptr) {
    return std::nullopt;
  }
  FileWriteTime time;
  // Widened to 64 bits before the multiplication. 5 s and 7 ns give 5000000007, so two writes
  // within the same second still compare in order.
  time.stamp = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
  time.year = local.tm_year + 1900;
  time.month = local.tm_mon + 1;
  time.day = local.tm_mday;
  time.hour = local.tm_hour;
  time.minute = local.tm_min;
  time.second = local.tm_sec;
  return time;
}

}  // namespace platform
