#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "01-platform/WindowMessages.h"
#include "07-app/ProgramMessages.h"
#include "09-scene/node/CColorNode.h"
#include "09-scene/node/CNode.h"
#include "13-stage/CSubStage.h"
#include "15-game/screens/CGameScreen.h"
#include "15-game/screens/GameScreenMakers.h"
#include "tests/15-game/screens/ScreenTestSupport.h"
#include "tests/15-game/screens/StandInAdventureMode.h"

namespace screentest {

// A command as "Name a=1 b=true c=2.5".
inline std::string Describe(const CScriptCommand& command) {
  std::string text = command.GetName();
  for (int i = 0; i < command.GetArgCount(); ++i) {
    const CScriptArg* arg = command.GetArgAt(i);
    const CScriptValue& value = arg->GetValue();
    std::string shown;
    switch (value.GetKind()) {
      case kKindBool:
        shown = value.GetBool() ? "true" : "false";
        break;
      case kKindInt:
        shown = std::to_string(value.GetInt());
        break;
      case kKindFloat: {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%g", value.GetFloat());
        shown = buffer;
        break;
      }
      default:
        shown = value.ToDebugString();
        break;
    }
    text += " " + arg->GetName() + "=" + shown;
  }
  return text;
}

// A node that writes every request it gets to the log as "<path> <request>"; it covers the rectangle given.
class RecorderNode final : public CColorNode {
 public:
  explicit RecorderNode(std::vector<std::string>& log, std::int32_t x = 0, std::int32_t y = 0, std::int32_t w = 0,
                        std::int32_t h = 0)
      : CColorNode(x, y, 0, w, h, 0xFF808080u, 1), log_(log) {}
  void Request(const CScriptCommand& message) override { log_.push_back(GetPath() + " " + message.GetName()); }
  std::unique_ptr<CNodeBase> Clone() const override { return std::make_unique<RecorderNode>(log_); }

 private:
  std::vector<std::string>& log_;
};

// The in-game screen with its events and state labels written to a log; events can be swallowed after logging
// (the input table looks only at what an input turns into).
class ProbeScreen final : public CGameScreen {
 public:
  ProbeScreen(std::vector<std::string>& log, std::int32_t kind, const char* page = "Script\\Page.txt")
      : CGameScreen(CPath(page), CScriptCommand("Main"), kind), log_(log) {}

  void OnEvent(const CScriptCommand& event) override {
    log_.push_back("event " + Describe(event));
    if (!swallowEvents) {
      CGameScreen::OnEvent(event);
    }
  }
  bool RunStateLabel(const CScriptCommand& command) override {
    log_.push_back("label " + Describe(command));
    return CGameScreen::RunStateLabel(command);
  }

  bool swallowEvents = false;

 private:
  std::vector<std::string>& log_;
};

// The screen below the in-game screen: it records the arguments it is returned to with.
class BaseScreen final : public CScreen {
 public:
  BaseScreen() : CScreen(CPath(kScriptPath), CScriptCommand("Main")) {}
  std::unique_ptr<CScene> Clone() const override { return std::make_unique<BaseScreen>(); }
  void AfterReturn(CScene& scene, const std::string& argument) override {
    returns.push_back(argument);
    CScreen::AfterReturn(scene, argument);
  }
  std::vector<std::string> returns;
};

inline constexpr const char* kSystemScriptPath = "Script\\System.txt";

// Empty state labels but "HideBegin", which waits 300 ms; the page waits for two clicks.
inline constexpr const char* kSystemScript =
    "motion Main() { }\nmotion Enter() { }\nmotion Exit() { }\nmotion HideBegin() { wait 300; }\n";
inline constexpr const char* kPageScript = "motion Main() { WaitKey(); WaitKey(); }\n";

// An in-game screen pushed over a base screen, with the stand-in adventure mode, recorded nodes at the System
// layer's paths, and stand-ins for the sub-screens and the game-flow screen.
class GameScreenTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    CGameScreen::ResetAutoForTest();
    SetAdventureModeMaker([this](std::int32_t, CGameScreen& screen) {
      auto mode = std::make_unique<CStandInAdventureMode>(screen, CPath(kSystemScriptPath), &log_);
      mode_ = mode.get();
      return mode;
    });
    SetSubScreenMaker([this](GameSubScreen kind, std::unique_ptr<CPixelBuffer> snapshot) -> std::unique_ptr<CScene> {
      log_.push_back("sub-screen " + std::to_string(static_cast<int>(kind)) + (snapshot ? " with snapshot" : ""));
      return std::make_unique<BaseScreen>();
    });
    SetGameFlowMaker([this]() -> std::unique_ptr<CScene> {
      log_.push_back("game flow");
      return std::make_unique<BaseScreen>();
    });
  }
  void TearDown() override {
    manager_.reset();
    SetAdventureModeMaker(nullptr);
    SetSubScreenMaker(nullptr);
    SetGameFlowMaker(nullptr);
    CGameScreen::ResetAutoForTest();
    ScreenTest::TearDown();
  }

  void WriteData(const std::string& page = kPageScript, const std::string& system = kSystemScript) {
    DataTree tree = ScreenDataTree("motion Main() { }\n");
    tree["Script/Page.txt"] = page;
    tree["Script/System.txt"] = system;
    // A page that runs a second without waiting for a click.
    tree["Script/Busy.txt"] = "motion Main() { wait 1000; }\n";
    WriteTree(tree);
  }

  // Pushes a configured screen over the base screen; the recorded nodes join the System layer afterwards, and
  // the log starts empty.
  ProbeScreen& Push(std::unique_ptr<ProbeScreen> screen) {
    auto base = std::make_unique<BaseScreen>();
    base_ = base.get();
    manager_->StartScene(std::move(base));
    ProbeScreen& pushed = *screen;
    screen_ = screen.get();
    manager_->PushScene(std::move(screen));
    AddRecorders();
    log_.clear();
    return pushed;
  }
  ProbeScreen& Start(std::int32_t kind = 1) {
    WriteData();
    return Push(std::make_unique<ProbeScreen>(log_, kind));
  }
  std::unique_ptr<ProbeScreen> Make(std::int32_t kind = 1, const char* page = "Script\\Page.txt") {
    return std::make_unique<ProbeScreen>(log_, kind, page);
  }

  void AddRecorders() {
    if (screen_->GetSystemLayer() == nullptr) {
      return;
    }
    for (const char* folder :
         {"System/Control", "System/Menu", "System/Menu/Items", "System/Caution", "System/Caution/Back"}) {
      screen_->InsertNode(folder, std::make_unique<CNode>(0, 0, 0));
    }
    // The Auto button and the No button of the dialog can be clicked: (700, 550) and (300, 300), 40 x 40.
    screen_->InsertNode("System/Control/Auto", std::make_unique<RecorderNode>(log_, 700, 550, 40, 40));
    for (const char* button : {"Skip", "System", "QuickSave", "QuickLoad", "Hide"}) {
      screen_->InsertNode(std::string("System/Control/") + button, std::make_unique<RecorderNode>(log_));
    }
    for (const char* item : {"BackLog", "Hide", "Save", "Load", "Config", "Title", "EndGame", "Exit"}) {
      screen_->InsertNode(std::string("System/Menu/Items/") + item, std::make_unique<RecorderNode>(log_));
    }
    screen_->InsertNode("System/Caution/Back/No", std::make_unique<RecorderNode>(log_, 300, 300, 40, 40));
  }

  int Send(std::uint32_t message, platform::WPARAM wParam = 0, platform::LPARAM lParam = 0) {
    return manager_->Dispatch(nullptr, message, wParam, lParam);
  }
  // The log lines that start with the prefix.
  std::vector<std::string> Lines(const std::string& prefix) const { return LinesStartingWith(log_, prefix); }
  std::vector<std::string> TakeLog() { return std::exchange(log_, {}); }

  std::vector<std::string> log_;
  BaseScreen* base_ = nullptr;
  ProbeScreen* screen_ = nullptr;
  CStandInAdventureMode* mode_ = nullptr;
};

}  // namespace screentest
