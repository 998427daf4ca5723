/*
 * Builds packs in memory through CPackWriter and makes the bytes to fill them with. The generators
 * are seeded, so equal arguments give equal bytes on each run and a failure can be repeated.
 */
#pragma once

#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "02-base/pack/PackWriter.h"

struct TestPackEntry {
  std::string name;
  std::vector<std::uint8_t> content;
  // When set, the writer is asked to leave the content uncompressed even if it would shrink.
  bool storePlain = false;
};

// The bytes of a pack written by CPackWriter.
inline std::vector<std::uint8_t> BuildTestPack(const std::string& packName, const std::vector<TestPackEntry>& entries) {
  std::stringstream out(std::ios::in | std::ios::out | std::ios::binary);
  CPackWriter writer(out);
  if (writer.Begin(packName, entries.size()) != PackWriteResult::kOk) {
    // Any refusal by the writer yields an empty vector and no reason, so a mistake in a test's
    // entries shows up as an empty pack.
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

inline std::string AsText(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

inline std::vector<std::uint8_t> RandomBytes(std::size_t size, std::uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<std::uint8_t> bytes(size);
  for (auto& b : bytes) {
    // Keeps the low 8 bits of each 32-bit number.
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
  // The loop may overshoot by part of a word; cutting back gives exactly the requested size.
  bytes.resize(size);
  return bytes;
}
