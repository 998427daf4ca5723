#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "02-base/errors/ErrorReport.h"
#include "02-base/fs/Folders.h"
#include "05-script/CScriptStruct.h"
#include "07-app/config/ConfigChange.h"
#include "07-app/config/GameConfig.h"
#include "07-app/config/KeyMap.h"
#include "07-app/config/SystemConfig.h"
#include "07-app/userdata/UserDataFolder.h"
#include "13-stage/CSceneManager.h"
#include "13-stage/StageScreenSize.h"
#include "15-game/adventure/CAdvScriptParser.h"
#include "15-game/data/save/CPlayData.h"
#include "15-game/data/save/CShareData.h"
#include "15-game/data/save/PassData.h"
#include "15-game/screens/CScreen.h"
#include "15-game/screens/GameRuleView.h"
#include "tests/15-game/data/save/SaveTestSupport.h"
#include "tests/15-game/screens/ScreenDataTree.h"

namespace screentest {

// A screen that runs its script and nothing else.
class PlainScreen final : public CScreen {
 public:
  using CScreen::CScreen;
  std::unique_ptr<CScene> Clone() const override {
    return std::make_unique<PlainScreen>(GetScriptPath(), GetStartCommand());
  }
};

inline constexpr const char* kScriptPath = "Script\\main.txt";

// Records the configuration-changed notices.
class ChangeRecorder : public IConfigChangeSink {
 public:
  ChangeRecorder() : previous_(SetConfigChangeSink(this)) {}
  ~ChangeRecorder() override { SetConfigChangeSink(previous_); }
  void Send(int code, int value) override { sent.emplace_back(code, value); }
  void Post(int code, int value) override { sent.emplace_back(code, value); }

  std::vector<std::pair<int, int>> sent;

 private:
  IConfigChangeSink* previous_;
};

// Screens over a fresh data tree and user-data folder ("User\" below the base folder), with the program-wide game
// state reset before and after each test.
class ScreenTest : public SaveDataTest {
 protected:
  void SetUp() override {
    SaveDataTest::SetUp();
    SetWindowlessScreenSize(800, 600);
    userFolder_ = temp_.Engine() + "User\\";
    ASSERT_EQ(CreateFolder(CPath(userFolder_)), 0);
    SetUserDataFolder(kGameDataTable, kUserDataRegistry, userFolder_);
    SetUserDataKind(kUserDataRegistry);
    InstallAdvScriptParser();
    ResetGameState();
  }
  void TearDown() override {
    manager_.reset();
    ResetGameState();
    SetScreenCompilerMaker(nullptr);
    SetClassScriptCompilerMaker(nullptr);
    SetUserDataKind(kUserDataNone);
    ClearDataFolderTable(kGameDataTable);
    SetWindowlessScreenSize(0, 0);
    SaveDataTest::TearDown();
  }

  static void ResetGameState() {
    CScreen::ResetGameDataForTest();
    GetGameConfig() = CGameConfig();
    GetSystemConfig().Reset();
    GetKeyMap().Reset();
    GetPassData().Clear();
    GetShareData().Reset(nullptr);
    GetPlayData().Reset(nullptr, nullptr);
    GetTempVariables() = CScriptStruct();
    SetGameRuleView(nullptr);
  }

  // The lines of a trace log that start with the prefix.
  static std::vector<std::string> LinesStartingWith(const std::vector<std::string>& log, std::string_view prefix) {
    std::vector<std::string> lines;
    for (const std::string& line : log) {
      if (line.starts_with(prefix)) {
        lines.push_back(line);
      }
    }
    return lines;
  }

  std::unique_ptr<PlainScreen> MakeScreen(const std::string& label = "Main") {
    return std::make_unique<PlainScreen>(CPath(kScriptPath), CScriptCommand(label));
  }
  // The screen as the manager's first scene.
  PlainScreen& StartScreen(const std::string& label = "Main") {
    auto screen = MakeScreen(label);
    PlainScreen& started = *screen;
    manager_->StartScene(std::move(screen));
    return started;
  }

  // One frame of the current scene, after the ended ones went.
  void Frame(std::uint32_t ms) {
    manager_->DeleteEndedScenes();
    if (CScene* scene = manager_->GetCurrent()) {
      scene->Update(ms);
    }
  }
  void Frames(int count, std::uint32_t ms) {
    for (int i = 0; i < count; ++i) {
      Frame(ms);
    }
  }

  std::string UserFile(const std::string& name) const { return "User/" + name; }
  bool UserFileExists(const std::string& name) const { return IsFile(CPath(userFolder_ + name)); }

  std::string userFolder_;
  std::unique_ptr<CSceneManager> manager_ = std::make_unique<CSceneManager>();
};

// The game rules as tables the tests fill: heroines "Aoi", "Mei", "Rin", "Sora", "Yui" are 0 to 4.
class StandInRules : public IGameRuleView {
 public:
  StandInRules() { SetGameRuleView(this); }
  ~StandInRules() override { SetGameRuleView(nullptr); }

  const std::map<std::string, CFavorRule>& GetFavors() const override { return favors; }
  std::int32_t HeroineIndexFromName(const std::string& name) const override {
    const auto found = kHeroines.find(name);
    if (found == kHeroines.end()) {
      RaiseInternalError(99999, 1);
    }
    return found->second;
  }
  std::vector<std::int32_t> ParseHeroineList(const std::string& text) const override {
    std::vector<std::string> names;
    SplitString(text, ',', names);
    std::vector<std::int32_t> indices;
    for (const std::string& name : names) {
      indices.push_back(HeroineIndexFromName(name));
    }
    return indices;
  }
  const CGameRuleProgress& GetProgress() const override { return progress; }

  std::map<std::string, CFavorRule> favors;
  CGameRuleProgress progress;

 private:
  inline static const std::map<std::string, std::int32_t> kHeroines = {
      {"Aoi", 0}, {"Mei", 1}, {"Rin", 2}, {"Sora", 3}, {"Yui", 4}};
};

}  // namespace screentest
