/*
 * Checks that read-page marks survive a write and read, byte for byte, and that unusable files
 * give distinct error codes. A key of script, version, block and number goes into a PassData,
 * which writes a file with a 20-byte plain header and a scrambled payload. The tests then decode
 * that payload separately from the class's own reader and compare it with hand-built bytes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "15-game/data/save/ByteScrambler.h"
#include "15-game/data/save/PassData.h"
#include "tests/15-game/data/save/SaveTestSupport.h"

namespace {

class PassDataTest : public SaveDataTest {};

CPageKey Key(const std::string& script, std::int32_t version, const std::string& block, std::int32_t number) {
  return CPageKey{CPath(script), version, block, number};
}

// Unscrambles a copy in place, so the caller's file stays scrambled; the returned value must equal
// the number stored at offset 16. The file must hold at least 20 bytes.
Bytes Payload(const Bytes& file) {
  Bytes payload(file.begin() + 20, file.end());
  EXPECT_EQ(UnscrambleBytes(payload, kPassDataKey.seed, kPassDataKey), static_cast<std::uint32_t>(Int32At(file, 16)));
  return payload;
}

}  // namespace

TEST_F(PassDataTest, PagesAreReadPerScriptVersionBlockAndNumber) {
  PassData pass;
  const CPageKey page = Key("Scenario\\A.txt", 100, "Main", 3);
  EXPECT_FALSE(pass.IsRead(page));
  pass.MarkRead(page);
  EXPECT_TRUE(pass.IsRead(page));
  // Script paths match regardless of case, while block names do not: "main" is another block than
  // "Main".
  EXPECT_TRUE(pass.IsRead(Key("scenario\\a.TXT", 100, "Main", 3)));
  EXPECT_FALSE(pass.IsRead(Key("Scenario\\A.txt", 101, "Main", 3)));
  EXPECT_FALSE(pass.IsRead(Key("Scenario\\A.txt", 100, "main", 3)));
  EXPECT_FALSE(pass.IsRead(Key("Scenario\\A.txt", 100, "Main", 4)));
  pass.MarkRead(Key("Scenario\\A.txt", 100, "Main", 1));
  pass.MarkRead(Key("Scenario\\A.txt", 102, "Sub", 7));

  ASSERT_EQ(pass.Write(File("VPPass.dat")), 0);
  const Bytes file = ReadBytes("VPPass.dat");
  WriteCorpusSeed("PassData", "three.dat", file);
  EXPECT_EQ(std::string(file.begin(), file.begin() + 8), "PassData");
  EXPECT_EQ(Int32At(file, 8), 101);
  EXPECT_EQ(Int32At(file, 12), static_cast<std::int32_t>(file.size() - 20));
  WriteCorpusSeed("PassData", "payload", Payload(file));
  // Counts precede their items, and pages come out sorted: 3 was marked before 1, yet version 100
  // lists 1, 3.
  EXPECT_EQ(Payload(file), ByteBuilder()
                               .Int(1)
                               .Text("scenario\\a.txt")
                               .Int(2)
                               .Int(100)
                               .Int(1)
                               .Text("Main")
                               .Int(2)
                               .Int(1)
                               .Int(3)
                               .Int(102)
                               .Int(1)
                               .Text("Sub")
                               .Int(1)
                               .Int(7)
                               .Get());

  PassData read;
  // This mark must vanish, showing that reading replaces the index instead of merging into it.
  read.MarkRead(Key("Other.txt", 1, "x", 1));
  ASSERT_EQ(read.Read(File("VPPass.dat")), 0);
  EXPECT_EQ(read.GetIndex(), pass.GetIndex());
  EXPECT_TRUE(read.IsRead(page));
}

TEST_F(PassDataTest, EmptyIndexAndRefusedFiles) {
  PassData pass;
  ASSERT_EQ(pass.Write(File("VPPass.dat")), 0);
  Bytes file = ReadBytes("VPPass.dat");
  ASSERT_EQ(file.size(), 24u);
  EXPECT_EQ(Payload(file), ByteBuilder().Int(0).Get());

  EXPECT_EQ(pass.Read(File("none.dat")), PassData::kLoadFailed);
  file[8] = 100;
  WriteBytes("VPPass.dat", file);
  EXPECT_EQ(pass.Read(File("VPPass.dat")), PassData::kBadVersion);

  // An empty index gives only 24 bytes, so a page is needed for byte 30 to exist.
  pass.MarkRead(Key("Scenario\\A.txt", 100, "Main", 3));
  ASSERT_EQ(pass.Write(File("VPPass.dat")), 0);
  const Bytes good = ReadBytes("VPPass.dat");
  Bytes flipped = good;
  flipped[30] ^= 1;
  WriteBytes("VPPass.dat", flipped);
  EXPECT_EQ(pass.Read(File("VPPass.dat")), PassData::kDamaged);
  ExpectDamageRefused("VPPass.dat", good, [&] { return pass.Read(File("VPPass.dat")); });
}
