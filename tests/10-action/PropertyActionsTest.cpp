// Property actions: opacity, angle, turn toward the move direction, scale, tempo and colour.
#include "09-scene/SceneTestSupport.h"
#include "09-scene/node/CColorNode.h"
#include "10-action/decor/PropertyActions.h"

namespace {

using scenetest::AddStarted;
using scenetest::Box;

class PropertyActionsTest : public scenetest::BoxTest {
 protected:
  PropertyActionsTest() {
    host_.root = &root_;
    root_.SetOwner(&host_);
    root_.Reset();
    root_.Start();
    // The size of 100 x 50 is what the scale tests divide by when they turn pixels into factors.
    node_ = AddStarted(root_, "n", 0, 0, 0, 100, 50);
  }

  void Run(CAction& action, std::initializer_list<std::uint32_t> frames = {}) {
    node_->AddAction(&action);
    for (std::uint32_t ms : frames) {
      // Runs the node's whole frame, so the node's own tempo counts, which the tempo test depends
      // on.
      node_->Update(ms);
    }
  }

  scenetest::Host host_;
  Box root_{0, 0, 0, 800, 600};
  Box* node_ = nullptr;
};

TEST_F(PropertyActionsTest, OpaqueAddsOrSetsAPercentAndHoldsTheOpacityInRange) {
  // Adding 50% to 0.8 aims at 1.3. Halfway the tween is at 1.05, and the node receives 1.0; the
  // target itself is over the limit, so the end is 1.0 too.
  node_->SetOpacity(0.8);
  COpaqueAction up(100, nullptr, MakePercentValue(50), true);
  Run(up, {50});
  EXPECT_DOUBLE_EQ(node_->GetOpacity(), 1.0);  // 1.05 held
  node_->Update(50);
  EXPECT_EQ(node_->GetOpacity(), 1.0);
  // Set instead of added: from 1.0 to 0.2, halfway 0.6. The start is the held opacity, not the 1.3
  // aimed at before.
  COpaqueAction down(100, nullptr, MakePercentValue(20), false);
  Run(down, {50});
  EXPECT_DOUBLE_EQ(node_->GetOpacity(), 0.6);
  COpaqueAction fromReal(0, nullptr, 0.25, false);
  Run(fromReal);
  EXPECT_DOUBLE_EQ(node_->GetOpacity(), 0.25);
  COpaqueAction intact(100, nullptr, MakeStringValue("Intact"), false);
  Run(intact, {50});
  EXPECT_DOUBLE_EQ(node_->GetOpacity(), 0.25);
  // An integer isn't taken for a percent. The value is checked when the node takes the action, so
  // the constructor passes.
  COpaqueAction wrong(0, nullptr, MakeIntValue(50), false);
  ExpectInternalError([&] { Run(wrong); }, 20218, 52);
}

TEST_F(PropertyActionsTest, RotateTakesDegreesOrAPercentOfATurn) {
  struct Case {
    CScriptValue angle;
    bool relative;
    double start;
    double end;
  };
  // A percent is a share of 360 degrees: 25% is 90, and -50% relative to 10 gives 10 - 180 = -170.
  // The result isn't brought into another range.
  const Case cases[] = {
      {MakePercentValue(25), false, 10, 90},   {MakeIntValue(30), true, 10, 40},
      {MakeFloatValue(-7.5), false, 10, -7.5}, {MakeStringValue("Intact"), false, 10, 10},
      {MakePercentValue(-50), true, 10, -170},
  };
  for (const Case& c : cases) {
    node_->SetAngle(c.start);
    CRotateAction rotate(200, c.angle, c.relative, nullptr);
    Run(rotate, {100});
    EXPECT_DOUBLE_EQ(node_->GetAngle(), (c.start + c.end) / 2) << c.angle.ToDebugString();
    node_->Update(100);
    EXPECT_DOUBLE_EQ(node_->GetAngle(), c.end) << c.angle.ToDebugString();
  }
}

TEST_F(PropertyActionsTest, RotateDirectiveTurnsByItsStepEveryTenMsAndSnaps) {
  node_->SetMoveDirection(90.0);
  // A tick needs more than 10 ms carried, so 100 ms make nine ticks of 0.9, which is 8.1, and
  // leave 10.
  CRotateDirectiveAction turn(0.0, false, 0.9);
  Run(turn, {100});
  EXPECT_NEAR(node_->GetAngle(), 8.1, 1e-12);  // nine ticks, 10 ms carried
  node_->Update(5);                            // carried 15: one more tick
  EXPECT_NEAR(node_->GetAngle(), 9.0, 1e-12);
  // Within a step of the target it snaps; the shorter way round is taken.
  node_->SetAngle(89.5);
  node_->Update(20);
  EXPECT_EQ(node_->GetAngle(), 90.0);
  node_->SetMoveDirection(-100.0);  // 170 degrees up from 90, 190 down
  node_->SetAngle(90.0);
  // The two ticks before left 5 ms. With these 15 that makes 20: one tick, and 10 carried. The
  // next frame of 10 therefore also makes exactly one tick.
  node_->Update(15);
  EXPECT_NEAR(node_->GetAngle(), 90.9, 1e-12);
  node_->SetMoveDirection(-80.0);  // 190 up, 170 down
  node_->SetAngle(90.0);
  node_->Update(10);
  EXPECT_NEAR(node_->GetAngle(), 89.1, 1e-12);
  EXPECT_TRUE(node_->IsActing(kChannelRotate));
  // The action goes on following the direction but reports no rest time, unlike homing, whose rest
  // time is endless.
  EXPECT_EQ(node_->GetRestActionTime(kChannelRotate), 0u);
  // A step of 0 means no gradual turn: the angle becomes the direction plus the offset, -80 + 15 =
  // -65, already on adding. A later frame of 1 ms is enough to follow a new direction.
  CRotateDirectiveAction instant(15.0, true, 0.0);
  Run(instant);
  EXPECT_EQ(node_->GetAngle(), -65.0);
  node_->SetMoveDirection(0.0);
  node_->Update(1);
  EXPECT_EQ(node_->GetAngle(), 15.0);
}

TEST_F(PropertyActionsTest, ZoomTakesPixelSizesOrPercents) {
  struct Case {
    CScriptValue sx;
    CScriptValue sy;
    bool relativeX;
    std::int32_t width;
    double endX;
    double endY;
  };
  // Pixel sizes are divided by the node's size: 200 / 100 = 2 and 25 / 50 = 0.5. A percent is the
  // factor itself, and a relative one is added, 1 + 0.5 = 1.5. A width of 0 can't be divided by,
  // so that axis keeps its scale.
  const Case cases[] = {
      {MakeIntValue(200), MakeStringValue("Intact"), false, 100, 2.0, 1.0},
      {MakePercentValue(200), MakeFloatValue(25), false, 100, 2.0, 0.5},
      {MakeIntValue(200), MakePercentValue(50), false, 0, 1.0, 0.5},  // no width: kept
      {MakePercentValue(50), MakeIntValue(100), true, 100, 1.5, 2.0},
  };
  for (const Case& c : cases) {
    node_->width = c.width;
    node_->SetScale(1.0, 1.0);
    CZoomAction zoom(0, c.sx, c.sy, c.relativeX, false, nullptr);
    Run(zoom);
    EXPECT_DOUBLE_EQ(node_->GetScaleX(), c.endX) << c.sx.ToDebugString();
    EXPECT_DOUBLE_EQ(node_->GetScaleY(), c.endY) << c.sy.ToDebugString();
  }
  CZoomAction wrong(0, MakeBoolValue(true), MakeStringValue("Intact"), false, false, nullptr);
  ExpectInternalError([&] { Run(wrong); }, 20218, 52);
}

TEST_F(PropertyActionsTest, TempoStopsAtZeroAndIsNotSlowedByItself) {
  CTempoAction slow(100, nullptr, false, 0.0);
  Run(slow, {50});
  EXPECT_DOUBLE_EQ(node_->GetTempo(), 0.5);
  // If the half tempo slowed this slot, 50 ms would count as 25 and the tempo would stand at 0.25.
  node_->Update(50);  // the tempo slot runs on unscaled time
  EXPECT_EQ(node_->GetTempo(), 0.0);
  CTempoAction negative(0, nullptr, true, -2.0);
  // The tempo is 0 by now. Starting from 1, the relative -2 aims at -1, and the node holds it at
  // 0.
  node_->SetTempo(1.0);
  Run(negative);
  EXPECT_EQ(node_->GetTempo(), 0.0);
}

TEST_F(PropertyActionsTest, ColorTweensEachChannelOfADrawingNode) {
  auto* colour = AddStarted<CColorNode>(root_, "colour", 0, 0, 0, 8, 8, 0xFF000000u, 1);
  // A quarter of 255 is 63.75, which rounds to 64, or 0x40, in each colour channel.
  CColorAction white(100, nullptr, 0xFFFFFFFFu);
  colour->AddAction(&white);
  colour->Update(25);
  EXPECT_EQ(colour->GetColor(), 0xFF404040u);  // 64 in each channel, alpha kept
  colour->Update(75);
  EXPECT_EQ(colour->GetColor(), 0xFFFFFFFFu);
  // A plain node has no colour and ignores it.
  Run(white, {50});
  EXPECT_FALSE(node_->IsActing(kChannelEffect));
}

TEST_F(PropertyActionsTest, CompileTimeChecksTakeTheirKindsOnly) {
  ParseOpacityValue(MakePercentValue(5));
  ParseOpacityValue(MakeStringValue("Intact"));
  // The integer is good for angle and scale but bad for opacity below. Keywords are
  // case-sensitive, so "intact" is refused as well.
  for (const CScriptValue& good :
       {MakeIntValue(1), MakeFloatValue(1), MakePercentValue(1), MakeStringValue("Intact")}) {
    CheckRotateValue(good);
    CheckZoomValueX(good);
    CheckZoomValueY(good);
  }
  for (const CScriptValue& bad : {MakeIntValue(1), MakeStringValue("intact"), MakeBoolValue(true)}) {
    // Cleared in each round so that the count of 1 refers to this value alone.
    boxes_.Clear();
    EXPECT_THROW(ParseOpacityValue(bad), CException_Abort) << bad.ToDebugString();
    ASSERT_EQ(boxes_.Boxes().size(), 1u);
    EXPECT_EQ(boxes_.Boxes()[0].title, "Sintax Error");
  }
  EXPECT_THROW(CheckRotateValue(MakeStringValue("Center")), CException_Abort);
  EXPECT_THROW(CheckZoomValueY(MakeBoolValue(false)), CException_Abort);
}

}  // namespace
