#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// Files written by hand from the documented byte layouts, in golden/ next to this header.
inline std::string ReadGoldenFile(const std::string& name) {
  const std::filesystem::path path = std::filesystem::path(MQ_SOURCE_DIR) / "tests/app/config/golden" / name;
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}
