/*
 * Builds pack files in memory and serves them to pack-reading code without touching the disk.
 * BuildTestPack turns entries into bytes, CTestPackFiles stores such bytes under a path, and its
 * opener hands out a reader for them. The two generators fill entries with content that a seed
 * makes repeatable.
 */
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "base/pack/PackFile.h"
#include "base/pack/PackTable.h"
#include "base/pack/PackWriter.h"

struct TestPackEntry {
  std::string name;
  std::vector<std::uint8_t> content;
  bool storePlain = false;
};

// The bytes of a pack written by CPackWriter.
inline std::vector<std::uint8_t> BuildTestPack(const std::string& packName, const std::vector<TestPackEntry>& entries) {
  std::stringstream out(std::ios::in | std::ios::out | std::ios::binary);
  CPackWriter writer(out);
  // The entry count goes in first, then one Add per entry, then Finish; an empty result means a
  // step failed.
  if (writer.Begin(packName, entries.size()) != PackWriteResult::kOk) {
    return {};
  }
  for (const TestPackEntry& entry : entries) {
    if (writer.Add(entry.name, entry.content, entry.storePlain) != PackWriteResult::kOk) {
      return {};
    }
  }
  if (writer.Finish() != PackWriteResult::kOk) {
    return {};
  }
  const std::string bytes = out.str();
  return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

// Pack files kept in memory under their paths, matched case-blind as the disk is.
class CTestPackFiles {
 public:
  void Put(const std::string& path, std::vector<std::uint8_t> bytes) { files_[Key(path)] = std::move(bytes); }

  // The opener holds a pointer to this object, so the object must outlive it; a later Put is still
  // seen.
  PackFileOpener Opener() {
    return [this](const std::string& path) -> std::unique_ptr<CPackFile> {
      // Counted before the lookup, so a path that isn't found counts too.
      ++opens_;
      const auto found = files_.find(Key(path));
      if (found == files_.end()) {
        return nullptr;
      }
      return std::make_unique<CMemoryPackFile>(found->second);
    };
  }

  int GetOpenCount() const { return opens_; }

 private:
  static std::string Key(const std::string& path) { return MakePackEntryName(path); }

  std::map<std::string, std::vector<std::uint8_t>> files_;
  int opens_ = 0;
};

inline std::vector<std::uint8_t> RandomBytes(std::size_t size, std::uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<std::uint8_t> bytes(size);
  for (auto& b : bytes) {
    b = static_cast<std::uint8_t>(random());
  }
  return bytes;
}

// Text-like bytes that LZSS compresses well.
inline std::vector<std::uint8_t> RepetitiveBytes(std::size_t size, std::uint32_t seed) {
  static const char* const kWords[] = {"CreateImage ", "Move ", "\"bg01.png\" ", "x=120 ", "y=40\r\n", "Wait 300\r\n"};
  std::mt19937 random(seed);
  std::vector<std::uint8_t> bytes;
  while (bytes.size() < size) {
    const std::string word = kWords[random() % 6];
    bytes.insert(bytes.end(), word.begin(), word.end());
  }
  // Whole words can overshoot: for size 8, a first "CreateImage " gives 12 bytes, cut here to 8.
  bytes.resize(size);
  return bytes;
}
