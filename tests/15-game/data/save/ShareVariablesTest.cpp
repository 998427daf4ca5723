/*
 * Checks the share variables that CShareVariables keeps in "Share.dat": their round trip, the
 * detection of changes and the refusal of bad files. Declare writes a declaration file and loads
 * it into declarations_, which the variables take their names and first values from. Written files
 * are unscrambled and compared with bytes built by hand, and one bad block is scrambled by hand to
 * get past the outer checks. The last test uses the program-wide variables through
 * CGameDataRuntime instead.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "02-base/serial/CBinaryStream.h"
#include "15-game/data/CShareDeclarations.h"
#include "15-game/data/GameDataRuntime.h"
#include "15-game/data/save/ByteScrambler.h"
#include "15-game/data/save/CShareVariables.h"
#include "tests/15-game/data/save/SaveTestSupport.h"

namespace {

class ShareVariablesTest : public SaveDataTest {
 protected:
  void Declare(const std::string& text) {
    // Data text has CR LF line ends.
    std::string crlf = text;
    // The text must come with bare LF ends, since a CR LF passed in would become CR CR LF.
    ReplaceAll(crlf, "\n", "\r\n");
    WriteTree({{"System/Data.def", crlf}});
    GetPackTable().Clear();
    declarations_.Load(CPath("System\\Data.def"));
  }

  // The variables are given a pointer to this and must not outlive it. An object built before a
  // second Declare is held to the new declarations on its next Read.
  CShareDeclarations declarations_;
};

}  // namespace

TEST_F(ShareVariablesTest, ValuesRoundTripAndCountAsSavedAfterwards) {
  Declare("share int $a = 1;\nshare string $s = \"x\";\nplay int $p;\n");
  CShareVariables variables(&declarations_);
  EXPECT_EQ(variables.GetValues().FindMember("a")->GetValue().GetInt(), 1);
  EXPECT_FALSE(variables.GetValues().HasMember("p"));
  EXPECT_FALSE(variables.HasChanged());
  variables.GetValues().FindMember("a")->GetValue().SetInt(5);
  // The value was set directly, without telling the variables, and the change is still noticed.
  // Write then makes the current values the ones to compare with.
  EXPECT_TRUE(variables.HasChanged());
  ASSERT_EQ(variables.Write(File("Share.dat")), 0);
  EXPECT_FALSE(variables.HasChanged());
  const Bytes file = ReadBytes("Share.dat");
  WriteCorpusSeed("ShareVariables", "two.dat", file);

  // Magic, version, then the block and the seed of its second pass.
  EXPECT_EQ(std::string(file.begin(), file.begin() + 8), "SharData");
  EXPECT_EQ(Int32At(file, 8), 100);
  // Here the seed is the last four bytes, so the block lies between offset 12 and the file size
  // less 4.
  Bytes block(file.begin() + 12, file.end() - 4);
  ASSERT_TRUE(UnscrambleSection(block, static_cast<std::uint32_t>(Int32At(file, file.size() - 4)), kShareVariablesKey));
  CBinaryStream values(true);
  variables.GetValues().Serialize(values);
  // After the marker come nine int32s in the order of std::tm: for 2024-05-17 21:30:05 these are
  // 5, 30, 21, 17, month 4 (from 0) and year 124 (from 1900). The weekday, day of the year and
  // daylight flag are 0 because SetNow leaves them so.
  EXPECT_EQ(block, ByteBuilder()
                       .Int(static_cast<std::int32_t>(kShareVariablesMarker))
                       .Int(5)
                       .Int(30)
                       .Int(21)
                       .Int(17)
                       .Int(4)
                       .Int(124)
                       .Int(0)
                       .Int(0)
                       .Int(0)
                       .Append(values.GetData())
                       .Get());

  WriteCorpusSeed("ShareVariables", "block", Bytes(block.begin() + 4, block.end()));

  CShareVariables read(&declarations_);
  ASSERT_EQ(read.Read(File("Share.dat")), 0);
  EXPECT_EQ(read.GetValues().FindMember("a")->GetValue().GetInt(), 5);
  EXPECT_FALSE(read.HasChanged());
  // Reset goes back to the declared 1, not to the 5 that was read.
  read.Reset();
  EXPECT_EQ(read.GetValues().FindMember("a")->GetValue().GetInt(), 1);

  // Written before a share variable was declared.
  Declare("share int $a = 1;\nshare string $s = \"x\";\nshare bool $new;\n");
  EXPECT_EQ(read.Read(File("Share.dat")), CShareVariables::kMismatch);
}

// Short files are refused with the code of the field they cannot hold, so that the game offers to reset them.
TEST_F(ShareVariablesTest, ShortAndDamagedFilesAreRefused) {
  Declare("share int $a = 1;\n");
  CShareVariables variables(&declarations_);
  ASSERT_EQ(variables.Write(File("Share.dat")), 0);
  const Bytes good = ReadBytes("Share.dat");
  // Under 8 bytes the magic is short (2) and under 12 the version is (3). From 12 to 15 bytes
  // there is no room for the seed, and 16 leave an empty block before it (5).
  const struct {
    std::size_t length;
    int result;
  } cuts[] = {{0, 2}, {7, 2}, {8, 3}, {11, 3}, {12, 5}, {15, 5}, {16, 5}};
  for (const auto& cut : cuts) {
    WriteBytes("Share.dat", Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut.length)));
    EXPECT_EQ(variables.Read(File("Share.dat")), cut.result) << cut.length;
  }
  // Here a missing file is an error, unlike CShareData::Read, which returns 0 for one.
  EXPECT_EQ(variables.Read(File("none.dat")), CShareVariables::kLoadFailed);
  // No offset is excused: even a version lowered from 100 to 62 is refused.
  ExpectDamageRefused("Share.dat", good, [&] { return variables.Read(File("Share.dat")); });

  // A correctly scrambled block whose values end early.
  CBinaryStream file(true);
  file.WriteBytes(good.data(), 12);
  std::uint32_t marker = kShareVariablesMarker;
  file.Transfer(marker);
  // These 36 bytes only fill the room of the nine time fields. The count after them promises one
  // variable, and the block ends there.
  file.WriteBytes(good.data(), 36);
  std::int32_t count = 1;
  file.Transfer(count);
  // Scrambling works in place and must come before the seed is appended, because the seed is not
  // part of the block. With marker and seed right, the refusal comes from the values themselves.
  std::uint32_t seed = ScrambleSection(std::span(file.GetData()).subspan(12), kShareVariablesKey);
  file.Transfer(seed);
  WriteBytes("Share.dat", file.GetData());
  EXPECT_EQ(variables.Read(File("Share.dat")), CShareVariables::kMismatch);
}

// The game window's runtime keeps the program's share variables; the stages find them by plain name, and a scene
// change writes them only when they changed.
TEST_F(ShareVariablesTest, RuntimeKeepsTheProgramsVariablesForTheStages) {
  CGameDataRuntime runtime;
  runtime.ClearShareDeclarations();
  WriteTree({{"System/Data.def", "share int $b = 2;\r\n"}});
  runtime.LoadShareDeclarations(CPath("System\\Data.def"));
  // The reset follows the load so that the variables take the new declarations' values.
  runtime.ResetShareVariables();
  CShareVariables& variables = GetEngineShareVariables();
  CScriptTypedValue* b = variables.Find({"b", ""});
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->GetValue().GetInt(), 2);
  EXPECT_EQ(variables.Find({"b", "x"}), nullptr);
  EXPECT_EQ(variables.Find({"c", ""}), nullptr);

  // Unchanged: nothing is written. In the tests the user-data folder is the base folder.
  CPath path;
  // The result is 0 whether or not a file was written, and the path is filled in either way, so
  // only the file's absence shows that nothing was saved.
  EXPECT_EQ(variables.SaveIfChanged(path), 0);
  EXPECT_EQ(path.GetFullPath(), File("Share.dat").GetFullPath());
  EXPECT_FALSE(std::filesystem::exists(temp_.Host() / "Share.dat"));
  b->GetValue().SetInt(4);
  EXPECT_EQ(variables.SaveIfChanged(path), 0);
  EXPECT_FALSE(variables.HasChanged());
  ASSERT_EQ(runtime.ReadShareVariables(path), 0);
  EXPECT_EQ(variables.Find({"b", ""})->GetValue().GetInt(), 4);

  // Eight bytes hold the magic and no version.
  temp_.Write("Share.dat", "SharData");
  EXPECT_NE(runtime.ReadShareVariables(File("Share.dat")), 0);
  // These variables belong to the whole program, so the test empties them again for whatever runs
  // next.
  runtime.ClearShareDeclarations();
  runtime.ResetShareVariables();
}
