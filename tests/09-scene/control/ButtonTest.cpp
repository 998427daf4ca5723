// Buttons made by CreateButton in a stage, driven by synthetic mouse and key messages; their event labels write a
// log.
#include <gtest/gtest.h>

#include "02-base/errors/CException.h"
#include "05-script/CDecorRef.h"
#include "09-scene/control/CButton.h"
#include "09-scene/control/CSlider.h"
#include "09-scene/control/ControlStageTest.h"
#include "10-action/flow/CFocusAction.h"

namespace {

// A class whose labels log "<prefix>.<event>," for every button event (the "OnButton_" part left out).
std::string ButtonClass(const std::string& name) {
  std::string text = "class " + name + " {\n";
  for (const char* event : {"Create", "Destroy", "Enable", "Disable", "Focus", "UnFocus", "Down", "Up", "Press",
                            "PressLock", "PressRelease"}) {
    text +=
        "  method OnButton_" + std::string(event) + "() { operate $log = $log + \"" + name + "." + event + ",\"; }\n";
  }
  return text + "}\n";
}

// A button with an 80 x 20 face at (x, y).
std::string MakeButton(const std::string& name, const std::string& cls, int x, int y, const std::string& extra = "") {
  return "  CreateButton(name = \"" + name + "\", class = @" + cls + "(), x = " + std::to_string(x) +
         ", y = " + std::to_string(y) + extra + ");\n  CreateColor(name = \"" + name +
         "/face\", w = 80, h = 20, color = #FF0000FF);\n";
}

class ButtonTest : public controltest::ControlStageTest {
 protected:
  CStage& StartButtons(const std::string& creates) {
    WriteScript("string $log = \"\";\n" + ButtonClass("A") + ButtonClass("B") + "motion Main() {\n" + creates +
                "  wait 100000;\n}\n");
    return Start("Main");
  }
  static void Ask(CStage& stage, const std::string& path, const std::string& request) {
    stage.GetRoot().RequestByPath(path, CScriptCommand(request));
  }
};

TEST_F(ButtonTest, PointerHoverPressAndRelease) {
  CStage& stage = StartButtons(MakeButton("a", "A", 100, 100));
  EXPECT_EQ(Log(stage), "A.Create,");
  Move(stage, 110, 105);
  Move(stage, 120, 110);
  EXPECT_EQ(Log(stage), "A.Focus,");
  Move(stage, 10, 10);
  EXPECT_EQ(Log(stage), "A.UnFocus,");
  Move(stage, 110, 105);
  // The stage presses buttons with the left button only; any button's release ends a press.
  EXPECT_EQ(Mouse(stage, platform::WM_RBUTTONDOWN, 110, 105), 0);
  EXPECT_EQ(Mouse(stage, platform::WM_MBUTTONDOWN, 110, 105), 0);
  EXPECT_EQ(Mouse(stage, platform::WM_LBUTTONDOWN, 110, 105), 1);
  EXPECT_EQ(Mouse(stage, platform::WM_LBUTTONDOWN, 110, 105), 0);
  // Released away from the button: still "Up", and the next frame finds the pointer gone.
  Mouse(stage, platform::WM_RBUTTONUP, 500, 500);
  Frame(stage, 17);
  EXPECT_EQ(Log(stage), "A.Focus,A.Down,A.Up,A.UnFocus,");
}

TEST_F(ButtonTest, LockedAndDisabledButtonsStayQuiet) {
  CStage& stage = StartButtons(MakeButton("a", "A", 100, 100));
  Log(stage);
  Ask(stage, "a", "#Lock");
  Move(stage, 110, 105);
  Ask(stage, "a", "ButtonPush");
  EXPECT_EQ(Log(stage), "");
  // Unlocked, the next frame tests the pointer again.
  Ask(stage, "a", "#Unlock");
  Frame(stage, 17);
  EXPECT_EQ(Log(stage), "A.Focus,");
  // Disabled while held: no "Up"; the disable label runs although events no longer do.
  Ask(stage, "a", "ButtonDown");
  Ask(stage, "a", "Disable");
  Ask(stage, "a", "ButtonUp");
  Ask(stage, "a", "ButtonFocus");
  EXPECT_EQ(Log(stage), "A.Down,A.Disable,");
  auto* button = dynamic_cast<CButton*>(stage.GetRoot().FindByPath("a"));
  ASSERT_NE(button, nullptr);
  EXPECT_FALSE(button->IsHeld());
  // A disabled button's destroy label does not run.
  stage.GetRoot().DeleteByPath("a");
  EXPECT_EQ(Log(stage), "");
}

TEST_F(ButtonTest, PushLockAndRelease) {
  CStage& stage = StartButtons(MakeButton("a", "A", 100, 100));
  Log(stage);
  Ask(stage, "a", "ButtonPush");
  EXPECT_EQ(Log(stage), "A.Down,A.Up,");
  Ask(stage, "a", "ButtonFocus");
  Ask(stage, "a", "ButtonPressLock");
  // Locked in its pressed look: presses and hover change nothing until the release.
  Ask(stage, "a", "ButtonPush");
  Move(stage, 10, 10);
  Ask(stage, "a", "ButtonPressRelease");
  // The focus list still holds the button: the release brings its focus back.
  EXPECT_EQ(Log(stage), "A.Focus,A.PressLock,A.PressRelease,A.Focus,");
}

TEST_F(ButtonTest, AutoRepeatStartsAfterBeginPlusCycle) {
  CStage& stage = StartButtons(MakeButton("a", "A", 100, 100, ", press_begin = 300, press_cycle = 100"));
  Log(stage);
  Mouse(stage, platform::WM_LBUTTONDOWN, 110, 105);
  EXPECT_EQ(Log(stage), "A.Down,");
  std::string presses;
  for (int frame = 1; frame <= 5; ++frame) {
    clock_.Advance(100);
    Frame(stage, 100);
    presses += std::to_string(clock_.NowMs() - 1000) + ":" + Log(stage) + " ";
  }
  EXPECT_EQ(presses, "100: 200: 300: 400:A.Press, 500:A.Press, ");
  // A frame 350 ms late brings the missed presses at once.
  clock_.Advance(450);
  Frame(stage, 450);
  EXPECT_EQ(Log(stage), "A.Press,A.Press,A.Press,A.Press,");
  Mouse(stage, platform::WM_LBUTTONUP, 110, 105);
  // A push through a request is over before any repeat could come.
  Ask(stage, "a", "ButtonPush");
  clock_.Advance(1000);
  Frame(stage, 1000);
  EXPECT_EQ(Log(stage), "A.Up,A.Down,A.Up,A.Focus,");
}

TEST_F(ButtonTest, KeyboardOnlyPlayReachesAndPressesEveryButton) {
  CStage& stage = StartButtons(MakeButton("a", "A", 100, 100, ", tab = 1") +
                               MakeButton("b", "B", 300, 100, ", tab = 2, key_left = \".\"") +
                               MakeButton("off", "B", 100, 300, ", tab = \"Invalid\""));
  Log(stage);
  Key(stage, platform::VK_TAB);
  Key(stage, platform::VK_TAB);
  // "off" is no tab stop: Tab wraps round to the first button.
  Key(stage, platform::VK_TAB);
  EXPECT_EQ(Log(stage), "A.Focus,A.UnFocus,B.Focus,B.UnFocus,A.Focus,");
  Key(stage, platform::VK_RETURN);
  Key(stage, platform::VK_RETURN, kMsgKeyRepeated);
  Key(stage, platform::VK_RETURN, kMsgKeyReleased);
  Key(stage, platform::VK_SPACE);
  Key(stage, platform::VK_SPACE, kMsgKeyReleased);
  EXPECT_EQ(Log(stage), "A.Down,A.Up,A.Down,A.Up,");
  // Right arrow: the nearest button that way; b's left list "." keeps the focus on it.
  Key(stage, platform::VK_RIGHT);
  Key(stage, platform::VK_LEFT);
  EXPECT_EQ(Log(stage), "A.UnFocus,B.Focus,");
  // Hover and keys share the focus: the pointer on a takes it from b.
  Move(stage, 110, 105);
  EXPECT_EQ(Log(stage), "B.UnFocus,A.Focus,");
  // Enabling the button that holds the focus raises its focus event again.
  Ask(stage, "a", "Disable");
  Ask(stage, "a", "Enable");
  EXPECT_EQ(Log(stage), "A.Disable,A.Enable,A.Focus,");
}

// A screen whose key map makes Down a key that reads on, as the game's does: one of the stage's decision keys.
class DownReadsOnStage : public CStage {
 public:
  using CStage::CStage;
  bool IsDecideKey(std::int32_t key) override { return key == platform::VK_DOWN || CStage::IsDecideKey(key); }
};

TEST_F(ButtonTest, DownAmongTheDecisionKeysMovesALitButtonsOrSlidersFocusAndPressesNothing) {
  WriteScript("string $log = \"\";\n" + ButtonClass("A") + ButtonClass("B") + ButtonClass("C") +
              "class Sld {\n"
              "  method OnSlider_Changed(string $name = \"\", int $value = 0, int $min = -1, int $max = -1) {\n"
              "    operate $log = $log + \"S.Changed,\";\n  }\n}\n"
              "motion Main() {\n" +
              MakeButton("a", "A", 100, 100) + MakeButton("b", "B", 100, 200) +
              "  CreateSlider(name = \"s\", class = @Sld(), x = 100, y = 300, max = 10, length = 80);\n"
              "  CreateColor(name = \"s/Bar\", w = 80, h = 10, color = #808080FF);\n"
              "  CreateColor(name = \"s/Head\", w = 10, h = 10, color = #FFFFFFFF);\n" +
              MakeButton("c", "C", 100, 400) + "  wait 100000;\n}\n");
  DownReadsOnStage& stage = Start<DownReadsOnStage>("Main");
  Log(stage);
  const auto focusName = [&stage] {
    IControl* focus = stage.GetFocusNavigator()->GetFocus();
    return focus != nullptr ? focus->GetPath() : std::string("-");
  };
  Key(stage, platform::VK_TAB);
  // Down on a lit button goes down to the next control, and so does Down on the lit slider (whose arrows are left
  // and right): no press, no step of the slider. Up goes back.
  for (const char* expected : {"b", "s", "c"}) {
    Key(stage, platform::VK_DOWN);
    Key(stage, platform::VK_DOWN, kMsgKeyReleased);
    EXPECT_EQ(focusName(), expected);
  }
  Key(stage, platform::VK_UP);
  Key(stage, platform::VK_UP);
  EXPECT_EQ(focusName(), "b");
  EXPECT_EQ(Log(stage), "A.Focus,A.UnFocus,B.Focus,B.UnFocus,C.Focus,C.UnFocus,B.Focus,");
  EXPECT_EQ(dynamic_cast<CSlider*>(stage.GetRoot().FindByPath("s"))->GetValue(), 0);
  // Enter still presses the lit button.
  Key(stage, platform::VK_RETURN);
  Key(stage, platform::VK_RETURN, kMsgKeyReleased);
  EXPECT_EQ(Log(stage), "B.Down,B.Up,");
}

TEST_F(ButtonTest, AKeyHeldOnAButtonIsItsUntilReleasedWhateverOtherKeysDo) {
  // a's right list takes Right itself, as a slider takes its arrows.
  CStage& stage = StartButtons(MakeButton("a", "A", 100, 100, ", key_right = \"*\"") + MakeButton("b", "B", 300, 100));
  Log(stage);
  Key(stage, platform::VK_TAB);
  Key(stage, platform::VK_RETURN);
  Key(stage, platform::VK_RIGHT);
  EXPECT_EQ(Log(stage), "A.Focus,A.Down,A.UnFocus,B.Focus,");
  // Enter's repeats and its release are a's: b is not pressed, and a is let go.
  Key(stage, platform::VK_RETURN, kMsgKeyRepeated);
  Key(stage, platform::VK_RIGHT, kMsgKeyReleased);
  Key(stage, platform::VK_RETURN, kMsgKeyReleased);
  EXPECT_EQ(Log(stage), "A.Up,");
  EXPECT_FALSE(dynamic_cast<CButton*>(stage.GetRoot().FindByPath("a"))->IsHeld());
  // The next press of Enter is the new focus's.
  Key(stage, platform::VK_RETURN);
  Key(stage, platform::VK_RETURN, kMsgKeyReleased);
  EXPECT_EQ(Log(stage), "B.Down,B.Up,");
}

TEST_F(ButtonTest, ButtonsMovedWithTheirBranchKeepTheFocusOrderTheyWereMadeIn) {
  // Made in the order z, a, m: not the order of their names.
  CStage& stage = StartButtons("  CreateNode(name = \"menu\");\n" + MakeButton("menu/z", "A", 100, 100) +
                               MakeButton("menu/a", "B", 100, 140) + MakeButton("menu/m", "A", 100, 180) +
                               MakeButton("after", "B", 100, 220));
  const auto order = [&stage] {
    std::string names;
    for (IControl* control : stage.GetFocusNavigator()->GetControls()) {
      names += control->GetPath() + " ";
    }
    return names;
  };
  ASSERT_EQ(order(), "menu/z menu/a menu/m after ");
  // The branch travels out of the stage and back, as shared decor does over a sub-screen.
  std::unique_ptr<CNodeBase> menu = stage.GetRoot().DetachByPath("menu");
  EXPECT_EQ(order(), "after ");
  CNodeBase* placed = menu.get();
  stage.GetRoot().AddChildByPath("menu", std::move(menu));
  placed->OnAttach();
  EXPECT_EQ(order(), "menu/z menu/a menu/m after ");
  Log(stage);
  Key(stage, platform::VK_TAB);
  Key(stage, platform::VK_TAB);
  EXPECT_EQ(Log(stage), "A.Focus,A.UnFocus,B.Focus,");
  // A new tab order is a new registration: the button goes after those of its order.
  dynamic_cast<CButton*>(stage.GetRoot().FindByPath("menu/z"))->SetTabStop(true, 0);
  EXPECT_EQ(order(), "menu/a menu/m after menu/z ");
}

TEST_F(ButtonTest, ButtonsOutsideTheCurrentGroupIgnoreInput) {
  CStage& stage =
      StartButtons(MakeButton("a", "A", 100, 100, ", group = \"Menu\"") +
                   MakeButton("b", "B", 300, 100, ", group = \"Screen\"") + "  SetControlGroup(group = \"Screen\");\n");
  Log(stage);
  Move(stage, 110, 105);
  Mouse(stage, platform::WM_LBUTTONDOWN, 110, 105);
  Key(stage, platform::VK_TAB);
  Key(stage, platform::VK_TAB);
  EXPECT_EQ(Log(stage), "B.Focus,");
  stage.GetControlGroupStack()->PushControlGroup("Menu");
  Move(stage, 111, 105);
  EXPECT_EQ(Log(stage), "B.UnFocus,A.Focus,");
}

}  // namespace

namespace {

class ButtonExTest : public ButtonTest {};

TEST_F(ButtonExTest, PicturesFadeWithTheStateAndAPressSendsTheOrder) {
  CStage& stage = StartButtons(
      "  CreateButtonEx(name = \"x\", class = @A(), x = 100, y = 100, normal = \"n.bmp\", focus = \"f.bmp\", "
      "down = \"d.bmp\", order = @OnButton_Up(), target = \"../y\");\n"
      "  CreateColor(name = \"x/face\", w = 80, h = 20, color = #FF0000FF);\n"
      "  CreateButton(name = \"y\", class = @B());\n");
  EXPECT_EQ(Log(stage), "A.Create,B.Create,");
  CNodeBase& root = stage.GetRoot();
  ASSERT_NE(root.FindByPath("x/Normal"), nullptr);
  ASSERT_NE(root.FindByPath("x/Highlight"), nullptr);
  EXPECT_EQ(root.FindByPath("x/Invalid"), nullptr);
  EXPECT_EQ(root.FindByPath("x/Normal")->GetOpacity(), 1.0);
  EXPECT_EQ(root.FindByPath("x/Highlight")->GetOpacity(), 0.0);
  // Hover: the highlight comes up in 100 ms.
  Move(stage, 110, 105);
  Frame(stage, 50);
  EXPECT_EQ(root.FindByPath("x/Highlight")->GetOpacity(), 0.5);
  Frame(stage, 50);
  EXPECT_EQ(root.FindByPath("x/Highlight")->GetOpacity(), 1.0);
  // A press flashes the down picture and sends the order to the target before the button's own event.
  Mouse(stage, platform::WM_LBUTTONDOWN, 110, 105);
  EXPECT_EQ(root.FindByPath("x/Down")->GetOpacity(), 1.0);
  EXPECT_EQ(Log(stage), "A.Focus,B.Up,A.Down,");
  Frame(stage, 500);
  EXPECT_EQ(root.FindByPath("x/Down")->GetOpacity(), 0.0);
}

}  // namespace

namespace {

CScriptValue DecorOf(CNodeBase* node) {
  CScriptValue value;
  value.SetDecor(CDecorRef(node));
  return value;
}

TEST_F(ButtonTest, FocusStatementTakesAControlOrACandidateList) {
  CStage& stage = StartButtons(MakeButton("a", "A", 100, 100, ", tab = 1") + MakeButton("b", "B", 300, 100));
  Log(stage);
  CNodeBase& root = stage.GetRoot();
  const auto focus = [&stage](CScriptValue target) {
    CFocusAction action(std::move(target));
    stage.Execute(action);
  };
  focus(DecorOf(root.FindByPath("b")));
  focus(DecorOf(root.FindByPath("b")));
  EXPECT_EQ(Log(stage), "B.Focus,");
  // A node that is no control drops the focus.
  focus(DecorOf(root.FindByPath("a/face")));
  EXPECT_EQ(Log(stage), "B.UnFocus,");
  focus(MakeStringValue("missing,a"));
  EXPECT_EQ(Log(stage), "A.Focus,");
  focus(MakeStringValue(""));
  EXPECT_EQ(Log(stage), "A.UnFocus,");
  EXPECT_THROW(focus(MakeIntValue(3)), CException_Abort);
}

TEST_F(ButtonTest, FocusPathsFromAScriptObjectLieBelowItButSpecialNamesStaySpecial) {
  CStage& stage = StartButtons(MakeButton("a", "A", 100, 100, ", tab = 1") +
                               "  CreateButton(name = \"a/inner\", class = @B(), x = 0, y = 40, tab = 2);\n"
                               "  CreateColor(name = \"a/inner/face\", w = 80, h = 20, color = #00FF00FF);\n");
  Log(stage);
  auto* a = dynamic_cast<CButton*>(stage.GetRoot().FindByPath("a"));
  ASSERT_NE(a, nullptr);
  const auto focus = [a](const char* list) {
    CFocusAction action(MakeStringValue(list));
    a->Execute(action);
  };
  focus(">>");
  EXPECT_EQ(Log(stage), "A.Focus,");
  focus("inner");
  EXPECT_EQ(Log(stage), "A.UnFocus,B.Focus,");
}

}  // namespace
