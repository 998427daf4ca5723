// A line drawn into a clip rectangle must light exactly the pixels the unclipped line lights inside it: the partial
// redraw paints a line once per dirty piece, and must end with the picture a full redraw paints in one go.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

#include "03-image/blend/BlendLines.h"
#include "03-image/blend/BlendOperatorSet.h"
#include "03-image/core/PixelBuffer.h"
#include "03-image/draw/PixelPrimitives.h"

namespace {

constexpr int kLineClipWidth = 160;
constexpr int kLineClipHeight = 120;
constexpr std::uint32_t kLineClipPaper = 0xFFFFFFFFu;
constexpr std::uint32_t kLineClipInk = 0xC020A040u;

enum class LineKind { kPlain, kBlended, kWide, kSmooth };

struct LineClipCase {
  const char* what;
  LineKind kind;
  double x0, y0, x1, y1;
  CRect clip;
};

void DrawLineOfKind(CPixelBuffer& target, const LineClipCase& c, const CRect* clip) {
  const CBlendOperator& op = GetBlendOperatorForTarget(1, 1);
  const auto fx0 = static_cast<float>(c.x0);
  const auto fy0 = static_cast<float>(c.y0);
  const auto fx1 = static_cast<float>(c.x1);
  const auto fy1 = static_cast<float>(c.y1);
  switch (c.kind) {
    case LineKind::kPlain:
      DrawLine(target, kLineClipInk, clip, c.x0, c.y0, c.x1, c.y1);
      return;
    case LineKind::kBlended:
      DrawBlendLine(op, target, fx0, fy0, fx1, fy1, clip, kLineClipInk);
      return;
    case LineKind::kWide:
      DrawBlendLineWide(op, target, fx0, fy0, fx1, fy1, clip, kLineClipInk);
      return;
    case LineKind::kSmooth:
      DrawBlendLineAntialiased(clip, op, target, fx0, fy0, fx1, fy1, kLineClipInk);
      return;
  }
}

// "none", or the first pixel where the clipped line differs from the unclipped one cut to the clip.
std::string ClippedLineDifference(const LineClipCase& c) {
  CPixelBuffer whole;
  CPixelBuffer clipped;
  whole.CreateFilled(kLineClipWidth, kLineClipHeight, kLineClipPaper);
  clipped.CreateFilled(kLineClipWidth, kLineClipHeight, kLineClipPaper);
  DrawLineOfKind(whole, c, nullptr);
  DrawLineOfKind(clipped, c, &c.clip);
  for (int y = 0; y < kLineClipHeight; ++y) {
    for (int x = 0; x < kLineClipWidth; ++x) {
      const std::uint32_t expected = c.clip.ContainsPoint(x, y) ? whole.Row(y)[x] : kLineClipPaper;
      if (clipped.Row(y)[x] != expected) {
        char text[96];
        std::snprintf(text, sizeof text, "(%d, %d): %08X instead of %08X", x, y, clipped.Row(y)[x], expected);
        return text;
      }
    }
  }
  return "none";
}

}  // namespace

TEST(LineClipTest, ClippedLinesLightWhatTheWholeLineLightsInsideTheClip) {
  const LineClipCase cases[] = {
      // The stepping started at the clip's first column, with the 16.16 row truncated from another product than
      // the whole line steps through: the coverage split between two rows came out one unit apart.
      {"smooth line starting left of the clip", LineKind::kSmooth, -23.0, 37.75, 42.75, 111.5, {21, 101, 85, 128}},
      // A short piece of a curve whose rounded ends lie two columns and two rows apart steps along x with a slope
      // of -1.6 and lights a pixel three rows from its nearer end; a test of the rounded segment against the clip
      // dropped it.
      {"short steep piece stepped along x", LineKind::kSmooth, 57.4876, 44.6129, 58.6931, 42.6672, {0, 0, 60, 41}},
      // A wide line's neighbour row was drawn only beside pixels inside the clip.
      {"wide line whose neighbours enter the clip",
       LineKind::kWide,
       165.5625,
       138.71875,
       79.734375,
       93.203125,
       {119, 115, 153, 177}},
  };
  for (const LineClipCase& c : cases) {
    EXPECT_EQ(ClippedLineDifference(c), "none") << c.what;
  }
}

TEST(LineClipTest, RandomLinesUnderRandomClips) {
#if defined(MQ_SANITIZE)
  constexpr int kLines = 300;
#else
  constexpr int kLines = 3000;
#endif
  std::mt19937 random(20261217u);
  const auto uniform = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  // Quarter pixels and odd fractions; ends off the picture too.
  const auto coordinate = [&](int extent) { return uniform(-40 * 64, (extent + 40) * 64) / 64.0; };
  for (int i = 0; i < kLines; ++i) {
    LineClipCase c{"random",
                   static_cast<LineKind>(uniform(0, 3)),
                   coordinate(kLineClipWidth),
                   coordinate(kLineClipHeight),
                   0.0,
                   0.0,
                   CRect{}};
    if (uniform(0, 2) == 0) {
      // Short pieces, as a curve is drawn with.
      c.x1 = c.x0 + uniform(-256, 256) / 64.0;
      c.y1 = c.y0 + uniform(-256, 256) / 64.0;
    } else {
      c.x1 = coordinate(kLineClipWidth);
      c.y1 = coordinate(kLineClipHeight);
    }
    const int left = uniform(-5, kLineClipWidth);
    const int top = uniform(-5, kLineClipHeight);
    c.clip = CRect{left, top, left + uniform(1, 90), top + uniform(1, 70)};
    ASSERT_EQ(ClippedLineDifference(c), "none")
        << "kind " << static_cast<int>(c.kind) << " from (" << c.x0 << ", " << c.y0 << ") to (" << c.x1 << ", " << c.y1
        << ") clip (" << c.clip.left << ", " << c.clip.top << ", " << c.clip.right << ", " << c.clip.bottom << ")";
  }
}
