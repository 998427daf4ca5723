#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "07-app/ProgramMessages.h"
#include "09-scene/control/CFocusManager.h"
#include "09-scene/control/FakeControl.h"
#include "09-scene/node/CNode.h"

namespace {

using controltest::FakeControl;
using Log = std::vector<std::string>;

class FocusManagerTest : public testing::Test {
 protected:
  // A key pressed as the stage hands it on: to the keyboard's focus, to the manager in the stage's chain, and to the
  // focus moves when nothing took it.
  void Key(std::int32_t key) {
    const auto code = static_cast<platform::WPARAM>(key);
    if (!manager_.OfferKey(kMsgKeyPressed, code) && manager_.HandleMessage(nullptr, kMsgKeyPressed, code, 0) == 0) {
      manager_.MoveByKey(kMsgKeyPressed, code);
    }
  }
  std::string FocusName() { return manager_.GetFocus() != nullptr ? manager_.GetFocus()->GetPath() : "-"; }
  Log TakeLog() { return std::exchange(log_, {}); }

  controltest::TestInputServices services_;
  Log log_;
  CFocusManager manager_;
};

TEST_F(FocusManagerTest, ControlsKeepTheirOrderAndTabWrapsBothWays) {
  FakeControl c(log_, "c", 5);
  FakeControl a(log_, "a", 1);
  FakeControl b(log_, "b", 5);
  FakeControl off(log_, "off", 3);
  off.focusable_ = false;
  for (FakeControl* control : {&c, &a, &b, &off}) {
    manager_.RegisterControl(control);
  }
  // Equal orders stay in the order they joined: c before b.
  ASSERT_EQ(manager_.GetControls(), (std::vector<IControl*>{&a, &off, &c, &b}));

  Key(platform::VK_TAB);
  Key(platform::VK_TAB);
  Key(platform::VK_TAB);
  Key(platform::VK_TAB);
  EXPECT_EQ(FocusName(), "a");
  services_.shift = true;
  Key(platform::VK_TAB);
  EXPECT_EQ(FocusName(), "b");
  EXPECT_EQ(log_, (Log{"a:focus", "a:key 9", "a:unfocus", "c:focus", "c:key 9", "c:unfocus", "b:focus", "b:key 9",
                       "b:unfocus", "a:focus", "a:key 9", "a:unfocus", "b:focus"}));
}

TEST_F(FocusManagerTest, NothingRegisteredMeansTabAndArrowsDoNothing) {
  for (std::int32_t key :
       {platform::VK_TAB, platform::VK_LEFT, platform::VK_UP, platform::VK_RIGHT, platform::VK_DOWN}) {
    Key(key);
  }
  EXPECT_EQ(manager_.GetFocus(), nullptr);
  EXPECT_FALSE(manager_.FocusNext());
  EXPECT_TRUE(log_.empty());
}

TEST_F(FocusManagerTest, FocusedControlSeesKeysFirstAndConsumedKeysMoveNothing) {
  FakeControl a(log_, "a");
  FakeControl b(log_, "b");
  manager_.RegisterControl(&a);
  manager_.RegisterControl(&b);
  manager_.SetFocus(&a);
  a.consumeKeys_ = true;
  Key(platform::VK_TAB);
  manager_.HandleMessage(nullptr, kMsgKeyReleased, platform::VK_TAB, 0);
  manager_.HandleMessage(nullptr, kMsgKeyReleased, platform::VK_RETURN, 0);
  EXPECT_EQ(FocusName(), "a");
  EXPECT_EQ(log_, (Log{"a:key 9", "a:keyup 9", "a:keyup 13"}));
}

TEST_F(FocusManagerTest, TheKeyboardsFocusHasItsKeysOfferedFirstThePointersInTheChain) {
  FakeControl a(log_, "a");
  FakeControl b(log_, "b");
  manager_.RegisterControl(&a);
  manager_.RegisterControl(&b);
  a.consumeKeys_ = true;
  b.consumeKeys_ = true;
  // Tab gave a the focus: the offer before the chain reaches it and it takes the key; the chain does not offer the
  // key again and moves nothing.
  Key(platform::VK_TAB);
  ASSERT_TRUE(manager_.IsKeyboardFocus());
  EXPECT_TRUE(manager_.OfferKey(kMsgKeyPressed, platform::VK_RETURN));
  EXPECT_EQ(manager_.HandleMessage(nullptr, kMsgKeyPressed, platform::VK_RETURN, 0), 0);
  EXPECT_FALSE(manager_.OfferKey(kMsgKeyReleased, platform::VK_RETURN));
  // The pointer lit b: it gets its keys in the chain only, and the chain answers that it took them.
  manager_.SetFocus(&b);
  EXPECT_FALSE(manager_.IsKeyboardFocus());
  EXPECT_FALSE(manager_.OfferKey(kMsgKeyPressed, platform::VK_RETURN));
  EXPECT_EQ(manager_.HandleMessage(nullptr, kMsgKeyPressed, platform::VK_RETURN, 0), 1);
  b.consumeKeys_ = false;
  EXPECT_EQ(manager_.HandleMessage(nullptr, kMsgKeyPressed, platform::VK_SPACE, 0), 0);
  EXPECT_EQ(log_, (Log{"a:focus", "a:key 13", "a:keyup 13", "a:unfocus", "b:key 13", "b:key 32"}));
}

TEST_F(FocusManagerTest, AKeysReleaseGoesToTheControlThatTookItDown) {
  FakeControl a(log_, "a");
  FakeControl b(log_, "b");
  manager_.RegisterControl(&a);
  manager_.RegisterControl(&b);
  Key(platform::VK_TAB);
  a.consumeKeys_ = true;
  // a takes Enter down; its press moves the focus on (a dialog's answer takes it) before Enter comes up.
  Key(platform::VK_RETURN);
  manager_.FocusControl(&b);
  TakeLog();
  manager_.OfferKey(kMsgKeyReleased, platform::VK_RETURN);
  manager_.OfferKey(kMsgKeyReleased, platform::VK_SPACE);
  EXPECT_EQ(TakeLog(), (Log{"a:keyup 13", "b:keyup 32"}));
  // A holder that leaves, after its press or by it, is not told.
  b.consumeKeys_ = true;
  Key(platform::VK_SPACE);
  manager_.UnregisterControl(&b);
  manager_.OfferKey(kMsgKeyReleased, platform::VK_SPACE);
  EXPECT_EQ(TakeLog(), Log{"b:key 32"});
  manager_.RegisterControl(&b);
  manager_.FocusControl(&b);
  b.leaveOnKey_ = true;
  Key(platform::VK_SPACE);
  manager_.OfferKey(kMsgKeyReleased, platform::VK_SPACE);
  manager_.HandleMessage(nullptr, kMsgKeyReleased, platform::VK_SPACE, 0);
  EXPECT_EQ(TakeLog(), (Log{"b:focus", "b:key 32"}));
}

// A button held down by Space takes no Enter pressed meanwhile (it passes on to the screen); Enter's release must not
// let the button go: Space's does.
TEST_F(FocusManagerTest, AControlHeldByOneKeyIsLetGoByThatKeyOnly) {
  FakeControl a(log_, "a");
  manager_.RegisterControl(&a);
  Key(platform::VK_TAB);
  a.consumeKeys_ = true;
  Key(platform::VK_SPACE);
  a.consumeKeys_ = false;
  Key(platform::VK_RETURN);
  manager_.OfferKey(kMsgKeyReleased, platform::VK_RETURN);
  manager_.OfferKey(kMsgKeyReleased, platform::VK_SPACE);
  // Once let go, a key it never took goes up at it again.
  manager_.OfferKey(kMsgKeyReleased, platform::VK_RETURN);
  EXPECT_EQ(log_, (Log{"a:focus", "a:key 32", "a:key 13", "a:keyup 32", "a:keyup 13"}));
}

TEST_F(FocusManagerTest, KeysAreIgnoredWhileTheWindowIsInactiveAndAutoPauseIsOn) {
  FakeControl a(log_, "a");
  manager_.RegisterControl(&a);
  services_.autoPause = true;
  manager_.HandleMessage(nullptr, platform::WM_ACTIVATE, platform::WA_INACTIVE, 0);
  Key(platform::VK_TAB);
  EXPECT_EQ(manager_.GetFocus(), nullptr);
  // Pause off: the inactive window takes keys again.
  services_.autoPause = false;
  Key(platform::VK_TAB);
  EXPECT_EQ(FocusName(), "a");
  services_.autoPause = true;
  manager_.HandleMessage(nullptr, platform::WM_ACTIVATE, platform::WA_CLICKACTIVE, 0);
  Key(platform::VK_TAB);
  EXPECT_EQ(log_, (Log{"a:focus", "a:key 9"}));
}

TEST_F(FocusManagerTest, QuietFocusChangesTellOnlyTheOldControl) {
  FakeControl a(log_, "a");
  FakeControl b(log_, "b");
  FakeControl stranger(log_, "stranger");
  manager_.RegisterControl(&a);
  manager_.RegisterControl(&b);
  manager_.SetFocus(&a);
  manager_.SetFocus(&a);
  manager_.SetFocus(&b);
  EXPECT_EQ(FocusName(), "b");
  // A control that is not registered, or not focusable, leaves no focus.
  manager_.SetFocus(&stranger);
  EXPECT_EQ(manager_.GetFocus(), nullptr);
  manager_.FocusControl(&a);
  b.focusable_ = false;
  manager_.FocusControl(&b);
  EXPECT_EQ(manager_.GetFocus(), nullptr);
  EXPECT_EQ(log_, (Log{"a:unfocus", "b:unfocus", "a:focus", "a:unfocus"}));
}

TEST_F(FocusManagerTest, LeavingWhileFocusedDropsTheFocusSilentlyAndARememberedFocusComesBackLit) {
  FakeControl a(log_, "a");
  FakeControl b(log_, "b");
  manager_.RegisterControl(&a);
  manager_.RegisterControl(&b);
  services_.keyOperation = true;
  // A sub-screen over the stage: the keys' focus goes, told, and comes back lit when the stage is back.
  manager_.FocusControl(&b);
  manager_.RememberFocus();
  EXPECT_EQ(manager_.GetFocus(), nullptr);
  EXPECT_FALSE(b.lit_);
  manager_.RestoreFocus();
  manager_.Settle(true);
  EXPECT_EQ(FocusName(), "b");
  EXPECT_TRUE(manager_.IsKeyboardFocus());
  // The pointer's focus comes back the same way, the pointer's again.
  manager_.SetFocus(&a);
  manager_.RememberFocus();
  services_.keyOperation = false;
  manager_.Settle(true);
  EXPECT_EQ(FocusName(), "a");
  EXPECT_FALSE(manager_.IsKeyboardFocus());
  // A control that leaves (it may be going away) is told nothing.
  manager_.UnregisterControl(&a);
  EXPECT_EQ(manager_.GetFocus(), nullptr);
  EXPECT_EQ(log_, (Log{"b:focus", "b:unfocus", "b:focus", "b:unfocus", "a:unfocus", "a:focus"}));
}

// The one focus rule: a control looks lit only while it has the focus; a focus the keys gave waits while its control
// cannot hold it (a menu, question or sub-screen over it) and comes back when it can, while the keys are in use.
TEST_F(FocusManagerTest, TheKeysFocusWaitsWhileItsControlIsOffAndComesBackWhenItCanTakeIt) {
  FakeControl bar(log_, "bar");
  FakeControl entry(log_, "entry");
  FakeControl other(log_, "other");
  for (FakeControl* control : {&bar, &entry, &other}) {
    manager_.RegisterControl(control);
  }
  services_.keyOperation = true;
  Key(platform::VK_TAB);
  EXPECT_EQ(FocusName(), "bar");
  // A menu opens over the bar: the bar goes out (told at the frame's settling), an entry of the menu takes the keys.
  bar.focusable_ = false;
  manager_.Settle(true);
  EXPECT_EQ(manager_.GetFocus(), nullptr);
  EXPECT_FALSE(bar.lit_);
  manager_.FocusControl(&entry);
  // A question over the entry takes the focus at once (its script lights its answer): the entry waits too.
  entry.focusable_ = false;
  manager_.FocusControl(&other);
  // The question goes: the entry, the latest to wait, comes back; then the menu goes and the bar comes back.
  other.focusable_ = false;
  entry.focusable_ = true;
  manager_.Settle(true);
  EXPECT_EQ(FocusName(), "entry");
  entry.focusable_ = false;
  bar.focusable_ = true;
  manager_.Settle(true);
  EXPECT_EQ(FocusName(), "bar");
  EXPECT_TRUE(bar.lit_);
  EXPECT_TRUE(manager_.GetWaiting().empty());
  EXPECT_EQ(TakeLog(), (Log{"bar:focus", "bar:unfocus", "entry:focus", "entry:unfocus", "other:focus", "other:unfocus",
                            "entry:focus", "entry:unfocus", "bar:focus"}));
  // With the pointer in use nothing that the keys left comes back.
  bar.focusable_ = false;
  manager_.Settle(true);
  services_.keyOperation = false;
  bar.focusable_ = true;
  manager_.Settle(true);
  EXPECT_EQ(manager_.GetFocus(), nullptr);
  EXPECT_EQ(TakeLog(), Log{"bar:unfocus"});
}

TEST_F(FocusManagerTest, ALevelTheKeysOpenLightsItsFirstControlOnceItSettles) {
  FakeControl off(log_, "off");
  FakeControl first(log_, "first");
  FakeControl answer(log_, "answer");
  off.focusable_ = false;
  for (FakeControl* control : {&off, &first, &answer}) {
    manager_.RegisterControl(control);
  }
  struct Case {
    const char* name;
    bool keys;
    // What happens between the opening and the settling: a default answer lit, the level closed.
    bool scriptFocus;
    bool closed;
    const char* expected;
  } cases[] = {
      {"opened by a key", true, false, false, "first"},
      {"its script lights its default answer", true, true, false, "answer"},
      {"opened by the pointer", false, false, false, "-"},
      {"closed before it settled", true, false, true, "-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    manager_.PutAway();
    services_.keyOperation = c.keys;
    manager_.OpenLevel();
    if (c.scriptFocus) {
      manager_.FocusControl(&answer);
    }
    if (c.closed) {
      manager_.CloseLevel();
    }
    // Not while its change of state waits for a label.
    manager_.Settle(false);
    EXPECT_EQ(FocusName(), c.scriptFocus ? "answer" : "-");
    manager_.Settle(true);
    EXPECT_EQ(FocusName(), c.expected);
    // Once only.
    manager_.PutAway();
    manager_.Settle(true);
    EXPECT_EQ(FocusName(), "-");
  }
}

TEST_F(FocusManagerTest, AClosedLevelLeavesNothingOfItsOwnWaitingAndOpensAgainAtItsFirstControl) {
  FakeControl bar(log_, "bar");
  FakeControl first(log_, "first");
  FakeControl last(log_, "last");
  for (FakeControl* control : {&bar, &first, &last}) {
    manager_.RegisterControl(control);
  }
  services_.keyOperation = true;
  const auto menu = [&](bool open) {
    bar.focusable_ = !open;
    first.focusable_ = last.focusable_ = open;
    if (open) {
      manager_.OpenLevel();
    } else {
      manager_.CloseLevel();
    }
    manager_.Settle(true);
  };
  first.focusable_ = last.focusable_ = false;
  manager_.FocusControl(&bar);
  menu(true);
  EXPECT_EQ(FocusName(), "first");
  manager_.FocusControl(&last);
  // The menu closes with its last entry lit: the bar gets the focus back, and the entry waits for nothing.
  menu(false);
  EXPECT_EQ(FocusName(), "bar");
  manager_.PutAway();
  menu(true);
  EXPECT_EQ(FocusName(), "first");
  EXPECT_EQ(manager_.GetWaiting().size(), 0u);
}

TEST_F(FocusManagerTest, NavigationKeysOfAnOpenLevelWithNothingLitLightItsFirstControl) {
  FakeControl a(log_, "a");
  FakeControl b(log_, "b");
  a.At(0, 0, 10, 10);
  b.At(0, 50, 10, 10);
  manager_.RegisterControl(&a);
  manager_.RegisterControl(&b);
  EXPECT_FALSE(manager_.TakeLevelKey(kMsgKeyReleased, platform::VK_DOWN));
  EXPECT_FALSE(manager_.TakeLevelKey(kMsgKeyPressed, platform::VK_RETURN));
  EXPECT_FALSE(manager_.TakeLevelKey(kMsgKeyPressed, platform::VK_SHIFT));
  EXPECT_TRUE(manager_.TakeLevelKey(kMsgKeyPressed, platform::VK_DOWN));
  EXPECT_EQ(FocusName(), "a");
  // A lit control has the key itself.
  EXPECT_FALSE(manager_.TakeLevelKey(kMsgKeyPressed, platform::VK_DOWN));
  // Nothing that could be lit: the key is the screen's.
  manager_.PutAway();
  a.focusable_ = false;
  b.focusable_ = false;
  EXPECT_FALSE(manager_.TakeLevelKey(kMsgKeyRepeated, platform::VK_UP));
  EXPECT_EQ(log_, (Log{"a:focus", "a:unfocus"}));
}

TEST_F(FocusManagerTest, OneControlLooksLitTheFocus) {
  FakeControl a(log_, "a");
  FakeControl pointed(log_, "pointed");
  manager_.RegisterControl(&a);
  manager_.RegisterControl(&pointed);
  // The pointer lit a control that takes no focus (nothing has the focus): the keys' choice puts its light out.
  pointed.lit_ = true;
  manager_.FocusControl(&a);
  EXPECT_FALSE(pointed.lit_);
  // Put away by the player: nothing is lit and nothing lights in its place.
  manager_.PutAway();
  services_.keyOperation = true;
  manager_.Settle(true);
  EXPECT_FALSE(a.lit_);
  EXPECT_EQ(manager_.GetFocus(), nullptr);
  EXPECT_EQ(log_, (Log{"a:focus", "pointed:unfocus", "a:unfocus"}));
}

// Controls on a plus sign around the focus at (100, 100); each is a 20 x 20 box unless the case says otherwise.
struct DirectionCase {
  const char* name;
  double angle;
  const char* expected;
};

TEST_F(FocusManagerTest, FindInDirectionTakesTheNearestControlTowardTheKey) {
  FakeControl focus(log_, "focus");
  FakeControl right(log_, "right");
  FakeControl farRight(log_, "farRight");
  FakeControl up(log_, "up");
  FakeControl left(log_, "left");
  FakeControl downLeft(log_, "downLeft");
  focus.At(100, 100, 20, 20);
  right.At(150, 100, 20, 20);
  farRight.At(300, 100, 20, 20);
  up.At(100, 40, 20, 20);
  left.At(40, 105, 20, 20);
  downLeft.At(60, 180, 20, 20);
  for (FakeControl* control : {&focus, &right, &farRight, &up, &left, &downLeft}) {
    manager_.RegisterControl(control);
  }
  manager_.SetFocus(&focus);
  const DirectionCase cases[] = {
      {"right", 0.0, "right"},
      {"up", 90.0, "up"},
      {"left", 180.0, "left"},
      // downLeft, below and off to the left, beats left, which is nearer but almost square to the key.
      {"down", 270.0, "downLeft"},
  };
  for (const DirectionCase& c : cases) {
    IControl* found = manager_.FindInDirection(c.angle);
    ASSERT_NE(found, nullptr) << c.name;
    EXPECT_EQ(found->GetPath(), c.expected) << c.name;
  }
  right.focusable_ = false;
  EXPECT_EQ(manager_.FindInDirection(0.0)->GetPath(), "farRight");
  // Without a focus nothing lies anywhere.
  manager_.SetFocus(nullptr);
  EXPECT_EQ(manager_.FindInDirection(0.0), nullptr);
}

TEST_F(FocusManagerTest, FindInDirectionTieRules) {
  FakeControl focus(log_, "focus");
  FakeControl upper(log_, "upper");
  FakeControl lower(log_, "lower");
  FakeControl sameColumn(log_, "sameColumn");
  focus.At(100, 100);
  // Both at the same distance and the same deviation to the right: the lower one on the screen wins, whichever
  // joined first.
  upper.At(130, 90);
  lower.At(130, 110);
  // Its origin has the focus's x: never a candidate for left or right, though its box lies straight to the right
  // and nearer than the others.
  sameColumn.At(100, 95, 60, 10);
  for (FakeControl* control : {&focus, &upper, &lower, &sameColumn}) {
    manager_.RegisterControl(control);
  }
  manager_.SetFocus(&focus);
  EXPECT_EQ(manager_.FindInDirection(0.0)->GetPath(), "lower");
  // Nothing lies 90 degrees or more away from the left.
  EXPECT_EQ(manager_.FindInDirection(180.0), nullptr);
}

// A settings screen as the player sees it: a slider row, a box with its label below it, two buttons side by side
// below that, and the way out at the bottom right; each control's place is all of it that shows.
TEST_F(FocusManagerTest, ArrowsGoToTheNearestControlTheyPointAtAndTheOppositeArrowGoesBack) {
  FakeControl slider(log_, "slider");
  FakeControl box(log_, "box");
  FakeControl voice(log_, "voice");
  FakeControl reset(log_, "reset");
  FakeControl exit(log_, "exit");
  slider.At(270, 356, 346, 32);
  box.At(80, 404, 336, 24);
  voice.At(80, 460, 240, 36);
  reset.At(330, 460, 120, 36);
  exit.At(660, 560, 120, 36);
  for (FakeControl* control : {&slider, &box, &voice, &reset, &exit}) {
    manager_.RegisterControl(control);
  }
  struct Case {
    FakeControl* from;
    double angle;
    const char* expected;
  } cases[] = {
      // Down from the slider: the box right under it, not a button further down though more in line.
      {&slider, 270.0, "box"},
      {&box, 270.0, "voice"},
      {&voice, 0.0, "reset"},
      {&reset, 180.0, "voice"},
      {&box, 90.0, "slider"},
      // Up from the way out: the nearest row above, and in it the nearest button.
      {&exit, 90.0, "reset"},
      // Nothing lies below the way out, nor left of the voice button: a control beside one is not "down" from it.
      {&exit, 270.0, nullptr},
      {&voice, 180.0, nullptr},
  };
  for (const Case& c : cases) {
    manager_.SetFocus(c.from);
    IControl* found = manager_.FindInDirection(c.angle);
    SCOPED_TRACE(c.from->GetPath() + " " + std::to_string(c.angle));
    EXPECT_EQ(found != nullptr ? found->GetPath() : "-", c.expected != nullptr ? c.expected : "-");
  }
  // The arrow keys: down from the voice button reaches the way out; up goes back where it came from, where a fresh
  // up from the way out would go to the nearer reset button.
  manager_.FocusControl(&voice);
  Key(platform::VK_DOWN);
  EXPECT_EQ(FocusName(), "exit");
  Key(platform::VK_UP);
  EXPECT_EQ(FocusName(), "voice");
  manager_.FocusControl(&exit);
  Key(platform::VK_UP);
  EXPECT_EQ(FocusName(), "reset");
}

TEST_F(FocusManagerTest, ArrowKeysMoveByDirectionAndStartAtTheFirstControl) {
  FakeControl a(log_, "a");
  FakeControl b(log_, "b");
  a.At(0, 0, 10, 10);
  b.At(50, 0, 10, 10);
  manager_.RegisterControl(&a);
  manager_.RegisterControl(&b);
  Key(platform::VK_LEFT);
  EXPECT_EQ(FocusName(), "a");
  Key(platform::VK_LEFT);
  EXPECT_EQ(FocusName(), "a");
  Key(platform::VK_RIGHT);
  EXPECT_EQ(FocusName(), "b");
  EXPECT_EQ(log_, (Log{"a:focus", "a:key 37", "a:key 39", "a:unfocus", "b:focus"}));
}

TEST_F(FocusManagerTest, MoveFocusFollowsTheCandidateList) {
  FakeControl a(log_, "a");
  FakeControl b(log_, "b");
  FakeControl c(log_, "c");
  a.At(0, 0, 10, 10);
  b.At(50, 0, 10, 10);
  c.At(100, 0, 10, 10);
  for (FakeControl* control : {&a, &b, &c}) {
    manager_.RegisterControl(control);
  }
  struct Case {
    const char* list;
    const char* before;
    const char* after;
    bool decided;
  } cases[] = {
      {".,*", "a", "a", true},      {"*,.", "a", "b", true}, {"nothing,c", "a", "c", true},
      {"nothing", "a", "a", false}, {"", "a", "-", true},    {"missing,,c", "a", "-", true},
      {">>", "c", "a", true},       {"<<", "a", "c", true},
  };
  for (const Case& test : cases) {
    manager_.SetFocus(test.before[0] == 'a' ? &a : &c);
    EXPECT_EQ(manager_.MoveFocus(test.list, nullptr, 0.0), test.decided) << test.list;
    EXPECT_EQ(FocusName(), test.after) << test.list;
  }
  // A candidate that is not focusable hands over to the next one.
  manager_.SetFocus(&a);
  b.focusable_ = false;
  EXPECT_TRUE(manager_.MoveFocus("b,c", nullptr, 0.0));
  EXPECT_EQ(FocusName(), "c");
}

TEST_F(FocusManagerTest, NeighbourPathsResolveAgainstTheBaseNode) {
  CNode root(0, 0, 0);
  root.AddChildByPath("menu", std::make_unique<CNode>(0, 0, 0));
  root.AddChildByPath("menu/ok", std::make_unique<CNode>(0, 0, 0));
  root.AddChildByPath("menu/cancel", std::make_unique<CNode>(0, 0, 0));
  FakeControl ok(log_, "menu/ok");
  FakeControl cancel(log_, "menu/cancel");
  manager_.RegisterControl(&ok);
  manager_.RegisterControl(&cancel);
  manager_.SetFocus(&ok);
  CNodeBase* base = root.FindByPath("menu/ok");
  // From the control: a sibling is "../name"; an unresolved path matches nothing.
  EXPECT_FALSE(manager_.MoveFocus("cancel", base, 0.0));
  EXPECT_TRUE(manager_.MoveFocus("../cancel", base, 0.0));
  EXPECT_EQ(FocusName(), "menu/cancel");
  // Without a base node the entry is the full path.
  EXPECT_TRUE(manager_.MoveFocus("menu/ok", nullptr, 0.0));
  EXPECT_EQ(FocusName(), "menu/ok");
}

}  // namespace
