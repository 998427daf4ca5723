#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "15-game/screens/CScreen.h"

class CGameProgress;

// The bottom screen of a play: it shows nothing itself but pushes, one at a time, the story events, the eye-catch,
// the select screen and the report, moving on in a fixed cycle of states whenever the pushed screen returns. Each
// state is copied into the play's progress before it runs, so that a saved play resumes at the same point.
class CGameFlowScreen : public CScreen {
 public:
  // The states and what each pushes.
  static constexpr std::int32_t kSelect = 100;
  static constexpr std::int32_t kReport = 101;
  static constexpr std::int32_t kTurnEyeCatch = 102;
  static constexpr std::int32_t kEyeCatch = 103;
  static constexpr std::int32_t kPrologue = 200;
  static constexpr std::int32_t kStory = 201;
  static constexpr std::int32_t kPromoteBegin = 202;
  static constexpr std::int32_t kFavor = 203;
  static constexpr std::int32_t kRest = 204;
  static constexpr std::int32_t kLevelUp = 205;
  static constexpr std::int32_t kPromoteEnd = 206;

  CGameFlowScreen();
  ~CGameFlowScreen() override;

  std::unique_ptr<CScene> Clone() const override;
  // A new play (no flow state in the progress) starts with the prologue; a loaded one resumes where it was saved.
  void Activate(CSceneManager& manager) override;
  // "Load" hands over to the loaded play, "GoTitle" and "GameEnd" end the play; any other event moves on.
  void AfterReturn(CScene& leaving, const std::string& argument) override;

  std::int32_t GetFlowState() const { return state_; }

 protected:
  // Runs states from the given one until one has pushed a screen (tests reach the states no play leads to).
  void RunStates(std::int32_t state) {
    state_ = state;
    RunUntilStarted();
  }

  // The screens the flow pushes (tools trace them). An event screen with an unnamed command continues the story
  // position of a loaded play.
  virtual std::unique_ptr<CScene> MakeEventScreen(const CPath& storyFile, const CScriptCommand& command);
  virtual std::unique_ptr<CScene> MakeEyeCatchScreen();
  virtual std::unique_ptr<CScene> MakeSelectScreen(bool resumed);
  virtual std::unique_ptr<CScene> MakeReportScreen();

 private:
  // The action of the current state; false for a state that starts nothing.
  bool RunState();
  std::int32_t NextState() const;
  // Runs states from the current one until one has pushed a screen; a state that starts nothing is an internal
  // error (its next state would start nothing either).
  void RunUntilStarted();
  // A loaded play goes on in its saved state (not the scene's resume after a pushed screen returned).
  void ResumePlay();
  bool StartEvent(const CScriptCommand& command);
  bool ResumeEvent();
  bool Push(std::unique_ptr<CScene> screen);
  // The play is over: reset it, then the title takes this screen's place, or the screen below takes over.
  void EndPlay(const std::string& downwards);

  std::int32_t state_ = 0;
};

// Makes the game-flow screen the one the title and the loads hand over to. A game whose file-path list names no
// story file has no play to run: then none is made and the title stays.
void InstallGameFlowScreen();
