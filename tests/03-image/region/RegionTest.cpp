// Pixel regions: the shapes' pixel rules, the combinations, scaling, frames and drawing into masks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "03-image/core/PixelBuffer.h"
#include "03-image/region/CRegion.h"
#include "03-image/region/CRegionUnion.h"
#include "03-image/region/RegionPaint.h"
#include "03-image/region/RegionShapes.h"

namespace {

// Far beyond every shape of these tests.
const CRect kAll{-100000, -100000, 100000, 100000};

std::int64_t PixelCount(const CRegion& region) {
  std::int64_t count = 0;
  for (const CRegion::Band& band : region.GetBands()) {
    for (const CRegion::Span& span : band.spans) {
      count += static_cast<std::int64_t>(band.bottom - band.top) * (span.right - span.left);
    }
  }
  return count;
}

// The region as a picture of 0 and 1, row by row, within (0, 0, width, height).
std::vector<std::string> Rows(const CRegion& region, int width, int height) {
  std::vector<std::string> rows;
  for (int y = 0; y < height; ++y) {
    std::string row;
    for (int x = 0; x < width; ++x) {
      row += region.Contains(x, y) ? '#' : '.';
    }
    rows.push_back(row);
  }
  return rows;
}

bool SameBands(const CRegion& a, const CRegion& b) {
  if (a.GetBands().size() != b.GetBands().size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.GetBands().size(); ++i) {
    const CRegion::Band& x = a.GetBands()[i];
    const CRegion::Band& y = b.GetBands()[i];
    if (x.top != y.top || x.bottom != y.bottom || x.spans != y.spans) {
      return false;
    }
  }
  return true;
}

TEST(RegionTest, RectanglesAreHalfOpen) {
  const CRegion r(CRect{2, 3, 6, 5});
  EXPECT_EQ(r.GetBox(), (CRect{2, 3, 6, 5}));
  EXPECT_TRUE(r.Contains(2, 3));
  EXPECT_TRUE(r.Contains(5, 4));
  EXPECT_FALSE(r.Contains(6, 4));
  EXPECT_FALSE(r.Contains(5, 5));
  EXPECT_EQ(PixelCount(r), 8);
  EXPECT_TRUE(CRegion(CRect{4, 4, 4, 9}).IsEmpty());
  EXPECT_EQ(CRegion().GetBox(), CRect{});
}

TEST(RegionTest, EllipseAndRoundRectCoverPixelCentres) {
  EXPECT_EQ(Rows(MakeEllipticRegion(CRect{0, 0, 8, 6}, kAll), 8, 6),
            (std::vector<std::string>{"..####..", ".######.", "########", "########", ".######.", "..####.."}));
  // Square corners when the corner ellipse is 0; a corner ellipse larger than the rectangle is the ellipse.
  EXPECT_TRUE(SameBands(MakeRoundRectRegion(CRect{1, 1, 9, 7}, 0, 0, kAll), CRegion(CRect{1, 1, 9, 7})));
  EXPECT_TRUE(
      SameBands(MakeRoundRectRegion(CRect{0, 0, 8, 6}, 100, 100, kAll), MakeEllipticRegion(CRect{0, 0, 8, 6}, kAll)));
  EXPECT_EQ(
      Rows(MakeRoundRectRegion(CRect{0, 0, 10, 6}, 4, 4, kAll), 10, 6),
      (std::vector<std::string>{".########.", "##########", "##########", "##########", "##########", ".########."}));
  EXPECT_TRUE(MakeEllipticRegion(CRect{5, 5, 5, 9}, kAll).IsEmpty());
}

TEST(RegionTest, PolygonsFillByTheWindingRule) {
  // A square polygon covers the same pixels as the rectangle.
  const std::vector<CRegionPoint> square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  EXPECT_TRUE(SameBands(MakePolygonRegion(square, kAll), CRegion(CRect{0, 0, 10, 10})));
  // A pentagram: its centre is wound twice and stays filled.
  const std::vector<CRegionPoint> star = {{50, 0}, {79, 90}, {2, 35}, {97, 35}, {21, 90}};
  const CRegion filled = MakePolygonRegion(star, kAll);
  EXPECT_TRUE(filled.Contains(50, 50));
  EXPECT_TRUE(filled.Contains(50, 5));
  EXPECT_FALSE(filled.Contains(50, 85));
  // The same loop drawn twice the other way round cancels itself out.
  const std::vector<CRegionPoint> back = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}, {0, 10}, {10, 10}, {10, 0}};
  EXPECT_TRUE(MakePolygonRegion(back, kAll).IsEmpty());
  EXPECT_TRUE(MakePolygonRegion(std::vector<CRegionPoint>{{0, 0}, {5, 5}}, kAll).IsEmpty());
  // A triangle's slanted side: pixel centres left of it.
  EXPECT_EQ(Rows(MakePolygonRegion(std::vector<CRegionPoint>{{0, 0}, {4, 4}, {0, 4}}, kAll), 4, 4),
            (std::vector<std::string>{"....", "#...", "##..", "###."}));
}

TEST(RegionTest, MakersKeepToTheClip) {
  const CRect clip{0, 0, 10, 8};
  // Far-away corners cost no more than the clip's rows.
  const std::vector<CRegionPoint> huge = {
      {-2000000000, -2000000000}, {2000000000, -2000000000}, {2000000000, 2000000000}, {-2000000000, 2000000000}};
  EXPECT_TRUE(SameBands(MakePolygonRegion(huge, clip), CRegion(clip)));
  EXPECT_TRUE(
      SameBands(MakeEllipticRegion(CRect{-2000000000, -2000000000, 2000000000, 2000000000}, clip), CRegion(clip)));
  EXPECT_EQ(MakeEllipticRegion(CRect{0, 0, 20, 16}, clip).GetBox(), clip);
  EXPECT_TRUE(MakeRoundRectRegion(CRect{20, 20, 30, 30}, 4, 4, clip).IsEmpty());
  EXPECT_TRUE(MakePolygonRegion(huge, CRect{}).IsEmpty());
}

TEST(RegionTest, CombinationsAndTheirCanonicalForm) {
  const CRegion a(CRect{0, 0, 4, 4});
  const CRegion b(CRect{2, 2, 6, 6});
  const struct {
    CRegion::Mode mode;
    std::int64_t pixels;
  } cases[] = {
      {CRegion::Mode::kAnd, 4}, {CRegion::Mode::kOr, 28}, {CRegion::Mode::kXor, 24}, {CRegion::Mode::kDiff, 12}};
  for (const auto& c : cases) {
    EXPECT_EQ(PixelCount(CRegion::Combine(a, b, c.mode)), c.pixels) << static_cast<int>(c.mode);
  }
  // Neighbours merge: two halves make the same bands as the whole.
  CRegion halves(CRect{0, 0, 5, 8});
  halves.UniteWith(CRegion(CRect{5, 0, 9, 8}));
  halves.UniteWith(CRegion(CRect{0, 8, 9, 10}));
  EXPECT_TRUE(SameBands(halves, CRegion(CRect{0, 0, 9, 10})));
  EXPECT_EQ(halves.GetRectCount(), 1u);
  CRegion hole(CRect{0, 0, 9, 9});
  hole.Subtract(CRegion(CRect{3, 3, 6, 6}));
  EXPECT_EQ(hole.GetBands().size(), 3u);
  EXPECT_FALSE(hole.Contains(4, 4));
  EXPECT_EQ(hole.GetBox(), (CRect{0, 0, 9, 9}));
}

// A union built in one pass holds exactly the pixels that uniting the shapes one by one gives, kept to its area, in
// the same canonical bands; the ellipses it takes without regions of their own are the elliptic regions' pixels.
TEST(RegionTest, AOnePassUnionEqualsUnitingOneByOne) {
  CRegion twoSpans(CRect{0, 0, 3, 10});
  twoSpans.UniteWith(CRegion(CRect{5, 2, 9, 6}));
  const std::vector<CRegionPoint> star = {{20, 0}, {26, 38}, {0, 12}, {40, 12}, {14, 38}};
  const CRect area{-5, -5, 45, 45};
  const struct {
    const char* name;
    std::vector<CRegion> shapes;
    std::vector<CRect> ellipses;
  } cases[] = {
      {"nothing", {}, {}},
      {"one rectangle", {CRegion(CRect{2, 3, 7, 9})}, {}},
      {"touching rectangles join",
       {CRegion(CRect{0, 0, 5, 4}), CRegion(CRect{5, 0, 9, 4}), CRegion(CRect{0, 4, 9, 6})},
       {}},
      {"spans bridged and swallowed",
       {twoSpans, CRegion(CRect{2, 3, 6, 4}), CRegion(CRect{-1, 5, 12, 6}), CRegion(CRect{4, 8, 5, 9})},
       {}},
      {"a star with holes and rectangles over it", {MakePolygonRegion(star, kAll), CRegion(CRect{18, 14, 22, 30})}, {}},
      {"cut to the area", {CRegion(CRect{-50, -50, 100, 0}), CRegion(CRect{40, 40, 60, 60})}, {{-20, 30, 20, 70}}},
      {"puffs round an ellipse",
       {},
       {{10, 10, 30, 30}, {0, 14, 14, 26}, {26, 14, 40, 26}, {14, 0, 26, 14}, {14, 26, 26, 40}, {20, 20, 21, 21}}},
      {"ellipses and shapes", {twoSpans, MakePolygonRegion(star, kAll)}, {{30, 0, 44, 9}, {1, 1, 4, 40}}},
  };
  for (const auto& c : cases) {
    CRegionUnion onePass(area);
    CRegion oneByOne;
    for (const CRegion& shape : c.shapes) {
      onePass.Add(shape);
      oneByOne.UniteWith(shape);
    }
    for (const CRect& ellipse : c.ellipses) {
      AddEllipticRows(ellipse, kAll, onePass);
      oneByOne.UniteWith(MakeEllipticRegion(ellipse, kAll));
    }
    const CRegion expected = CRegion::Combine(oneByOne, CRegion(area), CRegion::Mode::kAnd);
    const CRegion made = onePass.Finish();
    EXPECT_TRUE(SameBands(made, expected)) << c.name << "\n"
                                           << ::testing::PrintToString(Rows(made, 45, 45)) << "\nnot\n"
                                           << ::testing::PrintToString(Rows(expected, 45, 45));
    EXPECT_TRUE(onePass.Finish().IsEmpty()) << c.name << ": a finished union starts again empty";
  }
}

TEST(RegionTest, ScalingMapsEveryRectangle) {
  EXPECT_TRUE(SameBands(CRegion(CRect{2, 4, 22, 14}).Scaled(0.5f, 0.5f), CRegion(CRect{1, 2, 11, 7})));
  EXPECT_TRUE(SameBands(CRegion(CRect{1, 1, 3, 3}).Scaled(2.0f, 3.0f), CRegion(CRect{2, 3, 6, 9})));
  // A one-row band that rounds to nothing drops out.
  CRegion thin(CRect{0, 0, 10, 1});
  thin.UniteWith(CRegion(CRect{0, 1, 4, 2}));
  EXPECT_TRUE(SameBands(thin.Scaled(0.5f, 0.5f), CRegion(CRect{0, 0, 5, 1})));
  // Halving a doubled ellipse keeps its box.
  EXPECT_EQ(MakeEllipticRegion(CRect{0, 0, 200, 120}, kAll).Scaled(0.5f, 0.5f).GetBox(), (CRect{0, 0, 100, 60}));
  // Factors that are not finite and positive: nothing, rather than bands turned inside out or spread to the ends of
  // the range.
  const CRegion across(CRect{-5, -5, 5, 5});
  for (const float bad :
       {0.0f, -1.0f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
    EXPECT_TRUE(across.Scaled(bad, 1.0f).IsEmpty()) << bad;
    EXPECT_TRUE(across.Scaled(1.0f, bad).IsEmpty()) << bad;
  }
}

TEST(RegionTest, FramesLieInsideTheRegion) {
  const CRegion frame = CRegion(CRect{0, 0, 10, 10}).Frame(2, 1);
  EXPECT_EQ(PixelCount(frame), 100 - 6 * 8);
  EXPECT_TRUE(frame.Contains(1, 5));
  EXPECT_FALSE(frame.Contains(2, 5));
  EXPECT_TRUE(frame.Contains(5, 0));
  EXPECT_FALSE(frame.Contains(5, 1));
  // Too thick to leave a core: the whole region.
  EXPECT_TRUE(SameBands(CRegion(CRect{0, 0, 3, 3}).Frame(2, 2), CRegion(CRect{0, 0, 3, 3})));
  // An ellipse's one-pixel frame is a closed ring.
  const CRegion ellipse = MakeEllipticRegion(CRect{0, 0, 40, 40}, kAll);
  const CRegion ring = ellipse.Frame(1, 1);
  EXPECT_FALSE(ring.Contains(20, 20));
  EXPECT_TRUE(ring.Contains(0, 20));
  EXPECT_TRUE(ring.Contains(20, 39));
  EXPECT_TRUE(CRegion::Combine(ring, ellipse, CRegion::Mode::kDiff).IsEmpty());
}

TEST(RegionTest, FillsAndPenStrokesStayInsideThePicture) {
  CPixelBuffer mask;
  ASSERT_EQ(mask.CreateFilled(8, 6, 0), 0);
  FillRegion(mask, CRegion(CRect{-5, 4, 100, 100}), 7);
  FillRegion(mask, MakeEllipticRegion(CRect{-1000, -1000, -10, -10}, kAll), 9);
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 8; ++x) {
      EXPECT_EQ(mask.Row(y)[x], y >= 4 ? 7u : 0u) << x << "," << y;
    }
  }
  CPixelBuffer pen;
  ASSERT_EQ(pen.CreateFilled(20, 20, 0), 0);
  DrawPenLine(pen, 5, 4, 10, 16, 10, 4);
  EXPECT_EQ(pen.Row(10)[10], 5u);
  EXPECT_EQ(pen.Row(8)[10], 5u);
  EXPECT_EQ(pen.Row(10)[2], 5u);  // the round end reaches 2 beyond the start
  EXPECT_EQ(pen.Row(10)[0], 0u);
  EXPECT_EQ(pen.Row(6)[10], 0u);
  DrawPenLine(pen, 9, -40, -40, 60, 60, 1);
  EXPECT_EQ(pen.Row(3)[3], 9u);
}

TEST(RegionTest, PenStrokesFromFarOutEndsOrOfHugeWidths) {
  const struct {
    std::int32_t x0, y0, x1, y1, width;
    int pixels;  // how many of the 12 x 12 pixels it covers
  } cases[] = {
      {INT32_MAX, 5, INT32_MIN, 5, 2, 2 * 12},  // across the picture, from one end of the range to the other
      {5, INT32_MIN, 5, INT32_MAX, 3, 4 * 12},
      {10, 10, 10, 10, INT32_MAX, 12 * 12},  // a dot wider than everything
  };
  for (const auto& c : cases) {
    CPixelBuffer pen;
    ASSERT_EQ(pen.CreateFilled(12, 12, 0), 0);
    DrawPenLine(pen, 6, c.x0, c.y0, c.x1, c.y1, c.width);
    int covered = 0;
    for (int y = 0; y < 12; ++y) {
      covered += static_cast<int>(std::count(pen.Row(y), pen.Row(y) + 12, 6u));
    }
    EXPECT_EQ(covered, c.pixels) << c.x0 << "," << c.y0 << " width " << c.width;
  }
}

}  // namespace
