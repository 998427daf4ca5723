#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "07-app/config/GameConfig.h"
#include "13-stage/CSubStage.h"
#include "15-game/screens/CAdventureMode.h"
#include "15-game/screens/CGameScreen.h"

// The screen tests' adventure mode (the real modes belong to the adventure layer, above the screens): it makes the
// in-game screen's two layers, the System layer running a system script from "Main" and the Game layer running the
// page, and answers the screen's questions with fixed rules (a text of a set length for the auto wait, a set number
// of typing texts). Every call the screen makes is written to the log, when one is given.
class CStandInAdventureMode final : public CAdventureMode {
 public:
  CStandInAdventureMode(CGameScreen& screen, CPath systemScript, std::vector<std::string>* log = nullptr)
      : screen_(screen), systemScript_(std::move(systemScript)), log_(log) {}

  void Load(const CPath& path, const CScriptCommand& command) override {
    Note("load");
    auto system = std::make_unique<CSubStage>(0, 0, 200, 800, 600, systemScript_, CScriptCommand("Main"));
    system->options.listenerPriority = 200;
    screen_.InsertNode("System", std::move(system));
    Start(path, command);
  }
  void ReleasePause() override { Note("release pause"); }
  void SetWaitPoint(CNodeBase*, CScriptPoint, std::int32_t length) override { textLength = length; }
  void ForgetNode(CNodeBase*) override {}
  void Start(const CPath& path, const CScriptCommand& command) override {
    Note("start " + path.GetText());
    auto game = std::make_unique<CSubStage>(0, 0, 100, 800, 600, path, command);
    game->options.listenerPriority = 100;
    screen_.InsertNode("Game", std::move(game));
  }
  void ReplayTo(const CSavePosition&, bool) override { Note("replay"); }
  void OnStep(std::int32_t) override {}
  void RecordChoiceIndex(std::int32_t) override {}
  bool ReplayChoice() override {
    Note("choice begins");
    return false;
  }
  void RecordChoiceText(const std::string&) override {}
  void ShowWaitIcon(bool show) override { Note(show ? "wait icon on" : "wait icon off"); }
  std::unique_ptr<CPixelBuffer> MakeSnapshot() override { return screen_.CaptureScreen(); }
  double GetActionSpeed() override { return GetGameConfig().ActionSpeed; }
  std::int32_t GetTextLength() override { return textLength; }
  std::int32_t GetAutoBaseWait() override { return 200; }
  std::int32_t GetAutoCharWait() override { return 50; }
  std::int32_t GetAutoWait(double) override {
    const auto base = static_cast<std::int32_t>((GetTextLength() * GetAutoCharWait() + GetAutoBaseWait()) *
                                                static_cast<double>(GetGameConfig().ActionSpeed));
    return static_cast<std::int32_t>(base * static_cast<double>(GetGameConfig().AutoWait));
  }
  std::int32_t FinishTyping() override {
    Note("finish typing");
    const std::int32_t finished = typingTexts;
    typingTexts = 0;
    return finished;
  }
  bool IsLoadSkip() override { return replaying; }

  // The length of the text of the wait point, the texts still typing and whether a replay runs.
  std::int32_t textLength = 10;
  std::int32_t typingTexts = 0;
  bool replaying = false;

 private:
  void Note(const std::string& line) {
    if (log_ != nullptr) {
      log_->push_back("mode: " + line);
    }
  }

  CGameScreen& screen_;
  CPath systemScript_;
  std::vector<std::string>* log_;
};
