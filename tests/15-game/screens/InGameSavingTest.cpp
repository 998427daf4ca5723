/*
 * Checks how play data is written to the numbered quick-save slots, read back from them, and
 * handed over when the in-game screen is left. The tests look at the real "User" folder of the
 * temporary data tree: plain text files stand in for slots that just have to move, and saves
 * written through the global play data are used where a slot is read. Play data and share data are
 * global and carry over between steps, so the tests compare with values taken beforehand or reset
 * the play data. Events go to a logging screen pushed over a base screen, whose recorded returns
 * show the hand-over.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>

#include "01-platform/AtomicFileWriter.h"
#include "02-base/errors/ErrorReport.h"
#include "03-image/core/PixelBuffer.h"
#include "07-app/config/GameConfig.h"
#include "09-scene/node/CColorNode.h"
#include "15-game/data/save/CPlayData.h"
#include "15-game/data/save/CShareData.h"
#include "15-game/screens/InGameSaving.h"
#include "15-game/screens/Thumbnail.h"
#include "tests/15-game/screens/GameScreenTestSupport.h"

namespace screentest {
namespace {

using Lines_ = std::vector<std::string>;

class InGameSavingTest : public GameScreenTest {
 protected:
  void TearDown() override {
    // A test that ends early skips its own clearing call, so the injected write failure is
    // withdrawn here before the base class cleans up.
    platform::InjectAtomicWriteFailure(std::nullopt, 0);
    GameScreenTest::TearDown();
  }

  std::filesystem::path Host(const std::string& name) const { return temp_.Host() / "User" / name; }
  static std::string QuickName(int slot) { return FormatString(kQuickSaveFormat, slot); }

  void WriteRaw(const std::string& name, const std::string& bytes) {
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // when the helper returns. Binary mode keeps the bytes as given.
    std::ofstream(Host(name), std::ios::binary) << bytes;
  }
  // A missing file gives nullopt, which keeps it apart from an empty file, which gives an empty
  // string.
  std::optional<std::string> ReadRaw(const std::string& name) const {
    std::ifstream in(Host(name), std::ios::binary);
    if (!in) {
      return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Every file of the user folder by name.
  std::map<std::string, std::string> Folder() const {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(temp_.Host() / "User")) {
      // A folder appears as "<dir>", so a comparison of the whole map also shows a folder that
      // occupies a slot's name.
      files[entry.path().filename().string()] = entry.is_regular_file() ? *ReadRaw(entry.path().filename()) : "<dir>";
    }
    return files;
  }
  // A real quick save whose position names the script.
  void WriteQuickSave(int slot, const std::string& script) {
    // The save is made from the global play data, so the name goes in first and the play is reset
    // afterwards; otherwise the name left behind could satisfy a later check without any load.
    GetPlayData().GetPosition().scriptName = script;
    ASSERT_EQ(GetPlayData().Write(MakeSlotPath(kQuickSaveFormat, slot)), 0);
    GetPlayData().Reset(nullptr, nullptr);
  }
  // Reads into a play data object of its own, so looking at a slot leaves the current play as it
  // is.
  std::string ScriptOf(int slot) {
    CPlayData read(false);
    EXPECT_EQ(read.Read(MakeSlotPath(kQuickSaveFormat, slot)), 0);
    return read.GetPosition().scriptName;
  }
};

TEST_F(InGameSavingTest, TheNewSaveTakesSlotOneAndTheOthersMoveUpOne) {
  struct Case {
    const char* name;
    // The slots that hold a file before the save.
    std::vector<int> present;
    // Slot -> the slot its content came from (0: the new save); missing slots are absent.
    std::map<int, int> after;
  };
  std::vector<Case> cases;
  Case full{"all fifteen", {}, {{1, 0}}};
  for (int slot = 1; slot <= 15; ++slot) {
    full.present.push_back(slot);
    // Slot 15 has no successor: the content of 14 moves into 15, and what 15 held is dropped.
    if (slot < 15) {
      full.after[slot + 1] = slot;
    }
  }
  cases.push_back(full);
  // Files in 1 and 3 end up in 2 and 4. The move goes by slot number and does not close gaps, so
  // slot 3 is empty afterwards.
  cases.push_back({"a gap at two", {1, 3}, {{1, 0}, {2, 1}, {4, 3}}});
  cases.push_back({"none", {}, {{1, 0}}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(temp_.Host() / "User");
    std::filesystem::create_directories(temp_.Host() / "User");
    for (const int slot : c.present) {
      WriteRaw(QuickName(slot), "slot " + std::to_string(slot));
    }
    GetPlayData().GetPosition().scriptName = "new";
    // Share data carries over from case to case, so the count is taken anew before each save.
    const std::int32_t count = GetShareData().GetSaveCount();

    ASSERT_EQ(SaveToSlot(15, kQuickSaveFormat, 1), 0);

    std::map<std::string, std::string> expected;
    for (const auto& [slot, from] : c.after) {
      if (from != 0) {
        expected[QuickName(slot)] = "slot " + std::to_string(from);
      }
    }
    std::map<std::string, std::string> files = Folder();
    ASSERT_TRUE(files.contains(QuickName(1)));
    // Slot 1 now holds a real save with no fixed text to compare, so it leaves the map and is
    // checked by its script name instead.
    files.erase(QuickName(1));
    EXPECT_EQ(files, expected);
    EXPECT_EQ(ScriptOf(1), "new");
    EXPECT_EQ(GetShareData().GetSaveCount(), count + 1);
    EXPECT_EQ(GetShareData().GetLatestSaveTime().GetFields(), GetPlayData().GetSaveTime().GetFields());
  }
  // The save carries the save count it was made with.
  CPlayData read(false);
  ASSERT_EQ(read.Read(MakeSlotPath(kQuickSaveFormat, 1)), 0);
  // Three cases save once each, yet the last file holds 2 and not 3: the number goes into the file
  // before the count is raised for that save.
  EXPECT_EQ(read.GetSaveNumber(), 2);
}

TEST_F(InGameSavingTest, AFailedWriteOrRenameLeavesTheSlotsAsTheyWereAndIsReported) {
  for (int slot = 1; slot <= 15; ++slot) {
    WriteRaw(QuickName(slot), "slot " + std::to_string(slot));
  }
  // With all slots filled, a rotation done before the failed write, or left half done, would show
  // up as a difference in this map.
  const auto before = Folder();
  const std::int32_t count = GetShareData().GetSaveCount();
  const CDateTime::Fields latest = GetShareData().GetLatestSaveTime().GetFields();
  GetPlayData().GetPosition().scriptName = "new";

  // ENOSPC is the error of a full disk.
  platform::InjectAtomicWriteFailure(100, ENOSPC);
  EXPECT_EQ(SaveToSlot(15, kQuickSaveFormat, 1), 4);
  platform::InjectAtomicWriteFailure(std::nullopt, 0);
  EXPECT_EQ(Folder(), before);
  EXPECT_EQ(GetShareData().GetSaveCount(), count);
  EXPECT_EQ(GetShareData().GetLatestSaveTime().GetFields(), latest);
  EXPECT_EQ(Cascade(), Lines_{"Save Error 38167-1643"});

  // A folder in the way of a move stops the rotation with a report instead of ending the program.
  ResetErrorReportsForTest();
  std::filesystem::remove_all(temp_.Host() / "User");
  // Slot 2 has to move to slot 3 to make room, but a folder stands there.
  std::filesystem::create_directories(Host(QuickName(3)));
  WriteRaw(QuickName(2), "slot 2");
  EXPECT_EQ(SaveToSlot(15, kQuickSaveFormat, 1), 4);
  // Slot 2 keeps its content and there is no slot 1 file, so the new save is not written once the
  // rotation has stopped.
  EXPECT_EQ(Folder(), (std::map<std::string, std::string>{{QuickName(2), "slot 2"}, {QuickName(3), "<dir>"}}));
  EXPECT_EQ(GetShareData().GetSaveCount(), count);
  EXPECT_EQ(Cascade().back(), "Save Error 38167-1626");
}

TEST_F(InGameSavingTest, QuickLoadCountsTheExistingSavesFromTheNewest) {
  EXPECT_EQ(QuickLoad(0), 1);
  WriteQuickSave(2, "second");
  WriteQuickSave(5, "fifth");
  // The index counts files, not slot numbers: with saves in 2 and 5, index 0 is slot 2, index 1 is
  // slot 5, and index 2 finds nothing and gives 1.
  ASSERT_EQ(QuickLoad(0), 0);
  EXPECT_EQ(GetPlayData().GetPosition().scriptName, "second");
  ASSERT_EQ(QuickLoad(1), 0);
  EXPECT_EQ(GetPlayData().GetPosition().scriptName, "fifth");
  EXPECT_EQ(QuickLoad(2), 1);

  // A damaged save: reported, the play stays.
  const std::string bytes = *ReadRaw(QuickName(2));
  // Half the bytes leave a file that exists but cannot be read whole, which gives 2 where a
  // missing save gives 1.
  WriteRaw(QuickName(2), bytes.substr(0, bytes.size() / 2));
  EXPECT_EQ(QuickLoad(0), 2);
  EXPECT_EQ(GetPlayData().GetPosition().scriptName, "fifth");
  EXPECT_EQ(Cascade(), Lines_{"Data Error 38170-1451"});
}

TEST_F(InGameSavingTest, QuickSaveNeedsAnAdventureScriptAndNoReplay) {
  WriteData();
  auto replay = Make();
  replay->IsMemory = true;
  ProbeScreen& memory = Push(std::move(replay));
  GetPlayData().GetPosition().scriptName = "Script\\Page.txt";
  EXPECT_FALSE(memory.CanQuickSave());
  EXPECT_EQ(memory.QuickSave(), 1);

  // A new manager drops the replay screen and its base, and the reference to that screen must not
  // be used from here on.
  manager_ = std::make_unique<CSceneManager>();
  ProbeScreen& screen = Push(Make());
  GetPlayData().GetPosition().scriptName.clear();
  EXPECT_FALSE(screen.CanQuickSave());
  EXPECT_FALSE(screen.HasQuickSave());
  // The event is fired although quick saving is not possible, to show that the event itself writes
  // nothing then.
  screen.FireEvent("QuickSave");
  EXPECT_FALSE(UserFileExists(QuickName(1)));

  GetPlayData().GetPosition().scriptName = "Script\\Page.txt";
  ASSERT_TRUE(screen.CanQuickSave());
  log_.clear();
  screen.FireEvent("QuickSave");
  EXPECT_EQ(Lines("label "), Lines_{"label QuickSave"});
  EXPECT_EQ(ScriptOf(1), "Script\\Page.txt");
  EXPECT_TRUE(screen.HasQuickSave());
  EXPECT_TRUE(screen.CheckNewestQuickSave());
  EXPECT_EQ(screen.GetState(), kGameReading);
}

TEST_F(InGameSavingTest, ADamagedNewestQuickSaveShowsTheLoadError) {
  ProbeScreen& screen = Start();
  // Without the question, the event goes straight to loading.
  GetGameConfig().IsCautionQuickLoad = false;
  WriteRaw(QuickName(1), "damaged");
  // A good older save lies behind the damaged one; the load still fails instead of falling back to
  // it.
  WriteQuickSave(2, "older");
  log_.clear();
  screen.FireEvent("QuickLoad");
  EXPECT_EQ(Cascade(), Lines_{"Data Error 38170-1399"});
  EXPECT_EQ(screen.GetState(), kGameLoadErrorShown);
  EXPECT_EQ(Lines("label "), Lines_{"label LoadError"});
  EXPECT_TRUE(base_->returns.empty());
  // Under the error the bar is off, the Game layer takes no input and stands still.
  EXPECT_EQ(Lines("System/Control/QuickLoad"), Lines_{"System/Control/QuickLoad Disable"});
  EXPECT_TRUE(screen.GetGameLayer()->IsInputLocked());
  EXPECT_EQ(screen.GetGameLayer()->GetTempo(), 0.0);
  // Its one answer goes back to reading, with the bar and the layer's input back.
  log_.clear();
  screen.FireEvent("OK");
  Frame(17);
  EXPECT_EQ(screen.GetState(), kGameReading);
  EXPECT_EQ(Lines("System/Control/QuickLoad"), Lines_{"System/Control/QuickLoad Enable"});
  EXPECT_FALSE(screen.GetGameLayer()->IsInputLocked());
  EXPECT_GT(screen.GetGameLayer()->GetTempo(), 0.0);
}

TEST_F(InGameSavingTest, TheLeavingStatesStepThePlayThenHandOverToTheGameFlow) {
  WriteData();
  WriteQuickSave(1, "quick");
  struct Case {
    const char* event;
    const char* script;  // the play's script after the step; null: not checked here
    bool fromFirstMessage;
  };
  // The steps before the current scene are "first" and then "chosen". Restart stays in "current",
  // Before goes back to "chosen", and QuickLoad takes the script from the file in slot 1.
  const Case cases[] = {
      {"Restart", "current", true},
      {"Before", "chosen", true},
      {"Return", nullptr, false},
      {"QuickLoad", "quick", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.event);
    manager_ = std::make_unique<CSceneManager>();
    ProbeScreen& screen = Push(Make());
    GetGameConfig().IsCautionRestart = false;
    GetGameConfig().IsCautionBefore = false;
    GetGameConfig().IsCautionReturn = false;
    GetGameConfig().IsCautionQuickLoad = false;
    // Two more steps, the second after a choice, and a message of the current scene on show.
    CSavePosition first;
    first.scriptName = "first";
    CSavePosition chosen;
    chosen.scriptName = "chosen";
    chosen.AddNameEntry("left", 0);
    GetPlayData().PushHistoryStep(first, CStoryPosition(), 0);
    GetPlayData().PushHistoryStep(chosen, CStoryPosition(), 0);
    GetPlayData().GetPosition().scriptName = "current";
    // A number other than 0 lets the checks below see that the event changed it.
    GetPlayData().GetPosition().messageNumber = 7;
    screen.FireEvent(c.event);
    if (c.script != nullptr) {
      EXPECT_EQ(GetPlayData().GetPosition().scriptName, c.script);
    }
    if (c.fromFirstMessage) {
      EXPECT_EQ(GetPlayData().GetPosition().messageNumber, 0);
      EXPECT_EQ(GetPlayData().GetCurrentVariables().backLogLength, GetPlayData().GetBackLog().GetEntryCounter());
    } else {
      EXPECT_NE(GetPlayData().GetPosition().messageNumber, 7);
    }
    EXPECT_EQ(base_->returns, Lines_{"Load"});
    // Clears the steps pushed in this round, so that the next case starts without them.
    GetPlayData().Reset(nullptr, nullptr);
  }
}

TEST_F(InGameSavingTest, BeginSceneRecordClosesAStepAndMarksTheSceneStart) {
  CPlayData& play = GetPlayData();
  play.GetPosition().scriptName = "Script\\A.txt";
  // Gives the position an entry, so that the check for empty entries below has something to
  // notice.
  play.GetPosition().AddIndexEntry(3, 1);
  const std::size_t steps = play.GetHistory().steps.size();
  BeginSceneRecord("Scene2");
  EXPECT_EQ(play.GetPosition().label, "Scene2");
  EXPECT_TRUE(play.GetPosition().entries.empty());
  EXPECT_EQ(play.GetHistory().steps.size(), steps + 1);
  EXPECT_EQ(play.GetSceneStartVariables().backLogLength, play.GetBackLog().GetEntryCounter());
  // A restart comes back here.
  play.GetPosition().messageNumber = 4;
  play.RestoreSceneStart();
  EXPECT_EQ(play.GetPosition().label, "Scene2");
}

TEST_F(InGameSavingTest, ThumbnailsAreWhiteWhereNothingIsDrawn) {
  CNode empty(0, 0, 0);
  empty.Reset();
  empty.Start();
  CPixelBuffer picture;
  MakeThumbnail(empty, picture, 80, 60);
  ASSERT_EQ(picture.GetWidth(), 80);
  ASSERT_EQ(picture.GetHeight(), 60);
  for (std::size_t i = 0; i < picture.GetPixelCount(); ++i) {
    ASSERT_EQ(picture.GetPixels()[i], 0xFFFFFFFFu) << i;
  }

  CColorNode red(0, 0, 0, 800, 600, 0xFFFF0000u, 1);
  red.Reset();
  red.Start();
  // The picture still holds the white pixels of the first call, so this also shows that a used
  // buffer is drawn over.
  MakeThumbnail(red, picture, 80, 60);
  for (std::size_t i = 0; i < picture.GetPixelCount(); ++i) {
    // The mask leaves alpha out and compares just the colour.
    ASSERT_EQ(picture.GetPixels()[i] & 0x00FFFFFFu, 0x00FF0000u) << i;
  }
}

}  // namespace
}  // namespace screentest
