/*
 * Drives the config, script and save/load screens as they run when pushed over another screen. The
 * fixture writes a data tree, starts a base screen and pushes the screen under test, wrapped so
 * that its state labels go to a log. Recorder nodes placed at the paths of the buttons write the
 * requests they get to the same log, so its lines show labels and presses in the order they
 * happened. Tests feed in script events or window messages and then compare the state, the log,
 * the save files, the error boxes and the argument the base screen was returned with. Taking the
 * log empties it, so each step is compared on its own.
 */
#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "01-platform/AtomicFileWriter.h"
#include "01-platform/WindowMessages.h"
#include "02-base/errors/CException.h"
#include "03-image/core/PixelBuffer.h"
#include "05-script/ScriptEngineServices.h"
#include "07-app/ProgramMessages.h"
#include "07-app/config/GameConfig.h"
#include "09-scene/control/CButton.h"
#include "09-scene/node/CImageNode.h"
#include "14-compiler/CScriptCompiler.h"
#include "15-game/data/save/SaveClock.h"
#include "15-game/screens/CConfigScreen.h"
#include "15-game/screens/CSaveLoadScreen.h"
#include "15-game/screens/CScriptScreen.h"
#include "15-game/screens/SaveSlots.h"
#include "15-game/screens/ScreenCompiler.h"
#include "tests/15-game/screens/GameScreenTestSupport.h"
#include "tests/15-game/screens/HeldCtrlKey.h"
#include "tests/15-game/screens/PushedScreenScripts.h"

namespace screentest {
namespace {

// A screen whose state labels are written to the log as "label <name>".
template <class Screen>
class Logged final : public Screen {
 public:
  // The log is kept by reference and has to outlive the screen; the remaining arguments go on to
  // the wrapped screen's constructor.
  template <class... Args>
  explicit Logged(std::vector<std::string>& log, Args&&... args) : Screen(std::forward<Args>(args)...), log_(log) {}
  // The line is written before the label runs, so a label that starts another one stands ahead of
  // it in the log. Arguments are left out.
  bool RunStateLabel(const CScriptCommand& command) override {
    log_.push_back("label " + command.GetName());
    return Screen::RunStateLabel(command);
  }

 private:
  std::vector<std::string>& log_;
};

// The 500 ms waits cannot end within one 17 ms frame, so a screen that returns after such a frame
// was skipped or fast-forwarded. "Skip" is empty and ends at once.
constexpr const char* kPlayScript =
    "motion Main() { }\nmotion Wait() { wait 500; }\nmotion WaitSkip() { wait 500; }\nmotion Skip() { }\n";

// Packs a position as mouse messages carry it, with x in the low 16 bits and y above them: (310,
// 310) gives 310 * 65536 + 310 = 20316470. A negative x would overwrite the bits of y.
platform::LPARAM At(int x, int y) { return static_cast<platform::LPARAM>((y << 16) | x); }

// Pushed screens over a base screen that records what it is returned with.
class PushedScreenTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    // The scripts have to be on disk before the base screen starts, since screens load theirs from
    // this tree.
    DataTree tree = ScreenDataTree("motion Main() { }\n");
    tree["ZAZazadoz/Script/Config.txt"] = kConfigScript;
    tree["Script/Play.txt"] = kPlayScript;
    tree["ZAZazadoz/Script/SaveLoad.txt"] = kSaveLoadScript;
    // The story table knows one story, "Prologue". The save panels show a logo for it and none for
    // a name missing here.
    tree["VPSystem/Episode.txt"] = "#base_path \"../Story\"\n\"Prologue\", \"logo1.png\", \"\"\n";
    tree["Story/logo1.png"] = "p";
    WriteTree(tree);
    auto base = std::make_unique<BaseScreen>();
    // The manager takes ownership in the next step; this pointer stays usable as long as the
    // manager keeps the base screen.
    base_ = base.get();
    manager_->StartScene(std::move(base));
  }

  // The reference is taken before ownership moves to the manager, and it ends with the screen, so
  // it must not be used after a pop.
  template <class Screen>
  Screen& Push(std::unique_ptr<Screen> screen) {
    Screen& pushed = *screen;
    manager_->PushScene(std::move(screen));
    return pushed;
  }
  // Enter runs during the push and is already in the log when this returns, so tests that compare
  // later labels take the log first.
  Logged<CConfigScreen>& PushConfig(std::unique_ptr<CPixelBuffer> snapshot = nullptr) {
    auto& screen = Push(std::make_unique<Logged<CConfigScreen>>(log_, std::move(snapshot)));
    // The script's nodes lie above the backdrop (depth 1000).
    for (const char* folder : {"VoiceDetailMenu", "Caution", "Caution/Back"}) {
      screen.InsertNode(folder, std::make_unique<CNode>(0, 0, 2000));
    }
    // The dialog's No button at (300, 300), 40 x 40.
    screen.InsertNode("Exit", std::make_unique<RecorderNode>(log_));
    screen.InsertNode("VoiceDetailMenu/Exit", std::make_unique<RecorderNode>(log_));
    // This recorder has a size because tests put the cursor over it; the two above cover 0 x 0 and
    // are reached by their paths.
    screen.InsertNode("Caution/Back/No", std::make_unique<RecorderNode>(log_, 300, 300, 40, 40));
    return screen;
  }
  Logged<CScriptScreen>& PushScript(const std::string& label, bool skippable, bool fast) {
    auto screen = std::make_unique<Logged<CScriptScreen>>(log_, CPath("Script\\Play.txt"), CScriptCommand(label));
    // Both settings are made before the push, because the script is already running when the push
    // returns.
    screen->SetSkippable(skippable);
    screen->SetFastForward(fast);
    return Push(std::move(screen));
  }

  // Goes through the manager, as the program's messages do, whereas tests that call PreDispatch or
  // PostDispatch ask the screen alone.
  int Send(std::uint32_t message, platform::LPARAM lParam) { return manager_->Dispatch(nullptr, message, 0, lParam); }
  // True after exactly one return with an empty argument. The list grows with each return, so this
  // works for the first return of a test.
  bool Returned() const { return manager_->GetCurrent() == base_ && base_->returns == std::vector<std::string>{""}; }
  std::vector<std::string> TakeLog() { return std::exchange(log_, {}); }

  // Holds the place of the script engine's key state while the fixture lives. Ctrl counts as up
  // until a test sets "down", and other keys are never down.
  CtrlKey services_;
  std::vector<std::string> log_;
  BaseScreen* base_ = nullptr;
};

using Lines = std::vector<std::string>;

// ---- Config screen. ----

TEST_F(PushedScreenTest, ConfigBackdropIsTheSnapshotOrWhite) {
  auto& plain = PushConfig();
  EXPECT_EQ(plain.GetState(), CConfigScreen::kShown);
  EXPECT_EQ(TakeLog(), Lines{"label Enter"});
  // The node type tells the two cases apart: without a snapshot "OldVision" is a colour node, with
  // one it is an image node.
  auto* white = dynamic_cast<CColorNode*>(plain.GetRoot().FindByPath("OldVision"));
  ASSERT_NE(white, nullptr);
  EXPECT_EQ(white->GetColor(), 0xFFFFFFFFu);
  EXPECT_EQ(white->GetDepth(), 1000);
  manager_->PopScene("");

  auto picture = std::make_unique<CPixelBuffer>();
  ASSERT_EQ(picture->Create(800, 600), 0);
  // Remembered before ownership moves, so that the check below can compare addresses: the node
  // shows this very buffer and not a copy.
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
  // The rows run in order on one screen, each from the state the row before left. Exit does
  // nothing while the reset dialog is open, a second No after the dialog has closed does nothing
  // either, and Exit in the voice menu goes back one level without closing the screen.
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
  TakeLog();
  for (const Step& step : steps) {
    SCOPED_TRACE(step.event);
    GetGameConfig().IsCautionInitialize = step.caution;
    screen.OnEvent(CScriptCommand(step.event));
    EXPECT_EQ(screen.GetState(), step.state);
    EXPECT_EQ(TakeLog(), step.labels);
  }
  // Each dialog opened above was closed again, so no earlier state may be left waiting on the
  // stack.
  EXPECT_TRUE(screen.GetStateStack().empty());

  // The closing label waits 500 ms: with Ctrl held one 17 ms frame ends it and the screen returns.
  screen.OnEvent(CScriptCommand("Exit"));
  EXPECT_EQ(TakeLog(), Lines{"label Exit"});
  Frame(17);
  // Ctrl is up during the first frame, so 17 of the 500 ms have passed and the label still holds
  // the screen.
  EXPECT_TRUE(screen.IsDeferred());
  services_.down = true;
  Frame(17);
  EXPECT_TRUE(Returned());
}

TEST_F(PushedScreenTest, ConfigWaysOutPressTheExitOfTheState) {
  struct Case {
    std::uint32_t message;
    platform::WPARAM wParam;
    bool takes;
  };
  // The wheel distance is a signed 16-bit value in the upper half of wParam. Going through uint16
  // keeps the sign from spreading: -120 becomes 65416 before the shift. A full -120 is taken while
  // -119 is not, and of the keys 123 is taken while 124 is not.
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
  // Each state has its own way out, and the starting state has none, so there even the messages
  // marked as taken give 0.
  const std::pair<std::int32_t, const char*> states[] = {
      {CConfigScreen::kShown, "Exit ButtonPush"},
      {CConfigScreen::kVoiceMenu, "VoiceDetailMenu/Exit ButtonPush"},
      {CConfigScreen::kResetCaution, "Caution/Back/No ButtonPush"},
      {CConfigScreen::kStarting, nullptr},
  };
  auto& screen = PushConfig();
  for (const auto& [state, press] : states) {
    // Sets the state without an event, so no dialog has to be opened first.
    screen.ForceState(state);
    TakeLog();
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(state) + " " + std::to_string(c.message) + " " + std::to_string(c.wParam));
      const bool takes = c.takes && press != nullptr;
      // The recorders write down the press and do nothing else, so the state stays as forced and
      // all the messages can be tried on one screen.
      EXPECT_EQ(screen.PostDispatch(nullptr, c.message, c.wParam, 0), takes ? 1 : 0);
      EXPECT_EQ(TakeLog(), takes ? Lines{press} : Lines{});
    }
  }
}

TEST_F(PushedScreenTest, ConfigClickOutsideTheResetDialogAnswersNo) {
  auto& screen = PushConfig();
  // The clicks below carry position 0, and still their results differ with the last mouse move:
  // the screen goes by where the cursor was last seen, not by the click's own coordinates.
  Send(platform::WM_MOUSEMOVE, At(10, 10));
  TakeLog();
  // Only the reset dialog listens for clicks.
  EXPECT_EQ(screen.PostDispatch(nullptr, platform::WM_LBUTTONDOWN, 0, 0), 0);
  screen.ForceState(CConfigScreen::kResetCaution);
  EXPECT_EQ(screen.PostDispatch(nullptr, platform::WM_LBUTTONDOWN, 0, 0), 1);
  EXPECT_EQ(TakeLog(), Lines{"Caution/Back/No ButtonPush"});
  // (310, 310) lies on the No button, which covers 300 to 339 both ways, so the screen leaves the
  // click to the button.
  Send(platform::WM_MOUSEMOVE, At(310, 310));
  EXPECT_EQ(screen.PostDispatch(nullptr, platform::WM_LBUTTONDOWN, 0, 0), 0);
  EXPECT_EQ(TakeLog(), Lines{});
}

// ---- Script screen. ----

TEST_F(PushedScreenTest, AScriptEndingInItsFirstFrameReturnsAfterOneUpdate) {
  // "Main" is empty, yet the screen still counts as running after the push; its end is noticed in
  // the first update.
  auto& screen = PushScript("Main", false, false);
  EXPECT_EQ(screen.GetState(), CScriptScreen::kRunning);
  Frame(17);
  EXPECT_TRUE(Returned());
}

TEST_F(PushedScreenTest, CtrlFastForwardsWithoutSkipping) {
  auto& screen = PushScript("Wait", true, true);
  // The press is taken but runs no Skip label. Fast-forward depends on the key being held, which
  // is not yet so here, and the next frame leaves the script waiting.
  EXPECT_EQ(screen.PostDispatch(nullptr, kMsgKeyPressed, platform::VK_CONTROL, 0), 1);
  Frame(17);
  EXPECT_EQ(screen.GetState(), CScriptScreen::kRunning);
  EXPECT_EQ(TakeLog(), Lines{});
  services_.down = true;
  Frame(17);
  EXPECT_TRUE(Returned());
}

TEST_F(PushedScreenTest, WithoutFastForwardCtrlIsASkipKeyAndSkipRuns) {
  // Ctrl is held from before the start, to show that holding it shortens nothing when fast-forward
  // is off; here the key press message is what skips.
  services_.down = true;
  auto& screen = PushScript("WaitSkip", true, false);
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
  // Taking a message and skipping are separate results: a wheel turn of 119 is taken without
  // skipping, and a mouse move is left to others.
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
    // The same message goes first to a screen that cannot be skipped and has to refuse it.
    auto& fixed = PushScript("Wait", false, false);
    EXPECT_EQ(fixed.PostDispatch(nullptr, c.message, c.wParam, 0), 0);
    manager_->PopScene("");
    Frame(0);
    auto& screen = PushScript("Wait", true, false);
    EXPECT_EQ(screen.PostDispatch(nullptr, c.message, c.wParam, 0), c.taken);
    EXPECT_EQ(TakeLog(), c.skips ? Lines{"label Skip"} : Lines{});
    // The empty Skip label ends within this frame and the base screen is back, while a script that
    // was not skipped still has most of its 500 ms to wait.
    Frame(17);
    EXPECT_EQ(manager_->GetCurrent() == base_, c.skips);
    if (!c.skips) {
      // A screen that did not skip is removed by hand, so that each round starts with the base
      // screen on top.
      manager_->PopScene("");
    }
    Frame(0);
  }
}

TEST_F(PushedScreenTest, EachScriptScreenCompilesItsOwnModule) {
  int compiles = 0;
  // The maker counts and then builds the real compiler, so the screens run their scripts as usual.
  SetScreenCompilerMaker(
      [&compiles](CVariableScope* variables, CFunctionScope* functions, IScriptModuleHost* host, int level) {
        ++compiles;
        return std::make_unique<CScriptCompiler>(variables, functions, host, level);
      });
  PushScript("Wait", false, false);
  PushScript("Wait", false, false);
  EXPECT_EQ(compiles, 2);
  // Other screens share theirs.
  Push(std::make_unique<PlainScreen>(CPath("Script\\Play.txt"), CScriptCommand("Wait")));
  Push(std::make_unique<PlainScreen>(CPath("Script\\Play.txt"), CScriptCommand("Wait")));
  // Two script screens with the same file cost two compiles; two plain screens with that file add
  // just one, which makes 3.
  EXPECT_EQ(compiles, 3);
}

namespace screentest {
namespace {

// Builds the event of a panel or page button. Panels count slots from 0 and page buttons count
// from 1, so Panel 0 is the first slot and Page 1 is page 0.
CScriptCommand Numbered(const char* name, std::int32_t number) {
  CScriptCommand command(name);
  command.AddInt("number", number);
  return command;
}

class SaveLoadTest : public PushedScreenTest {
 protected:
  void SetUp() override {
    PushedScreenTest::SetUp();
    // With the questions off, an event acts at once; a test that wants a dialog switches its
    // question on again.
    GetGameConfig().IsCautionSave = false;
    GetGameConfig().IsCautionOverwrite = false;
    GetGameConfig().IsCautionLoad = false;
    GetGameConfig().IsCautionDelete = false;
    // The page the last screen showed outlives resets of the shared data.
    GetShareData().GetScreenValues() = CShareScreenValues();
  }

  // Saves of the current play into the slots, as the game writes them.
  void WriteSaves(std::initializer_list<std::int32_t> slots) {
    // Writes files and leaves the save count in the share data alone. Slots written in one call
    // hold the same play, so a test that must tell them apart changes the play between calls.
    for (const std::int32_t slot : slots) {
      ASSERT_EQ(GetPlayData().Write(GetSlotFilePath(slot)), 0) << slot;
    }
  }
  Logged<CSaveLoadScreen>& PushSaveLoad(bool isSave) {
    auto& screen = Push(std::make_unique<Logged<CSaveLoadScreen>>(log_, nullptr, isSave));
    AddRecorders(screen);
    // Drops the labels of the opening, so a test's log starts with its own first step.
    TakeLog();
    return screen;
  }
  void AddRecorders(CSaveLoadScreen& screen) {
    for (const char* folder : {"Page", "Control", "Caution", "Caution/Back"}) {
      screen.InsertNode(folder, std::make_unique<CNode>(0, 0, 2000));
    }
    // There are eleven page buttons: nine pages of the player's own saves (slots 0 to 134), then
    // quick saves (135 to 149) and automatic saves (150 to 164).
    for (int page = 1; page <= 11; ++page) {
      screen.InsertNode("Page/" + std::to_string(page), std::make_unique<RecorderNode>(log_));
    }
    for (const char* button : {"Exit", "Control/Cancel"}) {
      screen.InsertNode(button, std::make_unique<RecorderNode>(log_));
    }
    screen.InsertNode("Caution/Back/No", std::make_unique<RecorderNode>(log_, 300, 300, 40, 40));
  }
  // The panels' "Node/Data" and "Node/New" of the current page record their requests.
  void RecordPanels(CSaveLoadScreen& screen) {
    // Works on the panels of the page on show, so page 1 means slots 15 to 29. Panels of other
    // pages get no recorders.
    const std::int32_t first = CSaveLoadScreen::GetCurrentPage() * kSlotsPerPage;
    for (std::int32_t slot = first; slot < first + kSlotsPerPage; ++slot) {
      screen.InsertNode(GetPanelName(slot) + "/Node/Data", std::make_unique<RecorderNode>(log_));
      screen.InsertNode(GetPanelName(slot) + "/Node/New", std::make_unique<RecorderNode>(log_));
    }
  }
  // Null when there is no node at the panel's path or when the node is not a button.
  CButton* Panel(CSaveLoadScreen& screen, std::int32_t slot) {
    return dynamic_cast<CButton*>(screen.GetRoot().FindByPath(GetPanelName(slot)));
  }
  // The enabled panels of the page shown.
  std::vector<std::int32_t> Enabled(CSaveLoadScreen& screen) {
    std::vector<std::int32_t> slots;
    const std::int32_t first = CSaveLoadScreen::GetCurrentPage() * kSlotsPerPage;
    for (std::int32_t slot = first; slot < first + kSlotsPerPage; ++slot) {
      CButton* panel = Panel(screen, slot);
      if (panel != nullptr && panel->IsEnabled()) {
        slots.push_back(slot);
      }
    }
    return slots;
  }
  // Changes the page as a side effect, and that page stays current for what the test does next.
  std::vector<std::int32_t> EnabledOn(CSaveLoadScreen& screen, std::int32_t page) {
    screen.ShowPage(page);
    return Enabled(screen);
  }
  // Finds the text anywhere in a line, so one call can pick a request across panels or all the
  // lines of one panel; the order of the log is kept.
  std::vector<std::string> Matching(const std::string& part) {
    std::vector<std::string> lines;
    for (const std::string& line : log_) {
      if (line.find(part) != std::string::npos) {
        lines.push_back(line);
      }
    }
    return lines;
  }
};

using Slots = std::vector<std::int32_t>;

// Both ends count: Range(0, 14, {0, 2}) gives 1 and then 3 to 14, thirteen slots.
Slots Range(std::int32_t first, std::int32_t last, Slots except = {}) {
  Slots slots;
  for (std::int32_t slot = first; slot <= last; ++slot) {
    if (std::find(except.begin(), except.end(), slot) == except.end()) {
      slots.push_back(slot);
    }
  }
  return slots;
}

TEST_F(SaveLoadTest, SlotsNameTheirFilesAndPanels) {
  // File numbers start at 1 and begin again in each group: slot 134 is play save 135, slot 135 is
  // quick save 1 and slot 164 is automatic save 15. Slots outside 0 to 164 have an empty name.
  const std::pair<std::int32_t, const char*> names[] = {{0, "VPPlay0001.dat"},
                                                        {134, "VPPlay0135.dat"},
                                                        {135, "VPQuick0001.dat"},
                                                        {149, "VPQuick0015.dat"},
                                                        {150, "VPAuto0001.dat"},
                                                        {164, "VPAuto0015.dat"},
                                                        {-1, ""},
                                                        {165, ""}};
  for (const auto& [slot, name] : names) {
    EXPECT_EQ(GetSlotFileName(slot), name) << slot;
  }
  // Panel names keep the number counted from 0, so panel 007 belongs to the file numbered 0008.
  EXPECT_EQ(GetPanelName(7), "Data/Panel007");
  auto& screen = PushSaveLoad(true);
  CButton* panel = Panel(screen, 7);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->GetPosX(), 400);
  EXPECT_EQ(panel->GetPosY(), 288);
  EXPECT_EQ(screen.GetState(), CSaveLoadScreen::kChoose);
}

TEST_F(SaveLoadTest, EnableModesFollowTheStateAndTheFiles) {
  // Two saves on page 0, one quick save on page 9 and one automatic save on page 10.
  WriteSaves({0, 2, 136, 151});
  struct Row {
    std::int32_t state;
    bool isSave;
    Slots page0;
    Slots page9;
    Slots page10;
  };
  // The player can save, move or delete on the own pages only, while loading and copying from also
  // reach the quick and automatic saves. Targets of a move or copy are the empty own slots, here 0
  // to 14 without 0 and 2.
  const Row rows[] = {
      {CSaveLoadScreen::kChoose, true, Range(0, 14), {}, {}},
      {CSaveLoadScreen::kChoose, false, {0, 2}, {136}, {151}},
      {CSaveLoadScreen::kDeleteChoose, true, {0, 2}, {}, {}},
      {CSaveLoadScreen::kMoveFrom, true, {0, 2}, {}, {}},
      {CSaveLoadScreen::kCopyFrom, true, {0, 2}, {136}, {151}},
      {CSaveLoadScreen::kMoveTo, true, Range(0, 14, {0, 2}), {}, {}},
      {CSaveLoadScreen::kCopyTo, true, Range(0, 14, {0, 2}), {}, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::to_string(row.state) + (row.isSave ? " save" : " load"));
    auto& screen = PushSaveLoad(row.isSave);
    // The state comes before the paging, so that the panels of each page shown are judged by it.
    screen.ForceState(row.state);
    EXPECT_EQ(EnabledOn(screen, 0), row.page0);
    EXPECT_EQ(EnabledOn(screen, 9), row.page9);
    EXPECT_EQ(EnabledOn(screen, 10), row.page10);
    manager_->PopScene("");
    Frame(0);
  }
  // A screen opening on the auto-save page: nothing to save into, the automatic saves to load.
  GetShareData().GetScreenValues().saveLoadPage = 10;
  auto& saving = PushSaveLoad(true);
  EXPECT_EQ(Enabled(saving), Slots{});
  manager_->PopScene("");
  Frame(0);
  auto& loading = PushSaveLoad(false);
  EXPECT_EQ(Enabled(loading), Slots{151});
}

TEST_F(SaveLoadTest, SavingIntoAnEmptySlotMovesTheNewMarkAtOnce) {
  WriteSaves({2});
  // The save in slot 2 is the newest one the shared data knows.
  GetShareData().AddSave();
  // The mark goes by the latest save time, so it belongs to slot 2 when the screen opens.
  GetShareData().SetLatestSaveTime(GetPlayData().GetSaveTime());
  auto& screen = PushSaveLoad(true);
  RecordPanels(screen);
  TakeLog();

  // A later time than that of slot 2, so the two saves differ in time and the mark has a reason to
  // move.
  SetNow(2024, 5, 18, 9, 0, 0);
  screen.OnEvent(Numbered("Panel", 1));
  EXPECT_EQ(screen.GetState(), CSaveLoadScreen::kChoose);
  EXPECT_TRUE(UserFileExists("VPPlay0002.dat"));
  // One save counted by hand above and one made by the panel.
  EXPECT_EQ(GetShareData().GetSaveCount(), 2);
  EXPECT_EQ(Matching("label "), Lines{"label Action_SaveEnd"});
  // The saved panel is no longer held: it takes the next click.
  EXPECT_FALSE(Panel(screen, 1)->IsPressLocked());
  // The panel gets its new data first and is told to update after that.
  EXPECT_EQ(Matching("Panel001/Node/Data"),
            (Lines{"Data/Panel001/Node/Data ResetData", "Data/Panel001/Node/Data Update"}));
  // Searching all panels shows that just one of them gets the mark; the next check shows that the
  // old one loses it.
  EXPECT_EQ(Matching("/Node/New Show"), Lines{"Data/Panel001/Node/New Show"});
  EXPECT_EQ(Matching("Panel002/Node/New"), Lines{"Data/Panel002/Node/New Hide"});
}

TEST_F(SaveLoadTest, AFailedWriteCountsNoSave) {
  auto& screen = PushSaveLoad(true);
  // The player keeps the save-error boxes coming.
  boxes_.QueueAnswer(platform::IDNO);
  platform::InjectAtomicWriteFailure(0, 28);
  screen.OnEvent(Numbered("Panel", 4));
  platform::InjectAtomicWriteFailure(std::nullopt, 0);
  EXPECT_EQ(GetShareData().GetSaveCount(), 0);
  EXPECT_FALSE(UserFileExists("VPPlay0005.dat"));
  EXPECT_FALSE(boxes_.Boxes().empty());
  // One box for the save, naming the screen, not a second one from the file layer below; then the shared data,
  // written after every save, fails too and that box stops the rest.
  EXPECT_EQ(Cascade(), (Lines{"Save Error 38195-1133", "Save Error 38167-832"}));
}

TEST_F(SaveLoadTest, MoveCopyAndDeleteWorkOnTheFiles) {
  WriteSaves({0, 2});
  auto& screen = PushSaveLoad(false);
  // The questions are off, so each mode goes from choosing the source straight to choosing the
  // target, and back to the source when the work is done.
  screen.OnEvent(CScriptCommand("FileMove"));
  EXPECT_EQ(screen.GetState(), CSaveLoadScreen::kMoveFrom);
  screen.OnEvent(Numbered("Panel", 0));
  EXPECT_EQ(screen.GetState(), CSaveLoadScreen::kMoveTo);
  // The source stays held through paging; only empty slots of the player's own pages are targets.
  screen.ShowPage(1);
  EXPECT_EQ(Enabled(screen), Range(15, 29));
  screen.ShowPage(0);
  EXPECT_TRUE(Panel(screen, 0)->IsPressLocked());
  EXPECT_EQ(Enabled(screen), Range(0, 14, {0, 2}));
  TakeLog();
  // Cancel goes back one step: from the target to the choice of the source, and from there out of
  // the mode, as the later calls do.
  screen.OnEvent(CScriptCommand("Cancel"));
  EXPECT_EQ(TakeLog(), Lines{"label Action_MoveToCancel"});
  EXPECT_EQ(screen.GetState(), CSaveLoadScreen::kMoveFrom);

  screen.OnEvent(Numbered("Panel", 0));
  // Onto itself: nothing happens.
  screen.OnEvent(Numbered("Panel", 0));
  EXPECT_EQ(screen.GetState(), CSaveLoadScreen::kMoveTo);
  screen.OnEvent(Numbered("Panel", 5));
  EXPECT_EQ(screen.GetState(), CSaveLoadScreen::kMoveFrom);
  // A move takes the source away: slot 0 (file 0001) is gone and slot 5 (file 0006) has appeared.
  EXPECT_FALSE(UserFileExists("VPPlay0001.dat"));
  EXPECT_TRUE(UserFileExists("VPPlay0006.dat"));
  screen.OnEvent(CScriptCommand("Cancel"));

  screen.OnEvent(CScriptCommand("FileCopy"));
  screen.OnEvent(Numbered("Panel", 2));
  // The quick-save page is never a target.
  screen.OnEvent(Numbered("Panel", 140));
  EXPECT_EQ(screen.GetState(), CSaveLoadScreen::kCopyTo);
  EXPECT_FALSE(UserFileExists("VPQuick0006.dat"));
  screen.OnEvent(Numbered("Panel", 7));
  EXPECT_EQ(screen.GetState(), CSaveLoadScreen::kCopyFrom);
  // After a copy both files exist, unlike after a move.
  EXPECT_TRUE(UserFileExists("VPPlay0003.dat"));
  EXPECT_TRUE(UserFileExists("VPPlay0008.dat"));
  screen.OnEvent(CScriptCommand("Cancel"));

  screen.OnEvent(CScriptCommand("FileDelete"));
  screen.OnEvent(Numbered("Panel", 2));
  EXPECT_EQ(screen.GetState(), CSaveLoadScreen::kDeleteChoose);
  EXPECT_FALSE(UserFileExists("VPPlay0003.dat"));
}

TEST_F(SaveLoadTest, ACopyFailingMidwayLeavesTheTargetAsItWas) {
  WriteSaves({0});
  // Gives slot 3 a different content from slot 0; with equal files a copy that went through would
  // look like an untouched target.
  GetPlayData().SetSaveNumber(7);
  WriteSaves({3});
  const std::string target = temp_.Read("User/VPPlay0004.dat");
  auto& screen = PushSaveLoad(false);
  screen.OnEvent(CScriptCommand("FileCopy"));
  screen.OnEvent(Numbered("Panel", 0));
  platform::InjectAtomicWriteFailure(16, 28);
  // The event goes straight to the screen, so it reaches slot 3 although the panel of a filled
  // slot is not enabled as a target.
  screen.OnEvent(Numbered("Panel", 3));
  platform::InjectAtomicWriteFailure(std::nullopt, 0);
  // A failed copy ends the same way as a good one, with the choice of the next source.
  EXPECT_EQ(screen.GetState(), CSaveLoadScreen::kCopyFrom);
  EXPECT_EQ(temp_.Read("User/VPPlay0004.dat"), target);
}

TEST_F(SaveLoadTest, WheelAndPageKeysStepPagesAndLeavePastTheEnds) {
  // Set before the push, because the screen opens on the page stored here; 10 is the last one.
  GetShareData().GetScreenValues().saveLoadPage = 10;
  auto& screen = PushSaveLoad(true);
  const platform::WPARAM toward = static_cast<platform::WPARAM>(static_cast<std::uint16_t>(-120)) << 16;
  const platform::WPARAM away = static_cast<platform::WPARAM>(120) << 16;
  const auto wheel = [&](platform::WPARAM w) { return screen.PreDispatch(nullptr, platform::WM_MOUSEWHEEL, w, 0); };
  // The first three notches past the end are taken and do nothing; the fourth one leaves.
  for (int notch = 0; notch < 3; ++notch) {
    EXPECT_EQ(wheel(toward), 1);
  }
  EXPECT_EQ(TakeLog(), Lines{});
  // A notch inside the range clears the count (the page button raises the page change).
  EXPECT_EQ(wheel(away), 1);
  // Button 10 stands for page 9, one before the current page 10. The recorder does not change the
  // page, so the next notches are past the end again.
  EXPECT_EQ(TakeLog(), Lines{"Page/10 ButtonPush"});
  // If the count had not been cleared, the first of these would already be the fourth notch and
  // press Exit.
  for (int notch = 0; notch < 3; ++notch) {
    wheel(toward);
  }
  EXPECT_EQ(TakeLog(), Lines{});
  wheel(toward);
  EXPECT_EQ(TakeLog(), Lines{"Exit ButtonPush"});
  // Page Down past the last page leaves at once; in the other choosing states it cancels.
  EXPECT_EQ(screen.PreDispatch(nullptr, kMsgKeyPressed, 34, 0), 1);
  EXPECT_EQ(TakeLog(), Lines{"Exit ButtonPush"});
  screen.ForceState(CSaveLoadScreen::kDeleteChoose);
  // A held key counts like a fresh press.
  EXPECT_EQ(screen.PreDispatch(nullptr, kMsgKeyRepeated, 34, 0), 1);
  EXPECT_EQ(TakeLog(), Lines{"Control/Cancel ButtonPush"});
  // Keys for digits press the page button directly: '3' presses page 3 and code 105 presses page
  // 9.
  EXPECT_EQ(screen.PreDispatch(nullptr, kMsgKeyPressed, '3', 0), 1);
  EXPECT_EQ(screen.PreDispatch(nullptr, kMsgKeyPressed, 105, 0), 1);
  EXPECT_EQ(TakeLog(), (Lines{"Page/3 ButtonPush", "Page/9 ButtonPush"}));
}

TEST_F(SaveLoadTest, PanelsWithoutAUsableNumberAndClicksOutsideTheDialog) {
  auto& screen = PushSaveLoad(true);
  GetGameConfig().IsCautionSave = true;
  screen.OnEvent(CScriptCommand("Panel"));
  // 165 is the first number past the last slot, 164. Both events end before the save question,
  // though it is switched on.
  screen.OnEvent(Numbered("Panel", 165));
  EXPECT_EQ(screen.GetState(), CSaveLoadScreen::kChoose);
  EXPECT_EQ(Matching("label "), Lines{});

  screen.OnEvent(Numbered("Panel", 3));
  EXPECT_EQ(screen.GetState(), CSaveLoadScreen::kSaveCaution);
  Send(platform::WM_MOUSEMOVE, At(310, 310));
  TakeLog();
  EXPECT_EQ(screen.PreDispatch(nullptr, platform::WM_LBUTTONDOWN, 0, 0), 0);
  Send(platform::WM_MOUSEMOVE, At(10, 10));
  EXPECT_EQ(screen.PreDispatch(nullptr, platform::WM_LBUTTONDOWN, 0, 0), 1);
  EXPECT_EQ(TakeLog(), Lines{"Caution/Back/No ButtonPush"});
  // The press on No was just recorded, so the dialog is still open and can be answered with Yes;
  // slot 3 is then written as file 0004.
  screen.OnEvent(CScriptCommand("Yes"));
  EXPECT_EQ(screen.GetState(), CSaveLoadScreen::kChoose);
  EXPECT_TRUE(UserFileExists("VPPlay0004.dat"));
}

TEST_F(SaveLoadTest, APageNumberOutsideTheBookEndsTheRun) {
  auto& screen = PushSaveLoad(true);
  // Valid numbers are 1 to 11, and 0 and 12 are the nearest wrong ones. Taking 1 from the smallest
  // integer would overflow, so that value is worth a case of its own.
  for (const std::int32_t number : {0, 12, -5, std::numeric_limits<std::int32_t>::min()}) {
    SCOPED_TRACE(number);
    // Removes the box of the round before, so that the check sees one report per number.
    boxes_.Clear();
    EXPECT_THROW(screen.OnEvent(Numbered("Page", number)), CException_Abort);
    EXPECT_EQ(Cascade(), Lines{"Internal Error 38195-1162"});
  }
  // The screen still works after the aborted events, and the highest button, 11, gives page 10.
  screen.OnEvent(Numbered("Page", 11));
  EXPECT_EQ(CSaveLoadScreen::GetCurrentPage(), 10);
}

TEST_F(SaveLoadTest, PagingBackReadsNoHeaderAgain) {
  WriteSaves({0, 2, 20});
  auto& screen = PushSaveLoad(false);
  // Opening page 0 reads the headers of slots 0 and 2; the empty slots cost no read. Button 2
  // shows slots 15 to 29 and adds slot 20, and going back adds nothing.
  EXPECT_EQ(screen.GetHeaderReadCount(), 2);
  screen.OnEvent(Numbered("Page", 2));
  EXPECT_EQ(screen.GetHeaderReadCount(), 3);
  screen.OnEvent(Numbered("Page", 1));
  EXPECT_EQ(screen.GetHeaderReadCount(), 3);
}

TEST_F(SaveLoadTest, ADamagedSaveLoadsNothingAndAGoodOneHandsOver) {
  WriteSaves({0, 1});
  {
    std::string bytes = temp_.Read("User/VPPlay0001.dat");
    // XOR with a value other than 0 changes the byte whatever it was, and the file keeps its
    // length.
    bytes[bytes.size() / 2] ^= 0x5A;
    temp_.Write("User/VPPlay0001.dat", bytes);
  }
  const std::int32_t written = GetPlayData().GetSaveNumber();
  // The play now differs from the number in the files, so 42 staying means nothing was loaded, and
  // the old number coming back means the save was.
  GetPlayData().SetSaveNumber(42);
  auto& screen = PushSaveLoad(false);
  boxes_.Clear();
  screen.OnEvent(Numbered("Panel", 0));
  EXPECT_EQ(Cascade(), Lines{"Data Error 38195-1150"});
  EXPECT_EQ(screen.GetState(), CSaveLoadScreen::kChoose);
  EXPECT_EQ(GetShareData().GetLoadCount(), 0);
  EXPECT_EQ(GetPlayData().GetSaveNumber(), 42);

  screen.OnEvent(Numbered("Panel", 1));
  EXPECT_EQ(GetShareData().GetLoadCount(), 1);
  EXPECT_EQ(GetPlayData().GetSaveNumber(), written);
  Frame(0);
  EXPECT_EQ(base_->returns, Lines{"Load"});
}

// A panel's data node that writes each request with its arguments to the log.
class DataRecorder final : public CColorNode {
 public:
  explicit DataRecorder(std::vector<std::string>& log) : CColorNode(0, 0, 0, 0, 0, 0, 1), log_(log) {}
  // Unlike the other recorder it writes no path but the arguments, so tests search for the
  // request's name.
  void Request(const CScriptCommand& message) override { log_.push_back(Describe(message)); }
  std::unique_ptr<CNodeBase> Clone() const override { return std::make_unique<DataRecorder>(log_); }

 private:
  std::vector<std::string>& log_;
};

// Copies slots 0 and 1 onto slots 5 and 6, whose data nodes record what their refreshed panels are sent.
void CopyOntoRecordedPanels(CSaveLoadScreen& screen, std::vector<std::string>& log) {
  // The recorders are added after the screen has opened and so miss the first filling of the
  // panels; the copies make the panels of 5 and 6 fill again.
  for (const std::int32_t slot : {5, 6}) {
    screen.InsertNode(GetPanelName(slot) + "/Node/Data", std::make_unique<DataRecorder>(log));
  }
  screen.OnEvent(CScriptCommand("FileCopy"));
  // Each copy ends back at the choice of a source, so FileCopy is sent once for both: slot 0 goes
  // to 5 and slot 1 to 6.
  for (const std::int32_t slot : {0, 1}) {
    screen.OnEvent(Numbered("Panel", slot));
    screen.OnEvent(Numbered("Panel", slot + 5));
  }
}

TEST_F(SaveLoadTest, PanelsShowTheHeaderAndALogoOnlyForAKnownStory) {
  GetPlayData().GetPosition().route = "Aoi";
  GetPlayData().GetPosition().episode = "Prologue";
  WriteSaves({0});
  // A save from a story the table no longer holds.
  GetPlayData().GetPosition().episode = "Gone";
  WriteSaves({1});
  auto& screen = PushSaveLoad(false);
  CopyOntoRecordedPanels(screen, log_);
  // The path comes from the loaded table, because the table's base path is part of it.
  const std::string logo = "logo=\"" + GetGameDatabase().GetTables().FindStory("Prologue").logoImage.GetText() + "\"";
  const std::string rest = " route=\"Aoi\" turn=0 year=2024 month=5 day=17 hour=21 min=30 valid=true";
  // The unknown story has no logo argument at all, not an empty one. The time is that of the test
  // clock when the saves were written.
  EXPECT_EQ(Matching("Data"), (Lines{"ResetData " + logo + rest, "ResetData" + rest}));
  EXPECT_TRUE(UserFileExists("VPPlay0006.dat"));
  EXPECT_TRUE(UserFileExists("VPPlay0007.dat"));
}

TEST_F(SaveLoadTest, APanelOfADamagedHeaderSaysSoAndShowsNoThumbnail) {
  // The saves need a picture, or the missing thumbnail of the damaged one would prove nothing.
  ASSERT_EQ(GetPlayData().GetThumbnail().CreateFilled(80, 60, 0xFF336699u), 0);
  WriteSaves({0, 1});
  {
    // Cut inside the header: what is read of it stands, but the save is not whole.
    const std::string bytes = temp_.Read("User/VPPlay0002.dat");
    temp_.Write("User/VPPlay0002.dat", bytes.substr(0, 40));
  }
  auto& screen = PushSaveLoad(false);
  // The damage is reported when the panels of the page are built, before anything is chosen.
  EXPECT_EQ(Cascade(), Lines{"Data Error 38195-1508"});
  CopyOntoRecordedPanels(screen, log_);
  const Lines shown = Matching("ResetData");
  // Stops the test here if a line is missing, since the checks below read both entries.
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_NE(shown[0].find("valid=true"), std::string::npos) << shown[0];
  EXPECT_NE(shown[1].find("valid=false"), std::string::npos) << shown[1];
  // Nothing that the half-read header holds reaches the panel.
  EXPECT_EQ(shown[1].find("year="), std::string::npos) << shown[1];
  // Slot 5 is the copy of the whole save and gets an image; slot 6 is the copy of the cut one and
  // gets none.
  EXPECT_NE(screen.GetRoot().FindByPath(GetPanelName(5) + "/Node/Thumb/Image"), nullptr);
  EXPECT_EQ(screen.GetRoot().FindByPath(GetPanelName(6) + "/Node/Thumb/Image"), nullptr);
}

TEST_F(SaveLoadTest, AHeaderTimeFarOutOfTheCalendarShowsSaturated) {
  // The fields stand in the file as they were written; a damaged or edited file can hold any of them.
  std::tm far{};
  // A std::tm counts years from 1900 and months from 0, so showing them adds 1900 and 1, which
  // would overflow here. Both stop at 2147483647, while the day has no offset and stays -7.
  far.tm_year = std::numeric_limits<int>::max();
  far.tm_mon = std::numeric_limits<int>::max();
  far.tm_mday = -7;
  SetLocalNowForTest(&far);
  WriteSaves({0});
  auto& screen = PushSaveLoad(false);
  // Added before the copy, so that the refill of panel 5 is recorded.
  screen.InsertNode(GetPanelName(5) + "/Node/Data", std::make_unique<DataRecorder>(log_));
  screen.OnEvent(CScriptCommand("FileCopy"));
  screen.OnEvent(Numbered("Panel", 0));
  screen.OnEvent(Numbered("Panel", 5));
  const Lines shown = Matching("ResetData");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].find(" year=2147483647 month=2147483647 day=-7 "), std::string::npos) << shown[0];
}

}  // namespace
}  // namespace screentest

// The reset dialog answers No to a click on its own node as to one beside it: only what lies under "Caution/"
// belongs to it (the in-game screen counts its dialog node in; GameScreenInputTest).
TEST_F(PushedScreenTest, ConfigClickOnTheResetDialogsOwnNodeAnswersNo) {
  auto& screen = PushConfig();
  // Removes the dialog nodes the helper made, which have no area of their own, to put a dialog
  // with an area in their place.
  screen.GetRoot().DeleteByPath("Caution");
  auto dialog = std::make_unique<RecorderNode>(log_, 100, 100, 300, 300);
  // Lifts the dialog above the backdrop at depth 1000, or the cursor would not find it.
  dialog->SetDepth(2000);
  screen.InsertNode("Caution", std::move(dialog));
  screen.InsertNode("Caution/Back", std::make_unique<CNode>(0, 0, 0));
  // The position counts from the dialog's corner: 100 + 200 = 300, so the button covers 300 to 339
  // on the screen.
  screen.InsertNode("Caution/Back/No", std::make_unique<RecorderNode>(log_, 200, 200, 40, 40));
  screen.ForceState(CConfigScreen::kResetCaution);
  struct Case {
    int x;
    int y;
    int taken;
  };
  // The points lie beside the dialog, on the dialog but off its button, and on the button. The
  // first two answer No; the third is left to the button.
  for (const Case& c : {Case{10, 10, 1}, Case{110, 110, 1}, Case{310, 310, 0}}) {
    Send(platform::WM_MOUSEMOVE, At(c.x, c.y));
    TakeLog();
    EXPECT_EQ(screen.PostDispatch(nullptr, platform::WM_LBUTTONDOWN, 0, 0), c.taken) << c.x;
    EXPECT_EQ(TakeLog(), c.taken ? Lines{"Caution/Back/No ButtonPush"} : Lines{}) << c.x;
  }
}

}  // namespace
}  // namespace screentest
