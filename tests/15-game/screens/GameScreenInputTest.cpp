#include "07-app/config/GameConfig.h"
#include "07-app/config/KeyMap.h"
#include "09-scene/control/FakeControl.h"
#include "tests/15-game/screens/GameScreenTestSupport.h"

namespace screentest {
namespace {

// What one input turned into: "-" not taken, "E" an event, "P" a press of a System-layer node (its path below the
// layer), "T" taken with nothing else.
class GameScreenInputTest : public GameScreenTest {
 protected:
  std::string Outcome(int taken) {
    std::string outcome;
    for (const std::string& line : TakeLog()) {
      if (line.starts_with("event ")) {
        outcome += "E" + line.substr(6);
      } else if (line.ends_with(" ButtonPush")) {
        outcome += "P" + line.substr(7, line.size() - 7 - 11);
      }
    }
    if (outcome.empty()) {
      outcome = taken != 0 ? "T" : "-";
    }
    return outcome;
  }
  // Every key function 0 to 20 as a left click.
  std::vector<std::string> AllFunctions() {
    std::vector<std::string> outcomes;
    for (std::int32_t function = 0; function <= 20; ++function) {
      GetKeyMap().slots[kSlotLeftClick] = function;
      outcomes.push_back(Outcome(screen_->PostDispatch(nullptr, platform::WM_LBUTTONDOWN, 0, 0)));
    }
    return outcomes;
  }
};

using Outcomes = std::vector<std::string>;

TEST_F(GameScreenInputTest, EveryKeyFunctionInEveryStateThatTakesInput) {
  struct Row {
    const char* what;
    std::int32_t state;
    std::int32_t autoMode;
    bool autoShortSkip;
    bool menuControl;
    Outcomes expected;
  };
  const Outcomes reading = {"-",
                            "-",
                            "EShortSkip",
                            "ECancel",
                            "PControl/Auto",
                            "EAutoMAX",
                            "ERAuto",
                            "ECancel",
                            "PControl/System",
                            "EBackLog",
                            "PControl/Hide",
                            "ESave",
                            "ELoad",
                            "EConfig",
                            "EGoTitle",
                            "EEndGame",
                            "ERestart",
                            "EBefore",
                            "EReturn",
                            "PControl/QuickSave",
                            "PControl/QuickLoad"};
  Outcomes readingAuto = reading;
  readingAuto[2] = "EOK";
  Outcomes autoShortSkip(21, "ECancel");
  autoShortSkip[2] = "EShortSkip";
  autoShortSkip[4] = "PControl/Auto";
  autoShortSkip[5] = "EAutoMAX";
  autoShortSkip[6] = "ERAuto";
  Outcomes skipping(21, "EManual");
  skipping[0] = "-";
  skipping[4] = skipping[5] = skipping[6] = "ECancel";
  Outcomes choosing = reading;
  choosing[2] = "-";
  Outcomes choosingAuto = choosing;
  choosingAuto[2] = "ECancel";
  Outcomes menuExit(21, "PMenu/Items/Exit");
  menuExit[0] = "-";
  Outcomes menuKeys = menuExit;
  menuKeys[9] = "PMenu/Items/BackLog";
  menuKeys[10] = "PMenu/Items/Hide";
  menuKeys[11] = "PMenu/Items/Save";
  menuKeys[12] = "PMenu/Items/Load";
  menuKeys[13] = "PMenu/Items/Config";
  menuKeys[14] = "PMenu/Items/Title";
  menuKeys[15] = "PMenu/Items/EndGame";
  menuKeys[16] = "ERestart";
  menuKeys[17] = "EBefore";
  menuKeys[18] = "EReturn";
  menuKeys[20] = "EQuickLoad";
  Outcomes hidden(21, "ECancel");
  hidden[0] = "-";
  Outcomes confirm(21, "PCaution/Back/No");
  confirm[0] = "-";
  Outcomes loadError(21, "EOK");
  loadError[0] = "-";
  const Outcomes none(21, "-");

  const Row rows[] = {
      {"reading", kGameReading, 1, false, false, reading},
      {"reading, auto", kGameReading, 2, false, false, readingAuto},
      {"reading, auto, auto short skip", kGameReading, 2, true, false, autoShortSkip},
      {"reading, normal, auto short skip", kGameReading, 1, true, false, reading},
      {"skipping", kGameSkipping, 1, false, false, skipping},
      {"choosing", kGameChoosing, 1, false, false, choosing},
      {"choosing, auto", kGameChoosing, 2, true, false, choosingAuto},
      {"system menu", kGameSystemMenu, 1, false, false, menuExit},
      {"system menu, menu control", kGameSystemMenu, 1, false, true, menuKeys},
      {"hidden", kGameHidden, 1, false, false, hidden},
      {"confirmation", kGameConfirmRestart, 1, false, false, confirm},
      {"load error", kGameLoadErrorShown, 1, false, false, loadError},
      {"control disabled", kGameControlDisabled, 1, false, false, none},
      {"in the config screen", kGameInConfigScreen, 1, false, false, none},
  };
  ProbeScreen& screen = Start();
  screen.swallowEvents = true;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    GetGameConfig().IsAutoShortSkip = row.autoShortSkip;
    GetGameConfig().IsMenuControl = row.menuControl;
    screen.SetAutoMode(CScriptCommand(), row.autoMode, 1.0);
    screen.ForceState(row.state);
    log_.clear();
    EXPECT_EQ(AllFunctions(), row.expected);
  }
}

TEST_F(GameScreenInputTest, ButtonsWheelAndKeysBecomeTheirFunctions) {
  ProbeScreen& screen = Start();
  screen.swallowEvents = true;
  CKeyMap& keys = GetKeyMap();
  keys.slots[kSlotLeftClick] = kKeyFunctionCancel;
  keys.slots[kSlotRightClick] = kKeyFunctionBackLog;
  keys.slots[kSlotMiddleClick] = kKeyFunctionConfig;
  keys.slots[kSlotWheelAway] = kKeyFunctionAutoFast;
  keys.slots[kSlotWheelToward] = kKeyFunctionAutoSlow;
  const auto wheel = [](int delta) {
    return static_cast<platform::WPARAM>(static_cast<std::uint16_t>(static_cast<std::int16_t>(delta))) << 16;
  };
  struct Case {
    std::uint32_t message;
    platform::WPARAM wParam;
    const char* expected;
  };
  const Case cases[] = {
      {platform::WM_LBUTTONDOWN, 0, "ECancel"},
      {platform::WM_RBUTTONDOWN, 0, "EBackLog"},
      {platform::WM_MBUTTONDOWN, 0, "EConfig"},
      {platform::WM_MOUSEWHEEL, wheel(120), "EAutoMAX"},
      {platform::WM_MOUSEWHEEL, wheel(240), "EAutoMAX"},
      {platform::WM_MOUSEWHEEL, wheel(-120), "ERAuto"},
      {platform::WM_MOUSEWHEEL, wheel(119), "-"},
      {platform::WM_MOUSEWHEEL, wheel(-119), "-"},
      // The numeric pad cancels whatever the assignment.
      {kMsgKeyPressed, 0x60, "ECancel"},
      {kMsgKeyRepeated, 0x60, "-"},
      {platform::WM_LBUTTONUP, 0, "-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(Outcome(screen.PostDispatch(nullptr, c.message, c.wParam, 0)), c.expected);
  }
}

TEST_F(GameScreenInputTest, EscapeWithAControlTheKeysLitPutsItsFocusAwayWhileNoMenuIsOpen) {
  ProbeScreen& screen = Start();
  screen.swallowEvents = true;
  controltest::TestInputServices services;
  services.keyOperation = true;
  std::vector<std::string> controls;
  controltest::FakeControl bar(controls, "System/Control/Auto");
  CFocusManager& focus = *screen.GetFocusNavigator();
  focus.RegisterControl(&bar);
  constexpr int kEscapeSlot = 16;
  GetKeyMap().slots[kEscapeSlot] = kKeyFunctionMenu;
  const auto escape = [this, &screen] {
    return Outcome(screen.PostDispatch(nullptr, kMsgKeyPressed, platform::VK_ESCAPE, 0));
  };
  // Reading with a bar button lit by the keys: Escape puts its light out and opens no menu; then Escape is the key
  // map's again.
  screen.ForceState(kGameReading);
  focus.FocusControl(&bar);
  EXPECT_EQ(escape(), "T");
  EXPECT_EQ(focus.GetFocus(), nullptr);
  EXPECT_EQ(escape(), "PControl/System");
  // Lit by the pointer, the button keeps its light: Escape opens the menu.
  focus.SetFocus(&bar);
  EXPECT_EQ(escape(), "PControl/System");
  EXPECT_EQ(focus.GetFocus(), &bar);
  // In the open menu Escape closes the menu, one level, whatever the keys lit.
  focus.PutAway();
  screen.PushStateImmediate(kGameSystemMenu);
  focus.FocusControl(&bar);
  EXPECT_EQ(escape(), "PMenu/Items/Exit");
  EXPECT_EQ(controls, (std::vector<std::string>{"System/Control/Auto:focus", "System/Control/Auto:unfocus",
                                                "System/Control/Auto:unfocus", "System/Control/Auto:focus"}));
  focus.UnregisterControl(&bar);
}

TEST_F(GameScreenInputTest, AClickOverTheAutoButtonOrTheDialogIsLeftToThem) {
  ProbeScreen& screen = Start();
  screen.swallowEvents = true;
  GetKeyMap().slots[kSlotLeftClick] = kKeyFunctionCancel;
  GetKeyMap().slots[kSlotRightClick] = kKeyFunctionBackLog;
  const auto at = [](int x, int y) { return static_cast<platform::LPARAM>((y << 16) | x); };
  for (const std::int32_t state : {kGameReading, kGameChoosing}) {
    screen.ForceState(state);
    Send(platform::WM_MOUSEMOVE, 0, at(710, 560));
    log_.clear();
    EXPECT_EQ(Outcome(screen.PostDispatch(nullptr, platform::WM_LBUTTONDOWN, 0, 0)), "-") << state;
    // Another button, or the same click elsewhere, is the screen's.
    EXPECT_EQ(Outcome(screen.PostDispatch(nullptr, platform::WM_RBUTTONDOWN, 0, 0)), "EBackLog") << state;
    Send(platform::WM_MOUSEMOVE, 0, at(10, 10));
    log_.clear();
    EXPECT_EQ(Outcome(screen.PostDispatch(nullptr, platform::WM_LBUTTONDOWN, 0, 0)), "ECancel") << state;
  }
  screen.ForceState(kGameConfirmEndGame);
  Send(platform::WM_MOUSEMOVE, 0, at(310, 310));
  log_.clear();
  EXPECT_EQ(Outcome(screen.PostDispatch(nullptr, platform::WM_LBUTTONDOWN, 0, 0)), "-");
  Send(platform::WM_MOUSEMOVE, 0, at(10, 10));
  log_.clear();
  EXPECT_EQ(Outcome(screen.PostDispatch(nullptr, platform::WM_LBUTTONDOWN, 0, 0)), "PCaution/Back/No");
}

// Whether the node under the cursor lies on a dialog: below the given node, or that node itself where it counts.
TEST_F(GameScreenInputTest, TheHitPathLiesUnderANodeOnlyAtASlash) {
  ProbeScreen& screen = Start();
  Send(platform::WM_MOUSEMOVE, 0, static_cast<platform::LPARAM>((310 << 16) | 310));
  struct Case {
    const char* path;
    bool nodeItselfCounts;
    bool under;
  };
  for (const Case& c : {Case{"System/Caution", false, true}, Case{"System/Caution/Back/No", true, true},
                        Case{"System/Caution/Back/No", false, false}, Case{"System/Caution/Back/N", true, false},
                        Case{"System/Menu", true, false}}) {
    EXPECT_EQ(screen.IsHitUnder(c.path, c.nodeItselfCounts), c.under) << c.path << " " << c.nodeItselfCounts;
  }
}

// The wait for a click asks the screen which inputs advance: those assigned OK.
TEST_F(GameScreenInputTest, OnlyInputsAssignedOKAdvanceAWait) {
  ProbeScreen& screen = Start();
  CKeyMap& keys = GetKeyMap();
  keys.slots[kSlotLeftClick] = kKeyFunctionAdvance;
  keys.slots[kSlotRightClick] = kKeyFunctionCancel;
  keys.slots[kSlotMiddleClick] = kKeyFunctionAdvance;
  keys.slots[kSlotWheelAway] = kKeyFunctionBackLog;
  keys.slots[kSlotWheelToward] = kKeyFunctionAdvance;
  EXPECT_TRUE(screen.IsDecideMessage(static_cast<std::int32_t>(platform::WM_LBUTTONDOWN)));
  EXPECT_FALSE(screen.IsDecideMessage(static_cast<std::int32_t>(platform::WM_RBUTTONDOWN)));
  EXPECT_TRUE(screen.IsDecideMessage(static_cast<std::int32_t>(platform::WM_MBUTTONDOWN)));
  EXPECT_TRUE(screen.IsDecideMessage(1));
  EXPECT_FALSE(screen.IsDecideMessage(-1));
  EXPECT_FALSE(screen.IsDecideMessage(0x0200));
  EXPECT_FALSE(screen.IsDecideKey(0x60));

  // A click through the window ends the page's first wait at its next step; the next frame the second one waits.
  ASSERT_TRUE(screen.IsWaiting());
  EXPECT_EQ(Send(platform::WM_LBUTTONDOWN), 1);
  Frame(17);
  EXPECT_FALSE(screen.IsWaiting());
  Frame(17);
  EXPECT_TRUE(screen.IsWaiting());
  EXPECT_EQ(Lines("mode: wait icon"), (std::vector<std::string>{"mode: wait icon off", "mode: wait icon on"}));
}

}  // namespace
}  // namespace screentest
