#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>

#include "15-game/screens/CGameScreen.h"
#include "15-game/screens/CScreen.h"
#include "15-game/story/CGameFlowScreen.h"

// What screenrun prints of a screen besides its frames: each event it is offered and each state label it runs,
// with their arguments, and each state it enters or leaves.
std::string FormatCommand(const CScriptCommand& command);

// One line of the trace (printf-style). A frame header left pending is printed first, so that frames in which
// nothing happens can stay out of a long run's trace.
void TracePrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The header printed before the next trace line; an empty one drops a header still pending.
void SetPendingHeader(std::string header);
// Prints the pending header now.
void FlushPendingHeader();

// The plain screen: a screen that runs its script from a label and does nothing of its own, traced.
class CTracedPlainScreen final : public CScreen {
 public:
  using CScreen::CScreen;

  std::unique_ptr<CScene> Clone() const override {
    return std::make_unique<CTracedPlainScreen>(GetScriptPath(), GetStartCommand());
  }
  void OnEvent(const CScriptCommand& event) override;
  bool RunStateLabel(const CScriptCommand& command) override;
  std::int32_t OnEnterState(std::int32_t state) override;
  void OnLeaveState(std::int32_t state) override;
};

// The screen below a screen of the game between chapters: a screen without a script that prints the event it is
// returned to with.
class CTracedReturnScreen final : public CScreen {
 public:
  CTracedReturnScreen() : CScreen(CPath(), CScriptCommand()) {}

  std::unique_ptr<CScene> Clone() const override { return std::make_unique<CTracedReturnScreen>(); }
  void AfterReturn(CScene& leaving, const std::string& argument) override;
  bool HasReturned() const { return returned_; }

 private:
  bool returned_ = false;
};

// The in-game screen, traced: its events, state labels, states and the key functions its input turned into.
class CTracedGameScreen final : public CGameScreen {
 public:
  using CGameScreen::CGameScreen;

  void OnEvent(const CScriptCommand& event) override;
  bool RunStateLabel(const CScriptCommand& command) override;
  std::int32_t OnEnterState(std::int32_t state) override;
  void OnLeaveState(std::int32_t state) override;

 protected:
  void OnKeyFunction(std::int32_t function) override;
};

// The game-flow screen, traced: each state it runs with the turn, the screen it pushes for it (the story events
// with their arguments), the events it is returned to with, and the end of the play. The pushed screens are
// traced too.
class CTracedFlowScreen final : public CGameFlowScreen {
 public:
  std::unique_ptr<CScene> Clone() const override { return std::make_unique<CTracedFlowScreen>(); }
  void AfterReturn(CScene& leaving, const std::string& argument) override;

 protected:
  std::unique_ptr<CScene> MakeEventScreen(const CPath& storyFile, const CScriptCommand& command) override;
  std::unique_ptr<CScene> MakeEyeCatchScreen() override;
  std::unique_ptr<CScene> MakeSelectScreen(bool resumed) override;
  std::unique_ptr<CScene> MakeReportScreen() override;
};

// A screen of its own class (config, save/load, script, back-log or title screen), traced like the plain screen.
template <class Screen>
class CTracedPushedScreen final : public Screen {
 public:
  template <class... Args>
  explicit CTracedPushedScreen(Args&&... args) : Screen(std::forward<Args>(args)...) {}

  void OnEvent(const CScriptCommand& event) override {
    TracePrintf("  event %s\n", FormatCommand(event).c_str());
    Screen::OnEvent(event);
  }
  bool RunStateLabel(const CScriptCommand& command) override {
    const bool ran = Screen::RunStateLabel(command);
    TracePrintf("  label %s%s\n", FormatCommand(command).c_str(), ran ? "" : " (none)");
    return ran;
  }
  std::int32_t OnEnterState(std::int32_t state) override {
    TracePrintf("  enter state %d\n", state);
    return Screen::OnEnterState(state);
  }
  void OnLeaveState(std::int32_t state) override {
    TracePrintf("  leave state %d\n", state);
    Screen::OnLeaveState(state);
  }
};
