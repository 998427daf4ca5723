#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "07-app/diagnosis/Diagnosis.h"
#include "08-media/CSoundManager.h"
#include "08-media/device/SoundDevice.h"
#include "13-stage/CSubStage.h"
#include "15-game/adventure/runtime/CAdventureMessage.h"
#include "15-game/adventure/runtime/CAdventureRunner.h"
#include "15-game/adventure/runtime/CAdventureView.h"
#include "15-game/data/save/CPlayData.h"
#include "15-game/screens/CAdventureMode.h"
#include "15-game/screens/CGameScreen.h"
#include "15-game/screens/GameScreenMakers.h"
#include "tests/15-game/adventure/runtime/AdventureDataTree.h"
#include "tests/15-game/screens/GameScreenTestSupport.h"

namespace advtest {

// Whether the next traced mode reports a replay from its start.
inline bool& ReplayOnStart() {
  static bool on = false;
  return on;
}

// A real adventure mode with its calls from the Game layer written to the log: OnStep, RecordChoiceIndex and
// RecordChoiceText as "step <n>", "label <n>" and "choice <text>". `replaying` makes IsLoadSkip hold without a replay
// running, for the actions and functions that act differently during one.
template <class Mode>
class TracedMode final : public CAdventureMode {
 public:
  TracedMode(CGameScreen& screen, std::vector<std::string>& log) : mode(screen), log_(log) {}

  void Load(const CPath& path, const CScriptCommand& command) override { mode.Load(path, command); }
  void ReleasePause() override { mode.ReleasePause(); }
  void SetWaitPoint(CNodeBase* node, CScriptPoint point, std::int32_t length) override {
    mode.SetWaitPoint(node, point, length);
  }
  void ForgetNode(CNodeBase* node) override { mode.ForgetNode(node); }
  void Start(const CPath& path, const CScriptCommand& command) override { mode.Start(path, command); }
  void ReplayTo(const CSavePosition& position, bool useScreenUpdate) override {
    mode.ReplayTo(position, useScreenUpdate);
  }
  void OnStep(std::int32_t step) override {
    log_.push_back("step " + std::to_string(step));
    if (stepProbe) {
      stepProbe(step);
    }
    mode.OnStep(step);
  }
  void RecordChoiceIndex(std::int32_t index) override {
    log_.push_back("label " + std::to_string(index));
    mode.RecordChoiceIndex(index);
  }
  bool ReplayChoice() override { return mode.ReplayChoice(); }
  void RecordChoiceText(const std::string& text) override {
    log_.push_back("choice " + text);
    mode.RecordChoiceText(text);
  }
  void ShowWaitIcon(bool show) override { mode.ShowWaitIcon(show); }
  std::unique_ptr<CPixelBuffer> MakeSnapshot() override { return mode.MakeSnapshot(); }
  double GetActionSpeed() override { return mode.GetActionSpeed(); }
  std::int32_t GetTextLength() override { return mode.GetTextLength(); }
  std::int32_t GetAutoBaseWait() override { return mode.GetAutoBaseWait(); }
  std::int32_t GetAutoCharWait() override { return mode.GetAutoCharWait(); }
  std::int32_t GetAutoWait(double speed) override { return mode.GetAutoWait(speed); }
  std::int32_t FinishTyping() override { return mode.FinishTyping(); }
  bool IsLoadSkip() override { return replaying || mode.IsLoadSkip(); }

  Mode mode;
  bool replaying = ReplayOnStart();
  // Called at each step begin before the mode hears of it.
  std::function<void(std::int32_t)> stepProbe;

 private:
  std::vector<std::string>& log_;
};

using TracedMessageMode = TracedMode<CAdventureMessage>;
using TracedRunnerMode = TracedMode<CAdventureRunner>;

// The in-game screen writing the helper script's "Trace" events ("trace <label> <arguments>") and its page hooks
// ("begin"/"end" <script> <label> <version> <step>) to the log.
class TraceScreen final : public CGameScreen {
 public:
  TraceScreen(std::vector<std::string>& log, const char* path, std::int32_t kind = 2)
      : CGameScreen(CPath(path), CScriptCommand("Main"), kind), log_(log) {}

  void OnEvent(const CScriptCommand& event) override {
    if (event.GetName() == "Trace") {
      std::string line = screentest::Describe(event);
      log_.push_back("trace" + line.substr(std::string("Trace").size()));
      return;
    }
    CGameScreen::OnEvent(event);
  }
  void SetResumePoint(const CScriptPassPoint& page) override {
    log_.push_back("begin " + Key(page));
    CGameScreen::SetResumePoint(page);
  }
  void ClearResumePoint(const CScriptPassPoint& page) override {
    log_.push_back("end " + Key(page));
    CGameScreen::ClearResumePoint(page);
  }

 private:
  static std::string Key(const CScriptPassPoint& page) {
    return page.sourcePath.GetRelativePath() + " " + page.labelName + " " + std::to_string(page.version) + " " +
           std::to_string(page.sectionIndex);
  }
  std::vector<std::string>& log_;
};

// An in-game screen in message mode over a plain screen, playing "Script/Adv.txt" in the adventure view.
class AdventureViewTest : public screentest::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    CGameScreen::ResetAutoForTest();
    SetAdventureModeMaker([this](std::int32_t kind, CGameScreen& screen) -> std::unique_ptr<CAdventureMode> {
      if (kind == 1) {
        auto runner = std::make_unique<TracedRunnerMode>(screen, log_);
        runner_ = runner.get();
        return runner;
      }
      auto mode = std::make_unique<TracedMessageMode>(screen, log_);
      mode_ = mode.get();
      return mode;
    });
  }
  void TearDown() override {
    manager_.reset();
    if (soundUser_ != nullptr) {
      soundUser_.reset();
      SoundAvailable = false;
    }
    ReplayOnStart() = false;
    SetAdventureModeMaker(nullptr);
    CGameScreen::ResetAutoForTest();
    ScreenTest::TearDown();
  }

  // Pushes the screen for the adventure script; with a label the view starts there.
  CAdventureView& Start(const std::string& adventure, const std::string& label = "") {
    return Play(AdventureDataTree(adventure), label);
  }
  // The same with a tree of the test's own; packs written before are forgotten. With a resume position the screen
  // starts from it (its label, and a replay up to its message when its version is the script's).
  CAdventureView& Play(const DataTree& tree, const std::string& label = "", const CSavePosition* resume = nullptr) {
    PushScreen(tree, kAdventurePath, 2, label, resume);
    view_ = dynamic_cast<CAdventureView*>(screen_->GetGameLayer());
    if (view_ == nullptr) {
      ADD_FAILURE() << "no adventure view";
      throw std::runtime_error("no adventure view");
    }
    return *view_;
  }
  // The screens pushed from now on have a sound manager on the headless sound device.
  void EnableSound() {
    SoundAvailable = true;
    soundUser_ = std::make_unique<CSoundUser>();
  }
  // A traced in-game screen of the mode kind for the script, pushed over a plain screen.
  TraceScreen& PushScreen(const DataTree& tree, const char* script, std::int32_t kind, const std::string& label = "",
                          const CSavePosition* resume = nullptr) {
    const bool sound = soundUser_ != nullptr || withSound_;
    manager_ = std::make_unique<CSceneManager>(sound ? std::make_unique<CSoundManager>() : nullptr);
    GetPackTable().Clear();
    GetSharedModuleCache().Purge();
    WriteTree(tree);
    StartScreen();
    if (CSoundGroup* voice = sound ? manager_->GetSoundManager()->GetVoiceGroup() : nullptr;
        voice != nullptr && voice->FindChildGroup("System") == nullptr) {
      voice->CreateChildGroup("System", false, CSoundGroup::kVoice, 1.0);
    }
    auto screen = std::make_unique<TraceScreen>(log_, script, kind);
    if (resume != nullptr) {
      screen->GetSavePosition().Assign(*resume);
    } else {
      screen->GetSavePosition().label = label;
    }
    screen_ = screen.get();
    manager_->PushScene(std::move(screen));
    return *screen_;
  }
  void Frame(std::uint32_t ms = 17) {
    manager_->DeleteEndedScenes();
    if (CScene* scene = manager_->GetCurrent()) {
      scene->Update(ms);
    }
  }
  void Click() {
    view_->SkipKeyWait();
    Frame();
  }
  // The compiled version of the adventure script.
  std::int32_t Version() const { return view_->GetModules().FindCompiled(CPath(kAdventurePath))->GetVersion(); }
  static std::string Relative() { return CPath(kAdventurePath).GetRelativePath(); }
  std::vector<std::string> Lines(const std::string& prefix) const { return LinesStartingWith(log_, prefix); }

  std::vector<std::string> log_;
  // The scene manager of the next Play has a sound manager (its standard groups and "Voice/System"), for tests
  // that hold the sound device themselves.
  bool withSound_ = false;
  TraceScreen* screen_ = nullptr;
  TracedMessageMode* mode_ = nullptr;
  TracedRunnerMode* runner_ = nullptr;
  std::unique_ptr<CSoundUser> soundUser_;
  CAdventureView* view_ = nullptr;
};

}  // namespace advtest
