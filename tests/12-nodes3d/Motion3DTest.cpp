// The 3D motions and SetOrigin3D on attached 3D nodes: their end values, relative forms, the B-spline's ends and the
// origin keywords.
#include <cmath>

#include "10-action/motion3d/CSetOrigin3DAction.h"
#include "10-action/motion3d/Motion3DActions.h"
#include "tests/12-nodes3d/Stage3DTest.h"

namespace {

using render3d_test::Stage3DTest;

// The keyword that leaves an axis as it is.
CScriptValue Intact() { return MakeStringValue("Intact"); }

// Equal within a few units in the last place (the B-spline's weights are sixths).
void ExpectVector(const CVector3& actual, const CVector3& expected) {
  EXPECT_DOUBLE_EQ(actual.x, expected.x);
  EXPECT_DOUBLE_EQ(actual.y, expected.y);
  EXPECT_DOUBLE_EQ(actual.z, expected.z);
}

TEST_F(Stage3DTest, Move3DMovesTheGivenAxesAndAddsTheStartWhenRelative) {
  C3DNode* node = AddGroup("n");
  node->SetPosition(CVector3(1.0, 2.0, 3.0));
  CMove3DAction along(100, MakeFloatValue(11.0), Intact(), Intact(), false, nullptr);
  node->AddAction(&along);
  Step(50);
  // Half of the way from 1 to 11; the axes given as Intact keep their 2 and 3.
  EXPECT_EQ(node->GetPosition(), CVector3(6.0, 2.0, 3.0));
  Step(50);
  EXPECT_EQ(node->GetPosition(), CVector3(11.0, 2.0, 3.0));

  // A duration of 0 takes effect within AddAction, so no Step is needed: 11 + 1 = 12 and 2 - 2 =
  // 0.
  CMove3DAction offset(0, MakeIntValue(1), MakeIntValue(-2), Intact(), true, nullptr);
  node->AddAction(&offset);
  EXPECT_EQ(node->GetPosition(), CVector3(12.0, 0.0, 3.0));

  CMove3DAction wrong(0, MakeStringValue("Left"), Intact(), Intact(), false, nullptr);
  // The constructor takes any value; a keyword that means nothing to a move is refused when the
  // action is added.
  ExpectInternalError([&] { node->AddAction(&wrong); }, kMotion3DFileId, kMove3DValueLine);
}

TEST_F(Stage3DTest, TheBSplineStartsAndEndsExactlyOnItsPoints) {
  const std::vector<CVector3> points{{0.0, 0.0, 0.0}, {10.0, 20.0, 30.0}};
  CMoveBSpline3DAction curve(100, nullptr, points, false);
  // A B-spline in general only passes near its control points, so the ends have to be treated
  // specially for the curve to meet them.
  ExpectVector(curve.PointAt(0.0), points.front());
  ExpectVector(curve.PointAt(1.0), points.back());
  // Overshooting curves stay on the ends.
  ExpectVector(curve.PointAt(1.5), points.back());
  ExpectVector(curve.PointAt(-0.5), points.front());

  C3DNode* node = AddGroup("n");
  node->SetPosition(CVector3(1.0, 1.0, 1.0));
  // Relative points are added to the position at the start: the first, at zero, leaves the node
  // where it is, and the last gives 1 + 10, 1 + 20 and 1 + 30.
  CMoveBSpline3DAction relative(100, nullptr, points, true);
  node->AddAction(&relative);
  ExpectVector(node->GetPosition(), CVector3(1.0, 1.0, 1.0));
  Step(100);
  ExpectVector(node->GetPosition(), CVector3(11.0, 21.0, 31.0));
}

TEST_F(Stage3DTest, Rotate3DTurnsInRadiansAndZoom3DScales) {
  C3DNode* node = AddGroup("n");
  CRotate3DAction turn(false, 100, 90.0, 0.0, -45.0, nullptr);
  node->AddAction(&turn);
  Step(100);
  // Angles are given in degrees and kept in radians; the factor is pi / 180.
  EXPECT_EQ(node->GetRotation(), CVector3(90.0 * 0.017453292519943295, 0.0, -45.0 * 0.017453292519943295));
  CRotate3DAction more(true, 0, 90.0, 0.0, 0.0, nullptr);
  node->AddAction(&more);
  // The relative turn adds its 90 degrees to the 90 already there.
  EXPECT_DOUBLE_EQ(node->GetRotation().x, 180.0 * 0.017453292519943295);

  CZoom3DAction zoom(100, nullptr, 0.5, 2.0, 1.0, false);
  node->AddAction(&zoom);
  Step(50);
  // Halfway from a scale of 1: towards 0.5 that is 0.75, towards 2 it is 1.5.
  EXPECT_EQ(node->GetScale(), CVector3(0.75, 1.5, 1.0));
  CZoom3DAction twice(0, nullptr, 1.0, 1.0, 1.0, true);
  node->AddAction(&twice);
  // A relative zoom adds to the scale and does not multiply it, as factors of 1 would then change
  // nothing. It starts from the values reached halfway through the first zoom.
  EXPECT_EQ(node->GetScale(), CVector3(1.75, 2.5, 2.0));
}

TEST_F(Stage3DTest, SetOrigin3DPlacesThePivotOnTheBoxAndCanKeepThePosition) {
  C3DNode* node = AddGroup("n");
  // A plain node's box is empty: every keyword gives 0.
  CSetOrigin3DAction centre(MakeStringValue("Center"), MakeStringValue("Middle"), MakeStringValue("Core"), false);
  node->AddAction(&centre);
  EXPECT_EQ(node->GetOrigin(), CVector3());

  struct Case {
    CScriptValue value;
    double expected;
  };
  node->SetOrigin(CVector3(7.0, 7.0, 7.0));
  const Case cases[] = {{MakeIntValue(3), 3.0},          {MakeFloatValue(-1.5), -1.5},
                        {MakePercentValue(50.0), 0.0},   {MakeStringValue("Left"), 0.0},
                        {MakeStringValue("Right"), 0.0}, {MakeStringValue("Intact"), 7.0}};
  for (const Case& c : cases) {
    // Set anew in each round, so that Intact finds the 7 and no case sees the result of the one
    // before.
    node->SetOrigin(CVector3(7.0, 7.0, 7.0));
    CSetOrigin3DAction set(c.value, Intact(), Intact(), false);
    node->AddAction(&set);
    EXPECT_EQ(node->GetOrigin().x, c.expected) << c.value.ToDebugString();
  }

  node->SetOrigin(CVector3());
  node->SetPosition(CVector3(10.0, 0.0, 0.0));
  CSetOrigin3DAction kept(MakeIntValue(4), MakeIntValue(-2), Intact(), true);
  node->AddAction(&kept);
  EXPECT_EQ(node->GetOrigin(), CVector3(4.0, -2.0, 0.0));
  // Keeping the position moves the node by the change of its origin: 10 + 4 = 14 and 0 - 2 = -2.
  EXPECT_EQ(node->GetPosition(), CVector3(14.0, -2.0, 0.0));

  // A y keyword on x is refused; a 2D node is left alone.
  CSetOrigin3DAction wrong(MakeStringValue("Top"), Intact(), Intact(), false);
  ExpectInternalError([&] { node->AddAction(&wrong); }, kMotion3DFileId, kOrigin3DValueLine);
  CNode plain(0, 0, 0);
  // The same action that was refused above raises no error here: a 2D node is passed over before
  // the bad value matters.
  wrong.Execute(plain);
  EXPECT_EQ(plain.GetOriginTranslationX(), 0.0);
}

}  // namespace
