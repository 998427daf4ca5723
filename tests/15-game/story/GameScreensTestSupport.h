#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "15-game/story/CGameProgress.h"
#include "15-game/story/CGameRuleView.h"
#include "15-game/story/CGameRules.h"
#include "tests/15-game/screens/GameScreenTestSupport.h"
#include "tests/15-game/story/GameRulesTestSupport.h"

namespace storytest {

using Lines = std::vector<std::string>;

// The scripts of the eye-catch, report and select screens: every label exists and ends at once but the
// eye-catch's "Action_Enter" and the select screen's "Action_FavorSelect", which wait 3,200 ms.
inline constexpr const char* kEyeCatchScript = "motion Main() { }\nmotion Action_Enter() { wait 3200; }\n";
inline constexpr const char* kReportScript =
    "motion Main() { }\nmotion Action_Enter() { }\nmotion Action_MapCheck() { }\nmotion Action_Calculate() { }\n"
    "motion Action_LevelUp() { }\nmotion Action_MapGrow() { }\nmotion Action_Exit() { }\n";
inline constexpr const char* kSelectScript =
    "motion Main() { }\nmotion Action_Enter() { }\n"
    "motion CreateMap_Favor(string $id = \"\", int $x = 0, int $y = 0) { }\n"
    "motion CreateMap_Link(int $x = 0, int $y = 0) { }\n"
    "motion Action_FavorSelect(string $id = \"\") { wait 3200; }\n"
    "motion Action_FavorStart(string $id = \"\") { }\nmotion Action_FavorCancel(string $id = \"\") { }\n"
    "motion Action_RestSelect() { }\nmotion Action_RestStart() { }\nmotion Action_RestCancel() { }\n"
    "motion Action_MenuBegin() { }\nmotion Action_MenuEnd() { }\n";

// The screens' data tree: the screens' game data, the rules and the three scripts.
inline DataTree GameScreensTree() {
  DataTree tree = screentest::ScreenDataTree("motion Main() { }\n");
  tree["VPSystem/FilePath.txt"] += RuleFilePaths();
  tree.merge(RulesTree());
  tree["ZAZazadoz/Script/GameEyeCatch.txt"] = kEyeCatchScript;
  tree["ZAZazadoz/Script/GameReport.txt"] = kReportScript;
  tree["ZAZazadoz/Script/GameSelect.txt"] = kSelectScript;
  return tree;
}

// One of the game screens with the labels it runs (with their arguments) and the states it enters in the log.
template <class Screen>
class Traced final : public Screen {
 public:
  template <class... Args>
  explicit Traced(Lines& log, Args&&... args) : Screen(std::forward<Args>(args)...), log_(log) {}

  bool RunStateLabel(const CScriptCommand& command) override {
    log_.push_back(command.ToSource());
    return Screen::RunStateLabel(command);
  }
  std::int32_t OnEnterState(std::int32_t state) override {
    log_.push_back(std::to_string(state));
    return Screen::OnEnterState(state);
  }

 private:
  Lines& log_;
};

// The game screens pushed over a base screen that records what they return with, with the program's rules and
// progress installed and the rules read by the first screen.
class GameScreensTest : public screentest::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    InstallGameRules();
    WriteTree(GameScreensTree());
    auto base = std::make_unique<screentest::BaseScreen>();
    base_ = base.get();
    manager_->StartScene(std::move(base));
  }
  void TearDown() override {
    manager_.reset();
    UninstallGameRules();
    ScreenTest::TearDown();
  }

  // The play as the game-flow screen starts it: each heroine at her initial values, the favors available then
  // entered.
  static void StartPlay() {
    CGameProgress& progress = GetCurrentProgress();
    for (std::int32_t index = 0; index < kRuledHeroineCount; ++index) {
      const CHeroineRule& rule = GetGameRules().GetHeroine(index);
      progress.Heroine(index) = {rule.initialLevel, rule.initialEnergy, rule.initialGnosis};
    }
    progress.EnteredFavors() = {"A"};
  }

  template <class Screen, class... Args>
  Traced<Screen>& Push(Args&&... args) {
    auto screen = std::make_unique<Traced<Screen>>(log_, std::forward<Args>(args)...);
    Traced<Screen>& pushed = *screen;
    manager_->PushScene(std::move(screen));
    return pushed;
  }
  Lines TakeLog() { return std::exchange(log_, {}); }
  // Frames of 17 ms until the base screen is current again; the number of frames it took, or -1 after the limit.
  int FramesUntilReturn(int limit = 400) {
    for (int frame = 1; frame <= limit; ++frame) {
      Frame(17);
      manager_->DeleteEndedScenes();
      if (manager_->GetCurrent() == base_) {
        return frame;
      }
    }
    return -1;
  }

  screentest::BaseScreen* base_ = nullptr;
  Lines log_;
};

}  // namespace storytest
