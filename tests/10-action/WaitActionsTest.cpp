/*
 * Drives the waiting actions (time, decor, key, thread, choice) against a small stage and checks
 * when each one ends and what it leaves behind. Execute puts a copy of the action in the stage's
 * waiter slot and starts it; Frame and Send then feed it time and messages until CancelWait
 * empties the slot. A null waiter therefore means the wait is over, and endedAt holds the stage
 * time at which that happened. The select tests add replaceable script services and a fixed layout
 * of four entries, and must call Start before they send keys.
 */
#include <algorithm>

#include "05-script/ScriptEngineServices.h"
#include "07-app/ProgramMessages.h"
#include "09-scene/SceneTestSupport.h"
#include "09-scene/threads/CHandlerRef.h"
#include "10-action/flow/CSelectAction.h"
#include "10-action/flow/CWaitAction.h"
#include "10-action/flow/CWaitDecorAction.h"
#include "10-action/flow/CWaitKeyAction.h"
#include "10-action/flow/CWaitThreadAction.h"

namespace {

using scenetest::AddStarted;
using scenetest::Box;
using scenetest::Slide;

// A small stand-in for the stage: a program counter, one waiter, a root node whose actions advance with the
// frames, and a run loop that cuts each frame at the end of a pending wait, as the stage does.
class TestStage : public scenetest::Host {
 public:
  TestStage() {
    root = &rootNode;
    rootNode.SetOwner(this);
    rootNode.Reset();
    rootNode.Start();
    // Gives the position a current entry, which the choice test reads through GetCurrent() without
    // a null check.
    position.CallFar(CPath(), "label");
  }
  // Waiters leave the listener list as they go: before it.
  ~TestStage() override {
    // Members are destroyed in reverse order of declaration, so without these two lines listeners
    // would be gone before the waiters that unregister from it.
    waiter.reset();
    ended.clear();
  }

  CHandlerRef& GetHandlerRef() override { return position; }
  void SetActive(bool value) override {
    // The pending wait is cleared for both values, so a time meant to last has to be set after
    // this call.
    position.ClearWait();
    active = value;
  }
  bool IsRunning() override { return active; }
  void CancelWait() override {
    if (waiter != nullptr) {
      // The waiter is parked, not destroyed, because the call can come from inside its own Start
      // or Step, which must still return into a live object. The slot is already null when Cancel
      // runs, so a nested CancelWait does nothing.
      ended.push_back(std::move(waiter));
      ended.back()->Cancel();
      endedAt = now;
    }
  }
  void Execute(CAction& action) override {
    if (const auto* wait = dynamic_cast<const CWaitingAction*>(&action)) {
      CancelWait();
      // The copy lets tests pass a local action. Start may end the wait at once, so waiter can be
      // null when Execute returns.
      waiter = wait->Copy();
      waiter->Start(*this);
    }
  }
  void OnActionFinished(CNodeBase* node, std::int32_t channel) override {
    if (waiter != nullptr) {
      waiter->OnActionFinished(node, channel);
    }
  }
  void AddMessageListener(CMessageListener* listener, int) override { listeners.push_back(listener); }
  void RemoveMessageListener(CMessageListener* listener) override { std::erase(listeners, listener); }
  CNodeUpdateList* GetThreadList() override { return nullptr; }

  // One frame of ms milliseconds.
  void Frame(std::uint32_t ms) {
    // The loop below never runs for zero milliseconds, so a zero frame steps the waiter here,
    // without moving the clock or the node actions.
    if (ms == 0 && waiter != nullptr) {
      waiter->Step(0);
    }
    while (ms > 0) {
      const std::int32_t wait = position.GetWaitCounter();
      // With 4 ms of wait left, a 10 ms frame first runs a slice of 4, then reads the counter
      // again for the other 6. Zero or a negative counter means no pending wait, and the rest runs
      // as one slice.
      const std::uint32_t slice = wait > 0 ? std::min<std::uint32_t>(ms, static_cast<std::uint32_t>(wait)) : ms;
      if (wait > 0) {
        position.ConsumeWait(static_cast<std::int32_t>(slice));
      }
      // Node actions advance before the waiter steps, so it sees an action that finishes in this
      // same slice. The clock moves in between, so a wait ended by Step records a time that
      // includes the slice.
      rootNode.Update(slice);
      now += slice;
      ms -= slice;
      if (waiter != nullptr) {
        waiter->Step(slice);
      }
    }
  }
  // Frames of 10 ms until the waiter ends (or a limit); the moment it ended.
  std::uint32_t RunUntilEnd(std::uint32_t limit = 10000) {
    // The limit is compared with the stage's total time, not with the time since the call. If it
    // is reached first, the result is the end of an earlier wait, or 0 if there was none.
    while (waiter != nullptr && now < limit) {
      Frame(10);
    }
    return endedAt;
  }
  int Send(std::uint32_t message, platform::WPARAM wParam, platform::LPARAM lParam = 0) {
    // A handler may change listeners while it runs, so the loop walks a copy. The first nonzero
    // result stops the delivery.
    const std::vector<CMessageListener*> copy = listeners;
    for (CMessageListener* listener : copy) {
      if (const int handled = listener->HandleMessage(nullptr, message, wParam, lParam)) {
        return handled;
      }
    }
    return 0;
  }

  Box rootNode{0, 0, 0, 800, 600};
  CHandlerRef position;
  bool active = true;
  std::unique_ptr<CWaitingAction> waiter;
  std::vector<std::unique_ptr<CWaitingAction>> ended;
  std::vector<CMessageListener*> listeners;
  std::uint32_t now = 0;
  std::uint32_t endedAt = 0;
};

class WaitActionsTest : public scenetest::BoxTest {
 protected:
  void Move(const std::string& path, std::int32_t ms) {
    Slide slide(kActionCategoryMotion, kChannelMove, ms, nullptr, "move");
    stage_.rootNode.AddActionByPath(path, &slide);
  }

  TestStage stage_;
};

TEST_F(WaitActionsTest, WaitTakesTheLongerOfItsTimeAndTheNodesActions) {
  AddStarted(stage_.rootNode, "a");
  // The wait lasts 1000 ms: a 600 ms move ends inside it and gives 1000, a 1500 ms move outlasts
  // it and gives 1500. Each case needs its own stage so that the clock starts at 0.
  for (const auto& [move, expected] : {std::pair{600, 1000u}, std::pair{1500, 1500u}}) {
    TestStage stage;
    AddStarted(stage.rootNode, "a");
    Slide slide(kActionCategoryMotion, kChannelMove, move, nullptr, "move");
    stage.rootNode.AddActionByPath("a", &slide);
    CWaitAction wait;
    wait.SetTime(1000);
    wait.SetTarget(MakeStringValue("a"), kChannelAll);
    stage.Execute(wait);
    EXPECT_EQ(stage.RunUntilEnd(), expected) << move;
  }
}

TEST_F(WaitActionsTest, AnEndlessActionHoldsTheWaitUntilItStops) {
  Box* node = AddStarted(stage_.rootNode, "a");
  Move("a", -1);
  CWaitAction wait;
  wait.SetTarget(MakeStringValue("a"), kChannelMove);
  stage_.Execute(wait);
  EXPECT_FALSE(stage_.active);
  stage_.RunUntilEnd(500);
  ASSERT_NE(stage_.waiter, nullptr);
  // Stopping the action is followed by one more frame before the wait is expected to be over.
  node->StopAllActions();
  stage_.Frame(10);
  EXPECT_EQ(stage_.waiter, nullptr);
  EXPECT_TRUE(stage_.active);
}

TEST_F(WaitActionsTest, WaitWithoutConditionsEndsAtOnce) {
  CWaitAction wait;
  wait.SetNameTarget("", 4);
  stage_.Execute(wait);
  EXPECT_EQ(stage_.waiter, nullptr);
  EXPECT_EQ(wait.DescribeFields(), "time=- decor=- sound=-");
}

TEST_F(WaitActionsTest, WaitDecorFollowsTheKindOfAction) {
  AddStarted(stage_.rootNode, "a");
  Move("a", 300);
  CWaitDecorAction zoom(MakeStringValue("*"), kChannelZoom);
  stage_.Execute(zoom);
  // Node a has only a move action, so the zoom wait ends inside Execute. No time has passed, which
  // leaves the full 300 ms for the move wait below.
  EXPECT_EQ(stage_.waiter, nullptr);
  CWaitDecorAction move(MakeStringValue("*"), kChannelMove);
  stage_.Execute(move);
  EXPECT_EQ(stage_.RunUntilEnd(), 300u);
}

TEST_F(WaitActionsTest, WaitKeyTakesDecideInputsAndWholeWheelNotches) {
  // A limit of -1 means no limit: the 10000 ms frame below leaves the wait in place. The wheel
  // delta sits in the high word of wParam, where 120 is one notch, so 119 falls just short.
  CWaitKeyAction key(-1);
  stage_.Execute(key);
  EXPECT_FALSE(stage_.active);
  // Below one notch the wheel is no input; the stage's defaults take the left button, Return and Space.
  EXPECT_EQ(stage_.Send(platform::WM_MOUSEWHEEL, static_cast<platform::WPARAM>(119) << 16), 0);
  EXPECT_EQ(stage_.Send(platform::WM_RBUTTONDOWN, 0), 0);
  EXPECT_EQ(stage_.Send(kMsgKeyPressed, 'A'), 0);
  stage_.Frame(10000);
  ASSERT_NE(stage_.waiter, nullptr);
  EXPECT_EQ(stage_.Send(kMsgKeyPressed, platform::VK_RETURN), 1);
  stage_.Frame(10);
  EXPECT_EQ(stage_.waiter, nullptr);
  EXPECT_TRUE(stage_.active);
  EXPECT_TRUE(stage_.listeners.empty());
}

TEST_F(WaitActionsTest, WaitKeyLimitEndsOnceTimeHasPassedIt) {
  CWaitKeyAction key(0);
  stage_.Execute(key);
  // Zero elapsed does not exceed a limit of 0, so the wait survives this step; the next
  // millisecond ends it.
  stage_.Frame(0);
  ASSERT_NE(stage_.waiter, nullptr);
  stage_.Frame(1);
  EXPECT_EQ(stage_.waiter, nullptr);
}

TEST_F(WaitActionsTest, WaitThreadWithoutThreadsEndsAtOnce) {
  CWaitThreadAction wait("*");
  // The stage's GetThreadList returns null, and the wait has to end within Execute, without a
  // frame.
  stage_.Execute(wait);
  EXPECT_EQ(stage_.waiter, nullptr);
}

// Services with a cursor, a Shift state and the keyboard flag the select tests set.
class SelectServices final : public CNeutralScriptEngineServices {
 public:
  void GetCursorPosLogical(std::int32_t& x, std::int32_t& y) const override {
    x = cursorX;
    y = cursorY;
  }
  bool IsAsyncKeyDown(int key) const override { return shift && key == platform::VK_SHIFT; }
  bool IsKeyOperation() const override { return keyboard; }

  std::int32_t cursorX = 0;
  std::int32_t cursorY = 0;
  bool shift = false;
  bool keyboard = true;
};

class SelectTest : public WaitActionsTest {
 protected:
  void SetUp() override {
    WaitActionsTest::SetUp();
    // The services are a global setting that points into this fixture, so TearDown must put the
    // previous ones back before services_ is destroyed.
    previous_ = SetScriptEngineServices(&services_);
  }
  void TearDown() override {
    SetScriptEngineServices(previous_);
    WaitActionsTest::TearDown();
  }
  // Entries a, b, c in a column at x = 100 (y 100, 200, 300) and d to the right of b.
  void Start(bool wrap) {
    AddStarted(stage_.rootNode, "menu", 0, 0);
    AddStarted(stage_.rootNode, "menu/a", 100, 100);
    AddStarted(stage_.rootNode, "menu/b", 100, 200);
    AddStarted(stage_.rootNode, "menu/c", 100, 300);
    AddStarted(stage_.rootNode, "menu/d", 300, 200);
    CSelectAction select;
    // The second argument is the jump distance from the statement after the choice, so choosing
    // menu/b moves the position on by 2.
    select.AddItem("menu/a", 0);
    select.AddItem("menu/b", 2);
    select.AddItem("menu/c", 5);
    select.AddItem("menu/d", 7);
    select.SetWrap(wrap);
    stage_.Execute(select);
    stage_.Frame(0);
  }
  // Valid only while a choice is pending: the cast is unchecked, and waiter is null once the
  // choice has ended.
  CSelectAction& Choice() { return static_cast<CSelectAction&>(*stage_.waiter); }
  int Key(int key) { return stage_.Send(kMsgKeyPressed, static_cast<platform::WPARAM>(key)); }

  SelectServices services_;
  IScriptEngineServices* previous_ = nullptr;
};

TEST_F(SelectTest, TabCyclesAndArrowsScoreDirectionAndDistance) {
  Start(false);
  ASSERT_EQ(Choice().GetState(), CSelectAction::kChoosing);
  EXPECT_EQ(Key(platform::VK_TAB), 1);
  EXPECT_EQ(Choice().GetFocus(), "menu/a");
  // Shift turns Tab backwards, from the first entry a round to the last, d. Tab cycles like this
  // even though wrap is off; that setting matters for the arrows.
  services_.shift = true;
  Key(platform::VK_TAB);
  EXPECT_EQ(Choice().GetFocus(), "menu/d");
  services_.shift = false;
  Key(platform::VK_TAB);
  EXPECT_EQ(Choice().GetFocus(), "menu/a");
  // From a at (100, 100), b lies 100 straight below; c is twice as far and d is off to the side.
  Key(platform::VK_DOWN);
  EXPECT_EQ(Choice().GetFocus(), "menu/b");
  Key(platform::VK_RIGHT);
  EXPECT_EQ(Choice().GetFocus(), "menu/d");
  // Nothing lies to the right of d: the key is handled and the focus stays.
  EXPECT_EQ(Key(platform::VK_RIGHT), 1);
  EXPECT_EQ(Choice().GetFocus(), "menu/d");
  Key(platform::VK_LEFT);
  Key(platform::VK_DOWN);
  EXPECT_EQ(Choice().GetFocus(), "menu/c");
  EXPECT_EQ(Key(platform::VK_DOWN), 1);
  EXPECT_EQ(Choice().GetFocus(), "menu/c");
}

TEST_F(SelectTest, WrapJumpsToTheFarEndOfTheColumn) {
  Start(true);
  Key(platform::VK_TAB);
  Key(platform::VK_DOWN);
  Key(platform::VK_DOWN);
  EXPECT_EQ(Choice().GetFocus(), "menu/c");
  // c is the lowest entry, so Down goes to a at the top of the column, not to the neighbour b.
  Key(platform::VK_DOWN);
  EXPECT_EQ(Choice().GetFocus(), "menu/a");
}

TEST_F(SelectTest, ChoosingJumpsFromTheStatementAfterTheChoice) {
  Start(false);
  const std::uint16_t next = stage_.position.GetCurrent()->index;
  Key(platform::VK_TAB);
  Key(platform::VK_TAB);
  EXPECT_EQ(Key(platform::VK_RETURN), 1);
  EXPECT_EQ(Choice().GetState(), CSelectAction::kChosen);
  // Two Tabs focus b, whose distance is 2. The position has already jumped when the key returns,
  // while the waiter stays in the kChosen state until the next frame.
  EXPECT_EQ(stage_.position.GetCurrent()->index, next + 2);
  stage_.Frame(0);
  EXPECT_EQ(stage_.waiter, nullptr);
  EXPECT_TRUE(stage_.active);
}

TEST_F(SelectTest, ArrowWhileTheFocusedNodeIsGoneMeansNoFocus) {
  Start(false);
  Key(platform::VK_TAB);
  stage_.rootNode.DeleteByPath("menu/a");
  stage_.rootNode.PurgeRemoved();
  EXPECT_EQ(Key(platform::VK_DOWN), 1);
  // The focus still names the deleted entry: the arrow is handled but does not move on to b.
  EXPECT_EQ(Choice().GetFocus(), "menu/a");
  EXPECT_TRUE(boxes_.Boxes().empty());
}

TEST_F(SelectTest, AClickOnAChildChoosesTheDeepestEntry) {
  Start(false);
  AddStarted(stage_.rootNode, "menu/b/label", 5, 5);
  services_.keyboard = false;
  // The low word is x = 108 and the high word y = 208. The label starts at (105, 205), being
  // offset by 5 inside b, so the click hits the label; that is no entry itself, and b above it is
  // chosen.
  const platform::LPARAM point = (static_cast<platform::LPARAM>(208) << 16) | 108;
  EXPECT_EQ(stage_.Send(platform::WM_LBUTTONDOWN, 0, point), 1);
  EXPECT_EQ(Choice().GetFocus(), "menu/b");
  EXPECT_EQ(Choice().GetState(), CSelectAction::kChosen);
}

}  // namespace
