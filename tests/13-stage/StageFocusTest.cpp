// The stage's focus manager and control groups: keys through the stage's own listener chain, and the focus and
// control-group statements run by its script.
#include <gtest/gtest.h>

#include "07-app/ProgramMessages.h"
#include "09-scene/control/FakeControl.h"
#include "13-stage/CStateStage.h"
#include "13-stage/StageTestSupport.h"

namespace {

using controltest::FakeControl;
using Log = std::vector<std::string>;

class StageFocusTest : public stagetest::StageTest {
 protected:
  // Joins the control to the stage's focus list and to its groups.
  static void Join(CStage& stage, FakeControl& control) {
    stage.GetFocusNavigator()->RegisterControl(&control);
    stage.GetControlGroupStack()->AddMember(control.groups_, &control);
  }
  static std::string FocusName(CStage& stage) {
    IControl* focus = stage.GetFocusNavigator()->GetFocus();
    return focus != nullptr ? focus->GetPath() : "-";
  }
  Log TakeLog() { return std::exchange(log_, {}); }

  controltest::TestInputServices services_;
  Log log_;
};

TEST_F(StageFocusTest, KeysReachTheFocusManagerThroughTheStage) {
  WriteScript("motion Main() { wait 1000; }\n");
  CStage& stage = Start("Main");
  FakeControl a(log_, "a");
  FakeControl b(log_, "b");
  Join(stage, a);
  Join(stage, b);
  TakeLog();
  for (int i = 0; i < 3; ++i) {
    stage.HandleMessage(nullptr, kMsgKeyPressed, platform::VK_TAB, 0);
  }
  EXPECT_EQ(FocusName(stage), "a");
  EXPECT_EQ(TakeLog(), (Log{"a:focus", "a:key 9", "a:unfocus", "b:focus", "b:key 9", "b:unfocus", "a:focus"}));
  // Ending the stage empties the list and takes the manager out of the stage's chain.
  stage.End();
  EXPECT_TRUE(stage.GetFocusNavigator()->GetControls().empty());
  stage.HandleMessage(nullptr, kMsgKeyPressed, platform::VK_TAB, 0);
  EXPECT_EQ(TakeLog(), Log{});
}

// A stage whose late hook takes Down, as a screen takes a key for its own use; it lists every key it is offered.
class LateHookStage : public CStage {
 public:
  using CStage::CStage;
  int PostDispatch(platform::WindowHandle, std::uint32_t message, platform::WPARAM wParam, platform::LPARAM) override {
    if (message != kMsgKeyPressed) {
      return 0;
    }
    late.push_back(static_cast<int>(wParam));
    return wParam == platform::VK_DOWN ? 1 : 0;
  }
  std::vector<int> late;
};

// A listener before the stage's own (as a nested scene's choice or key wait) that takes Enter.
class EnterTaker final : public CMessageListener {
 public:
  int HandleMessage(platform::WindowHandle, std::uint32_t message, platform::WPARAM wParam, platform::LPARAM) override {
    if (message == kMsgKeyPressed && wParam == platform::VK_RETURN) {
      ++taken;
      return 1;
    }
    return 0;
  }
  int taken = 0;
};

TEST_F(StageFocusTest, AKeyAControlTookGoesNoFurtherAndOnlyAKeyNothingTookMovesTheFocus) {
  WriteScript("int $waited = 0;\nmotion Main() { WaitKey(); operate $waited = 1; wait 100000; }\n");
  LateHookStage& stage = Start<LateHookStage>("Main");
  FakeControl a(log_, "a");
  FakeControl b(log_, "b");
  Join(stage, a);
  Join(stage, b);
  a.consumeKeys_ = true;
  EnterTaker taker;
  stage.AddMessageListener(&taker, 500);
  auto key = [&stage](std::int32_t code) {
    return stage.HandleMessage(nullptr, kMsgKeyPressed, static_cast<platform::WPARAM>(code), 0);
  };
  // Down is the screen's: no focus moves besides. Left is nobody's: it moves the focus (to the first control).
  EXPECT_EQ(key(platform::VK_DOWN), 1);
  EXPECT_EQ(FocusName(stage), "-");
  EXPECT_EQ(key(platform::VK_LEFT), 0);
  EXPECT_EQ(FocusName(stage), "a");
  // The keyboard's focus takes Enter before the listener before the stage's, the key wait and the late hook.
  TakeLog();
  EXPECT_EQ(key(platform::VK_RETURN), 1);
  Frame(stage, 10);
  EXPECT_EQ(TakeLog(), Log{"a:key 13"});
  EXPECT_EQ(taker.taken, 0);
  EXPECT_EQ(Variable(stage, "waited").GetInt(), 0);
  EXPECT_EQ(stage.late, (std::vector<int>{platform::VK_DOWN, platform::VK_LEFT}));
  // A control the pointer lit leaves the key to the listeners before the stage's.
  stage.GetFocusNavigator()->SetFocus(&b);
  b.consumeKeys_ = true;
  TakeLog();
  EXPECT_EQ(key(platform::VK_RETURN), 1);
  EXPECT_EQ(taker.taken, 1);
  EXPECT_EQ(TakeLog(), Log{});
  // Without the listener it gets Space ahead of the key wait, and the late hook sees nothing.
  stage.RemoveMessageListener(&taker);
  EXPECT_EQ(key(platform::VK_SPACE), 1);
  Frame(stage, 10);
  EXPECT_EQ(TakeLog(), Log{"b:key 32"});
  EXPECT_EQ(Variable(stage, "waited").GetInt(), 0);
  EXPECT_EQ(stage.late, (std::vector<int>{platform::VK_DOWN, platform::VK_LEFT}));
}

TEST_F(StageFocusTest, TheNavigationKeysOfAControlTheKeyboardLitMoveItsFocusAndAreNoScreenKeys) {
  WriteScript("motion Main() { wait 100000; }\n");
  LateHookStage& stage = Start<LateHookStage>("Main");
  FakeControl a(log_, "a");
  FakeControl b(log_, "b");
  a.At(100, 100, 80, 20);
  b.At(100, 200, 80, 20);
  Join(stage, a);
  Join(stage, b);
  auto key = [&stage](std::int32_t code) {
    return stage.HandleMessage(nullptr, kMsgKeyPressed, static_cast<platform::WPARAM>(code), 0);
  };
  stage.GetFocusNavigator()->FocusControl(&a);
  TakeLog();
  // Down (the screen's key that reads on) goes down to b; the Shift of Shift+Tab is no screen key either; Up at the
  // top finds nothing and is taken all the same.
  EXPECT_EQ(key(platform::VK_DOWN), 1);
  EXPECT_EQ(key(platform::VK_SHIFT), 1);
  services_.shift = true;
  EXPECT_EQ(key(platform::VK_TAB), 1);
  services_.shift = false;
  EXPECT_EQ(key(platform::VK_UP), 1);
  EXPECT_EQ(FocusName(stage), "a");
  EXPECT_EQ(stage.late, std::vector<int>{});
  EXPECT_EQ(TakeLog(),
            (Log{"a:key 40", "a:unfocus", "b:focus", "b:key 16", "b:key 9", "b:unfocus", "a:focus", "a:key 38"}));
  // Every other key is the screen's when the control leaves it.
  EXPECT_EQ(key(platform::VK_RETURN), 0);
  EXPECT_EQ(stage.late, std::vector<int>{platform::VK_RETURN});
  // A control that cannot be lit any more (a closed menu's entry) and one the pointer lit leave Down to the screen.
  a.focusable_ = false;
  EXPECT_EQ(key(platform::VK_DOWN), 1);
  a.focusable_ = true;
  stage.GetFocusNavigator()->SetFocus(&b);
  EXPECT_EQ(key(platform::VK_DOWN), 1);
  EXPECT_EQ(stage.late, (std::vector<int>{platform::VK_RETURN, platform::VK_DOWN, platform::VK_DOWN}));
}

TEST_F(StageFocusTest, AStagePushedUnderAnotherLetsGoOfTheKeysItsControlsTook) {
  WriteScript("motion Main() { wait 100000; }\n");
  CStage& stage = Start("Main");
  FakeControl a(log_, "a");
  Join(stage, a);
  a.consumeKeys_ = true;
  stage.GetFocusNavigator()->SetFocus(&a);
  // Space held on the control, and a key of the screen pushes a sub-screen meanwhile: Space comes up there.
  stage.HandleMessage(nullptr, kMsgKeyPressed, platform::VK_SPACE, 0);
  ASSERT_EQ(stage.GetFocusNavigator()->GetKeyHolders().size(), 1u);
  manager_->PushScene(std::make_unique<CStage>(CPath(), CScriptCommand()));
  EXPECT_TRUE(stage.GetFocusNavigator()->GetKeyHolders().empty());
  manager_->PopScene("");
  EXPECT_TRUE(stage.GetFocusNavigator()->GetKeyHolders().empty());
}

TEST_F(StageFocusTest, ScriptStatementsSwitchGroupsAndMoveTheFocus) {
  WriteScript(
      "motion Main() {\n"
      "  wait 10; SetControlGroup(group = \"Screen\");\n"
      "  wait 10; PushControlGroup(group = \"Menu\");\n"
      "  wait 10; Focus(to = \"ok\");\n"
      "  wait 10; PopControlGroup();\n"
      "  wait 10; Focus(to = \"\");\n"
      "  wait 1000;\n"
      "}\n");
  CStage& stage = Start("Main");
  FakeControl start(log_, "start");
  FakeControl ok(log_, "ok");
  start.groups_ = "Screen";
  ok.groups_ = "Menu";
  Join(stage, start);
  Join(stage, ok);
  EXPECT_EQ(TakeLog(), (Log{"start:deactivate", "ok:deactivate"}));
  const Log expected[] = {
      {"start:activate"}, {"start:deactivate", "ok:activate"}, {"ok:focus"}, {"ok:deactivate", "start:activate"},
      {"ok:unfocus"},
  };
  for (const Log& step : expected) {
    Frame(stage, 10);
    EXPECT_EQ(TakeLog(), step);
  }
  EXPECT_EQ(FocusName(stage), "-");
  EXPECT_EQ(stage.GetControlGroupStack()->GetSavedCount(), 0u);
}

TEST_F(StageFocusTest, PushedControlGroupsAreLevelsOfTheFocusAndAPopWithNothingPushedClosesNone) {
  WriteScript(
      "motion Main() {\n"
      "  wait 10; PushControlGroup(group = \"Menu\");\n"
      "  wait 10; PopControlGroup();\n"
      "  wait 10; PopControlGroup();\n"
      "  wait 1000;\n"
      "}\n");
  CStage& stage = Start("Main");
  // A level of the screen's own is open (a state pushed): the script's groups come and go above it.
  stage.GetFocusNavigator()->OpenLevel();
  const bool expected[] = {true, true, true};
  for (const bool open : expected) {
    Frame(stage, 10);
    EXPECT_EQ(stage.IsLevelOpen(), open);
  }
  stage.GetFocusNavigator()->CloseLevel();
  EXPECT_FALSE(stage.IsLevelOpen());
}

// A screen with a menu state pushed over its own (as the in-game system menu): the screen's late hook takes the arrows
// for its own use (Down reads on, Up opens the back log) and lists the keys it is offered.
class MenuScreen final : public CStateStage {
 public:
  static constexpr std::int32_t kScreen = 100;
  static constexpr std::int32_t kMenu = 105;
  using CStateStage::CStateStage;
  std::unique_ptr<CScene> Clone() const override { return nullptr; }
  std::int32_t OnEnterState(std::int32_t state) override { return state; }
  void OnLeaveState(std::int32_t) override {}
  int PostDispatch(platform::WindowHandle, std::uint32_t message, platform::WPARAM wParam, platform::LPARAM) override {
    if (message == kMsgKeyPressed) {
      late.push_back(static_cast<int>(wParam));
    }
    return message == kMsgKeyPressed ? 1 : 0;
  }
  std::vector<int> late;
};

TEST_F(StageFocusTest, AMenuTheKeysOpenLightsItsFirstEntryKeepsItsArrowsAndGivesTheFocusBackWhenItCloses) {
  WriteScript("motion Main() { }\nmotion Open() { wait 200; }\nmotion Close() { wait 200; }\n");
  MenuScreen& screen = Start<MenuScreen>("Main");
  screen.ForceState(MenuScreen::kScreen);
  FakeControl bar(log_, "bar");
  FakeControl first(log_, "first");
  FakeControl second(log_, "second");
  bar.At(100, 500, 80, 20);
  first.At(300, 100, 200, 30);
  second.At(300, 150, 200, 30);
  for (FakeControl* control : {&bar, &first, &second}) {
    Join(screen, *control);
  }
  first.focusable_ = second.focusable_ = false;
  auto key = [&screen](std::int32_t code) {
    return screen.HandleMessage(nullptr, kMsgKeyPressed, static_cast<platform::WPARAM>(code), 0);
  };
  services_.keyOperation = true;
  screen.GetFocusNavigator()->FocusControl(&bar);
  // A key opens the menu over the bar, fading in: the bar goes out, and the first entry lights once the menu has
  // settled (its label has run), not before.
  screen.PushStateWithScript(MenuScreen::kMenu, "Open");
  bar.focusable_ = false;
  first.focusable_ = second.focusable_ = true;
  Frame(screen, 17);
  EXPECT_EQ(FocusName(screen), "-");
  for (int i = 0; i < 12 && screen.IsDeferred(); ++i) {
    Frame(screen, 17);
  }
  ASSERT_FALSE(screen.IsDeferred());
  Frame(screen, 17);
  EXPECT_EQ(FocusName(screen), "first");
  // Its arrows move among its entries and stay the menu's with nothing lit: they never reach the screen's keys.
  EXPECT_EQ(key(platform::VK_DOWN), 1);
  EXPECT_EQ(FocusName(screen), "second");
  screen.GetFocusNavigator()->PutAway();
  EXPECT_EQ(key(platform::VK_UP), 1);
  EXPECT_EQ(FocusName(screen), "first");
  EXPECT_EQ(screen.late, std::vector<int>{});
  // The menu closes: the bar gets the focus back.
  screen.PopStateWithScript("Close");
  first.focusable_ = second.focusable_ = false;
  bar.focusable_ = true;
  Frame(screen, 17);
  EXPECT_EQ(FocusName(screen), "bar");
  EXPECT_TRUE(bar.lit_);
  EXPECT_FALSE(first.lit_);
  // With no level open the arrows are the screen's again.
  screen.GetFocusNavigator()->PutAway();
  key(platform::VK_DOWN);
  EXPECT_EQ(screen.late, std::vector<int>{platform::VK_DOWN});
}

}  // namespace
