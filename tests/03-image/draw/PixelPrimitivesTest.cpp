/*
 * Checks buffer filling, single pixels, the segment and rectangle test, and line drawing by
 * comparing exact sets of pixels. Each drawing goes onto a zeroed canvas, and Inked then collects
 * the coordinates that hold the ink, so missing and surplus pixels both fail.
 */
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <utility>

#include "03-image/core/PixelBuffer.h"
#include "03-image/draw/PixelPrimitives.h"

namespace {

using PixelSet = std::set<std::pair<int, int>>;

// Translucent on purpose of the comparison: Inked looks for this exact value, so the primitives
// must store the colour as it is, without blending.
constexpr std::uint32_t kInk = 0x80FF8040u;

// The pixels of the buffer that hold the ink.
PixelSet Inked(const CPixelBuffer& buffer) {
  PixelSet inked;
  for (int y = 0; y < buffer.GetHeight(); ++y) {
    for (int x = 0; x < buffer.GetWidth(); ++x) {
      if (buffer.Row(y)[x] == kInk) {
        inked.insert({x, y});
      }
    }
  }
  return inked;
}

CPixelBuffer BlankCanvas(int width, int height) {
  CPixelBuffer buffer;
  buffer.CreateFilled(width, height, 0);
  return buffer;
}

TEST(PixelPrimitivesTest, FillBufferAndPutPixel) {
  CPixelBuffer empty;
  FillBuffer(empty, kInk);  // no pixels: nothing happens
  PutPixel(empty, 0, 0, kInk);

  CPixelBuffer buffer = BlankCanvas(3, 3);
  FillBuffer(buffer, kInk);
  EXPECT_EQ(Inked(buffer).size(), 9u);

  CPixelBuffer small = BlankCanvas(4, 3);
  // One step outside the right, top, bottom and left edge in turn; x = 4 is already outside a
  // width of 4.
  PutPixel(small, 4, 0, kInk);
  PutPixel(small, 0, -1, kInk);
  PutPixel(small, 0, 3, kInk);
  PutPixel(small, -1, 1, kInk);
  EXPECT_TRUE(Inked(small).empty());
  PutPixel(small, 3, 2, kInk);
  EXPECT_EQ(Inked(small), (PixelSet{{3, 2}}));
}

TEST(PixelPrimitivesTest, SegmentInRect) {
  const CRect r{0, 0, 10, 10};
  struct Case {
    int xa, ya, xb, yb;
    bool expected;
  };
  // The two corner cases differ only in distance: x + y = -2 misses the corner at (0, 0), while x
  // + y = 3 crosses from (0, 3) to (3, 0). In the far case even xb - xa is 2147483652, more than
  // an int holds.
  const Case cases[] = {
      {-5, 0, -1, 3, false},  // wholly left
      {-5, 5, 15, 5, true},   // through
      {-5, 3, 3, -5, false},  // passes the top-left corner outside
      {-5, 8, 8, -5, true},   // cuts the corner inside
      {3, 3, 4, 4, true},     // inside
      {12, -3, 12, 20, false},
      {9, -3, 9, 20, true},
      {10, 5, 30, 5, false},                                               // right is exclusive
      {INT_MIN / 2 - 5, INT_MIN / 2, INT_MAX / 2, INT_MAX / 2 + 5, true},  // far ends: the products need 64 bits
      {INT_MIN + 1, 5, INT_MAX, 5, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsSegmentInRect(c.xa, c.ya, c.xb, c.yb, r), c.expected)
        << c.xa << "," << c.ya << " " << c.xb << "," << c.yb;
    EXPECT_EQ(IsSegmentInRect(c.xb, c.yb, c.xa, c.ya, r), c.expected) << "reversed";
  }
  // A rectangle of zero width holds no pixels, so not even a segment through (3, 3) hits it.
  EXPECT_FALSE(IsSegmentInRect(0, 0, 5, 5, CRect{3, 3, 3, 8}));
}

TEST(PixelPrimitivesTest, LinesRoundTheirEnds) {
  CPixelBuffer buffer = BlankCanvas(16, 12);
  // The ends round to (0, 0) and (11, 0), and both are drawn, which makes 12 pixels.
  DrawLine(buffer, kInk, nullptr, 0.4, 0.4, 10.6, 0.2);
  PixelSet row0;
  for (int x = 0; x <= 11; ++x) {
    row0.insert({x, 0});
  }
  EXPECT_EQ(Inked(buffer), row0);

  buffer = BlankCanvas(16, 12);
  DrawLine(buffer, kInk, nullptr, 0, 0, 5, 5);
  EXPECT_EQ(Inked(buffer), (PixelSet{{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}}));

  buffer = BlankCanvas(16, 12);
  DrawLine(buffer, kInk, nullptr, 14.6, 3, 14.6, -50);  // vertical, clamped
  EXPECT_EQ(Inked(buffer), (PixelSet{{15, 0}, {15, 1}, {15, 2}, {15, 3}}));

  buffer = BlankCanvas(16, 12);
  DrawLine(buffer, kInk, nullptr, 0, 0, 3, 10);  // steep: column = trunc((y + 0.5) * 19660 + 32768) >> 16
  EXPECT_EQ(Inked(buffer),
            (PixelSet{{0, 0}, {0, 1}, {1, 2}, {1, 3}, {1, 4}, {2, 5}, {2, 6}, {2, 7}, {3, 8}, {3, 9}, {3, 10}}));
}

TEST(PixelPrimitivesTest, FlatLineStartsAtTheClip) {
  const PixelSet whole = {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 2}, {6, 2}, {7, 2}, {8, 3}, {9, 3}, {10, 3}};
  CPixelBuffer buffer = BlankCanvas(16, 12);
  DrawLine(buffer, kInk, nullptr, 10, 3, 0, 0);  // the ends are exchanged
  EXPECT_EQ(Inked(buffer), whole);

  buffer = BlankCanvas(16, 12);
  const CRect clip{5, 0, 16, 12};
  // The clip must not restart the stepping: column 5 stays on row 2, as in the whole line.
  DrawLine(buffer, kInk, &clip, 0, 0, 10, 3);
  EXPECT_EQ(Inked(buffer), (PixelSet{{5, 2}, {6, 2}, {7, 2}, {8, 3}, {9, 3}, {10, 3}}));
}

TEST(PixelPrimitivesTest, LinesOutsideTheClipTouchNothing) {
  CPixelBuffer buffer = BlankCanvas(16, 12);
  const CRect clip{8, 0, 16, 12};
  DrawLine(buffer, kInk, &clip, 0, 0, 6, 11);
  // Wholly outside the 16 x 12 buffer, so clip and buffer have no pixel in common.
  const CRect away{40, 40, 50, 50};
  DrawLine(buffer, kInk, &away, 0, 0, 15, 11);
  // Both ends are beyond the range of int, where a plain conversion from double is undefined, so
  // they have to be limited first.
  DrawLine(buffer, kInk, nullptr, -1e30, 5, -1e20, 7);
  EXPECT_TRUE(Inked(buffer).empty());

  // A line with far-away ends is still drawn where it crosses the buffer.
  DrawLine(buffer, kInk, nullptr, -1e12, -1e12, 1e12, 1e12);
  EXPECT_TRUE(Inked(buffer).count({5, 5}));
  DrawLine(buffer, kInk, nullptr, 0.0 / 0.0, 1, 3, 1);  // NaN takes 0
}

}  // namespace
