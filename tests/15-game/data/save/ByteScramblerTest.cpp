/*
 * Pins the scrambling of save data to fixed results and checks that damage is noticed.
 * ScrambleBytes makes one pass from a given seed, and ScrambleSection scrambles further and
 * returns the state that the reader must hand back to UnscrambleSection. All of them change the
 * bytes in place, so the tests work on copies.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "15-game/data/save/ByteScrambler.h"

namespace {

std::string Hex(const std::vector<std::uint8_t>& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string text;
  for (const std::uint8_t byte : bytes) {
    text += digits[byte >> 4];
    text += digits[byte & 15];
  }
  return text;
}

// Nine bytes, matching the 18 hex digits of the vectors; another text would need new vectors.
std::vector<std::uint8_t> Plain() {
  const std::string text = "Moonquill";
  return {text.begin(), text.end()};
}

}  // namespace

// The recurrences are part of the file formats: these vectors must never change.
TEST(ByteScramblerTest, EachFileKindKeepsItsOwnKeystream) {
  struct Vector {
    const ScramblerKey* key;
    const char* firstPass;
    std::uint32_t state;
    const char* secondPass;
  };
  const Vector vectors[] = {
      {&kPlayDataKey, "d47c543b80b3300459", 0x18aabcc3u, "99af6df1a51ae8fd10"},
      {&kShareDataKey, "14f8b1c32e0f962e65", 0x2ce9f0e6u, "067047182af6f07ff6"},
      {&kShareVariablesKey, "8efc9b8b202df23ee9", 0xa19cb62bu, "16c7fc9a0953ca16d1"},
      {&kPassDataKey, "b420619ba02f19163a", 0x14683ca3u, "be8345458fc228f8a8"},
  };
  for (const Vector& v : vectors) {
    std::vector<std::uint8_t> bytes = Plain();
    EXPECT_EQ(ScrambleBytes(bytes, v.key->seed, *v.key), v.state);
    EXPECT_EQ(Hex(bytes), v.firstPass);

    std::vector<std::uint8_t> section = Plain();
    // Returns the same state as the single pass, although the bytes differ.
    EXPECT_EQ(ScrambleSection(section, *v.key), v.state);
    EXPECT_EQ(Hex(section), v.secondPass);
    EXPECT_TRUE(UnscrambleSection(section, v.state, *v.key));
    EXPECT_EQ(section, Plain());
  }
}

// The inverse passes end in the stored state only for the bytes written: any single damaged byte or seed shows.
TEST(ByteScramblerTest, ReaderNoticesEveryDamagedByte) {
  std::vector<std::uint8_t> plain(64);
  for (std::size_t i = 0; i < plain.size(); ++i) {
    // The cast keeps the low byte: 7 * 37 = 259 becomes 3. The 64 values are all different.
    plain[i] = static_cast<std::uint8_t>(i * 37);
  }
  std::vector<std::uint8_t> written = plain;
  const std::uint32_t seed = ScrambleSection(written, kPlayDataKey);
  for (std::size_t offset = 0; offset < written.size(); ++offset) {
    // The lowest bit, the highest bit and the whole byte.
    for (const std::uint8_t flip : {0x01, 0x80, 0xFF}) {
      std::vector<std::uint8_t> damaged = written;
      damaged[offset] ^= flip;
      EXPECT_FALSE(UnscrambleSection(damaged, seed, kPlayDataKey)) << offset;
    }
  }
  // The stored state is covered as well, one bit at a time.
  for (int bit = 0; bit < 32; ++bit) {
    std::vector<std::uint8_t> copy = written;
    EXPECT_FALSE(UnscrambleSection(copy, seed ^ (1u << bit), kPlayDataKey)) << bit;
  }
  std::vector<std::uint8_t> single = plain;
  const std::uint32_t check = ScrambleBytes(single, kPassDataKey.seed, kPassDataKey);
  // No later byte can carry a change in the last one, so the returned state itself has to depend
  // on it. Here the caller compares the states.
  single.back() ^= 1;
  EXPECT_NE(UnscrambleBytes(single, kPassDataKey.seed, kPassDataKey), check);
}
