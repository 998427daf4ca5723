#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/TestSourceDir.h"

// Files written by hand from the documented byte layouts, next to this header.
inline std::string ReadGoldenFile(const std::string& name) {
  const std::filesystem::path path = TestSourceDir() / "07-app" / "config" / "golden" / name;
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}
