#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "platform/FileSystem.h"

// The whole content of a regular file that a tool's command line names, or nothing when it cannot be read. A
// folder, a FIFO, a device or a socket is refused before anything waits on it or reads it without end; notRegular
// tells that case from the others.
inline std::optional<std::vector<std::uint8_t>> ReadRegularFile(const std::string& path, bool& notRegular) {
  std::FILE* file = platform::OpenRegularHostFile(path, &notRegular);
  if (file == nullptr) {
    return std::nullopt;
  }
  std::vector<std::uint8_t> bytes;
  std::uint8_t block[1 << 16];
  std::size_t got = 0;
  while ((got = std::fread(block, 1, sizeof block, file)) > 0) {
    bytes.insert(bytes.end(), block, block + got);
  }
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) {
    return std::nullopt;
  }
  return bytes;
}
