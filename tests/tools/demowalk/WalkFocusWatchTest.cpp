// The focus watch of the walks on stages without scripts, whose controls stand in for a screen's.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "07-app/ProgramMessages.h"
#include "07-app/config/GameConfig.h"
#include "09-scene/control/FakeControl.h"
#include "13-stage/CSceneManager.h"
#include "13-stage/CStage.h"
#include "tools/demowalk/WalkFocusWatch.h"

namespace {

using controltest::FakeControl;

std::string Reason(const std::optional<std::string>& failure) { return failure.value_or("-"); }

TEST(WalkFocusWatchTest, OneControlLooksLitAndItIsTheFocus) {
  CStage stage{CPath(), CScriptCommand()};
  std::vector<std::string> log;
  FakeControl a(log, "a");
  FakeControl b(log, "b");
  CFocusManager& focus = *stage.GetFocusNavigator();
  focus.RegisterControl(&a);
  focus.RegisterControl(&b);
  EXPECT_EQ(Reason(CWalkFocusWatch::CheckLit(stage)), "-");
  focus.FocusControl(&a);
  EXPECT_EQ(Reason(CWalkFocusWatch::CheckLit(stage)), "-");
  // A control that keeps its light while the focus went on, and two lit at once.
  focus.SetFocus(&b);
  a.lit_ = true;
  EXPECT_EQ(Reason(CWalkFocusWatch::CheckLit(stage)), "a looks lit, but the focus is b");
  b.lit_ = true;
  EXPECT_EQ(Reason(CWalkFocusWatch::CheckLit(stage)), "two controls look lit at once: a and b (the focus is b)");
}

TEST(WalkFocusWatchTest, AKeyAControlTookMustBeReleasedToIt) {
  CStage stage{CPath(), CScriptCommand()};
  std::vector<std::string> log;
  FakeControl a(log, "a");
  a.consumeKeys_ = true;
  CFocusManager& focus = *stage.GetFocusNavigator();
  focus.RegisterControl(&a);
  focus.FocusControl(&a);
  focus.OfferKey(kMsgKeyPressed, platform::VK_SPACE);
  EXPECT_EQ(Reason(CWalkFocusWatch::CheckReleased(stage)), "a still holds the key 32 after its release");
  focus.OfferKey(kMsgKeyReleased, platform::VK_SPACE);
  EXPECT_EQ(Reason(CWalkFocusWatch::CheckReleased(stage)), "-");
}

TEST(WalkFocusWatchTest, ASettingMayChangeOnlyWithInput) {
  CSceneManager scenes;
  CWalkFocusWatch watch;
  const float speed = GetGameConfig().MessageSpeed;
  WalkInputState input;
  input.pass = 10;
  input.lastInputPass = 3;
  EXPECT_EQ(Reason(watch.Check(scenes, input)), "-");
  // A key given the pass before: the change is its.
  GetGameConfig().MessageSpeed = speed + 1.0f;
  input.pass = 11;
  input.lastInputPass = 10;
  EXPECT_EQ(Reason(watch.Check(scenes, input)), "-");
  // Long after the last input.
  GetGameConfig().MessageSpeed = speed;
  input.pass = 40;
  const std::string reason = Reason(watch.Check(scenes, input));
  GetGameConfig().MessageSpeed = speed;
  EXPECT_TRUE(reason.starts_with("a setting changed while the player gave no input: MessageSpeed")) << reason;
}

// A sub-screen pushed and closed by the keys: the screen below must light again the control the keys had lit.
TEST(WalkFocusWatchTest, TheScreenBelowASubScreenTheKeysClosedGetsItsFocusBack) {
  controltest::TestInputServices services;
  services.keyOperation = true;
  for (const bool givenBack : {true, false}) {
    SCOPED_TRACE(givenBack ? "given back" : "not given back");
    CSceneManager scenes;
    auto made = std::make_unique<CStage>(CPath(), CScriptCommand());
    CStage& stage = *made;
    scenes.StartScene(std::move(made));
    std::vector<std::string> log;
    FakeControl lit(log, "lit");
    stage.GetFocusNavigator()->RegisterControl(&lit);
    stage.GetFocusNavigator()->FocusControl(&lit);
    CWalkFocusWatch watch;
    WalkInputState input;
    input.keys = true;
    const auto pass = [&](bool key) {
      ++input.pass;
      if (key) {
        input.lastInputPass = input.pass - 1;
      }
      return Reason(watch.Check(scenes, input));
    };
    EXPECT_EQ(pass(false), "-");
    EXPECT_EQ(pass(false), "-");
    // The sub-screen opens over the stage (its focus goes and waits), and a key closes it.
    stage.PushScene(std::make_unique<CStage>(CPath(), CScriptCommand()));
    EXPECT_EQ(pass(true), "-");
    EXPECT_EQ(pass(false), "-");
    scenes.PopScene("");
    EXPECT_EQ(pass(true), "-");
    if (givenBack) {
      stage.SettleFocus();
    }
    EXPECT_EQ(pass(false), givenBack ? "-"
                                     : "a level closed by the keys leaves nothing lit instead of lit, which the keys "
                                       "had lit before it opened");
    stage.GetFocusNavigator()->UnregisterControl(&lit);
    scenes.Stop();
  }
}

}  // namespace
