#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "02-base/serial/CBinaryStream.h"
#include "15-game/data/save/ByteScrambler.h"
#include "15-game/data/save/CPlayData.h"
#include "15-game/data/save/SaveStreams.h"
#include "support/BytesRead.h"
#include "support/ChildProcess.h"
#include "tests/15-game/data/save/SaveTestSupport.h"

namespace {

// The plain bytes of the section at the offset (after its length and seed), marker included.
Bytes PlainSection(const Bytes& file, std::size_t offset, const ScramblerKey& key) {
  const auto length = static_cast<std::size_t>(Int32At(file, offset));
  Bytes section(file.begin() + static_cast<std::ptrdiff_t>(offset + 8),
                file.begin() + static_cast<std::ptrdiff_t>(offset + 8 + length));
  EXPECT_TRUE(UnscrambleSection(section, static_cast<std::uint32_t>(Int32At(file, offset + 4)), key));
  return section;
}

// The save file with the plain bytes of its body section changed and the section framed again.
Bytes WithChangedBody(const Bytes& file, const std::function<void(Bytes&)>& change) {
  const std::size_t bodyOffset = 20 + static_cast<std::size_t>(Int32At(file, 12));
  Bytes body = PlainSection(file, bodyOffset, kPlayDataKey);
  change(body);
  CBinaryStream rebuilt(true);
  rebuilt.WriteBytes(file.data(), bodyOffset);
  AppendSection(rebuilt, body, kPlayDataKey);
  return rebuilt.GetData();
}

// The most memory the test program has had in use at once, in kilobytes.
long PeakResidentKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

Bytes Serialised(CSerializable& record) {
  CBinaryStream stream(true);
  record.Serialize(stream);
  return stream.GetData();
}

std::int32_t Love(const CPlayVariables& variables) { return variables.values.FindMember("Love")->GetValue().GetInt(); }
void SetLove(CPlayData& play, std::int32_t value) {
  play.GetCurrentVariables().values.FindMember("Love")->GetValue().SetInt(value);
}

class PlayDataTest : public SaveDataTest {
 protected:
  void SetUp() override {
    SaveDataTest::SetUp();
    LoadDatabase();
  }

  // A play as the game makes one, with a small thumbnail.
  void Fill(CPlayData& play) {
    play.Reset(&GetGameDatabase(), nullptr);
    play.SetSaveNumber(4);
    play.GetThumbnail().Create(2, 1);
    play.GetThumbnail().GetPixels()[0] = 0x11223344u;
    play.GetThumbnail().GetPixels()[1] = 0xAABBCCDDu;
    play.StartScript("Scenario\\Ch1.txt");
    play.BeginScene();
    play.GetBackLog().AddText("hello");
    play.GetCurrentVariables().backLogLength = play.GetBackLog().GetEntryCounter();
    play.GetBackLog().AddText("world");
    SetLove(play, 2);
    play.AddSelectName("Go");
    clock_.Advance(2500);
  }

  std::vector<std::string> Texts(const CPlayData& play) const {
    std::vector<std::string> texts;
    for (const auto& entry : play.GetBackLog().GetEntries()) {
      texts.push_back(entry->text);
    }
    return texts;
  }
};

}  // namespace

TEST_F(PlayDataTest, FreshPlayWrittenAndReadBack) {
  CPlayData play(false);
  play.Reset(&GetGameDatabase(), nullptr);
  EXPECT_EQ(play.GetHistory().steps.size(), 1u);
  EXPECT_EQ(play.GetCurrentVariables().values.FindMember("Name")->GetValue().GetString(), "Aoi");
  ASSERT_EQ(play.Write(File("VPPlay0001.dat")), 0);

  CPlayData read(false);
  read.Reset(&GetGameDatabase(), nullptr);
  read.SetSaveNumber(9);
  ASSERT_EQ(read.Read(File("VPPlay0001.dat")), 0);
  EXPECT_EQ(read.GetSaveNumber(), -1);
  EXPECT_EQ(read.GetSaveTime().GetFields(), (CDateTime::Fields{5, 30, 21, 17, 4, 124, 0, 0, 0}));
  EXPECT_EQ(read.GetThumbnail().GetWidth(), 80);
  EXPECT_EQ(read.GetThumbnail().GetHeight(), 60);
  EXPECT_EQ(read.GetThumbnail().GetPixels()[80 * 60 - 1], 0xFF000000u);
  EXPECT_EQ(read.GetPosition().scriptName, "");
  EXPECT_EQ(read.GetPosition().messageNumber, -1);
  EXPECT_EQ(read.GetHistory().steps.size(), 1u);
  EXPECT_TRUE(read.GetCurrentVariables().values.IsEqual(GetGameDatabase().GetPlayDecls()));
  WriteCorpusSeed("SaveFile", "fresh.dat", ReadBytes("VPPlay0001.dat"));
}

// The sections' plain layout around the records that have their own layouts.
TEST_F(PlayDataTest, SectionLayouts) {
  CPlayData play(false);
  Fill(play);
  ASSERT_EQ(play.Write(File("VPPlay0002.dat")), 0);
  const Bytes file = ReadBytes("VPPlay0002.dat");
  ASSERT_GT(file.size(), 20u);
  EXPECT_EQ(std::string(file.begin(), file.begin() + 8), "KZD01PLY");
  EXPECT_EQ(Int32At(file, 8), 100);

  const Bytes header = PlainSection(file, 12, kPlayDataKey);
  const Bytes expectedHeader = ByteBuilder()
                                   .Int(static_cast<std::int32_t>(kPlayDataMarker))
                                   .Int(4)
                                   .Int(5)
                                   .Int(30)
                                   .Int(21)
                                   .Int(17)
                                   .Int(4)
                                   .Int(124)
                                   .Int(0)
                                   .Int(0)
                                   .Int(0)
                                   .Int(2)
                                   .Int(1)
                                   .Byte(0x44)
                                   .Byte(0x33)
                                   .Byte(0x22)
                                   .Byte(0x11)
                                   .Byte(0xDD)
                                   .Byte(0xCC)
                                   .Byte(0xBB)
                                   .Byte(0xAA)
                                   .Int(2500)
                                   .Text("")
                                   .Append(Serialised(play.GetPosition()))
                                   .Get();
  EXPECT_EQ(header, expectedHeader);

  const Bytes body = PlainSection(file, 20 + header.size(), kPlayDataKey);
  const Bytes expectedBody = ByteBuilder()
                                 .Int(static_cast<std::int32_t>(kPlayDataMarker))
                                 .Append(Serialised(play.GetCurrentVariables()))
                                 .Append(Serialised(play.GetSceneStartVariables()))
                                 .Text("")
                                 .Int(0)
                                 .Int(0)
                                 .Int(0)
                                 .Int(1)
                                 .Append(Serialised(*play.GetHistory().steps[0]))
                                 .Append(Serialised(play.GetBackLog()))
                                 .Get();
  EXPECT_EQ(body, expectedBody);
  EXPECT_EQ(file.size(), 20 + header.size() + 8 + body.size());
  WriteCorpusSeed("SaveFile", "filled.dat", file);
  // The two sections without their markers, after the header's length: the form the fuzz target frames itself.
  WriteCorpusSeed("SaveFile", "sections",
                  ByteBuilder()
                      .Int(static_cast<std::int32_t>(header.size() - 4))
                      .Append(Bytes(header.begin() + 4, header.end()))
                      .Append(Bytes(body.begin() + 4, body.end()))
                      .Get());

  // A picture without pixels is two zeros.
  play.GetThumbnail().Destroy();
  ASSERT_EQ(play.Write(File("VPPlay0002.dat")), 0);
  const Bytes bare = PlainSection(ReadBytes("VPPlay0002.dat"), 12, kPlayDataKey);
  EXPECT_EQ(Int32At(bare, 44), 0);
  EXPECT_EQ(Int32At(bare, 48), 0);
  EXPECT_EQ(Int32At(bare, 52), 2500);
  CPlayData read(false);
  ASSERT_EQ(read.Read(File("VPPlay0002.dat")), 0);
  EXPECT_EQ(read.GetThumbnail().GetPixels(), nullptr);
}

TEST_F(PlayDataTest, ReadTakesThePlayBackAtItsSceneStart) {
  CPlayData play(false);
  Fill(play);
  ASSERT_EQ(play.Write(File("a.dat")), 0);
  CPlayData read(false);
  read.Reset(&GetGameDatabase(), nullptr);
  clock_.Advance(100);
  ASSERT_EQ(read.Read(File("a.dat")), 0);
  EXPECT_EQ(read.GetSaveNumber(), 4);
  EXPECT_EQ(read.GetThumbnail().GetPixels()[1], 0xAABBCCDDu);
  EXPECT_EQ(read.GetPlayTime(), 2500);
  clock_.Advance(40);
  EXPECT_EQ(read.GetPlayTime(), 2540);
  EXPECT_EQ(read.GetPosition().scriptName, "Scenario\\Ch1.txt");
  EXPECT_TRUE(read.HasSelectHistory());
  // The back log is cut to the current variables' length, then they become the scene start's.
  EXPECT_EQ(Texts(read), (std::vector<std::string>{"hello"}));
  EXPECT_EQ(Love(read.GetCurrentVariables()), 0);
  EXPECT_EQ(read.GetCurrentVariables().backLogLength, 0);

  // Header only: the same header fields, nothing of the body.
  CPlayData header(false);
  ASSERT_EQ(header.ReadHeader(File("a.dat")), 0);
  EXPECT_EQ(header.GetSaveNumber(), 4);
  EXPECT_EQ(header.GetPosition().entries.size(), 1u);
  EXPECT_EQ(header.GetHistory().steps.size(), 1u);

  // Taking over a play read into a temporary object; a source without picture gives the black one.
  CPlayData live(false);
  live.Reset(&GetGameDatabase(), nullptr);
  header.GetThumbnail().Destroy();
  live.CopyFrom(header);
  EXPECT_EQ(live.GetSaveNumber(), 4);
  EXPECT_EQ(live.GetThumbnail().GetWidth(), 80);
  EXPECT_EQ(live.GetPosition().entries.size(), 1u);
}

TEST_F(PlayDataTest, VersionsMissingAndUnreadableFiles) {
  CPlayData play(false);
  Fill(play);
  ASSERT_EQ(play.Write(File("v.dat")), 0);
  Bytes file = ReadBytes("v.dat");
  CPlayData read(false);
  for (const auto& [version, result] : std::vector<std::pair<std::int32_t, int>>{{101, 2}, {50, 0}, {100, 0}}) {
    Bytes changed = ByteBuilder().Append(Bytes(file.begin(), file.begin() + 8)).Int(version).Get();
    changed.insert(changed.end(), file.begin() + 12, file.end());
    WriteBytes("v.dat", changed);
    EXPECT_EQ(read.Read(File("v.dat")), result) << version;
    EXPECT_EQ(read.ReadHeader(File("v.dat")), result) << version;
  }
  file[0] = 'X';
  WriteBytes("v.dat", file);
  EXPECT_EQ(read.Read(File("v.dat")), CPlayData::kBadMagic);

  // A missing file is a fresh play; one that exists but cannot be read is an error, not an empty play.
  read.SetSaveNumber(3);
  EXPECT_EQ(read.Read(File("none.dat")), 0);
  EXPECT_EQ(read.GetSaveNumber(), -1);
  EXPECT_EQ(read.ReadHeader(File("none.dat")), 0);
  std::filesystem::create_directory(temp_.Host() / "folder.dat");
  EXPECT_EQ(read.Read(File("folder.dat")), CPlayData::kReadError);
  EXPECT_EQ(read.ReadHeader(File("folder.dat")), CPlayData::kReadError);
}

// Cut files fail on the section length; a body whose (correctly scrambled) data ends early is a read error that
// keeps the header read before it.
TEST_F(PlayDataTest, ShortDataKeepsWhatWasReadBeforeIt) {
  CPlayData play(false);
  Fill(play);
  ASSERT_EQ(play.Write(File("s.dat")), 0);
  const Bytes file = ReadBytes("s.dat");
  CPlayData read(false);
  WriteBytes("s.dat", Bytes(file.begin(), file.end() - 10));
  EXPECT_EQ(read.Read(File("s.dat")), CPlayData::kSectionTooLong);
  EXPECT_EQ(read.GetSaveNumber(), 4);

  WriteBytes("s.dat", WithChangedBody(file, [](Bytes& body) { body.resize(body.size() / 2); }));
  EXPECT_EQ(read.Read(File("s.dat")), CPlayData::kReadError);
  EXPECT_EQ(read.GetSaveNumber(), 4);
  EXPECT_EQ(read.GetPosition().scriptName, "Scenario\\Ch1.txt");
}

// A back log of another version ends the body: the save loads with an empty log and keeps everything before it.
TEST_F(PlayDataTest, ABackLogOfAnotherVersionLoadsEmpty) {
  CPlayData play(false);
  Fill(play);
  ASSERT_EQ(play.Write(File("b.dat")), 0);
  const std::size_t logBytes = Serialised(play.GetBackLog()).size();
  const Bytes file = WithChangedBody(ReadBytes("b.dat"), [logBytes](Bytes& body) {
    ASSERT_EQ(Int32At(body, body.size() - logBytes), 100);
    body[body.size() - logBytes] = 101;
  });
  WriteBytes("b.dat", file);
  WriteCorpusSeed("SaveFile", "other-backlog-version.dat", file);

  CPlayData read(false);
  read.Reset(&GetGameDatabase(), nullptr);
  ASSERT_EQ(read.Read(File("b.dat")), 0);
  EXPECT_TRUE(read.GetBackLog().GetEntries().empty());
  EXPECT_EQ(read.GetSaveNumber(), 4);
  EXPECT_EQ(read.GetPosition().entries.size(), 1u);
  EXPECT_EQ(read.GetPosition().scriptName, "Scenario\\Ch1.txt");
  EXPECT_TRUE(boxes_.Boxes().empty());
}

// Every cut and every flipped byte of a small save is refused (only lowering the version is not damage).
TEST_F(PlayDataTest, DamagedFilesAreRefused) {
  CPlayData play(false);
  Fill(play);
  ASSERT_EQ(play.Write(File("d.dat")), 0);
  const Bytes good = ReadBytes("d.dat");
  CPlayData read(false);
  ExpectDamageRefused("d.dat", good, [&] { return read.Read(File("d.dat")); }, {8});
  // The header alone: every flip inside it.
  const std::size_t headerEnd = 20 + static_cast<std::size_t>(Int32At(good, 12));
  ExpectDamageRefused("d.dat", Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(headerEnd)),
                      [&] { return read.ReadHeader(File("d.dat")); }, {8});
}

TEST_F(PlayDataTest, FailedWriteLeavesTheOldSave) {
  CPlayData play(false);
  Fill(play);
  ASSERT_EQ(play.Write(File("w.dat")), 0);
  const Bytes before = ReadBytes("w.dat");
  play.SetSaveNumber(5);
  platform::InjectAtomicWriteFailure(100, ENOSPC);
  EXPECT_EQ(play.Write(File("w.dat")), 2);
  EXPECT_EQ(ReadBytes("w.dat"), before);
  EXPECT_EQ(Cascade(), (std::vector<std::string>{"Save Error 10157-84"}));
}

// A play holding a path that the reader refuses (outside the data folder, with a drive) is not written: a Save
// Error, and the save that loads stays. Paths below the data folder are written and read back.
TEST_F(PlayDataTest, WritesOnlyWhatReadsBack) {
  struct Case {
    const char* name;
    std::function<void(CPlayData&)> change;
    const char* box;
  };
  const std::vector<Case> cases = {
      {"script", [](CPlayData& play) { play.GetPosition().scriptName = "..\\Other\\Ch1.txt"; }, "Save Error 38021-190"},
      {"history script", [](CPlayData& play) { play.GetHistory().steps.front()->position.scriptName = "Z:\\Ch1.txt"; },
       "Save Error 38021-190"},
      {"name image", [](CPlayData& play) { play.GetBackLog().AddSpokenLines({"Aoi"}, "..\\Out\\n.png", "s", {}); },
       "Save Error 38023-190"},
      {"voice", [](CPlayData& play) { play.GetBackLog().AddSpokenText("Aoi", "None", "s", "..\\v.ogg"); },
       "Save Error 38023-190"},
  };
  CPlayData play(false);
  for (const Case& c : cases) {
    Fill(play);
    play.GetBackLog().AddSpokenText("Aoi", "Chara\\n.png", "fine", "Voice\\v.ogg");
    ASSERT_EQ(play.Write(File("p.dat")), 0) << c.name;
    const Bytes before = ReadBytes("p.dat");
    c.change(play);
    boxes_.Clear();
    ResetErrorReportsForTest();
    EXPECT_EQ(play.Write(File("p.dat")), CPlayData::kUnreadablePath) << c.name;
    EXPECT_EQ(ReadBytes("p.dat"), before) << c.name;
    EXPECT_EQ(Cascade(), (std::vector<std::string>{c.box})) << c.name;
    CPlayData read(false);
    EXPECT_EQ(read.Read(File("p.dat")), 0) << c.name;
  }
}

// A header length past any header the game writes is a damaged save, refused before anything is read or allocated
// for it: the load page reads every slot's header, and a damaged slot once cost it the memory and the time the
// length claimed. The file here is sparse, 300 MB long, with a header claiming 256 MB of it.
TEST_F(PlayDataTest, AHeaderLongerThanAnySaveHasIsRefusedUnread) {
  CPlayData play(false);
  Fill(play);
  ASSERT_EQ(play.Write(File("h.dat")), 0);
  Bytes file = ReadBytes("h.dat");
  ASSERT_LT(static_cast<std::size_t>(Int32At(file, 12)), CPlayData::kLargestHeader);
  const std::int32_t claimed = 256 << 20;
  std::memcpy(file.data() + 12, &claimed, sizeof claimed);
  WriteBytes("h.dat", file);
  std::filesystem::resize_file(temp_.Host() / "h.dat", 300u << 20);

  const long before = PeakResidentKilobytes();
  const std::uint64_t bytesBefore = BytesReadByThisProcess();
  CPlayData read(false);
  EXPECT_EQ(read.ReadHeader(File("h.dat")), CPlayData::kHeaderDamaged);
  EXPECT_EQ(read.Read(File("h.dat")), CPlayData::kHeaderDamaged);
  EXPECT_LT(PeakResidentKilobytes() - before, 32 * 1024) << "the reading took memory for the claimed length";
  EXPECT_LT(BytesReadByThisProcess() - bytesBefore, std::uint64_t{1} << 20)
      << "the reading went through the claimed length";

  // A sound header just under the bound reads; one just over it is never written (the "Save Error" box), so the
  // save before it stays.
  Fill(play);
  play.GetThumbnail().Create(500, 500);
  ASSERT_EQ(play.Write(File("h.dat")), 0);
  EXPECT_EQ(read.ReadHeader(File("h.dat")), 0);
  EXPECT_EQ(read.Read(File("h.dat")), 0);
  const Bytes written = ReadBytes("h.dat");
  play.GetThumbnail().Create(520, 520);
  boxes_.Clear();
  ResetErrorReportsForTest();
  EXPECT_EQ(play.Write(File("h.dat")), CPlayData::kHeaderTooLong);
  EXPECT_EQ(Cascade(), (std::vector<std::string>{"Save Error 38021-191"}));
  EXPECT_EQ(ReadBytes("h.dat"), written);
}

// A play at the bounds of its position (65,536 choices, or choices of long texts up to the bytes the position may
// take) makes a save that the game reads back whole, and so does savedump. Only a name far longer than any a
// game has (a label of more than a megabyte) could pass the header's bound: such a save is not written.
TEST_F(PlayDataTest, ASaveAtThePositionsBoundsReadsBack) {
  for (const std::size_t nameBytes :
       {std::size_t{0}, std::size_t{7}, std::size_t{8}, std::size_t{16}, std::size_t{200}, std::size_t{5000}}) {
    CPlayData play(false);
    Fill(play);
    play.GetThumbnail().Create(CPlayData::kThumbnailWidth, CPlayData::kThumbnailHeight);
    std::fill_n(play.GetThumbnail().GetPixels(), play.GetThumbnail().GetPixelCount(), 0xFF204060u);
    play.GetPosition().label = std::string(200, 'L');
    play.GetPosition().episode = std::string(200, 'E');
    for (std::size_t i = 0; i < CSavePosition::kMaxEntries + 10; ++i) {
      nameBytes == 0 ? play.AddSelectIndex(static_cast<std::int32_t>(i))
                     : play.AddSelectName(std::string(nameBytes - 1, 'n') + static_cast<char>('a' + i % 26));
    }
    const std::size_t entries = play.GetPosition().entries.size();
    EXPECT_GT(entries, std::min<std::size_t>(CSavePosition::kMaxEntries, 100)) << nameBytes;
    ASSERT_EQ(play.Write(File("bound.dat")), 0) << nameBytes;
    CPlayData read(false);
    ASSERT_EQ(read.ReadHeader(File("bound.dat")), 0) << nameBytes;
    EXPECT_EQ(read.GetPosition().entries.size(), entries) << nameBytes;
    ASSERT_EQ(read.Read(File("bound.dat")), 0) << nameBytes;
    ASSERT_EQ(read.GetPosition().entries.size(), entries) << nameBytes;
    if (nameBytes != 0) {
      const auto* last = static_cast<const CPositionNameEntry*>(read.GetPosition().entries.back().get());
      EXPECT_EQ(last->text, static_cast<const CPositionNameEntry*>(play.GetPosition().entries.back().get())->text);
    }
    const std::filesystem::path output = temp_.Host() / "savedump.txt";
    ChildProcess dump({BuildFile("bin/savedump").string(), (temp_.Host() / "bound.dat").string()}, {}, output);
    EXPECT_EQ(dump.Wait(std::chrono::seconds(60)), 0) << nameBytes << ": " << ReadWhole(output).substr(0, 500);
  }

  CPlayData play(false);
  Fill(play);
  ASSERT_EQ(play.Write(File("long.dat")), 0);
  const Bytes written = ReadBytes("long.dat");
  play.GetPosition().label = std::string(CPlayData::kLargestHeader, 'L');
  boxes_.Clear();
  ResetErrorReportsForTest();
  EXPECT_EQ(play.Write(File("long.dat")), CPlayData::kHeaderTooLong);
  EXPECT_EQ(Cascade(), (std::vector<std::string>{"Save Error 38021-191"}));
  EXPECT_EQ(ReadBytes("long.dat"), written);
}

// Play variables that are not the declared ones (a save of an older game, whose variables had other names or
// types) are refused when the save is read, not two scenes later by the first script that names a missing one. A
// temporary play (the screens read saves into one) checks against the live play's database; without a database
// anywhere (the save dump tool) nothing is checked.
TEST_F(PlayDataTest, PlayVariablesOfAnotherDeclarationAreRefused) {
  struct Case {
    const char* name;
    std::function<void(CPlayVariables&)> change;
    bool sceneStartOnly;
  };
  const CScriptType intType(kKindInt);
  const std::vector<Case> cases = {
      {"renamed",
       [&](CPlayVariables& v) {
         v.values.GetMembers().erase("Love");
         v.values.SetMember("Affection", CScriptTypedValue(intType, MakeIntValue(2)));
       },
       false},
      {"added", [&](CPlayVariables& v) { v.values.SetMember("Night", CScriptTypedValue(intType, MakeIntValue(1))); },
       false},
      {"missing", [](CPlayVariables& v) { v.values.GetMembers().erase("Name"); }, false},
      {"retyped", [&](CPlayVariables& v) { v.values.SetMember("Name", CScriptTypedValue(intType, MakeIntValue(0))); },
       false},
      {"scene start renamed",
       [&](CPlayVariables& v) {
         v.values.GetMembers().erase("Love");
         v.values.SetMember("Affection", CScriptTypedValue(intType, MakeIntValue(0)));
       },
       true},
  };
  CPlayData play(false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fill(play);
    c.change(play.GetSceneStartVariables());
    if (!c.sceneStartOnly) {
      c.change(play.GetCurrentVariables());
    }
    ASSERT_EQ(play.Write(File("v.dat")), 0);

    CPlayData linked(false);
    linked.Reset(&GetGameDatabase(), nullptr);
    EXPECT_EQ(linked.Read(File("v.dat")), CPlayData::kVariablesMismatch);
    GetPlayData().Reset(&GetGameDatabase(), nullptr);
    CPlayData temporary(false);
    EXPECT_EQ(temporary.Read(File("v.dat")), CPlayData::kVariablesMismatch);
    EXPECT_EQ(temporary.ReadHeader(File("v.dat")), 0) << "the header holds no variables";
    GetPlayData().Reset(nullptr, nullptr);
    EXPECT_EQ(temporary.Read(File("v.dat")), 0);
  }
  Fill(play);
  ASSERT_EQ(play.Write(File("v.dat")), 0);
  GetPlayData().Reset(&GetGameDatabase(), nullptr);
  CPlayData temporary(false);
  EXPECT_EQ(temporary.Read(File("v.dat")), 0) << "the declared variables";
  GetPlayData().Reset(nullptr, nullptr);
}

// Restart the scene, back a scene, back to the last choice two scenes ago.
TEST_F(PlayDataTest, HistoryStepsBackToSceneStartsAndChoices) {
  CPlayData play(false);
  play.Reset(&GetGameDatabase(), nullptr);
  play.StartScript("Scenario\\A.txt");
  play.BeginScene();
  play.GetBackLog().AddText("s1");
  SetLove(play, 1);
  play.AddSelectName("Go");
  play.GetBackLog().AddText("s1b");
  const auto nextScene = [&](const std::string& label) {
    play.PushHistoryStep(play.GetPosition(), play.GetStoryPosition(), -1);
    play.GetPosition().label = label;
    DeleteEntries(play.GetPosition().entries);
    play.BeginScene();
  };
  nextScene("S2");
  EXPECT_TRUE(play.CanStepBack());
  EXPECT_EQ(play.GetHistory().steps[1]->backLogLength, 0);
  EXPECT_EQ(play.GetHistory().steps[1]->difference.Find("Love")->GetInt(), 0);
  play.GetBackLog().AddText("s2");
  SetLove(play, 2);

  play.RestoreSceneStart();
  EXPECT_EQ(Love(play.GetCurrentVariables()), 1);
  EXPECT_EQ(Texts(play), (std::vector<std::string>{"s1", "s1b"}));

  play.GetBackLog().AddText("s2");
  SetLove(play, 2);
  nextScene("S3");
  play.GetBackLog().AddText("s3");
  SetLove(play, 3);
  ASSERT_EQ(play.GetHistory().steps.size(), 3u);
  ASSERT_TRUE(play.HasSelectHistory());
  play.BackToLastSelect();
  EXPECT_EQ(play.GetHistory().steps.size(), 1u);
  EXPECT_EQ(play.GetPosition().label, "");
  EXPECT_TRUE(play.GetPosition().entries.empty());
  EXPECT_EQ(play.GetCurrentVariables().backLogLength, 1);
  EXPECT_EQ(Love(play.GetCurrentVariables()), 0);
  EXPECT_EQ(Texts(play), (std::vector<std::string>{"s1"}));
  EXPECT_FALSE(play.CanStepBack());
  EXPECT_FALSE(play.HasSelectHistory());

  play.StartScript("Scenario\\B.txt");
  play.BeginScene();
  play.GetBackLog().AddText("b");
  nextScene("B2");
  ASSERT_TRUE(play.CanStepBack());
  play.StepBack();
  EXPECT_EQ(play.GetHistory().steps.size(), 1u);
  EXPECT_EQ(play.GetPosition().scriptName, "Scenario\\B.txt");
  EXPECT_EQ(play.GetPosition().messageNumber, -1);
  EXPECT_EQ(Texts(play), (std::vector<std::string>{"s1"}));
}
