#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/adventure/runtime/CAdventureMode.h"
#include "game/adventure/runtime/CAdventureView.h"
#include "game/data/save/CPlayData.h"
#include "game/screens/CGameScreen.h"
#include "game/screens/GameScreenMakers.h"
#include "media/CSoundManager.h"
#include "scene/stage/CSubStage.h"
#include "tests/game/screens/GameScreenTestSupport.h"

namespace advtest {

inline constexpr const char* kAdventurePath = "Script\\Adv.txt";

// The data tree of the adventure runtime's tests: the screens' definitions with a second character and the
// message back "Default", and stub helper scripts. "ZAZazadoz/Script/Adventure.txt" is the System layer (the state
// labels the screen runs and the wait icon class); "ZAZazadoz/Script/AdventureSub.txt" builds every node the view
// expects and has every label the adventure layer calls: each reports its call to the screen as a "Trace" event
// with its arguments; "PageWait" and "WaitClick" wait for a click unless IsSkip(), "ActionEffect" waits out its
// time and leaves "new" under the name of "old". The adventure script goes to "Script/Adv.txt".
inline DataTree AdventureDataTree(const std::string& adventure) {
  DataTree tree = screentest::ScreenDataTree("motion Main() { }\n");
  tree["VPSystem/Char.txt"] =
      "\"Hinata\", \"Hinata\", \"Message\", \"Text\", \"Balloon\", \"Ellipse\", \"../Chara/Hinata.png\", "
      "\"../Chara/NameHinata.png\"\n"
      "\"Kaede\", \"Kaede\", \"Message\", \"Text\", \"Balloon\", \"Ellipse\", \"../Chara/Kaede.png\", "
      "\"../Chara/NameKaede.png\"\n";
  tree["VPSystem/Voice.txt"] +=
      "unit { \"Kaede\", \"Female\", 80%, \"かえで\", \"[ID].ogg\" }\n";
  tree["Voice/Kaede.ogg"] = "v";
  tree["VPSystem/Window.txt"] = "\"Default\", \"../System/MessageBack.png\"\n";
  tree["Chara/Kaede.png"] = "p";
  tree["Chara/NameKaede.png"] = "p";
  tree["System/MessageBack.png"] = "p";
  tree["ZAZazadoz/Script/Adventure.txt"] =
      "class CWaitIcon { method CWaitIcon() { CreateColor(name = \"S\", w = 16, h = 16, color = #FFFFFFFF); } }\n"
      "motion Main() { }\n"
      "motion Enter() { }\nmotion EnterInstant() { }\nmotion Exit() { }\n"
      "motion ToSkip() { }\nmotion EndSkip(bool $auto = false, float $speed = 1.0, bool $sound = false) { }\n"
      "motion ToAuto(float $speed = 1.0) { }\nmotion EndAuto(bool $reverse = false) { }\n"
      "motion SilentAuto(float $speed = 1.0) { }\n";
  std::string helper =
      "motion Main() {\n"
      "  CreateNode(name = \"Space\");\n"
      "  CreateNode(name = \"Space/Field\");\n"
      "  CreateSnapshot(name = \"Space/SnapshotOld\");\n"
      "  CreateSnapshot(name = \"Space/SnapshotNew\");\n"
      "  CreateSnapshot(name = \"Space/SnapshotSkip\");\n"
      "  CreateNode(name = \"System\");\n"
      "  CreateNode(name = \"System/Message\");\n"
      "  CreateColor(name = \"System/Message/Window\", x = 40, y = 420, w = 720, h = 160, color = #80000000);\n"
      "  CreateDynamicText(name = \"System/Message/Text\", x = 60, y = 440, w = 680);\n"
      "  CreateNode(name = \"System/Message/Name\");\n"
      "  CreateNode(name = \"System/Wait\");\n"
      "  CreateNode(name = \"Face\");\n"
      "}\n"
      "motion PageWait() { System(order = @Trace(label = \"PageWait\")); if (!IsSkip()) { WaitKey(); } }\n"
      "motion WaitClick() { if (!IsSkip()) { WaitKey(); } }\n"
      "motion ActionEffect(string $old = \"\", string $new = \"\", int $time = 0, string $step = \"\") {\n"
      "  System(order = @Trace(label = \"ActionEffect\", old = $old, new = $new, time = $time, step = $step));\n"
      "  wait $time;\n"
      "  Rename(old = $new, new = $old);\n"
      "}\n"
      "motion SetMessageBack(string $image = \"\") { System(order = @Trace(label = \"SetMessageBack\", image = "
      "$image)); }\n";
  for (const char* label : {"ActionBegin", "ActionEnd", "SkipBegin", "SkipEffect", "SkipEnd", "TextOut", "TextAction",
                            "MessageOut", "MessageJump", "FlipBegin", "FlipStart", "FlipEnd", "FlipEffect",
                            "FlipEffectLow", "SelectBegin", "SelectStart", "SelectEnd", "SceneReset", "Clear"}) {
    helper += std::string("motion ") + label + "() { System(order = @Trace(label = \"" + label + "\")); }\n";
  }
  tree["ZAZazadoz/Script/AdventureSub.txt"] = helper;
  tree["Script/Adv.txt"] = adventure;
  return tree;
}

// Whether the next stand-in mode replays from its start.
inline bool& ReplayOnStart() {
  static bool on = false;
  return on;
}

// The message mode as far as the view needs it: the System layer running "ZAZazadoz/Script/Adventure.txt" and the
// adventure view as the Game layer, started at the label of the screen's resume position. It answers IsLoadSkip
// from `replaying` and writes OnStep, RecordChoiceIndex and RecordChoiceText to the log as "step <n>", "label <n>"
// and "choice <text>".
class StandInMessageMode final : public CAdventureMode {
 public:
  StandInMessageMode(CGameScreen& screen, std::vector<std::string>& log) : screen_(screen), log_(log) {}

  void Load(const CPath& path, const CScriptCommand& command) override {
    auto system = std::make_unique<CSubStage>(0, 0, 200, 800, 600, CPath("ZAZazadoz\\Script\\Adventure.txt"),
                                              CScriptCommand("Main"));
    system->options.listenerPriority = 200;
    screen_.InsertNode("System", std::move(system));
    Start(path, command);
  }
  void ReleasePause() override {}
  void SetWaitPoint(CNodeBase*, CScriptPoint, std::int32_t) override {}
  void ForgetNode(CNodeBase*) override {}
  void Start(const CPath& path, const CScriptCommand&) override {
    auto view = std::make_unique<CAdventureView>(0, 0, 100, path, &screen_);
    view->options.listenerPriority = 100;
    view->SetStartLabel(screen_.GetSavePosition().label);
    screen_.InsertNode("Game", std::move(view));
  }
  void ReplayTo(const CSavePosition&, bool) override {}
  void OnStep(std::int32_t step) override { log_.push_back("step " + std::to_string(step)); }
  void RecordChoiceIndex(std::int32_t index) override { log_.push_back("label " + std::to_string(index)); }
  bool ReplayChoice() override { return false; }
  void RecordChoiceText(const std::string& text) override { log_.push_back("choice " + text); }
  void ShowWaitIcon(bool) override {}
  std::unique_ptr<CPixelBuffer> MakeSnapshot() override { return nullptr; }
  double GetActionSpeed() override { return 1.0; }
  std::int32_t GetTextLength() override { return 0; }
  std::int32_t GetAutoBaseWait() override { return 260; }
  std::int32_t GetAutoCharWait() override { return 65; }
  std::int32_t GetAutoWait(double) override { return 0; }
  std::int32_t FinishTyping() override { return 0; }
  bool IsLoadSkip() override { return replaying; }

  bool replaying = ReplayOnStart();

 private:
  CGameScreen& screen_;
  std::vector<std::string>& log_;
};

// The in-game screen writing the helper script's "Trace" events ("trace <label> <arguments>") and its page hooks
// ("begin"/"end" <script> <label> <version> <step>) to the log.
class TraceScreen final : public CGameScreen {
 public:
  TraceScreen(std::vector<std::string>& log, const char* path)
      : CGameScreen(CPath(path), CScriptCommand("Main"), 2), log_(log) {}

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
    SetAdventureModeMaker([this](std::int32_t, CGameScreen& screen) {
      auto mode = std::make_unique<StandInMessageMode>(screen, log_);
      mode_ = mode.get();
      return mode;
    });
  }
  void TearDown() override {
    manager_.reset();
    ReplayOnStart() = false;
    SetAdventureModeMaker(nullptr);
    CGameScreen::ResetAutoForTest();
    ScreenTest::TearDown();
  }

  // Pushes the screen for the adventure script; with a label the view starts there.
  CAdventureView& Start(const std::string& adventure, const std::string& label = "") {
    return Play(AdventureDataTree(adventure), label);
  }
  // The same with a tree of the test's own; packs written before are forgotten.
  CAdventureView& Play(const DataTree& tree, const std::string& label = "") {
    manager_ = std::make_unique<CSceneManager>(withSound_ ? std::make_unique<CSoundManager>() : nullptr);
    GetPackTable().Clear();
    GetSharedModuleCache().Purge();
    WriteTree(tree);
    StartScreen();
    if (CSoundGroup* voice = withSound_ ? manager_->GetSoundManager()->GetVoiceGroup() : nullptr;
        voice != nullptr && voice->FindChildGroup("System") == nullptr) {
      voice->CreateChildGroup("System", false, CSoundGroup::kVoice, 1.0);
    }
    auto screen = std::make_unique<TraceScreen>(log_, kAdventurePath);
    screen->GetSavePosition().label = label;
    screen_ = screen.get();
    manager_->PushScene(std::move(screen));
    view_ = dynamic_cast<CAdventureView*>(screen_->GetGameLayer());
    if (view_ == nullptr) {
      ADD_FAILURE() << "no adventure view";
      throw std::runtime_error("no adventure view");
    }
    return *view_;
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
  std::int32_t Version() const {
    return view_->GetModules().FindCompiled(CPath(kAdventurePath))->GetVersion();
  }
  static std::string Relative() { return CPath(kAdventurePath).GetRelativePath(); }
  std::vector<std::string> Lines(const std::string& prefix) const { return LinesStartingWith(log_, prefix); }

  std::vector<std::string> log_;
  // The scene manager of the next Play has a sound manager (its standard groups and "Voice/System").
  bool withSound_ = false;
  TraceScreen* screen_ = nullptr;
  StandInMessageMode* mode_ = nullptr;
  CAdventureView* view_ = nullptr;
};

}  // namespace advtest
