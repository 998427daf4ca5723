/*
 * Drives the config screen and the script screen as scenes pushed over a base screen, feeding them
 * messages, events and frames by hand. Each pushed screen is wrapped so that its state labels go
 * to the fixture's log, and recorder nodes write the button presses to the same log, so one list
 * shows what happened and in what order. Checks take and empty that log, so each one covers what
 * came since the last. Time passes only through the fixture's frame call, and Ctrl is a flag the
 * test sets, so 500 ms waits run without a real clock.
 */
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/ProgramMessages.h"
#include "app/config/GameConfig.h"
#include "game/screens/CConfigScreen.h"
#include "game/screens/CScriptScreen.h"
#include "game/screens/ScreenCompiler.h"
#include "image/core/PixelBuffer.h"
#include "platform/WindowMessages.h"
#include "scene/node/CImageNode.h"
#include "script/compiler/CScriptCompiler.h"
#include "script/runtime/ScriptEngineServices.h"
#include "tests/game/screens/GameScreenTestSupport.h"

namespace screentest {
namespace {

// Ctrl as the test holds it.
class CtrlServices : public CNeutralScriptEngineServices {
 public:
  // Installs itself on construction and puts the former services back on destruction, so objects
  // like this must be destroyed in the reverse order of their making.
  CtrlServices() : previous_(SetScriptEngineServices(this)) {}
  ~CtrlServices() override { SetScriptEngineServices(previous_); }
  CtrlServices(const CtrlServices&) = delete;
  CtrlServices& operator=(const CtrlServices&) = delete;
  bool IsAsyncKeyDown(int key) const override { return key == platform::VK_CONTROL && ctrl; }

  bool ctrl = false;

 private:
  IScriptEngineServices* previous_;
};

// A screen whose state labels are written to the log as "label <name>".
template <class Screen>
class Logged final : public Screen {
 public:
  // The log is held by reference and must outlive the last label the screen runs.
  template <class... Args>
  explicit Logged(std::vector<std::string>& log, Args&&... args) : Screen(std::forward<Args>(args)...), log_(log) {}
  // The name is logged before the base acts on it, so labels that the base starts in turn come
  // after it.
  bool RunStateLabel(const CScriptCommand& command) override {
    log_.push_back("label " + command.GetName());
    return Screen::RunStateLabel(command);
  }

 private:
  std::vector<std::string>& log_;
};

// Only Exit waits. The other motions are empty, so closing is the one step here that spans several
// frames.
constexpr const char* kConfigScript =
    "motion Main() { }\nmotion Enter() { }\nmotion Exit() { wait 500; }\nmotion BeginVoiceMenu() { }\n"
    "motion EndVoiceMenu() { }\nmotion InitializeDialog() { }\nmotion InitializeInstant() { }\n"
    "motion InitializeYes() { }\nmotion InitializeNo() { }\n";

// Skip is empty, so a skipped script ends in the next frame, while Wait and WaitSkip outlast
// several frames of 17 ms.
constexpr const char* kPlayScript =
    "motion Main() { }\nmotion Wait() { wait 500; }\nmotion WaitSkip() { wait 500; }\nmotion Skip() { }\n";

// Packs y into the high word and x into the low one: (310, 310) gives 310 * 65536 + 310 =
// 20316470. A negative x would overwrite the bits of y.
platform::LPARAM At(int x, int y) { return static_cast<platform::LPARAM>((y << 16) | x); }

// Pushed screens over a base screen that records what it is returned with.
class PushedScreenTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    DataTree tree = ScreenDataTree("motion Main() { }\n");
    tree["ZAZazadoz/Script/Config.txt"] = kConfigScript;
    tree["Script/Play.txt"] = kPlayScript;
    // The scripts must be on disk before a screen that names them is pushed.
    WriteTree(tree);
    auto base = std::make_unique<BaseScreen>();
    // The manager takes ownership below, so the plain pointer is taken first, for the later
    // checks.
    base_ = base.get();
    manager_->StartScene(std::move(base));
  }

  template <class Screen>
  Screen& Push(std::unique_ptr<Screen> screen) {
    // The reference is taken before the move empties the pointer. It holds only as long as the
    // manager keeps the screen.
    Screen& pushed = *screen;
    manager_->PushScene(std::move(screen));
    return pushed;
  }
  Logged<CConfigScreen>& PushConfig(std::unique_ptr<CPixelBuffer> snapshot = nullptr) {
    auto& screen = Push(std::make_unique<Logged<CConfigScreen>>(log_, std::move(snapshot)));
    // The script's nodes lie above the backdrop (depth 1000).
    for (const char* folder : {"VoiceDetailMenu", "Caution", "Caution/Back"}) {
      // Parents come before children: "Caution" has to exist when "Caution/Back" is put under it.
      screen.InsertNode(folder, std::make_unique<CNode>(0, 0, 2000));
    }
    // The dialog's No button at (300, 300), 40 x 40.
    screen.InsertNode("Exit", std::make_unique<RecorderNode>(log_));
    // The config script makes no buttons, so recorders take their places and log a press as path
    // and event, such as "Exit ButtonPush".
    screen.InsertNode("VoiceDetailMenu/Exit", std::make_unique<RecorderNode>(log_));
    screen.InsertNode("Caution/Back/No", std::make_unique<RecorderNode>(log_, 300, 300, 40, 40));
    return screen;
  }
  Logged<CScriptScreen>& PushScript(const std::string& label, bool skippable, bool fast) {
    auto screen = std::make_unique<Logged<CScriptScreen>>(log_, CPath("Script\\Play.txt"), CScriptCommand(label));
    // Both switches are set before the push, so they hold from the screen's first moment.
    screen->SetSkippable(skippable);
    screen->SetFastForward(fast);
    return Push(std::move(screen));
  }

  // Ended scenes go first, so a screen that ends during an update is deleted in the next frame.
  // Frame(0) therefore clears a popped screen without letting time pass.
  void Frame(std::uint32_t ms) {
    manager_->DeleteEndedScenes();
    if (CScene* scene = manager_->GetCurrent()) {
      scene->Update(ms);
    }
  }
  int Send(std::uint32_t message, platform::LPARAM lParam) { return manager_->Dispatch(nullptr, message, 0, lParam); }
  // Compares the whole list, so a second return to the base makes this false.
  bool Returned() const { return manager_->GetCurrent() == base_ && base_->returns == std::vector<std::string>{""}; }
  std::vector<std::string> TakeLog() { return std::exchange(log_, {}); }

  // As a member it is installed before SetUp runs and removed after TearDown.
  CtrlServices services_;
  std::vector<std::string> log_;
  BaseScreen* base_ = nullptr;
};

using Lines = std::vector<std::string>;

// ---- Config screen. ----

TEST_F(PushedScreenTest, ConfigBackdropIsTheSnapshotOrWhite) {
  auto& plain = PushConfig();
  EXPECT_EQ(plain.GetState(), CConfigScreen::kShown);
  EXPECT_EQ(TakeLog(), Lines{"label Enter"});
  // The cast gives null for a missing node as well as for one of another type, so the assertion
  // below covers both.
  auto* white = dynamic_cast<CColorNode*>(plain.GetRoot().FindByPath("OldVision"));
  ASSERT_NE(white, nullptr);
  EXPECT_EQ(white->GetColor(), 0xFFFFFFFFu);
  EXPECT_EQ(white->GetDepth(), 1000);
  manager_->PopScene("");

  auto picture = std::make_unique<CPixelBuffer>();
  ASSERT_EQ(picture->Create(800, 600), 0);
  // Kept to show by address that the node uses the very buffer handed over, not a copy.
  CPixelBuffer* shown = picture.get();
  auto& pictured = PushConfig(std::move(picture));
  auto* image = dynamic_cast<CImageNode*>(pictured.GetRoot().FindByPath("OldVision"));
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->GetImage(), shown);
}

TEST_F(PushedScreenTest, ConfigEventsMoveThroughTheDialogsAndBack) {
  struct Step {
    const char* event;
    bool caution;
    std::int32_t state;
    Lines labels;
  };
  // The steps share one screen, so each starts in the state the last one left. Initialize asks
  // first only when the caution setting is on. Exit in the reset dialog and No outside it change
  // nothing and run no label.
  const Step steps[] = {
      {"Initialize", false, CConfigScreen::kShown, {"label InitializeInstant"}},
      {"Initialize", true, CConfigScreen::kResetCaution, {"label InitializeDialog"}},
      {"Exit", true, CConfigScreen::kResetCaution, {}},
      {"Yes", true, CConfigScreen::kShown, {"label InitializeYes"}},
      {"Initialize", true, CConfigScreen::kResetCaution, {"label InitializeDialog"}},
      {"No", true, CConfigScreen::kShown, {"label InitializeNo"}},
      {"No", true, CConfigScreen::kShown, {}},
      {"VoiceMenu", true, CConfigScreen::kVoiceMenu, {"label BeginVoiceMenu"}},
      {"Exit", true, CConfigScreen::kShown, {"label EndVoiceMenu"}},
  };
  auto& screen = PushConfig();
  // Drops the "label Enter" of the push, which would otherwise count towards the first step.
  TakeLog();
  for (const Step& step : steps) {
    SCOPED_TRACE(step.event);
    // Set before the event, because the answer to Initialize depends on it.
    GetGameConfig().IsCautionInitialize = step.caution;
    screen.OnEvent(CScriptCommand(step.event));
    EXPECT_EQ(screen.GetState(), step.state);
    EXPECT_EQ(TakeLog(), step.labels);
  }
  // Each dialog that was opened has also taken its state off the stack.
  EXPECT_TRUE(screen.GetStateStack().empty());

  // The closing label waits 500 ms: with Ctrl held one 17 ms frame ends it and the screen returns.
  screen.OnEvent(CScriptCommand("Exit"));
  EXPECT_EQ(TakeLog(), Lines{"label Exit"});
  // Only 17 of the 500 ms have passed, so the screen is still closing.
  Frame(17);
  EXPECT_TRUE(screen.IsDeferred());
  services_.ctrl = true;
  Frame(17);
  EXPECT_TRUE(Returned());
}

TEST_F(PushedScreenTest, ConfigWaysOutPressTheExitOfTheState) {
  struct Case {
    std::uint32_t message;
    platform::WPARAM wParam;
    bool takes;
  };
  // The wheel distance is the signed high word. Going through 16 bits keeps the sign from
  // spreading upwards: -120 becomes 0xFF88 and then 0xFF880000. A full -120 is taken, while -119
  // and the opposite direction are not.
  const Case cases[] = {
      {platform::WM_RBUTTONDOWN, 0, true},
      {platform::WM_MOUSEWHEEL, static_cast<platform::WPARAM>(static_cast<std::uint16_t>(-120)) << 16, true},
      {platform::WM_MOUSEWHEEL, static_cast<platform::WPARAM>(static_cast<std::uint16_t>(-119)) << 16, false},
      {platform::WM_MOUSEWHEEL, static_cast<platform::WPARAM>(120) << 16, false},
      {kMsgKeyPressed, 27, true},
      {kMsgKeyPressed, 13, true},
      {kMsgKeyPressed, 32, true},
      {kMsgKeyPressed, 93, true},
      {kMsgKeyPressed, 123, true},
      {kMsgKeyPressed, 124, false},
      {kMsgKeyPressed, 65, false},
      {platform::WM_MBUTTONDOWN, 0, false},
  };
  // The button each state is expected to press. Null means that the state takes none of the
  // messages.
  const std::pair<std::int32_t, const char*> states[] = {
      {CConfigScreen::kShown, "Exit ButtonPush"},
      {CConfigScreen::kVoiceMenu, "VoiceDetailMenu/Exit ButtonPush"},
      {CConfigScreen::kResetCaution, "Caution/Back/No ButtonPush"},
      {CConfigScreen::kStarting, nullptr},
  };
  auto& screen = PushConfig();
  for (const auto& [state, press] : states) {
    // The state is set once for all the cases, so it must outlast every press. The log is emptied
    // in case the change itself wrote to it.
    screen.ForceState(state);
    TakeLog();
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(state) + " " + std::to_string(c.message) + " " + std::to_string(c.wParam));
      const bool takes = c.takes && press != nullptr;
      EXPECT_EQ(screen.PostDispatch(nullptr, c.message, c.wParam, 0), takes ? 1 : 0);
      EXPECT_EQ(TakeLog(), takes ? Lines{press} : Lines{});
    }
  }
}

TEST_F(PushedScreenTest, ConfigClickOutsideTheResetDialogAnswersNo) {
  auto& screen = PushConfig();
  // The clicks below carry no position of their own, so this move decides where they land: (10,
  // 10) lies outside the No button.
  Send(platform::WM_MOUSEMOVE, At(10, 10));
  TakeLog();
  // Only the reset dialog listens for clicks.
  EXPECT_EQ(screen.PostDispatch(nullptr, platform::WM_LBUTTONDOWN, 0, 0), 0);
  screen.ForceState(CConfigScreen::kResetCaution);
  EXPECT_EQ(screen.PostDispatch(nullptr, platform::WM_LBUTTONDOWN, 0, 0), 1);
  EXPECT_EQ(TakeLog(), Lines{"Caution/Back/No ButtonPush"});
  // Now the pointer is inside the button's 300 to 340 square, so the screen leaves the click alone
  // and presses nothing itself.
  Send(platform::WM_MOUSEMOVE, At(310, 310));
  EXPECT_EQ(screen.PostDispatch(nullptr, platform::WM_LBUTTONDOWN, 0, 0), 0);
  EXPECT_EQ(TakeLog(), Lines{});
}

// ---- Script screen. ----

TEST_F(PushedScreenTest, AScriptEndingInItsFirstFrameReturnsAfterOneUpdate) {
  auto& screen = PushScript("Main", false, false);
  // The script has nothing to wait for, yet the screen ends only in an update, not during the
  // push.
  EXPECT_EQ(screen.GetState(), CScriptScreen::kRunning);
  Frame(17);
  EXPECT_TRUE(Returned());
}

TEST_F(PushedScreenTest, CtrlFastForwardsWithoutSkipping) {
  auto& screen = PushScript("Wait", true, true);
  // The key message is taken but skips nothing. Fast forward looks at whether Ctrl is held, and
  // that flag is still off, so the next frame leaves the wait running.
  EXPECT_EQ(screen.PostDispatch(nullptr, kMsgKeyPressed, platform::VK_CONTROL, 0), 1);
  Frame(17);
  EXPECT_EQ(screen.GetState(), CScriptScreen::kRunning);
  EXPECT_EQ(TakeLog(), Lines{});
  services_.ctrl = true;
  Frame(17);
  EXPECT_TRUE(Returned());
}

TEST_F(PushedScreenTest, WithoutFastForwardCtrlIsASkipKeyAndSkipRuns) {
  services_.ctrl = true;
  auto& screen = PushScript("WaitSkip", true, false);
  // Ctrl is held throughout, but with fast forward off it does not shorten the wait. Only the key
  // message below skips.
  Frame(17);
  EXPECT_EQ(screen.GetState(), CScriptScreen::kRunning);
  EXPECT_EQ(screen.PostDispatch(nullptr, kMsgKeyPressed, platform::VK_CONTROL, 0), 1);
  EXPECT_EQ(TakeLog(), Lines{"label Skip"});
  Frame(17);
  EXPECT_TRUE(Returned());
}

TEST_F(PushedScreenTest, OnlyASkippableRunningScriptTakesInput) {
  struct Case {
    std::uint32_t message;
    platform::WPARAM wParam;
    int taken;
    bool skips;
  };
  // Being taken and skipping are separate: a wheel turn of 119 is swallowed without a skip, one of
  // -120 skips, and a mouse move does neither.
  const Case cases[] = {
      {platform::WM_LBUTTONDOWN, 0, 1, true},
      {platform::WM_RBUTTONDOWN, 0, 1, true},
      {platform::WM_MBUTTONDOWN, 0, 1, true},
      {platform::WM_MOUSEWHEEL, static_cast<platform::WPARAM>(119) << 16, 1, false},
      {platform::WM_MOUSEWHEEL, static_cast<platform::WPARAM>(static_cast<std::uint16_t>(-120)) << 16, 1, true},
      {kMsgKeyPressed, 65, 1, true},
      {platform::WM_MOUSEMOVE, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.message) + " " + std::to_string(c.wParam));
    auto& fixed = PushScript("Wait", false, false);
    EXPECT_EQ(fixed.PostDispatch(nullptr, c.message, c.wParam, 0), 0);
    manager_->PopScene("");
    // Deletes the popped screen before the next one is pushed.
    Frame(0);
    auto& screen = PushScript("Wait", true, false);
    EXPECT_EQ(screen.PostDispatch(nullptr, c.message, c.wParam, 0), c.taken);
    EXPECT_EQ(TakeLog(), c.skips ? Lines{"label Skip"} : Lines{});
    Frame(17);
    // Returned() would not do here, since the base is returned to several times over the loop.
    EXPECT_EQ(manager_->GetCurrent() == base_, c.skips);
    // A skipped screen has already left, and another pop would hit the base screen.
    if (!c.skips) {
      manager_->PopScene("");
    }
    Frame(0);
  }
}

TEST_F(PushedScreenTest, EachScriptScreenCompilesItsOwnModule) {
  int compiles = 0;
  // Counts each call and still makes a real compiler, so the screens run as usual.
  SetScreenCompilerMaker([&compiles](CVariableScope* variables, CFunctionScope* functions, IScriptModuleHost* host,
                                     int level) {
    ++compiles;
    return std::make_unique<CScriptCompiler>(variables, functions, host, level);
  });
  PushScript("Wait", false, false);
  PushScript("Wait", false, false);
  EXPECT_EQ(compiles, 2);
  // Other screens share theirs.
  Push(std::make_unique<PlainScreen>(CPath("Script\\Play.txt"), CScriptCommand("Wait")));
  // The second plain screen reuses the module of the first, so the two add one compile: 2 + 1 = 3.
  // The modules of the script screens are not shared with them, although the file is the same.
  Push(std::make_unique<PlainScreen>(CPath("Script\\Play.txt"), CScriptCommand("Wait")));
  EXPECT_EQ(compiles, 3);
}

}  // namespace
}  // namespace screentest
