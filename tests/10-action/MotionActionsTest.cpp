// Motions: Move targets (numbers, percents, keywords, relative axes, reference frames), curve moves with their
// tangents and uniform speed, homing ticks and the two shakes.
#include <cmath>

#include "02-base/math/CRandom.h"
#include "05-script/CDecorRef.h"
#include "09-scene/SceneTestSupport.h"
#include "10-action/decor/CMoveAction.h"
#include "10-action/decor/CMoveHomingAction.h"
#include "10-action/decor/CMoveShakeAction.h"
#include "10-action/decor/CShakeAction.h"
#include "10-action/decor/CurveMoveActions.h"

namespace {

using scenetest::AddStarted;
using scenetest::Box;

CScriptValue Str(const char* text) { return MakeStringValue(text); }

class MotionActionsTest : public scenetest::BoxTest {
 protected:
  MotionActionsTest() {
    host_.root = &root_;
    root_.SetOwner(&host_);
    root_.SetStage(&host_);
    root_.Reset();
    root_.Start();
  }

  // Hands the action to the node and runs the frames.
  static void Run(CNode& node, CAction& action, std::initializer_list<std::uint32_t> frames = {}) {
    // A zero-time action has done its work when this returns, and one with a duration has only
    // started. Runs without frames therefore test what happens on adding alone.
    node.AddAction(&action);
    // UpdateActions steps the actions without the rest of a node's frame.
    for (std::uint32_t ms : frames) {
      node.UpdateActions(ms);
    }
  }

  scenetest::Host host_;
  Box root_{0, 0, 0, 800, 600};
};

// Keywords place the node's rectangle, not its position, so the node's own origin is added and the
// frame's origin subtracted. "OutLeft" gives x = 10 - 40 - 20 = -50: the rectangle then spans -60
// to -20, and -20 is the frame's left edge.
TEST_F(MotionActionsTest, MoveResolvesNumbersPercentsAndKeywordsAgainstTheFrame) {
  // A 40 x 20 node at (100, 50) with its origin at (10, 5), inside a 400 x 300 frame whose origin is (20, 30).
  Box* frame = AddStarted(root_, "frame", 0, 0, 0, 400, 300);
  frame->SetOrigin(20, 30);
  struct Case {
    CScriptValue x;
    CScriptValue y;
    bool relativeX;
    bool relativeY;
    double endX;
    double endY;
  };
  // A relative number is added to the start (100 + 7 = 107), and a relative percent adds its share
  // of the frame size without the frame's origin (50 + 30). An absolute percent does subtract the
  // origin: 200 - 20 = 180. Keywords ignore the relative flag, as the last row shows.
  const Case cases[] = {
      {Str("Intact"), MakeIntValue(100), false, false, 100, 100},
      {MakeIntValue(7), MakeFloatValue(2.5), true, false, 107, 2.5},
      {MakePercentValue(50), MakePercentValue(10), false, true, -20 + 200, 50 + 30},
      {Str("OutLeft"), Str("OutTop"), false, false, 10 - 40 - 20, 5 - 20 - 30},
      {Str("InLeft"), Str("InTop"), false, false, 10 - 20, 5 - 30},
      {Str("Center"), Str("Middle"), false, false, 200 - 20 + 10 - 20, 150 - 30 + 5 - 10},
      {Str("InRight"), Str("InBottom"), false, false, 400 - 20 + 10 - 40, 300 - 30 + 5 - 20},
      {Str("OutRight"), Str("OutBottom"), false, false, 400 - 20 + 10, 300 - 30 + 5},
      {Str("OnLeft"), Str("OnTop"), false, false, 10 - 20 - 20, 5 - 10 - 30},
      {Str("OnRight"), Str("OnBottom"), true, true, 400 - 20 + 10 - 20, 300 - 30 + 5 - 10},
  };
  for (const Case& c : cases) {
    Box* node = AddStarted(*frame, "n", 100, 50, 0, 40, 20);
    node->SetOrigin(10, 5);
    // Set after the origin, so each case starts from exactly (100, 50).
    node->SetPosition(100, 50);
    CMoveAction move(0, c.x, c.y, c.relativeX, c.relativeY, 1, false, nullptr);
    Run(*node, move);
    EXPECT_DOUBLE_EQ(node->GetPosX(), c.endX) << c.x.ToDebugString();
    EXPECT_DOUBLE_EQ(node->GetPosY(), c.endY) << c.y.ToDebugString();
    frame->DeleteByPath("n");
    frame->PurgeRemoved();
  }
}

TEST_F(MotionActionsTest, TheFrameIsTheNearestFollowedAncestorOrTheScreen) {
  Box* loose = AddStarted(root_, "loose", 0, 0, 0, 100, 100);
  // With the second flag off, the child no longer follows loose, and the search for a frame goes
  // on to root_. With it on, "OutRight" would measure against loose's width of 100.
  loose->SetPropagation(true, false, true, true);
  Box* node = AddStarted(*loose, "n", 0, 0, 0, 10, 10);
  CMoveAction toRight(0, Str("OutRight"), Str("Intact"), false, false, 1, false, nullptr);
  Run(*node, toRight);
  EXPECT_EQ(node->GetPosX(), 800.0);  // the root, 800 wide
  // The oldest scripts measure against the parent whatever it follows.
  node->SetLanguageLevel(100);
  // The same action can be added again: the node runs its own copy, which resolves the keyword
  // afresh under the new language level.
  Run(*node, toRight);
  EXPECT_EQ(node->GetPosX(), 100.0);
  // Without a followed ancestor: the 800 x 600 screen.
  Box orphan(0, 0, 0, 10, 10);
  CMoveAction toBottom(0, Str("Intact"), Str("OutBottom"), false, false, 1, false, nullptr);
  Run(orphan, toBottom);
  EXPECT_EQ(orphan.GetPosY(), 600.0);
}

TEST_F(MotionActionsTest, AllMeasuresTheSubtreeAndOldNodesTheirSizeOnly) {
  Box* node = AddStarted(root_, "n", 100, 100, 0, 10, 10);
  AddStarted(*node, "child", 30, 0, 0, 10, 10);
  // The child spans 30 to 40, so the subtree is 40 wide and its right edge meets 800 at x = 760.
  // Measured alone the node is 10 wide and ends at 790.
  CMoveAction withTree(0, Str("InRight"), Str("Intact"), false, false, 1, true, nullptr);
  Run(*node, withTree);
  EXPECT_EQ(node->GetPosX(), 800.0 - 40.0);
  CMoveAction alone(0, Str("InRight"), Str("Intact"), false, false, 1, false, nullptr);
  Run(*node, alone);
  EXPECT_EQ(node->GetPosX(), 790.0);
  // Before level 500 a percent counts from 0 rather than the frame's origin.
  root_.SetOrigin(50, 0);
  // Half of 800 is 400, which level 500 uses unchanged. Level 600 subtracts the frame's origin of
  // 50 and gives 350.
  node->SetLanguageLevel(500);
  CMoveAction half(0, MakePercentValue(50), Str("Intact"), false, false, 1, false, nullptr);
  Run(*node, half);
  EXPECT_EQ(node->GetPosX(), 400.0);
  node->SetLanguageLevel(600);
  Run(*node, half);
  EXPECT_EQ(node->GetPosX(), 350.0);
}

TEST_F(MotionActionsTest, MoveTweensSetsItsDirectionAndAZeroTimeMoveEndsAtOnce) {
  Box* node = AddStarted(root_, "n", 0, 0, 0, 10, 10);
  node->SetMoveDirection(12.0);
  CMoveAction instant(0, MakeIntValue(0), MakeIntValue(-5), false, false, 1, false, nullptr);
  // Cleared so that the events of adding the node don't mix with the single finish event expected
  // below.
  host_.events.clear();
  Run(*node, instant);
  EXPECT_EQ(node->GetPosY(), -5.0);
  EXPECT_EQ(node->GetMoveDirection(), 12.0);  // no time to run: no direction
  EXPECT_EQ(host_.events, std::vector<std::string>{"finished n 2"});

  // The move starts at (0, -5), where the instant move left the node, so it covers (100, -100). A
  // quarter of the time gives 25 and -5 - 25 = -30. The y axis points down, so a negative y counts
  // as upward and the direction is 45.
  CMoveAction move(100, MakeIntValue(100), MakeIntValue(-105), false, false, 1, false, nullptr);
  Run(*node, move, {25});
  EXPECT_DOUBLE_EQ(node->GetPosX(), 25.0);
  EXPECT_DOUBLE_EQ(node->GetPosY(), -30.0);
  EXPECT_DOUBLE_EQ(node->GetMoveDirection(), 45.0);  // up and to the right
  EXPECT_TRUE(node->IsActing(kChannelMove));
  // The pitch moves in whole steps.
  CMoveAction stepped(100, MakeIntValue(100), Str("Intact"), false, false, 40, false, nullptr);
  node->SetPosition(0, 0);
  Run(*node, stepped, {30});
  EXPECT_EQ(node->GetPosX(), 0.0);
  node->UpdateActions(15);
  EXPECT_EQ(node->GetPosX(), 40.0);
  ExpectInternalError([&] { CMoveAction(1, MakeIntValue(0), MakeIntValue(0), false, false, 0, false, nullptr); }, 10344,
                      56);
}

// The constructor accepts both values. They are resolved when the node takes the action, so the
// errors come from AddAction, before a frame has run.
TEST_F(MotionActionsTest, MoveRefusesKeywordsOfTheOtherAxisAndValuesOfOtherKinds) {
  Box* node = AddStarted(root_, "n");
  CMoveAction wrongAxis(0, Str("OutTop"), Str("Intact"), false, false, 1, false, nullptr);
  ExpectInternalError([&] { Run(*node, wrongAxis); }, 20216, 146);
  CMoveAction wrongKind(0, Str("Intact"), MakeBoolValue(true), false, false, 1, false, nullptr);
  ExpectInternalError([&] { Run(*node, wrongKind); }, 20216, 131);
}

TEST_F(MotionActionsTest, CurvesPassTheirPointsAndFollowTheirTangents) {
  Box* node = AddStarted(root_, "n", 5, 5, 0, 10, 10);
  const std::vector<CurveControlPoint> bezier = {{0, 0}, {0, 100}, {100, 100}, {100, 0}};
  // At half time the cubic gives x = (3 * 100 + 100) / 8 = 50 and y = (3 * 100 + 3 * 100) / 8 =
  // 75. The curve is level there, so the direction is 0.
  CMoveBezierAction curve(100, false, bezier, nullptr, false);
  Run(*node, curve, {50});
  EXPECT_DOUBLE_EQ(node->GetPosX(), 50.0);
  EXPECT_DOUBLE_EQ(node->GetPosY(), 75.0);
  EXPECT_DOUBLE_EQ(node->GetMoveDirection(), 0.0);
  node->UpdateActions(50);
  EXPECT_EQ(node->GetPosX(), 100.0);  // exactly the fourth point
  EXPECT_EQ(node->GetPosY(), 0.0);
  EXPECT_DOUBLE_EQ(node->GetMoveDirection(), 90.0);  // heading up the last tangent (y down)
  // Relative: the offset is the position at the start.
  CMoveBezierAction relative(0, true, bezier, nullptr, false);
  Run(*node, relative);
  EXPECT_EQ(node->GetPosX(), 200.0);

  // Hermite with two pairs: the end point at 1, the tangent at 0 as given.
  CMoveHermiteAction hermite(100, false, {{0, 0}, {0, 30}, {60, 0}, {0, -30}}, nullptr, false);
  Run(*node, hermite);
  EXPECT_EQ(node->GetPosX(), 0.0);
  EXPECT_DOUBLE_EQ(node->GetMoveDirection(), -90.0);
  node->UpdateActions(100);
  EXPECT_EQ(node->GetPosX(), 60.0);

  // B-spline through its ends with unit; without unit at least 4 points.
  CMoveBSplineAction spline(100, false, {{0, 0}, {50, 80}, {100, 0}}, nullptr, false, true);
  Run(*node, spline);
  EXPECT_DOUBLE_EQ(node->GetPosX(), 0.0);
  EXPECT_DOUBLE_EQ(node->GetPosY(), 0.0);
  EXPECT_EQ(spline.GetSegmentCount(), 4u);
  node->UpdateActions(100);
  EXPECT_DOUBLE_EQ(node->GetPosX(), 100.0);
  EXPECT_DOUBLE_EQ(node->GetPosY(), 0.0);
  CMoveBSplineAction open(0, false, {{0, 0}, {60, 0}, {120, 0}, {180, 0}, {240, 0}}, nullptr, false, false);
  EXPECT_EQ(open.GetSegmentCount(), 2u);
  // Three points without unit would leave 3 - 3 = 0 segments, and the constructor refuses them.
  ExpectInternalError(
      [] {
        CMoveBSplineAction(0, false, {{0, 0}, {1, 1}, {2, 2}}, nullptr, false, false);
      },
      20216, 611);
}

// One Bezier point or one Hermite pair makes no segment. The node is put on the point and stays
// there for the duration, and its direction of 33 is kept because there is no tangent to follow.
// The uniform flag must cope with a path of no length too.
TEST_F(MotionActionsTest, ACurveWithoutSegmentsStandsOnItsPoint) {
  Box* node = AddStarted(root_, "n", 5, 5, 0, 10, 10);
  node->SetMoveDirection(33.0);
  CMoveBezierAction single(100, false, {{7, 9}}, nullptr, true);
  CMoveHermiteAction pair(100, true, {{1, 2}, {50, 50}}, nullptr, false);
  for (CCurveMoveAction* action : std::initializer_list<CCurveMoveAction*>{&single, &pair}) {
    EXPECT_EQ(action->GetSegmentCount(), 0u);
  }
  Run(*node, single, {50, 50});
  EXPECT_EQ(node->GetPosX(), 7.0);
  EXPECT_EQ(node->GetPosY(), 9.0);
  // This action is relative and starts from (7, 9), so its point (1, 2) gives (8, 11). The tangent
  // (50, 50) of the pair has no effect.
  Run(*node, pair, {100});
  EXPECT_EQ(node->GetPosX(), 8.0);
  EXPECT_EQ(node->GetPosY(), 11.0);
  EXPECT_EQ(node->GetMoveDirection(), 33.0);
}

TEST_F(MotionActionsTest, UniformCurvesCoverEqualLengthsInEqualTimes) {
  // Control points bunched near the start: by parameter the node starts slowly; by length it does not.
  const std::vector<CurveControlPoint> points = {{0, 0}, {0, 0}, {10, 0}, {300, 0}};
  for (bool uniform : {false, true}) {
    Box* node = AddStarted(root_, "n", 0, 0, 0, 10, 10);
    CMoveBezierAction curve(100, false, points, nullptr, uniform);
    EXPECT_EQ(curve.GetTypeCode(), uniform ? kActionMoveBezierUniform : kActionMoveBezier);
    Run(*node, curve);
    std::vector<double> xs;
    for (int frame = 0; frame < 4; ++frame) {
      node->UpdateActions(25);
      xs.push_back(node->GetPosX());
    }
    // The points between are held to half a pixel, because equal lengths are only approximated;
    // the last must be exactly 300.
    if (uniform) {
      for (std::size_t i = 0; i < xs.size(); ++i) {
        EXPECT_NEAR(xs[i], 75.0 * static_cast<double>(i + 1), 0.5) << i;
      }
      EXPECT_EQ(xs.back(), 300.0);
    } else {
      EXPECT_LT(xs[0], 40.0);
    }
    root_.DeleteByPath("n");
    root_.PurgeRemoved();
  }
}

TEST_F(MotionActionsTest, HomingTicksEvery16MsAndTurnsTowardItsTarget) {
  // The target stands at the same distance on both axes, so the expected step can be worked out
  // from one hypotenuse.
  Box* target = AddStarted(root_, "target", 100, 100, 0, 10, 10);
  Box* node = AddStarted(root_, "n", 0, 0, 0, 10, 10);
  // Heading 0 (right); the target lies at 45 degrees (y down), so the heading turns up by 5 a tick.
  CMoveHomingAction homing(Str("target"), 60.0 / 60.0, 0.0, 300.0 / 60.0);
  Run(*node, homing, {10});
  EXPECT_EQ(node->GetPosX(), 0.0);  // carried 10
  node->UpdateActions(10);          // carried 20: one tick, 4 carried
  // The step grows with the distance: 1 + 141.42 * 0.02, about 3.83 pixels. The heading turns
  // before the step is taken, so the first step already goes out at 5 degrees.
  const double step = 1.0 + std::hypot(100.0, 100.0) * 0.02;
  EXPECT_DOUBLE_EQ(homing.GetHeading(), 0.0);  // the statement's action is never run itself
  EXPECT_NEAR(node->GetPosX(), step * std::cos(5.0 * 0.017453292519943295), 1e-12);
  EXPECT_NEAR(node->GetPosY(), step * std::sin(5.0 * 0.017453292519943295), 1e-12);
  // Exactly 16 ms carried isn't enough, since a tick needs more. That is why the later checks use
  // frames of 17.
  node->UpdateActions(12);  // carried 16: no tick
  EXPECT_NEAR(node->GetPosY(), step * std::sin(5.0 * 0.017453292519943295), 1e-12);
  EXPECT_TRUE(node->IsActing(kChannelMove));
  // Homing has no end of its own, so it keeps the move channel busy and reports an endless rest
  // time.
  EXPECT_EQ(node->GetRestActionTime(kChannelMove), kEndlessRestTime);

  // A decor target; a target gone leaves the node waiting.
  CScriptValue decor;
  decor.SetDecor(CDecorRef(target));
  CMoveHomingAction byDecor(decor, 1.0, 0.0, 1.0);
  Run(*node, byDecor, {17});
  const double x = node->GetPosX();
  EXPECT_NE(x, 0.0);
  // The action doesn't keep its target alive. Once the target is purged the reference finds
  // nothing, and 100 ms of ticks leave the position as it was.
  root_.DeleteByPath("target");
  root_.PurgeRemoved();
  node->UpdateActions(100);
  EXPECT_EQ(node->GetPosX(), x);
  // A target of the wrong kind is noticed only when a tick looks for it. Adding the action
  // succeeds, and the first frame longer than 16 ms raises the error.
  CMoveHomingAction wrongKind(MakeIntValue(1), 1.0, 0.0, 1.0);
  Run(*node, wrongKind);
  ExpectInternalError([&] { node->UpdateActions(17); }, 20216, 733);
}

TEST_F(MotionActionsTest, MoveShakeNarrowsItsJitterAndEndsOnTheTarget) {
  // A fixed seed gives the same jitter in each run, which keeps the comparison of the early and
  // late sums repeatable.
  RuntimeSrand(7);
  Box* node = AddStarted(root_, "n", 0, 0, 0, 10, 10);
  CMoveShakeAction shake(1000, MakeIntValue(0), MakeIntValue(0), false, false, 10, 8, 0, 0, 0, false, nullptr);
  Run(*node, shake);
  double early = 0.0;
  double late = 0.0;
  for (int frame = 1; frame <= 99; ++frame) {
    node->UpdateActions(10);
    // The allowed jitter shrinks with the remaining time. After frame 50 it is 8 * 0.5 = 4, and
    // after frame 99 it is 0.08, which rounds to 0. The vertical range is 0, so y stays put.
    const double amplitude = 8.0 * (1.0 - frame / 100.0);
    EXPECT_LE(std::fabs(node->GetPosX()), std::floor(amplitude + 0.5)) << frame;
    EXPECT_EQ(node->GetPosY(), 0.0);
    (frame < 50 ? early : late) += std::fabs(node->GetPosX());
  }
  EXPECT_GT(early, late);
  node->UpdateActions(10);
  EXPECT_EQ(node->GetPosX(), 0.0);
  EXPECT_FALSE(node->IsActing(kChannelMove));
  // Cut short with "save": the node is left on the unshaken path.
  CMoveShakeAction saved(100, MakeIntValue(100), Str("Intact"), false, false, 10, 8, 8, 0, 0, true, nullptr);
  Run(*node, saved, {50});
  node->StopAllActions();
  EXPECT_DOUBLE_EQ(node->GetPosX(), 50.0);
  ExpectInternalError(
      [] { CMoveShakeAction(1, MakeIntValue(0), MakeIntValue(0), false, false, 0, 0, 0, 0, 0, false, nullptr); }, 20216,
      402);
  ExpectInternalError(
      [] { CMoveShakeAction(1, MakeIntValue(0), MakeIntValue(0), false, false, 5, 0, -1, 0, 0, false, nullptr); },
      20216, 405);
}

TEST_F(MotionActionsTest, ShakeJittersWithinItsRangeUntilStoppedThenReturns) {
  RuntimeSrand(11);
  Box* node = AddStarted(root_, "n", 50, 60, 0, 10, 10);
  // A negative range counts by its magnitude: -6 draws from -3 to 3, as 6 does.
  for (std::int32_t range : {6, -6}) {
    // The range is the full width of the jitter, so 6 around x = 50 allows 47 to 53. The second
    // range is 0, which keeps y at 60.
    CShakeAction shake(range, 0, 20);
    Run(*node, shake);
    // Read after the action is added, so an offset drawn at the start isn't counted as a change.
    double previous = node->GetPosX();
    int changes = 0;
    for (int frame = 0; frame < 50; ++frame) {
      node->UpdateActions(10);
      EXPECT_GE(node->GetPosX(), 47.0);
      EXPECT_LE(node->GetPosX(), 53.0);
      EXPECT_EQ(node->GetPosY(), 60.0);
      changes += node->GetPosX() != previous ? 1 : 0;
      previous = node->GetPosX();
    }
    // 50 frames of 10 ms with an interval of 20 give at most 25 draws. The lower bound leaves room
    // for draws that repeat the previous offset.
    EXPECT_GT(changes, 15);  // new offsets every other frame, nearly always different
    EXPECT_LE(changes, 25);
    EXPECT_EQ(node->GetRestActionTime(kChannelMove), kEndlessRestTime);
    // Stopping restores the position from before the shake, so the second range starts from 50
    // again.
    node->StopAllActions();
    EXPECT_EQ(node->GetPosX(), 50.0);
  }
  ExpectInternalError([] { CShakeAction(1, 1, 0); }, 20216, 402);
}

}  // namespace
