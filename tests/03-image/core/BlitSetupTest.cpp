#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "03-image/core/BlitSetup.h"
#include "03-image/core/PixelBuffer.h"

namespace {

CPixelBuffer Buffer(int w, int h) {
  CPixelBuffer b;
  b.CreateFilled(w, h, 0);
  return b;
}

TEST(BlitSetupTest, ClipBlitRectsTable) {
  const CPixelBuffer dst = Buffer(20, 20);
  const CPixelBuffer src = Buffer(10, 4);
  const CRect part{2, 2, 4, 4};
  const CRect clip{0, 0, 3, 20};
  const CRect away{50, 50, 60, 60};
  struct Case {
    const char* name;
    const CRect* clip;
    int x, y;
    const CRect* srcRect;
    bool visible;
    CRect dst, src;
  };
  const Case cases[] = {
      {"left overhang", nullptr, -5, 3, nullptr, true, {0, 3, 5, 7}, {5, 0, 10, 4}},
      {"source part lands at (x, y)", nullptr, 0, 0, &part, true, {0, 0, 2, 2}, {2, 2, 4, 4}},
      {"clip", &clip, 1, 1, nullptr, true, {1, 1, 3, 5}, {0, 0, 2, 4}},
      {"bottom right", nullptr, 15, 18, nullptr, true, {15, 18, 20, 20}, {0, 0, 5, 2}},
      {"clip elsewhere", &away, 0, 0, nullptr, false, {}, {}},
      {"source part outside the source", nullptr, 0, 0, &away, false, {}, {}},
      {"beyond the right edge", nullptr, 20, 0, nullptr, false, {}, {}},
      {"far away", nullptr, INT_MAX, INT_MIN, nullptr, false, {}, {}},
      {"far left", nullptr, INT_MIN, 0, nullptr, false, {}, {}},
  };
  for (const Case& c : cases) {
    CRect d{-1, -1, -1, -1};
    CRect s{-1, -1, -1, -1};
    EXPECT_EQ(ClipBlitRects(dst, c.clip, c.x, c.y, src, c.srcRect, d, s), c.visible) << c.name;
    if (c.visible) {
      EXPECT_EQ(d, c.dst) << c.name;
      EXPECT_EQ(s, c.src) << c.name;
    }
  }
}

TEST(BlitSetupTest, BlitPointersAndSkips) {
  CPixelBuffer dst = Buffer(20, 10);
  const CPixelBuffer src = Buffer(8, 6);
  const BlitPointers p = GetBlitPointers(CRect{4, 3, 7, 5}, CRect{1, 2, 4, 4}, dst, src);
  EXPECT_EQ(p.dstPixel, dst.GetPixels() + 3 * 20 + 4);
  EXPECT_EQ(p.srcPixel, src.GetPixels() + 2 * 8 + 1);
  EXPECT_EQ(p.dstSkip, 17);
  EXPECT_EQ(p.srcSkip, 5);
}

// Source columns the nearest kernel samples for each destination column of the setup.
std::vector<int> NearestColumns(const StretchSetup& s) {
  std::vector<int> columns;
  for (int i = 0; i < s.dstRect.right - s.dstRect.left; ++i) {
    columns.push_back(s.srcRect.left + ((s.startX + i * s.stepX) >> 16));
  }
  return columns;
}

TEST(BlitSetupTest, StretchNearestTable) {
  const CPixelBuffer dst4 = Buffer(4, 1);
  const CPixelBuffer src2 = Buffer(2, 1);
  StretchSetup s;
  ASSERT_TRUE(SetupStretchNearest(nullptr, nullptr, dst4, src2, nullptr, s));
  EXPECT_EQ(s.stepX, 32767);
  EXPECT_EQ(s.startX, 16383);
  EXPECT_EQ(s.dstRect, (CRect{0, 0, 4, 1}));
  EXPECT_EQ(NearestColumns(s), (std::vector<int>{0, 0, 1, 1}));
  EXPECT_EQ(s.stepY, 65535);
  EXPECT_EQ(s.startY >> 16, 0);

  // Narrower than one pixel: no steps, the first column of the source rectangle.
  const CPixelBuffer src4 = Buffer(4, 1);
  const CRectF sliver{0.2, 0, 0.9, 1};
  const CRect right{2, 0, 4, 1};
  ASSERT_TRUE(SetupStretchNearest(&sliver, &right, dst4, src4, nullptr, s));
  EXPECT_EQ(s.stepX, 0);
  EXPECT_EQ(s.startX, 0);
  EXPECT_EQ(s.dstRect, (CRect{0, 0, 1, 1}));
  EXPECT_EQ(s.srcRect.left, 2);

  // A source rectangle hanging over the source's left edge: only the part over the source is drawn.
  const CPixelBuffer dst40 = Buffer(40, 1);
  const CPixelBuffer src10 = Buffer(10, 1);
  const CRect overhang{-10, 0, 10, 1};
  const CRectF wide{0, 0, 40, 1};
  ASSERT_TRUE(SetupStretchNearest(&wide, &overhang, dst40, src10, nullptr, s));
  EXPECT_EQ(s.dstRect, (CRect{20, 0, 40, 1}));
  EXPECT_EQ(s.srcRect.left, 0);
  const std::vector<int> columns = NearestColumns(s);
  EXPECT_EQ(columns.front(), 0);
  EXPECT_EQ(columns.back(), 9);

  // Doubling a 10 x 10 picture, clipped to its lower right quarter.
  const CPixelBuffer dst10 = Buffer(10, 10);
  const CPixelBuffer picture = Buffer(10, 10);
  const CRectF doubled{0, 0, 20, 20};
  const CRect clip{5, 5, 10, 10};
  ASSERT_TRUE(SetupStretchNearest(&doubled, nullptr, dst10, picture, &clip, s));
  EXPECT_EQ(s.dstRect, clip);
  EXPECT_EQ(s.srcRect.left, 2);
  EXPECT_EQ(s.startX, 49146);
  EXPECT_EQ(NearestColumns(s), (std::vector<int>{2, 3, 3, 4, 4}));
  EXPECT_EQ(s.startY >> 16, 2);
}

// Source rectangles hanging over each edge of a picture, stretched by scales that are not whole (nor binary
// fractions: their rounding errors put a place a hair before a pixel's edge), at fractional places and under clips:
// every column and row the nearest setup samples lies on the picture, inside the source rectangle.
TEST(BlitSetupTest, StretchNearestSamplesStayOnThePicture) {
  const CPixelBuffer dst = Buffer(80, 80);
  const CPixelBuffer picture = Buffer(24, 13);
  const CRect overhangs[] = {{0, -5, 24, 13}, {-5, 0, 24, 13}, {-3, -4, 30, 20}, {2, 3, 29, 17}};
  const CRect clip{0, 0, 80, 80};
  const CRect partClip{3, 5, 61, 58};
  for (const CRect& part : overhangs) {
    for (double scale : {0.3, 0.61, 0.7, 1.1, 1.37, 1.5, 2.3, 3.3}) {
      for (double at : {0.0, 0.25, 0.3, 0.5}) {
        for (const CRect* c : {&clip, &partClip}) {
          const CRectF place{at, at, at + (part.right - part.left) * scale, at + (part.bottom - part.top) * scale};
          StretchSetup s;
          if (!SetupStretchNearest(&place, &part, dst, picture, c, s)) {
            continue;
          }
          const std::vector<int> columns = NearestColumns(s);
          const int rows = s.dstRect.bottom - s.dstRect.top;
          const std::string where = "part " + std::to_string(part.left) + "," + std::to_string(part.top) + " scale " +
                                    std::to_string(scale) + " at " + std::to_string(at);
          EXPECT_GE(columns.front(), std::max(part.left, 0)) << where;
          EXPECT_LT(columns.back(), std::min(part.right, 24)) << where;
          EXPECT_GE(s.startY >> 16, std::max(part.top, 0)) << where;
          EXPECT_LT((s.startY + std::int64_t{rows - 1} * s.stepY) >> 16, std::min(part.bottom, 13)) << where;
        }
      }
    }
  }
}

TEST(BlitSetupTest, StretchBilinearAlignsUnscaledPixels) {
  const CPixelBuffer dst = Buffer(20, 20);
  const CPixelBuffer src = Buffer(8, 8);
  const CRect part{2, 1, 6, 5};
  const CRectF place{10, 10, 14, 14};
  StretchSetup s;
  ASSERT_TRUE(SetupStretchBilinear(&place, &part, dst, src, nullptr, s));
  EXPECT_EQ(s.stepX, 65536);
  EXPECT_EQ(s.stepY, 65536);
  EXPECT_EQ(s.startX, 2 * 65536);
  EXPECT_EQ(s.startY, 1 * 65536);
  EXPECT_EQ(s.dstRect, (CRect{10, 10, 14, 14}));
  EXPECT_EQ(s.srcRect, (CRect{2, 1, 6, 5}));

  // Doubling: the first centre lies a quarter pixel before the first source centre.
  const CRectF doubled{0, 0, 16, 16};
  ASSERT_TRUE(SetupStretchBilinear(&doubled, nullptr, dst, src, nullptr, s));
  EXPECT_EQ(s.stepX, 32768);
  EXPECT_EQ(s.startX, -16384);
}

// A clip decides where a span starts, never what a column shows: every destination column and row that both a
// clipped and an unclipped blit write samples the same source position (a partial redraw paints pieces of what a
// full one paints whole).
TEST(BlitSetupTest, AClipKeepsTheSamplesOfTheColumnsItLeaves) {
  const CPixelBuffer dst = Buffer(200, 200);
  const CPixelBuffer src = Buffer(64, 64);
  // The absolute 16.16 sample of destination column (row) i of a setup.
  const auto sampleX = [](const StretchSetup& s, bool nearest, int i) {
    const std::int64_t base = nearest ? std::int64_t{s.srcRect.left} * 65536 : 0;
    return base + s.startX + std::int64_t{i - s.dstRect.left} * s.stepX;
  };
  const auto sampleY = [](const StretchSetup& s, int j) {
    return s.startY + std::int64_t{j - s.dstRect.top} * s.stepY;
  };
  const auto expectSameSamples = [&](const CRectF& place, const std::string& what) {
    for (const bool nearest : {true, false}) {
      auto* setup = nearest ? &SetupStretchNearest : &SetupStretchBilinear;
      StretchSetup whole;
      ASSERT_TRUE(setup(&place, nullptr, dst, src, nullptr, whole));
      for (const int from : {2, 17, 33}) {
        const int x = static_cast<int>(place.left) + from;
        const int y = static_cast<int>(place.top) + from;
        const CRect clip{x, y, x + 9, y + 9};
        StretchSetup part;
        ASSERT_TRUE(setup(&place, nullptr, dst, src, &clip, part));
        for (int i = part.dstRect.left; i < part.dstRect.right; ++i) {
          EXPECT_EQ(sampleX(part, nearest, i), sampleX(whole, nearest, i))
              << what << (nearest ? " nearest" : " bilinear") << " column " << i;
        }
        for (int j = part.dstRect.top; j < part.dstRect.bottom; ++j) {
          EXPECT_EQ(sampleY(part, j), sampleY(whole, j))
              << what << (nearest ? " nearest" : " bilinear") << " row " << j;
        }
      }
    }
  };
  for (const double scale : {0.6, 1.15, 1.4, 2.3}) {
    for (const double left : {20.0, 12.25, 31.5}) {
      expectSameSamples(CRectF{left, left - 4, left + 64 * scale, left - 4 + 64 * 1.4},
                        "scale " + std::to_string(scale) + " left " + std::to_string(left));
    }
  }
  // A zoom undone (a copy shows a zoomed group's picture as it lies in the group) leaves the picture a hair off
  // whole pixels and its size a hair off: the sample of a pixel worked out where the clip starts could land a unit
  // off the one the steps reach, which filtering shows.
  const double zoom = 0.85;
  for (int at = 0; at < 40; ++at) {
    const double left = (at * zoom + 23.0) / zoom - 23.0 / zoom;
    const double top = ((at - 8) * 1.15 + 3.0) / 1.15 - 3.0 / 1.15 + 8.0;
    const double side = 64 * zoom / zoom;
    expectSameSamples(CRectF{left + 20, top + 20, left + 20 + side * (1 - 0x1p-52), top + 20 + side * (1 + 0x1p-52)},
                      "a hair off, at " + std::to_string(at));
  }
}

TEST(BlitSetupTest, StretchRefusesEmptyGeometry) {
  const CPixelBuffer dst = Buffer(10, 10);
  const CPixelBuffer src = Buffer(4, 4);
  const CRectF flat{3, 3, 3, 8};
  const CRect outside{10, 10, 12, 12};
  const CRect clip{20, 20, 30, 30};
  const CRectF offscreen{-50, -50, -20, -20};
  StretchSetup s;
  for (auto* setup : {&SetupStretchNearest, &SetupStretchBilinear}) {
    EXPECT_FALSE(setup(&flat, nullptr, dst, src, nullptr, s));
    EXPECT_FALSE(setup(nullptr, &outside, dst, src, nullptr, s));
    EXPECT_FALSE(setup(nullptr, nullptr, dst, src, &clip, s));
    EXPECT_FALSE(setup(&offscreen, nullptr, dst, src, nullptr, s));
  }
}

}  // namespace
