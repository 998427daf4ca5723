/*
 * Checks the key map's binary file form, the lookup from virtual key to function and the trip
 * through the disk. Numbered puts a recognisable value in each slot, so a result such as 1015
 * names slot 15, while Defaults serves as the contrasting start. The layout tests cut short or
 * alter the bytes that FormatKeyMap gives and check both the status and what is left in the
 * record.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "01-platform/headless/HeadlessMessageBoxSink.h"
#include "02-base/errors/ErrorReport.h"
#include "02-base/path/CPath.h"
#include "02-base/path/ProgramFolder.h"
#include "07-app/config/KeyMap.h"
#include "support/TempFolder.h"
#include "tests/07-app/config/GoldenFile.h"

namespace {

CKeyMap Defaults() {
  CKeyMap keyMap;
  keyMap.Reset();
  return keyMap;
}

// A record holding 1000 + slot in every slot.
CKeyMap Numbered() {
  CKeyMap keyMap;
  for (int slot = 0; slot < CKeyMap::kSlotCount; ++slot) {
    keyMap.slots[static_cast<std::size_t>(slot)] = 1000 + slot;
  }
  return keyMap;
}

std::vector<std::uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

int Parse(std::vector<std::uint8_t> bytes, CKeyMap& keyMap) {
  return ParseKeyMap(bytes, CPath("VPKeyMap.dat"), keyMap);
}

TEST(KeyMapTest, DefaultFileMatchesTheGoldenBytes) {
  const std::vector<std::uint8_t> bytes = FormatKeyMap(Defaults());
  EXPECT_EQ(bytes, Bytes(ReadGoldenFile("VPKeyMap.dat")));
  // A header of 12 bytes and 34 slots of 4 bytes each: 12 + 34 * 4 = 148.
  ASSERT_EQ(bytes.size(), 148u);
  // Compared by length, since the header holds zero bytes: eight characters of magic, then the
  // version 100 with its low byte first.
  EXPECT_EQ(std::memcmp(bytes.data(), "KZD01KEY\x64\0\0\0", 12), 0);
}

TEST(KeyMapTest, FilesOfBothLayoutsAndDamagedFiles) {
  const std::vector<std::uint8_t> full = FormatKeyMap(Numbered());
  CKeyMap keyMap = Defaults();
  EXPECT_EQ(Parse(full, keyMap), kKeyMapRead);
  EXPECT_EQ(keyMap, Numbered());

  // The first layout ends after slot 29: the cursor keys take their defaults.
  keyMap = Numbered();
  keyMap.slots[30] = 0;
  // 132 bytes are the header and 30 slots, 12 + 30 * 4. This counts as a complete file, not a
  // truncated one.
  EXPECT_EQ(Parse({full.begin(), full.begin() + 132}, keyMap), kKeyMapRead);
  CKeyMap expected = Numbered();
  expected.slots[30] = 9;
  expected.slots[31] = 2;
  expected.slots[32] = 1;
  expected.slots[33] = 1;
  EXPECT_EQ(keyMap, expected);

  // Ending inside the cursor keys: the slots read keep their new values.
  keyMap = Defaults();
  // 140 bytes reach the end of slot 31, so slots 30 and 31 come from the file while 32 and 33 hold
  // their defaults.
  EXPECT_EQ(Parse({full.begin(), full.begin() + 140}, keyMap), kKeyMapTruncated);
  expected = Numbered();
  expected.slots[32] = 1;
  expected.slots[33] = 1;
  EXPECT_EQ(keyMap, expected);

  // Another version or magic leaves the record as it was.
  std::vector<std::uint8_t> other = full;
  // Byte 8 is the low byte of the version, which becomes 101.
  other[8] = 101;
  keyMap = Defaults();
  EXPECT_EQ(Parse(other, keyMap), kKeyMapBadVersion);
  EXPECT_EQ(keyMap, Defaults());
  other = full;
  other[0] = 'X';
  EXPECT_EQ(Parse(other, keyMap), kKeyMapBadMagic);
  EXPECT_EQ(keyMap, Defaults());

  // Too short for the magic, the version or the first slot.
  for (std::size_t size : {0u, 7u, 8u, 11u, 12u, 15u, 131u}) {
    keyMap = Defaults();
    // The sizes stop before or inside the magic, the version and the first slot; 131 is one byte
    // short of the shorter layout. Only the status is checked, as some slots may have been read by
    // then.
    EXPECT_EQ(Parse({full.begin(), full.begin() + static_cast<std::ptrdiff_t>(size)}, keyMap), kKeyMapTruncated)
        << size;
  }
}

TEST(KeyMapTest, KeyboardKeysFindTheirSlots) {
  const CKeyMap keyMap = Numbered();
  struct Case {
    int virtualKey;
    int function;
  };
  // Results from 1000 up come from a slot of the record. The small ones do not: the numeric pad
  // codes listed give 3 except 103, which gives 0 as unmapped and out-of-range codes do. The
  // arrows are not in code order: 37 to 40 use slots 32, 30, 33 and 31.
  const std::vector<Case> cases = {
      {8, 1015},
      {13, 1005},
      {16, 1008},
      {17, 1007},
      {27, 1016},
      {32, 1006},
      {33, 1009},
      {34, 1010},
      {35, 1012},
      {36, 1011},
      {37, 1032},
      {38, 1030},
      {39, 1033},
      {40, 1031},
      {45, 1013},
      {46, 1014},
      {93, 1017},
      {112, 1018},
      {117, 1023},
      {123, 1029},
      {96, 3},
      {101, 3},
      {102, 3},
      {103, 0},
      {104, 3},
      {105, 3},  // the numeric
                 // pad
      {'A', 0},
      {124, 0},
      {0, 0},
      {-1, 0},
      {255, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GetKeyFunction(keyMap, c.virtualKey), c.function) << c.virtualKey;
  }
  EXPECT_EQ(GetKeyFunction(Defaults(), 13), kKeyFunctionAdvance);
}

TEST(KeyMapTest, ReadsAndWritesThroughTheDisk) {
  ResetErrorReportsForTest();
  TempFolder temp;
  SetBaseDirectory(temp.Engine());
  platform::ScopedHeadlessMessageBoxes boxes;
  CKeyMap keyMap = Defaults();
  // The file does not exist yet; the failed load must leave the record untouched.
  EXPECT_EQ(ReadKeyMap(CPath("VPKeyMap.dat"), keyMap), kKeyMapLoadFailed);
  EXPECT_EQ(keyMap, Defaults());
  ASSERT_EQ(WriteKeyMap(CPath("VPKeyMap.dat"), Numbered()), 0);
  EXPECT_EQ(ReadKeyMap(CPath("VPKeyMap.dat"), keyMap), kKeyMapRead);
  EXPECT_EQ(keyMap, Numbered());
  // The folder is not created on demand, so the write fails. One message box in all is expected
  // from the two failures.
  EXPECT_EQ(WriteKeyMap(CPath("missing\\VPKeyMap.dat"), keyMap), 1);
  EXPECT_EQ(boxes.Boxes().size(), 1u);
  ResetProgramFolderForTest();
  ResetErrorReportsForTest();
}

}  // namespace
