#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "01-platform/FileSystem.h"

// A whole decimal count from 0 to the limit, as the tools' options take them; false for anything else.
inline bool ParseCount(const std::string& text, long limit, long& out) {
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  if (end == text.c_str() || *end != '\0' || value < 0 || value > limit) {
    return false;
  }
  out = value;
  return true;
}

// A folder named on the tool's command line as an engine path (made first when asked); for anything that is not
// a folder, "<tool>: <argument>: not a folder" on stderr and nothing.
inline std::optional<std::string> FolderArgument(const char* tool, const std::string& argument, bool create = false) {
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::absolute(argument, error);
  if (!error && create) {
    std::filesystem::create_directories(folder, error);
  }
  std::optional<std::string> engine = platform::ToEnginePath(folder.string());
  if (error || !engine || !std::filesystem::is_directory(folder, error)) {
    std::fprintf(stderr, "%s: %s: not a folder\n", tool, argument.c_str());
    return std::nullopt;
  }
  return engine;
}

// A file named on the tool's command line as an engine path; nothing when it has none.
inline std::optional<std::string> EngineFileArgument(const std::string& file) {
  return platform::ToEnginePath(std::filesystem::absolute(file).string());
}
