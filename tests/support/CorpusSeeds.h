#pragma once

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <string_view>

// The seed corpora of the fuzz targets come from the tests' own fixtures: with MQ_WRITE_FUZZ_CORPUS naming a folder
// (the source tree's fuzz/<folder>/corpus, say), a test writes the bytes it works with as <folder>/<target>/<name>,
// the name made file-safe. Otherwise nothing is written.
inline void WriteCorpusSeed(const std::string& target, const std::string& name, std::span<const std::uint8_t> bytes) {
  const char* root = std::getenv("MQ_WRITE_FUZZ_CORPUS");
  if (root == nullptr) {
    return;
  }
  const std::filesystem::path folder = std::filesystem::path(root) / target;
  std::filesystem::create_directories(folder);
  std::string safe;
  for (const char c : name) {
    safe += std::isalnum(static_cast<unsigned char>(c)) || c == '.' ? static_cast<char>(std::tolower(c)) : '-';
  }
  std::ofstream(folder / safe, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline void WriteCorpusSeed(const std::string& target, const std::string& name, std::string_view text) {
  WriteCorpusSeed(target, name, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}
