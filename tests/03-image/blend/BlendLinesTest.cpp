/*
 * Checks which pixels the line and curve routines touch and with what alpha. The line tests hand a
 * RecordingOperator to the routine and compare its calls, gathered by pixel, with a hand-written
 * map, so a wrong pixel, a missing one and a wrong alpha all fail the same comparison. The curve
 * tests pass a draw kind and a blend mode instead of an operator, so they read the finished
 * buffer. Calls pile up in a recorder across draws, which is why a check that needs a fresh count
 * makes a new one.
 */
#include <gtest/gtest.h>

#include <set>

#include "03-image/blend/BlendLines.h"
#include "03-image/blend/BlendMode.h"
#include "03-image/blend/BlendOperatorSet.h"
#include "03-image/core/PixelBuffer.h"
#include "tests/03-image/blend/RecordingOperator.h"

namespace {

using PixelAlphas = std::map<std::pair<int, int>, int>;

// The fill is zero in all four bytes, so a pixel that is nonzero later was written by the drawing
// under test.
CPixelBuffer Blank(int width, int height) {
  CPixelBuffer buffer;
  buffer.CreateFilled(width, height, 0);
  return buffer;
}

TEST(BlendLinesTest, AliasedLinesRoundTheirEnds) {
  struct Case {
    float x0, y0, x1, y1;
    PixelAlphas expected;
  };
  // The alpha 200 is the top byte 0xC8 of the colour drawn below. The last row has one pixel for
  // each column from 2 to 9 while y falls from 4 to 1.
  const Case cases[] = {
      {0.1f, 0.1f, 0.3f, 0.4f, {{{0, 0}, 200}}},                 // one point: the horizontal branch
      {0.4f, 0.4f, 0.6f, 0.6f, {{{0, 0}, 200}, {{1, 1}, 200}}},  // diagonal
      {5.0f, 0.4f, 6.0f, 1.3f, {{{5, 0}, 200}, {{6, 1}, 200}}},  // diagonal
      {5.0f, 0.2f, 5.4f, 1.1f, {{{5, 0}, 200}, {{5, 1}, 200}}},  // vertical
      {9.0f,
       1.0f,
       2.0f,
       4.0f,  // shallow, drawn from its left end
       {{{2, 4}, 200},
        {{3, 3}, 200},
        {{4, 3}, 200},
        {{5, 3}, 200},
        {{6, 2}, 200},
        {{7, 2}, 200},
        {{8, 1}, 200},
        {{9, 1}, 200}}},
  };
  for (const Case& c : cases) {
    CPixelBuffer buffer = Blank(12, 8);
    RecordingOperator op;
    DrawBlendLine(op, buffer, c.x0, c.y0, c.x1, c.y1, nullptr, 0xC8123456u);
    EXPECT_EQ(op.AlphaByPixel(buffer), c.expected) << c.x0 << "," << c.y0 << " " << c.x1 << "," << c.y1;
    // The map above compares only positions and alphas; the colour handed to the operator needs
    // its own check on each call.
    for (const RecordingOperator::Call& call : op.calls) {
      EXPECT_EQ(call.src, 0x00123456u);  // the colour's RGB with alpha byte 0
    }
  }
}

TEST(BlendLinesTest, AntialiasedLinesSplitEachStep) {
  CPixelBuffer buffer = Blank(16, 16);
  RecordingOperator op;
  // Rounded ends (0, 1) and (10, 11): 45 degrees, drawn as a shallow line with two pixels per column.
  DrawBlendLineAntialiased(nullptr, op, buffer, 0.3f, 0.5f, 10.3f, 10.5f, 0xC8FFFFFFu);
  // The recorder's map has one entry per pixel, so a count of 2 in a column means two different
  // pixels, not one pixel blended twice.
  std::map<int, int> perColumn;
  std::map<int, int> visits;
  for (const auto& [pixel, alpha] : op.AlphaByPixel(buffer)) {
    perColumn[pixel.first] += alpha;
    ++visits[pixel.first];
  }
  // Both ends are drawn: x runs from 0 to 10, which makes 11 columns.
  ASSERT_EQ(perColumn.size(), 11u);
  for (const auto& [column, sum] : perColumn) {
    EXPECT_EQ(sum, 200) << column;
    EXPECT_EQ(visits[column], 2) << column;
  }
  // Column 0: Y = 78643, k = 1, f = 51: (0, 1) gets (51 * 201) >> 8 = 40, (0, 0) the other 160.
  const PixelAlphas alphas = op.AlphaByPixel(buffer);
  // Y is in 1/65536 of a pixel: 78643 = 65536 + 13107, so k = 1 and f = 13107 >> 8 = 51. The
  // second pixel gets the remainder, 200 - 40, which keeps the column's sum exact despite the
  // rounding.
  EXPECT_EQ(alphas.at({0, 1}), 40);
  EXPECT_EQ(alphas.at({0, 0}), 160);

  // Exactly horizontal and vertical lines are solid; a float extent of 0 with distinct rounded ends draws nothing.
  RecordingOperator solid;
  DrawBlendLineAntialiased(nullptr, solid, buffer, 1.2f, 3.0f, 4.4f, 3.0f, 0x64000000u);
  EXPECT_EQ(solid.AlphaByPixel(buffer), (PixelAlphas{{{1, 3}, 100}, {{2, 3}, 100}, {{3, 3}, 100}, {{4, 3}, 100}}));
  RecordingOperator point;
  // Both ends round to (2, 2) and nothing is drawn, whereas the aliased routine draws its single
  // point in the first case of the test above.
  DrawBlendLineAntialiased(nullptr, point, buffer, 2.2f, 2.0f, 2.4f, 2.3f, 0x64000000u);
  EXPECT_TRUE(point.calls.empty());
}

TEST(BlendLinesTest, WideLinesAddTheNeighbourAcrossTheLine) {
  struct Case {
    float x0, y0, x1, y1;
    PixelAlphas expected;
  };
  // The second pixel lies below for horizontal and shallow lines and to the right for vertical and
  // 45 degree ones. In the last row that neighbour would be column 8 of a picture 8 wide, so only
  // column 7 remains.
  const Case cases[] = {
      {1.0f, 1.0f, 3.0f, 1.0f, {{{1, 1}, 90}, {{2, 1}, 90}, {{3, 1}, 90}, {{1, 2}, 90}, {{2, 2}, 90}, {{3, 2}, 90}}},
      {2.0f, 0.0f, 2.0f, 1.0f, {{{2, 0}, 90}, {{3, 0}, 90}, {{2, 1}, 90}, {{3, 1}, 90}}},  // vertical
      {0.0f, 0.0f, 1.0f, 1.0f, {{{0, 0}, 90}, {{1, 0}, 90}, {{1, 1}, 90}, {{2, 1}, 90}}},  // 45 degrees
      {0.0f,
       5.0f,
       3.0f,
       6.0f,  // shallow
       {{{0, 5}, 90},
        {{0, 6}, 90},
        {{1, 5}, 90},
        {{1, 6}, 90},
        {{2, 6}, 90},
        {{2, 7}, 90},
        {{3, 6}, 90},
        {{3, 7}, 90}}},
      {7.0f, 7.0f, 7.0f, 6.0f, {{{7, 6}, 90}, {{7, 7}, 90}}},  // the neighbour column lies outside the picture
  };
  for (const Case& c : cases) {
    CPixelBuffer buffer = Blank(8, 8);
    RecordingOperator op;
    DrawBlendLineWide(op, buffer, c.x0, c.y0, c.x1, c.y1, nullptr, 0x5A000000u);
    EXPECT_EQ(op.AlphaByPixel(buffer), c.expected) << c.x0 << "," << c.y0 << " " << c.x1 << "," << c.y1;
    // A map keyed by pixel would hide a second blend of the same pixel, so the raw number of calls
    // is compared too.
    EXPECT_EQ(op.calls.size(), c.expected.size());  // no pixel blended twice
  }
}

TEST(BlendLinesTest, TransparentColoursAndOutsidePixelsDrawNothing) {
  CPixelBuffer buffer = Blank(8, 8);
  RecordingOperator op;
  BlendPixel(nullptr, buffer, op, 3, 3, 0x00FFFFFFu);
  // Columns run from 0 to 7, so x = 8 is the first one outside.
  BlendPixel(nullptr, buffer, op, 8, 3, 0xFFFFFFFFu);
  // The right edge is exclusive: x = 3 is refused below, while (2, 2) is drawn by the last call.
  const CRect clip{0, 0, 3, 3};
  BlendPixel(&clip, buffer, op, 3, 2, 0xFFFFFFFFu);
  DrawBlendLine(op, buffer, 0, 0, 7, 7, nullptr, 0x00FFFFFFu);
  DrawBlendLineAntialiased(nullptr, op, buffer, 0, 0, 7, 5, 0x00FFFFFFu);
  // One recorder serves the five calls above, so this must come before the call that does draw.
  EXPECT_TRUE(op.calls.empty());
  BlendPixel(&clip, buffer, op, 2, 2, 0x7FFFFFFFu);
  EXPECT_EQ(op.AlphaByPixel(buffer), (PixelAlphas{{{2, 2}, 127}}));
}

TEST(BlendLinesTest, CurvesDrawThirtyTwoSegments) {
  // All control points equal: 32 one-pixel segments on the same pixel, each adding 1.
  for (const bool antialias : {false, true}) {
    CPixelBuffer buffer = Blank(8, 8);
    const CPoint2 p(3.2, 4.1);
    // The one buffer is carried through the three curves, so their counts add up: 32, 64 and 96,
    // or 0x20, 0x40 and 0x60 in each channel.
    DrawBezierCurve(p, p, p, p, buffer, antialias, kDrawKindKernels, kBlendAdd, 0xFF010101u, nullptr);
    EXPECT_EQ(buffer.Row(4)[3], 0x00202020u) << antialias;
    DrawHermiteCurve(p, CPoint2(0, 0), p, CPoint2(0, 0), buffer, antialias, kDrawKindKernels, kBlendAdd, 0xFF010101u,
                     nullptr);
    EXPECT_EQ(buffer.Row(4)[3], 0x00404040u) << antialias;
    DrawBSplineCurve(p, p, p, p, buffer, antialias, kDrawKindKernels, kBlendAdd, 0xFF010101u, nullptr);
    EXPECT_EQ(buffer.Row(4)[3], 0x00606060u) << antialias;  // the weights sum to 1
  }
}

TEST(BlendLinesTest, CurvesRunFromEndToEnd) {
  CPixelBuffer buffer = Blank(40, 40);
  DrawBezierCurve(CPoint2(2, 2), CPoint2(30, 2), CPoint2(2, 30), CPoint2(36, 36), buffer, false, kDrawKindKernels,
                  kBlendNormal, 0xFFFFFFFFu, nullptr);
  EXPECT_EQ(buffer.Row(2)[2], 0x00FFFFFFu);  // the mode keeps the destination's alpha
  EXPECT_EQ(buffer.Row(36)[36], 0x00FFFFFFu);
  // Hermite with zero tangents is the straight line between its ends.
  CPixelBuffer hermite = Blank(40, 40);
  // From (1, 1) to (31, 16) the slope is 15 / 30, so the ideal line satisfies 2y = x + 1; the
  // tolerance of 2 below allows one row of deviation.
  DrawHermiteCurve(CPoint2(1, 1), CPoint2(0, 0), CPoint2(31, 16), CPoint2(0, 0), hermite, false, kDrawKindOver,
                   kBlendMultiply, 0xFF0000FFu, nullptr);
  // A set ignores how many pixels a column holds; 31 entries from 1 to 31 prove that no column was
  // skipped between segments.
  std::set<int> columns;
  for (int y = 0; y < 40; ++y) {
    for (int x = 0; x < 40; ++x) {
      if (hermite.Row(y)[x] != 0) {
        EXPECT_EQ(hermite.Row(y)[x], 0xFF0000FFu);  // draw kind 3: source-over, the mode unused
        EXPECT_LE(std::abs(2 * y - (x + 1)), 2) << x << "," << y;
        columns.insert(x);
      }
    }
  }
  EXPECT_EQ(columns.size(), 31u);
  EXPECT_EQ(*columns.begin(), 1);
  EXPECT_EQ(*columns.rbegin(), 31);
}

}  // namespace
