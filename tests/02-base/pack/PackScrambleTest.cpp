/*
 * Checks the two properties the pack code needs from its scrambling: an entry handled in blocks
 * comes out the same as one handled whole, and each scramble step is undone by its unscramble
 * step. The entry's name goes into every entry call, and must be the same in both directions.
 */
#include <gtest/gtest.h>

#include <array>
#include <random>

#include "02-base/pack/PackScramble.h"
#include "tests/02-base/pack/PackTestSupport.h"

namespace {

TEST(PackScrambleTest, StreamBlocksAtAnySplitEqualTheWholeEntry) {
  std::mt19937 random(11);
  for (const std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{17}, std::size_t{5000}}) {
    const std::vector<std::uint8_t> plain = RandomBytes(size, 3);
    std::vector<std::uint8_t> whole = plain;
    UnscrambleEntry("bgm01.ogg", whole);
    // Zero bytes cannot change and a single byte might come out equal by chance, so only the
    // longer sizes must differ.
    if (size > 16) {
      EXPECT_NE(whole, plain);
    }
    for (int split = 0; split < 20; ++split) {
      std::vector<std::uint8_t> pieces = plain;
      // Starts zeroed for each split and is then handed to every block of that split.
      std::array<std::uint8_t, kPackStreamWorkSize> work{};
      std::size_t position = 0;
      while (position < size) {
        const std::size_t block = std::min<std::size_t>(size - position, 1 + random() % 700);
        // The position is the block's offset within the entry, not within the pack.
        UnscrambleStreamBlock("bgm01.ogg", static_cast<std::uint32_t>(position),
                              std::span(pieces).subspan(position, block), work);
        position += block;
      }
      ASSERT_EQ(pieces, whole) << size;
    }
  }
}

TEST(PackScrambleTest, WriterStepsInvertReaderSteps) {
  std::vector<std::uint8_t> name = {'i', 'm', 'g', '.', 'd', 'a', 't'};
  const auto originalName = name;
  ScramblePackName(name);
  EXPECT_NE(name, originalName);
  UnscramblePackName(name);
  EXPECT_EQ(name, originalName);

  std::array<std::uint8_t, kPackRecordSize> record;
  for (std::size_t i = 0; i < record.size(); ++i) {
    record[i] = static_cast<std::uint8_t>(i * 7);
  }
  const auto originalRecord = record;
  ScrambleIndexRecord(record);
  EXPECT_NE(record, originalRecord);
  UnscrambleIndexRecord(record);
  EXPECT_EQ(record, originalRecord);

  std::vector<std::uint8_t> entry = RandomBytes(100, 5);
  const auto originalEntry = entry;
  ScrambleEntry("a.png", entry);
  EXPECT_NE(entry, originalEntry);
  UnscrambleEntry("a.png", entry);
  EXPECT_EQ(entry, originalEntry);
}

}  // namespace
