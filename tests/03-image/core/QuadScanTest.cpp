#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "03-image/core/QuadScan.h"

namespace {

constexpr std::int32_t kOne = 65536;

QuadPoint P(double x, double y) {
  return QuadPoint{static_cast<std::int32_t>(x * kOne), static_cast<std::int32_t>(y * kOne)};
}

const CRect kClip{0, 0, 10, 10};

struct Row {
  int row;
  bool drawn;
  int x0;
  int count;
};

void ExpectRows(const std::vector<Row>& rows, const CRect& clip = kClip) {
  for (const Row& r : rows) {
    ScanSpan span;
    EXPECT_EQ(GetSpan(r.row, clip, span), r.drawn) << "row " << r.row;
    if (r.drawn) {
      EXPECT_EQ(span.x0, r.x0) << "row " << r.row;
      EXPECT_EQ(span.count, r.count) << "row " << r.row;
      EXPECT_EQ(span.x1, r.x0 + r.count) << "row " << r.row;
    }
  }
}

TEST(QuadScanTest, AxisAlignedQuadLeavesItsLastRowEmpty) {
  int first = -1;
  int last = -1;
  ScanQuad(first, last, kClip, P(1, 1), P(5, 1), P(5, 4), P(1, 4));
  EXPECT_EQ(first, 1);
  EXPECT_EQ(last, 4);
  ExpectRows({{1, true, 1, 4}, {2, true, 1, 4}, {3, true, 1, 4}, {4, false, 0, 0}});
  const CRect narrow{2, 0, 4, 10};
  ExpectRows({{2, true, 2, 2}}, narrow);
}

TEST(QuadScanTest, DiamondRows) {
  int first = -1;
  int last = -1;
  ScanQuad(first, last, kClip, P(5, 0), P(10, 5), P(5, 10), P(0, 5));
  EXPECT_EQ(first, 0);
  EXPECT_EQ(last, 9) << "limited to the clip's last row";
  // Row r's centre r + 0.5 crosses the edges at 4.5 - r and 5.5 + r above the middle, r - 4.5 and 14.5 - r below;
  // the span runs from the rounded left crossing to the rounded right one.
  ExpectRows({{0, true, 5, 1}, {2, true, 3, 5}, {4, true, 1, 9}, {5, true, 1, 9}, {7, true, 3, 5}, {9, true, 5, 1}});
}

TEST(QuadScanTest, EmptyQuads) {
  int first = -1;
  int last = -1;
  ScanQuad(first, last, kClip, P(1, 1.2), P(5, 1.2), P(5, 1.4), P(1, 1.4));
  EXPECT_EQ(first, 1);
  EXPECT_EQ(last, 1);
  ExpectRows({{1, false, 0, 0}});

  ScanQuad(first, last, kClip, P(1, 20), P(5, 20), P(5, 30), P(1, 30));
  EXPECT_LT(last, first) << "entirely below the clip";
}

TEST(QuadScanTest, FlatEdgeGivesItsUpperVertex) {
  ResetScanlineRows(0, 9);
  WalkEdge(P(7, 1.5), P(3, 1.45), kClip);
  const ScanlineTables& t = GetScanlineTables();
  EXPECT_EQ(t.minX[1], 3 * kOne);
  EXPECT_EQ(t.maxX[1], 3 * kOne);
  EXPECT_EQ(t.minX[2], 0x7FFFFFFF);
}

TEST(QuadScanTest, TextureCoordinatesBelongToPixelCentres) {
  const TexturePoint t0{0, 0};
  const TexturePoint t1{4 * kOne, 0};
  const TexturePoint t2{4 * kOne, 3 * kOne};
  const TexturePoint t3{0, 3 * kOne};
  int first = -1;
  int last = -1;
  ScanQuadUV(first, last, kClip, P(1, 1), P(5, 1), P(5, 4), P(1, 4), t0, t1, t2, t3);
  ScanSpan span;
  ASSERT_TRUE(GetSpanUV(1, kClip, span));
  EXPECT_EQ(span.x0, 1);
  EXPECT_EQ(span.count, 4);
  EXPECT_EQ(span.u, kOne / 2);
  EXPECT_EQ(span.du, kOne);
  EXPECT_EQ(span.v, kOne / 2);
  EXPECT_EQ(span.dv, 0);
  ASSERT_TRUE(GetSpanUV(3, CRect{3, 0, 10, 10}, span));
  EXPECT_EQ(span.x0, 3);
  EXPECT_EQ(span.u, 2 * kOne + kOne / 2) << "advanced to the clipped first pixel";
  EXPECT_EQ(span.v, 2 * kOne + kOne / 2);
}

TEST(QuadScanTest, ColoursInterpolateAcrossTheSpan) {
  int first = -1;
  int last = -1;
  ScanQuadColor(first, last, kClip, P(1, 1), P(5, 1), P(5, 4), P(1, 4), 0x00000000u, 0xFF804020u, 0xFF804020u,
                0x00000000u);
  const ScanlineTables& t = GetScanlineTables();
  EXPECT_EQ(t.colourAtMin[2], 0u);
  EXPECT_EQ(t.colourAtMax[2], 0xFF804020u);
  ScanSpan span;
  ASSERT_TRUE(GetSpanColor(2, kClip, span));
  const std::int32_t steps[4] = {(255 << 16) / 4, (0x80 << 16) / 4, (0x40 << 16) / 4, (0x20 << 16) / 4};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(span.channelStep[i], steps[i]) << i;
    EXPECT_EQ(span.channel[i], steps[i] / 2) << i;
  }

  // A vertical gradient: the edge walkers interpolate per row.
  ScanQuadUVColor(first, last, kClip, P(0, 0), P(4, 0), P(4, 8), P(0, 8), {}, {}, {}, {}, 0xFF000000u, 0xFF000000u,
                  0xFF0000FFu, 0xFF0000FFu);
  // Row 3's centre lies 3.5 / 8 of the way down: blue 255 * 3.5 / 8 = 111.56.
  EXPECT_EQ(t.colourAtMin[3], 0xFF00006Fu);
  EXPECT_EQ(t.colourAtMax[3], 0xFF00006Fu);
}

TEST(QuadScanTest, FarOffGeometryStaysDefined) {
  int first = -1;
  int last = -1;
  const QuadPoint far0{INT32_MIN, INT32_MIN};
  const QuadPoint far1{INT32_MAX, INT32_MIN};
  const QuadPoint far2{INT32_MAX, INT32_MAX};
  const QuadPoint far3{INT32_MIN, INT32_MAX};
  ScanQuadUV(first, last, kClip, far0, far1, far2, far3, {INT32_MIN, 0}, {INT32_MAX, 0}, {INT32_MAX, INT32_MAX},
             {INT32_MIN, INT32_MAX});
  EXPECT_EQ(first, 0);
  EXPECT_EQ(last, 9);
  ScanSpan span;
  EXPECT_TRUE(GetSpanUV(5, kClip, span));
  EXPECT_EQ(span.x0, 0);
  EXPECT_EQ(span.count, 10);
}

// The values at one pixel of a span: those of its first pixel stepped on, wrapping as the kernels step.
TexturePoint TextureAt(const ScanSpan& span, int x) {
  const auto steps = static_cast<std::uint32_t>(x - span.x0);
  return TexturePoint{static_cast<std::int32_t>(static_cast<std::uint32_t>(span.u) + steps * span.du),
                      static_cast<std::int32_t>(static_cast<std::uint32_t>(span.v) + steps * span.dv)};
}

TEST(QuadScanTest, AClipLeavesTheValuesOfThePixelsItKeeps) {
  // A partial redraw paints a node again inside a piece of the screen: every pixel of the piece must get what it
  // got when the node was drawn whole. Long rotated quads whose corners lie far off the destination (a picture
  // column stretched thousands of times, as a smearing wipe draws it) step their edges and spans across many rows
  // and pixels before they reach the clip.
  const struct {
    QuadPoint p[4];
  } quads[] = {
      {{P(-9000.3, 4989.6), P(559.75, -318.2), P(562.1, -312.4), P(-8997.9, 4995.4)}},
      {{P(-20000.55, -11000.3), P(90.5, 80.25), P(88.4, 84.1), P(-20002.65, -10996.45)}},
      {{P(37.2, -7000.9), P(41.7, -7001.3), P(52.3, 95.5), P(47.8, 95.9)}},
  };
  const TexturePoint t[4] = {
      {39 * kOne, 23 * kOne}, {40 * kOne, 23 * kOne}, {40 * kOne, 135 * kOne}, {39 * kOne, 135 * kOne}};
  const CRect whole{0, 0, 100, 100};
  int mismatches = 0;
  for (const auto& quad : quads) {
    int first = -1;
    int last = -1;
    ScanQuadUV(first, last, whole, quad.p[0], quad.p[1], quad.p[2], quad.p[3], t[0], t[1], t[2], t[3]);
    std::vector<ScanSpan> spans(100);
    std::vector<bool> drawn(100, false);
    for (int row = first; row <= last; ++row) {
      drawn[static_cast<std::size_t>(row)] = GetSpanUV(row, whole, spans[static_cast<std::size_t>(row)]);
    }
    for (int top = 0; top < 60; top += 3) {
      for (int left = 0; left < 60; left += 7) {
        const CRect clip{left, top, 100, 100};
        ScanQuadUV(first, last, clip, quad.p[0], quad.p[1], quad.p[2], quad.p[3], t[0], t[1], t[2], t[3]);
        for (int row = first; row <= last; ++row) {
          ScanSpan span;
          const ScanSpan& full = spans[static_cast<std::size_t>(row)];
          if (!GetSpanUV(row, clip, span)) {
            continue;
          }
          ASSERT_TRUE(drawn[static_cast<std::size_t>(row)]) << "row " << row;
          const TexturePoint kept = TextureAt(full, span.x0);
          if (span.du != full.du || span.dv != full.dv || span.u != kept.u || span.v != kept.v) {
            ++mismatches;
          }
        }
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
}

TEST(QuadScanTest, AQuadFarToTheLeftKeepsTheValuesOfThePixelsAClipKeeps) {
  // Turned quads reaching thousands of pixels left of the destination, most of them off it, with steep gradients:
  // texture coordinates that run through zero on the way (a source rectangle hanging past its picture's edge) and
  // colours that change across the span. Clipped on the left (and on the top), every pixel a span keeps carries the
  // values it carries in the whole drawing, as the kernels step them from the span's first pixel.
  std::mt19937 random(20240521u);
  const auto uniform = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  const auto fine = [&uniform](int pixels) { return pixels * kOne + uniform(0, kOne - 1); };
  const CRect whole{0, 0, 200, 100};
  int kept = 0;
  for (int quad = 0; quad < 60; ++quad) {
    const int far = -uniform(200, 30000);
    const int top = uniform(-40, 60);
    const int bottom = top + uniform(2, 80);
    const QuadPoint p[4] = {{fine(far), fine(top)},
                            {fine(uniform(20, 190)), fine(top + uniform(-5, 5))},
                            {fine(uniform(20, 190)), fine(bottom)},
                            {fine(far + uniform(-60, 60)), fine(bottom + uniform(-5, 5))}};
    // Up to 60 texels a pixel across the span; the far end lies off the picture, before texel 0.
    TexturePoint t[4];
    std::uint32_t c[4];
    for (int i = 0; i < 4; ++i) {
      const bool farEnd = i == 0 || i == 3;
      t[i] = {farEnd ? -uniform(0, 32000) * kOne : uniform(0, 32000) * kOne, uniform(-2000, 2000) * kOne};
      c[i] = static_cast<std::uint32_t>(random());
    }
    int first = -1;
    int last = -1;
    ScanQuadUVColor(first, last, whole, p[0], p[1], p[2], p[3], t[0], t[1], t[2], t[3], c[0], c[1], c[2], c[3]);
    std::vector<ScanSpan> spans(100);
    std::vector<bool> drawn(100, false);
    for (int row = first; row <= last; ++row) {
      drawn[static_cast<std::size_t>(row)] = GetSpanUVColor(row, whole, spans[static_cast<std::size_t>(row)]);
    }
    for (const int clipTop : {0, 7}) {
      for (int left = 1; left < 190; left += 9) {
        const CRect clip{left, clipTop, 200, 100};
        ScanQuadUVColor(first, last, clip, p[0], p[1], p[2], p[3], t[0], t[1], t[2], t[3], c[0], c[1], c[2], c[3]);
        for (int row = first; row <= last; ++row) {
          ScanSpan span;
          if (!GetSpanUVColor(row, clip, span)) {
            continue;
          }
          const ScanSpan& full = spans[static_cast<std::size_t>(row)];
          ASSERT_TRUE(drawn[static_cast<std::size_t>(row)]) << "quad " << quad << " row " << row;
          const TexturePoint texture = TextureAt(full, span.x0);
          const auto steps = static_cast<std::uint32_t>(span.x0 - full.x0);
          const std::int32_t alpha =
              static_cast<std::int32_t>(static_cast<std::uint32_t>(full.channel[0]) + steps * full.channelStep[0]);
          const std::int32_t blue =
              static_cast<std::int32_t>(static_cast<std::uint32_t>(full.channel[3]) + steps * full.channelStep[3]);
          ASSERT_EQ(span.x0 + span.count, full.x0 + full.count) << "quad " << quad << " row " << row;
          ASSERT_EQ(span.u, texture.u) << "quad " << quad << " row " << row << " from " << left;
          ASSERT_EQ(span.v, texture.v) << "quad " << quad << " row " << row << " from " << left;
          ASSERT_EQ(span.channel[0], alpha) << "quad " << quad << " row " << row << " from " << left;
          ASSERT_EQ(span.channel[3], blue) << "quad " << quad << " row " << row << " from " << left;
          ASSERT_EQ(span.du, full.du);
          ASSERT_EQ(span.channelStep[3], full.channelStep[3]);
          ++kept;
        }
      }
    }
  }
  EXPECT_GT(kept, 10000);
}

TEST(QuadScanTest, TablesOnlyGrow) {
  EnsureScanlineBuffers(600);
  EXPECT_GE(GetScanlineTables().Capacity(), 600);
  const int capacity = GetScanlineTables().Capacity();
  EnsureScanlineBuffers(10);
  EXPECT_EQ(GetScanlineTables().Capacity(), capacity);
}

}  // namespace
