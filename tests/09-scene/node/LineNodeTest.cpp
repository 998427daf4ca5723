// The line node: which pieces each shape and joining draws, its draw rectangle and its drawing colour.
#include <gtest/gtest.h>

#include <vector>

#include "03-image/blend/BlendLines.h"
#include "03-image/blend/BlendOperatorSet.h"
#include "03-image/core/PixelBuffer.h"
#include "09-scene/SceneTestSupport.h"
#include "09-scene/node/CLineNode.h"
#include "09-scene/node/LineSegments.h"

using scenetest::AddStarted;

namespace {

using namespace line_segments;

// Counts how often ForEach calls back for n points, so an expected count of 0 means the callback
// never ran.
int Count(std::int32_t shape, std::int32_t connect, int n) {
  int pieces = 0;
  ForEach(shape, connect, n, [&](int, const Indices&) { ++pieces; });
  return pieces;
}

// Keeps the pieces in the order ForEach reports them; the list comparisons and the back() checks
// below depend on that order.
std::vector<Indices> Pieces(std::int32_t shape, std::int32_t connect, int n) {
  std::vector<Indices> pieces;
  ForEach(shape, connect, n, [&](int, const Indices& index) { pieces.push_back(index); });
  return pieces;
}

}  // namespace

TEST(LineSegmentsTest, PieceCountsPerShapeAndJoining) {
  // Leftover points that cannot fill a piece are dropped: a normal Hermite line steps by two
  // points, so 6 and 7 points both give 2 pieces, and a broken Bezier takes four per piece, so 7
  // give 1 and 8 give 2. The last two rows pin a joining and a shape value that draw nothing.
  const struct {
    std::int32_t shape;
    std::int32_t connect;
    int points;
    int pieces;
  } cases[] = {
      {kPoint, kNormal, 5, 5},   {kPoint, kLoop, 5, 5},     {kPoint, kBreak, 5, 5},    {kLinear, kNormal, 1, 0},
      {kLinear, kNormal, 4, 3},  {kLinear, kLoop, 1, 0},    {kLinear, kLoop, 3, 3},    {kLinear, kBreak, 5, 2},
      {kLinear, kBreak, 6, 3},   {kHermite, kNormal, 3, 0}, {kHermite, kNormal, 4, 1}, {kHermite, kNormal, 6, 2},
      {kHermite, kNormal, 7, 2}, {kHermite, kBreak, 7, 1},  {kHermite, kBreak, 8, 2},  {kHermite, kLoop, 1, 0},
      {kHermite, kLoop, 2, 1},   {kHermite, kLoop, 6, 3},   {kBezier, kNormal, 3, 0},  {kBezier, kNormal, 6, 1},
      {kBezier, kNormal, 7, 2},  {kBezier, kBreak, 7, 1},   {kBezier, kBreak, 8, 2},   {kBezier, kLoop, 2, 0},
      {kBezier, kLoop, 3, 1},    {kBezier, kLoop, 5, 1},    {kBezier, kLoop, 6, 2},    {kBezier, kLoop, 9, 3},
      {kBSpline, kNormal, 1, 2}, {kBSpline, kNormal, 4, 5}, {kBSpline, kLoop, 4, 4},   {kBSpline, kLoop, 5, 5},
      {kBSpline, kBreak, 4, 5},  {kBSpline, kBreak, 6, 8},  {kLinear, 4, 4, 0},        {6, kNormal, 4, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Count(c.shape, c.connect, c.points), c.pieces)
        << "shape " << c.shape << " connect " << c.connect << " points " << c.points;
  }
  // An open line has one piece fewer than points, so zero points must give 0 and not -1.
  EXPECT_EQ(Count(kLinear, kNormal, 0), 0);
}

TEST(LineSegmentsTest, WhichPointsThePiecesTake) {
  EXPECT_EQ(Pieces(kLinear, kLoop, 3), (std::vector<Indices>{{0, 1, 0, 0}, {1, 2, 0, 0}, {2, 0, 0, 0}}));
  // With an odd count the loop leaves out the last point: index 4 is never used and the second
  // piece wraps from 3 to 0.
  EXPECT_EQ(Pieces(kHermite, kLoop, 5), (std::vector<Indices>{{0, 1, 2, 3}, {2, 3, 0, 1}}));
  EXPECT_EQ(Pieces(kBezier, kNormal, 7), (std::vector<Indices>{{0, 1, 2, 3}, {3, 4, 5, 6}}));
  EXPECT_EQ(Pieces(kBezier, kLoop, 6), (std::vector<Indices>{{0, 1, 2, 3}, {3, 4, 5, 0}}));
  // The clamped spline runs from the first point to the last.
  EXPECT_EQ(Pieces(kBSpline, kNormal, 4),
            (std::vector<Indices>{{0, 0, 0, 1}, {0, 0, 1, 2}, {0, 1, 2, 3}, {1, 2, 3, 3}, {2, 3, 3, 3}}));
  // Breaking restarts the spline after four points, so the fifth is clamped on its own and its
  // last piece repeats index 4.
  EXPECT_EQ(Pieces(kBSpline, kBreak, 5).back(), (Indices{4, 4, 4, 4}));
  EXPECT_EQ(Pieces(kBSpline, kLoop, 3).back(), (Indices{2, 0, 1, 2}));
}

TEST(LineNodeTest, DrawRectCoversThePointsHiddenOnesIncluded) {
  CLineNode line(0, 0, 0, kLinear, kNormal, 0xFF000000u, false, 1);
  line.Reset();
  CRect rect;
  line.GetDrawRect(&rect);
  EXPECT_TRUE(rect.IsEmpty());

  AddStarted<CNode>(line, "a", 10, 20, 0);
  // Added without a Start call, so this point stays hidden but still has to widen the rectangle.
  auto hidden = std::make_unique<CNode>(30, 5, 1);
  hidden->SetPosition(30.7, 5.2);
  line.AddChildByPath("b", std::move(hidden));
  line.GetDrawRect(&rect);
  // The fraction is dropped, then the box reaches 2 before the smallest and 3 past the largest
  // coordinate: 10 - 2, 5 - 2, 30 + 3, 20 + 3.
  EXPECT_EQ(rect, (CRect{8, 3, 33, 23}));
  std::int32_t w = 0;
  std::int32_t h = 0;
  line.GetSize(&w, &h);
  EXPECT_EQ(w, 25);
  EXPECT_EQ(h, 20);

  // A curve reports this fixed huge area even with no children.
  CLineNode hermite(0, 0, 0, kHermite, kNormal, 0xFF000000u, true, 1);
  hermite.GetDrawRect(&rect);
  EXPECT_EQ(rect, (CRect{-32768, -32768, 32768, 32768}));
}

TEST(LineNodeTest, PointsDrawWithTheColourAlphaWeighedByOpacity) {
  CPixelBuffer target;
  ASSERT_EQ(target.CreateFilled(8, 8, 0xFF000000u), 0);
  CLineNode line(0, 0, 0, kPoint, kNormal, 0xC8FFFFFFu, true, 1);
  line.Reset();
  line.Start();
  line.SetOpacity(0.5);
  const CTransform2D identity;
  const CRect clip{0, 0, 8, 8};
  line.DrawSelf(target, identity, clip, 1);
  EXPECT_EQ(target.Row(0)[0], 0xFF000000u) << "nothing without children";

  AddStarted<CNode>(line, "p", 2, 3, 0);
  auto hidden = std::make_unique<CNode>(5, 5, 1);
  line.AddChildByPath("q", std::move(hidden));
  line.DrawSelf(target, identity, clip, 1);
  // Alpha 200 at opacity 0.5 draws with alpha 100.
  CPixelBuffer expected;
  ASSERT_EQ(expected.CreateFilled(8, 8, 0xFF000000u), 0);
  // The expected pixel goes through the same blend operator, so the test checks the alpha 0x64
  // (100) without repeating the blend's rounding.
  BlendPixel(&clip, expected, GetBlendOperatorForTarget(1, 1), 2, 3, 0x64FFFFFFu);
  EXPECT_EQ(target.Row(3)[2], expected.Row(3)[2]);
  EXPECT_EQ(target.Row(5)[5], 0xFF000000u) << "a hidden point is skipped";
}
