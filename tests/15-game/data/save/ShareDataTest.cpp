/*
 * Checks how CShareData reads, writes and refuses its progress file. FullSection builds a plain
 * section by hand, FileOf scrambles it behind a header, and PlainSectionOf undoes that on files
 * the code wrote, so sections can be compared byte for byte. The fixture loads the game database
 * and resets share_ against it before each test. The last test also puts two other progress files,
 * PassData and CShareVariables, through the same oversize check.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "02-base/serial/CBinaryStream.h"
#include "15-game/data/save/ByteScrambler.h"
#include "15-game/data/save/CShareData.h"
#include "15-game/data/save/CShareVariables.h"
#include "15-game/data/save/PassData.h"
#include "15-game/data/save/SaveStreams.h"
#include "tests/15-game/data/save/SaveTestSupport.h"

namespace {

class ShareDataTest : public SaveDataTest {
 protected:
  // The database must be loaded before Reset: a fresh object takes its share variables from it,
  // such as Cleared with its declared value 3.
  void SetUp() override {
    SaveDataTest::SetUp();
    LoadDatabase();
    share_.Reset(&GetGameDatabase());
  }

  // "VPShare.dat" around a plain section (marker included).
  static Bytes FileOf(const Bytes& section, std::int32_t version = 100) {
    // The magic fills bytes 0 to 7 and the version bytes 8 to 11. Passing another version than 100
    // gives a file that is sound in every other respect, so a refusal can only come from the
    // version.
    CBinaryStream file(true);
    file.WriteBytes("KZD01SHR", 8);
    file.Transfer(version);
    AppendSection(file, section, kShareDataKey);
    return file.GetData();
  }

  // Reverses FileOf: the seed is the int32 at offset 16 and the scrambled bytes run from 20 to the
  // end, so the file must hold at least 20 bytes. The section is unscrambled in place, and a
  // failure is reported but the bytes are still returned.
  static Bytes PlainSectionOf(const Bytes& file) {
    Bytes section(file.begin() + 20, file.end());
    EXPECT_TRUE(UnscrambleSection(section, static_cast<std::uint32_t>(Int32At(file, 16)), kShareDataKey));
    return section;
  }

  // The section of a file with every field set, the share variables given as their serialised form.
  static Bytes FullSection(const Bytes& variables) {
    // The values differ where a mix-up would otherwise go unseen: 777, 3, 2 and 1 are the play
    // time and the start-up, save and load counts, and the date fields run 1 to 8.
    ByteBuilder b;
    b.Int(static_cast<std::int32_t>(kShareDataMarker)).Append(variables).Byte(1);
    b.Int(777).Int(3).Int(2).Int(1);
    b.Int(1).Int(2).Int(3).Int(4).Int(5).Int(6).Int(7).Int(8).Int(1);
    b.Int(1).Int(5).Int(2).Int(2).Int(3);  // reserved map {5: {2, 3}}
    b.Int(1).Int(4).Int(0);                // reserved sets {4} and {}
    b.Int(1).Text("chara\\a.png").Int(0).Int(1).Text("g1").Int(0);
    // One file holding one record: index 1, then a chosen set of one element {2}, then a decided
    // set of one element {0}.
    b.Int(1).Text("scenario\\a.txt").Int(1).Int(1).Int(1).Int(2).Int(1).Int(0);
    b.Int(100).Int(3).Int(100).Int(9).Int(8);
    // A single 7 at index 4 among ones shows a shift by even one place.
    for (int i = 0; i < 11; ++i) {
      b.Int(i == 4 ? 7 : 1);
    }
    b.Int(6).Int(1);
    return b.Get();
  }

  // Serialises a copy of the declared share variables, so a section built with it carries the set
  // that Read accepts.
  static Bytes DeclaredVariables() {
    CScriptStruct variables = GetGameDatabase().GetShareDecls();
    CBinaryStream stream(true);
    variables.Serialize(stream);
    return stream.GetData();
  }

  CShareData share_;
};

}  // namespace

// Every field of a file is read, and written back as it was: the reserved collections and the screens' values
// included.
TEST_F(ShareDataTest, EveryFieldReadsAndWritesBackUnchanged) {
  const Bytes section = FullSection(DeclaredVariables());
  WriteBytes("VPShare.dat", FileOf(section));
  WriteCorpusSeed("ShareData", "full.dat", FileOf(section));
  // This seed starts after the four marker bytes.
  WriteCorpusSeed("ShareData", "section", Bytes(section.begin() + 4, section.end()));
  ASSERT_EQ(share_.Read(File("VPShare.dat")), 0);
  EXPECT_TRUE(share_.IsTitleReached());
  EXPECT_EQ(share_.GetTotalPlayTime(), 777);
  EXPECT_EQ(share_.GetStartUpCount(), 3);
  EXPECT_EQ(share_.GetSaveCount(), 2);
  EXPECT_EQ(share_.GetLoadCount(), 1);
  EXPECT_EQ(share_.GetLatestSaveTime().GetFields(), (CDateTime::Fields{1, 2, 3, 4, 5, 6, 7, 8, 1}));
  // The file stores "chara\a.png", so the lookup ignores case. Asking for the same path as a sound
  // shows that the two sets are kept apart.
  EXPECT_TRUE(share_.IsImageUsed(CPath("Chara\\A.png")));
  EXPECT_FALSE(share_.IsSoundUsed(CPath("Chara\\A.png")));
  EXPECT_EQ(share_.GetSeenGalleryGraphics(), (std::set<std::string>{"g1"}));
  const CSelectRecord* record = share_.FindSelectRecord(CPath("Scenario\\A.txt"), 1);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->chosen, (std::set<std::int32_t>{2}));
  EXPECT_EQ(record->decided, (std::set<std::int32_t>{0}));
  EXPECT_EQ(share_.GetScreenValues().saveLoadPage, 3);
  EXPECT_EQ(share_.GetScreenValues().perCharacter[4], 7);

  // The manual clock has not moved since the read, so Write adds no play time and 777 stays.
  // Comparing whole sections also covers the fields that have no check of their own above.
  ASSERT_EQ(share_.Write(File("again.dat")), 0);
  EXPECT_EQ(PlainSectionOf(ReadBytes("again.dat")), section);
}

// An empty set of variables is refused although the rest of the section is sound. Of the versions
// around 100, 101 is refused as newer while 99 is still read.
TEST_F(ShareDataTest, VariablesMustBeTheDeclaredOnes) {
  CScriptStruct other;
  CBinaryStream stream(true);
  other.Serialize(stream);
  WriteBytes("VPShare.dat", FileOf(FullSection(stream.GetData())));
  EXPECT_EQ(share_.Read(File("VPShare.dat")), CShareData::kVariablesMismatch);
  WriteBytes("VPShare.dat", FileOf(FullSection(DeclaredVariables()), 101));
  EXPECT_EQ(share_.Read(File("VPShare.dat")), CShareData::kNewerVersion);
  WriteBytes("VPShare.dat", FileOf(FullSection(DeclaredVariables()), 99));
  EXPECT_EQ(share_.Read(File("VPShare.dat")), 0);

  // A missing file leaves the object reset; one that exists but cannot be read is an error.
  EXPECT_EQ(share_.Read(File("none.dat")), 0);
  // The successful read just before left 3 here, so 0 proves that the missing file cleared the old
  // state.
  EXPECT_EQ(share_.GetStartUpCount(), 0);
  // A folder of that name exists but has no bytes to read, which tells this case from the missing
  // file.
  std::filesystem::create_directory(temp_.Host() / "folder.dat");
  EXPECT_EQ(share_.Read(File("folder.dat")), CShareData::kReadError);
}

TEST_F(ShareDataTest, SelectRecordsAndMarks) {
  share_.RecordSelect(CPath("Scenario\\B.txt"), 2, 1);
  const CSelectRecord* record = share_.FindSelectRecord(CPath("scenario\\b.TXT"), 2);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->chosen, (std::set<std::int32_t>{1}));
  EXPECT_TRUE(record->decided.empty());
  EXPECT_EQ(share_.FindSelectRecord(CPath("Scenario\\B.txt"), 3), nullptr);
  share_.RecordSelectDecided(CPath("Scenario\\B.txt"), 2, 0);
  // The pointer found earlier sees the new element, so RecordSelectDecided adds to the existing
  // record and does not replace it.
  EXPECT_EQ(record->decided, (std::set<std::int32_t>{0}));

  // The gallery registers nothing, so nothing is ever recorded.
  share_.MarkImageUsed(CPath("Story\\title1.png"));
  share_.MarkGalleryGraphicSeen("g1");
  EXPECT_FALSE(share_.IsImageUsed(CPath("Story\\title1.png")));
  EXPECT_TRUE(share_.GetSeenGalleryGraphics().empty());
}

TEST_F(ShareDataTest, EachWriteAddsOnlyTheTimeSinceTheLast) {
  clock_.Advance(500);
  ASSERT_EQ(share_.Write(File("t.dat")), 0);
  clock_.Advance(200);
  // 500 were stored by the first write and 200 have passed since, so the getter counts time not
  // yet written. Adding the whole 700 again at the second write would give 1200.
  EXPECT_EQ(share_.GetTotalPlayTime(), 700);
  ASSERT_EQ(share_.Write(File("t.dat")), 0);
  CShareData read;
  read.Reset(&GetGameDatabase());
  ASSERT_EQ(read.Read(File("t.dat")), 0);
  EXPECT_EQ(read.GetTotalPlayTime(), 700);
  EXPECT_EQ(read.GetVariables().FindMember("Cleared")->GetValue().GetInt(), 3);
}

TEST_F(ShareDataTest, DamagedFilesAreRefused) {
  ASSERT_EQ(share_.Write(File("VPShare.dat")), 0);
  const Bytes good = ReadBytes("VPShare.dat");
  WriteCorpusSeed("ShareData", "fresh.dat", good);
  // Offset 8 is the version's low byte: 100 (0x64) flipped with 0x5A becomes 62, an older version,
  // which is accepted. Flipping a higher version byte gives a number far above 100, which is
  // refused.
  ExpectDamageRefused("VPShare.dat", good, [&] { return share_.Read(File("VPShare.dat")); }, {8});
}

// A progress file past the largest a play writes is damaged (its caller offers the reset) and is not read whole:
// each file here starts soundly and is then made 1.5 GB long (sparse).
TEST_F(ShareDataTest, ProgressFilesPastTheLargestAreDamagedUnread) {
  PassData pass;
  CShareVariables variables(nullptr);
  struct Case {
    const char* name;
    std::function<int()> write;
    std::function<int()> read;
    int damaged;
  };
  const Case cases[] = {
      {"VPShare.dat", [&] { return share_.Write(File("VPShare.dat")); },
       [&] { return share_.Read(File("VPShare.dat")); }, CShareData::kReadError},
      {"VPPass.dat", [&] { return pass.Write(File("VPPass.dat")); }, [&] { return pass.Read(File("VPPass.dat")); },
       PassData::kLoadFailed},
      {"Share.dat", [&] { return variables.Write(File("Share.dat")); },
       [&] { return variables.Read(File("Share.dat")); }, CShareVariables::kLoadFailed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(c.write(), 0);
    // The file reads well at its normal length, so the later refusal is due to the added length
    // alone.
    EXPECT_EQ(c.read(), 0);
    std::filesystem::resize_file(temp_.Host() / c.name, std::uint64_t{1536} << 20);
    // ru_maxrss is the peak resident size, in kilobytes on Linux, and never falls. The refused
    // read may raise it by less than 32 MB, where holding the whole file would take about 1.5 GB.
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    EXPECT_EQ(c.read(), c.damaged);
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 32 * 1024) << "the file was read whole";
  }
}
