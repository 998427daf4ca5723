#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// Files written by hand from the documented byte layouts, next to this header.
inline std::string ReadGoldenFile(const std::string& name) {
  const std::filesystem::path path = std::filesystem::path(__FILE__).parent_path() / "golden" / name;
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}
