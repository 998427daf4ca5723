#include <filesystem>

#include "01-platform/MessageBox.h"
#include "01-platform/headless/HeadlessWindowSystem.h"
#include "02-base/errors/CException.h"
#include "13-stage/CCompiledModule.h"
#include "14-compiler/CScriptCompiler.h"
#include "15-game/data/CGameDatabase.h"
#include "15-game/screens/ScreenCompiler.h"
#include "15-game/screens/ScreenErrors.h"
#include "support/ProgramEndRequest.h"
#include "tests/15-game/screens/ScreenTestSupport.h"

namespace screentest {
namespace {

constexpr const char* kUserFiles[] = {"VPShare.dat", "VPPass.dat", "VPConfig.ini", "VPKeyMap.dat"};

class ScreenBaseTest : public ScreenTest {
 protected:
  void WriteData(const std::string& script = "motion Main() { }\n") { WriteTree(ScreenDataTree(script)); }

  // The user files as they stand.
  std::map<std::string, std::string> UserFiles() const {
    std::map<std::string, std::string> files;
    for (const char* name : kUserFiles) {
      files[name] = temp_.Read(UserFile(name));
    }
    return files;
  }
};

TEST_F(ScreenBaseTest, OnlyTheFirstScreenLoadsAndTheLastOneWrites) {
  WriteData();
  {
    auto first = MakeScreen();
    EXPECT_EQ(GetShareData().GetStartUpCount(), 1);  // no "VPShare.dat": no prompt, a fresh count
    GetShareData().AddSave();
    auto second = MakeScreen();
    EXPECT_EQ(CScreen::GetLiveCount(), 2);
    EXPECT_EQ(GetShareData().GetSaveCount(), 1);  // not loaded again
    second.reset();
    for (const char* name : kUserFiles) {
      EXPECT_FALSE(UserFileExists(name)) << name << " written while a screen lives";
    }
  }
  EXPECT_EQ(CScreen::GetLiveCount(), 0);
  for (const char* name : kUserFiles) {
    EXPECT_TRUE(UserFileExists(name)) << name;
  }
  // The next screen of the process reads nothing again.
  auto again = MakeScreen();
  EXPECT_EQ(GetShareData().GetStartUpCount(), 1);
  EXPECT_EQ(GetShareData().GetSaveCount(), 1);
  EXPECT_TRUE(boxes_.Boxes().empty());
}

// A damaged user file asks; No ends the program and leaves every file as it was, Yes starts that data afresh.
TEST_F(ScreenBaseTest, ADamagedUserFileAsks) {
  struct Case {
    const char* file;
    const char* firstLine;
  };
  const Case cases[] = {
      {"VPKeyMap.dat", "キーマップデータファイルを開けません"},
      {"VPPass.dat", "既読データファイルを開けません"},
      {"VPShare.dat", "シェアデータファイルを開けません"},
  };
  WriteData();
  MakeScreen().reset();
  const std::map<std::string, std::string> good = UserFiles();
  for (const Case& c : cases) {
    for (const int answer : {platform::IDNO, platform::IDYES}) {
      SCOPED_TRACE(std::string(c.file) + (answer == platform::IDYES ? " yes" : " no"));
      ResetGameState();
      boxes_.Clear();
      for (const auto& [name, bytes] : good) {
        temp_.Write(UserFile(name), bytes);
      }
      std::string damaged = good.at(c.file);
      damaged[0] ^= 0x5A;
      temp_.Write(UserFile(c.file), damaged);
      boxes_.QueueAnswer(answer);
      if (answer == platform::IDNO) {
        EXPECT_THROW(MakeScreen(), CException_Abort);
        EXPECT_EQ(CScreen::GetLiveCount(), 0);
        std::map<std::string, std::string> expected = good;
        expected[c.file] = damaged;
        EXPECT_EQ(UserFiles(), expected);
      } else {
        auto screen = MakeScreen();
        // A shared progress started afresh counts this start only.
        EXPECT_EQ(GetShareData().GetStartUpCount(), std::string(c.file) == "VPShare.dat" ? 1 : 2);
      }
      ASSERT_EQ(boxes_.Boxes().size(), 1u);
      const platform::BoxRequest& box = boxes_.Boxes()[0];
      EXPECT_EQ(platform::Cp932ToUtf8(box.title), "エラー");
      EXPECT_EQ(platform::Cp932ToUtf8(box.text).rfind(c.firstLine, 0), 0u);
      EXPECT_EQ(box.style & 0xFu, platform::MB_YESNO);
    }
  }
}

// Told to end (a logout) while a user file of another version asks: the program ends as by No, and every file
// stays as it was, not replaced by a fresh one at the end.
TEST_F(ScreenBaseTest, ToldToEndWhileAUserFileOfAnotherVersionAsksEveryFileStaysAsItWas) {
  WriteData();
  MakeScreen().reset();
  const std::map<std::string, std::string> good = UserFiles();
  for (const char* file : {"VPKeyMap.dat", "VPPass.dat", "VPShare.dat"}) {
    SCOPED_TRACE(file);
    ResetGameState();
    boxes_.Clear();
    for (const auto& [name, bytes] : good) {
      temp_.Write(UserFile(name), bytes);
    }
    // The version after the eight bytes of the magic, one above the game's.
    std::string other = good.at(file);
    ++other.at(8);
    temp_.Write(UserFile(file), other);
    platform::ScopedHeadlessWindowSystem system;
    EndTheProgramWhileTheNextBoxIsUp(system, boxes_);
    EXPECT_THROW(MakeScreen(), CException_Abort);
    EXPECT_EQ(boxes_.Boxes().size(), 1u);
    std::map<std::string, std::string> expected = good;
    expected[file] = other;
    EXPECT_TRUE(UserFiles() == expected) << "a file changed";
  }
}

TEST_F(ScreenBaseTest, AFailedWriteShowsOneBoxNamingTheScreenAndTheOthersAreWritten) {
  WriteData();
  // A folder where "VPPass.dat" should go cannot be replaced by the file.
  std::filesystem::create_directories(temp_.Host() / "User" / "VPPass.dat");
  MakeScreen().reset();
  EXPECT_EQ(Cascade(), (std::vector<std::string>{"Save Error 38167-835"}));
  EXPECT_TRUE(UserFileExists("VPShare.dat"));
  EXPECT_TRUE(UserFileExists("VPConfig.ini"));
  EXPECT_TRUE(UserFileExists("VPKeyMap.dat"));
}

TEST_F(ScreenBaseTest, ScriptsSeeThePlayThenTheShareThenTheTemporaryVariables) {
  WriteData(
      "int $both = 0;\nint $share = 0;\nint $temp = 0;\nint $boot = 0;\n"
      "motion Main() { }\nmotion Check() { operate $both = $Both; operate $share = $OnlyShare; "
      "operate $temp = $Scratch; operate $boot = BootNum(); }\n");
  PlainScreen& screen = StartScreen();
  // The declarations refuse a name in two scopes; a share value of the same name may still come to exist.
  GetShareData().GetVariables().SetMember("Both", CScriptTypedValue(CScriptType(kKindInt), MakeIntValue(2)));
  screen.CallLabelHere(CScriptCommand("Check"));
  CCompiledModule* module = screen.GetModules().FindCompiled(CPath(kScriptPath));
  ASSERT_NE(module, nullptr);
  const auto value = [module](const char* name) { return module->GetVariables().at(name).GetValue().GetInt(); };
  EXPECT_EQ(value("both"), 1);
  EXPECT_EQ(value("share"), 5);
  EXPECT_EQ(value("temp"), 7);
  EXPECT_EQ(value("boot"), 1);
  EXPECT_EQ(screen.GetSceneKind(), CScreen::kKindScreen);
  EXPECT_EQ(screen.GetLanguageLevel(), 600);
  EXPECT_TRUE(boxes_.Boxes().empty());
}

TEST_F(ScreenBaseTest, ScreensCompileWithTheInstalledDialectAtTheirLevel) {
  std::vector<int> levels;
  SetScreenCompilerMaker(
      [&levels](CVariableScope* variables, CFunctionScope* functions, IScriptModuleHost* host, int level) {
        levels.push_back(level);
        return std::make_unique<CScriptCompiler>(variables, functions, host, level);
      });
  WriteData();
  StartScreen();
  EXPECT_EQ(levels, std::vector<int>{600});
}

TEST_F(ScreenBaseTest, DecorNamesFollowTheAnnouncementsAndTheNodeTree) {
  WriteData();
  PlainScreen& screen = StartScreen();
  const auto announce = [&screen](const char* event, const char* path) {
    CScriptCommand command(event);
    command.AddString("name", path);
    screen.RaiseEvent(MakeCommandValue(command));
  };
  announce("AddChar", "chara");
  announce("AddChar", "chara");
  announce("AddSprite", "chara");
  announce("AddBack", "bg");
  announce("AddFace", "face");
  announce("AddOther", "x");
  const CDecorNameSets& names = screen.GetDecorNames();
  EXPECT_EQ(names.Get(CDecorNameSets::kChar), (std::set<std::string>{"chara"}));

  // The node of that path goes: the first set holding it forgets it.
  auto node = std::make_unique<CColorNode>(0, 0, 0, 10, 10, 0xFF000000u, 1);
  CColorNode* chara = node.get();
  screen.GetRoot().AddChildByPath("chara", std::move(node));
  screen.UnregisterNode(chara);
  EXPECT_TRUE(names.Get(CDecorNameSets::kChar).empty());
  EXPECT_EQ(names.Get(CDecorNameSets::kSprite), (std::set<std::string>{"chara"}));

  // A rename moves the name within its set; an old path nobody holds changes nothing.
  auto bg = std::make_unique<CColorNode>(0, 0, 0, 10, 10, 0xFF000000u, 1);
  CColorNode* back = bg.get();
  screen.GetRoot().AddChildByPath("bg2", std::move(bg));
  screen.NodeRenamed(back, "bg");
  screen.NodeRenamed(back, "nowhere");
  EXPECT_EQ(names.Get(CDecorNameSets::kBack), (std::set<std::string>{"bg2"}));
  // The node tree tells of renames and moves with the path the node had.
  screen.GetRoot().RenameByPath("bg2", "bg3");
  EXPECT_EQ(names.Get(CDecorNameSets::kBack), (std::set<std::string>{"bg3"}));
  screen.GetRoot().AddChildByPath("layer", std::make_unique<CColorNode>(0, 0, 0, 10, 10, 0xFF000000u, 1));
  screen.GetRoot().MoveByPath("bg3", "layer/bg");
  EXPECT_EQ(names.Get(CDecorNameSets::kBack), (std::set<std::string>{"layer/bg"}));
  EXPECT_EQ(names.Get(CDecorNameSets::kFace), (std::set<std::string>{"face"}));

  // Over no suspended scene the shared decor event does nothing.
  screen.OnEvent(CScriptCommand("AttachShareDecor"));
  // Ending empties the names; a second end does nothing.
  screen.End();
  screen.End();
  EXPECT_TRUE(names.Get(CDecorNameSets::kSprite).empty());
}

TEST_F(ScreenBaseTest, TheScreenMakesTheSystemAndGameVoiceGroups) {
  WriteData();
  manager_ = std::make_unique<CSceneManager>(std::make_unique<CSoundManager>());
  StartScreen();
  CSoundGroup* voice = manager_->GetSoundManager()->GetVoiceGroup();
  ASSERT_NE(voice, nullptr);
  EXPECT_NE(voice->FindChildGroup("System"), nullptr);
  EXPECT_NE(voice->FindChildGroup("Game"), nullptr);
}

}  // namespace
}  // namespace screentest
