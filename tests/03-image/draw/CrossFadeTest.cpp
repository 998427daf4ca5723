/*
 * Checks the drawing of a mix between two pictures and of a picture fading into a colour. Some
 * tests compare the recorded choice of handler, geometry class, kernel member and opacity; others
 * read pixels to confirm weights, offsets and edges. At progress 0 or 1 both functions hand over
 * to an ordinary draw or fill, and only between the ends do the two-source or colour-mixing loops
 * run.
 */
#include <gtest/gtest.h>

#include <vector>

#include "03-image/blend/BlendMode.h"
#include "03-image/draw/CrossFade.h"
#include "tests/03-image/draw/DrawTestSupport.h"

namespace {

using draw_test::ChoicesOf;
using draw_test::Describe;
using draw_test::Picture;
using draw_test::Placed;

// The two pictures are made with different seeds so that a pixel shows which of them it came from.
struct CrossFadeFixture {
  CPixelBuffer dst = draw_test::Filled(64, 64, 0xFF204060u);
  CPixelBuffer first = Picture(16, 16, false, 1);
  CPixelBuffer second = Picture(16, 16, false, 2);
  CRect clip{0, 0, 64, 64};

  // The draw really takes place while its choices are collected, so a test may call this and then
  // look at dst.
  std::vector<DrawChoice> Fade(const CTransform2D& t, double progress, int mode = kBlendNormal, int kind = 1,
                               bool smooth = false, DrawPoint offset = {}) {
    return ChoicesOf(
        [&] { DrawCrossFade(dst, first, nullptr, nullptr, &clip, mode, smooth, second, kind, progress, t, offset); });
  }
};

TEST(CrossFadeTest, DrawCrossFadeChoices) {
  struct Case {
    const char* name;
    CTransform2D transform;
    double progress;
    int mode;
    int kind;
    bool smooth;
    std::vector<DrawChoice> expected;
  };
  const CTransform2D at0 = Placed(0, 0);
  // The last number is the opacity byte handed to the member, or -1 when it takes none: an opacity
  // of 0.5 gives 127.5, rounded to 128. Only an unsmoothed Normal mix of kind 1 reaches
  // CrossFadeNormal here; another mode, kind 2 or smoothing goes to the operator handlers. Unlike
  // a plain smooth draw, a smooth mix filters even when it sits on whole pixels.
  const Case cases[] = {
      {"progress 0: first alone",
       at0,
       0.0,
       kBlendNormal,
       1,
       false,
       {{"DrawImageNormal", "translation", "BlitCopy", -1}}},
      {"progress 1: second alone", at0, 1.0, kBlendAdd, 1, false, {{"DrawImageAdd", "translation", "BlitAdd", -1}}},
      {"Normal translation",
       at0,
       0.5,
       kBlendNormal,
       1,
       false,
       {{"CrossFadeNormal", "translation", "CrossFadeBlit", -1}}},
      {"Normal translation, translucent with alpha",
       Placed(0, 0, 0.5),
       0.5,
       kBlendNormal,
       1,
       false,
       {{"CrossFadeNormal", "translation", "CrossFadeBlitOpacity", 128}}},
      {"Normal scaled",
       Placed(1, 1, 0.5, 2, 2),
       0.5,
       kBlendNormal,
       1,
       false,
       {{"CrossFadeNormal", "scaled", "StretchBlitNearestStep2", 128}}},
      {"smooth whole pixel still filters",
       at0,
       0.5,
       kBlendNormal,
       1,
       true,
       {{"CrossFadeSmoothWithOperator", "translation", "StretchBlitBilinearStep2", 255}}},
      {"smooth rotated",
       Placed(30, 5, 1, 1, 1, 40),
       0.5,
       kBlendNormal,
       1,
       true,
       {{"CrossFadeSmoothWithOperator", "general", "QuadBlitBilinearStep2", 255}}},
      {"other mode", at0, 0.5, kBlendMultiply, 1, false, {{"CrossFadeWithOperator", "translation", "BlitStep2", 255}}},
      {"kind 2 rotated",
       Placed(30, 5, 1, 1, 1, 40),
       0.5,
       kBlendNormal,
       2,
       false,
       {{"CrossFadeWithOperator", "general", "QuadBlitStep2", 255}}},
      {"kind 0 mid-way", at0, 0.5, kBlendNormal, 0, false, {}},
      {"kind 0 at 0 (through DrawImage)", at0, 0.0, kBlendNormal, 0, false, {}},
  };
  for (const Case& c : cases) {
    // A new fixture for each case keeps earlier draws out of the destination.
    CrossFadeFixture f;
    const std::vector<DrawChoice> choices = f.Fade(c.transform, c.progress, c.mode, c.kind, c.smooth);
    EXPECT_EQ(choices, c.expected) << c.name << "\n got: " << Describe(choices);
  }
}

TEST(CrossFadeTest, EndsDrawOnePictureAndTheSecondSitsAtTheOffset) {
  CrossFadeFixture f;
  // A second picture without pixels must not stop the draw at progress 0, where only the first is
  // needed.
  CPixelBuffer uncreated;
  DrawCrossFade(f.dst, f.first, nullptr, nullptr, &f.clip, kBlendNormal, false, uncreated, 1, 0.0, Placed(0, 0), {});
  EXPECT_EQ(f.dst.Row(3)[4], f.first.Row(3)[4]);

  f.Fade(Placed(0, 0), 1.0, kBlendNormal, 1, false, DrawPoint{10, 20});
  EXPECT_EQ(f.dst.Row(20)[10], f.second.Row(0)[0]);
  // The far corner, (15, 15), lands at (10 + 15, 20 + 15) = column 25, row 35.
  EXPECT_EQ(f.dst.Row(35)[25], f.second.Row(15)[15]);
}

TEST(CrossFadeTest, MixReadsTheSecondPictureAtTheOffsetFromTheSourceRectangle) {
  CrossFadeFixture f;
  // Drawing starts at (20, 30), so local (1, 1) is destination column 21, row 31. The offset
  // counts from the corner of this rectangle and not from the first picture's own corner.
  const CRect part{2, 3, 12, 13};
  DrawCrossFade(f.dst, f.first, &part, nullptr, &f.clip, kBlendNormal, false, f.second, 2, 0.5, Placed(20, 30),
                DrawPoint{1, 1});
  // Local (1, 1): first's pixel (3, 4), second's (0, 0); an opaque pair mixes (A × 127 + B × 129) >> 8.
  const std::uint32_t a = f.first.Row(4)[3];
  const std::uint32_t b = f.second.Row(0)[0];
  // Covers the three colour bytes and leaves out the top one. The weights add up to 256, so the
  // shift by 8 cannot carry a channel past 255.
  for (int shift = 0; shift < 24; shift += 8) {
    const std::uint32_t expected = ((((a >> shift) & 0xFF) * 127 + ((b >> shift) & 0xFF) * 129) >> 8);
    EXPECT_EQ((f.dst.Row(31)[21] >> shift) & 0xFF, expected) << shift;
  }
  // Local (0, 0) has no second pixel: untouched.
  EXPECT_EQ(f.dst.Row(30)[20], 0xFF204060u);
}

TEST(CrossFadeTest, DrawFadeToColorChoices) {
  struct Case {
    const char* name;
    double progress;
    int kind;
    std::vector<DrawChoice> expected;
  };
  // At progress 1 the colour's alpha of 0x80 is 128, which selects the half-blend fill.
  const Case cases[] = {
      {"progress 0: the picture", 0.0, 1, {{"DrawImageNormal", "translation", "BlitCopy", -1}}},
      {"progress 1: the fill", 1.0, 1, {{"FillTransformedNormal", "rect", "HalfBlendFillRect", 128}}},
      {"mid-way", 0.5, 1, {{"FadeToColorWithOperator", "translation", "BlitOp", 255}}},
      {"kind 3 mid-way", 0.5, 3, {{"FadeToColorWithOperator", "translation", "BlitOp", 255}}},
  };
  for (const Case& c : cases) {
    CrossFadeFixture f;
    const std::vector<DrawChoice> choices = ChoicesOf([&] {
      DrawFadeToColor(f.dst, 0x80FF0000u, Placed(2, 2), 10, 10, f.first, c.progress, c.kind, kBlendNormal, &f.clip);
    });
    EXPECT_EQ(choices, c.expected) << c.name << "\n got: " << Describe(choices);
  }

  CrossFadeFixture f;
  // Kind 5 is rejected between the ends, where the mixing loop has to be chosen by kind.
  draw_test::ExpectInternalError(
      [&] { DrawFadeToColor(f.dst, 0x80FF0000u, Placed(2, 2), 10, 10, f.first, 0.5, 5, kBlendNormal, &f.clip); });
}

TEST(CrossFadeTest, FadeToColorWithAPictureOffset) {
  // The picture's top-left at (3, 2) in the rectangle: at progress 0 only the part inside the rectangle is drawn.
  CrossFadeFixture f;
  // The rectangle spans 10 to 18 on both axes and the picture starts at (13, 12). Destination (17,
  // 17) is therefore the picture's column 4, row 5, the last one inside.
  DrawFadeToColor(f.dst, 0xFF0000FFu, Placed(10, 10), 8, 8, f.first, 0.0, 1, kBlendNormal, &f.clip, DrawPoint{3, 2});
  EXPECT_EQ(f.dst.Row(12)[13], f.first.Row(0)[0]);
  EXPECT_EQ(f.dst.Row(17)[17], f.first.Row(5)[4]);
  EXPECT_EQ(f.dst.Row(18)[13], 0xFF204060u);  // beyond the rectangle's 8 rows
  EXPECT_EQ(f.dst.Row(11)[13], 0xFF204060u);
  EXPECT_EQ(f.dst.Row(12)[12], 0xFF204060u);

  // Mid-way the same part is mixed: the pixel at local (3, 2) moves toward blue by trunc(0.5 × 255) / 256.
  CrossFadeFixture g;
  DrawFadeToColor(g.dst, 0xFF0000FFu, Placed(10, 10), 8, 8, g.first, 0.5, 2, kBlendNormal, &g.clip, DrawPoint{3, 2});
  const std::uint32_t s = g.first.Row(0)[0];
  // 0.5 × 255 = 127.5 is cut to 127, not rounded. A picture pixel with no blue ends at (127 × 255)
  // >> 8 = 126.
  const int w = 127;
  const std::uint32_t blue = ((256 - w) * (s & 0xFF) + w * 255) >> 8;
  EXPECT_EQ(g.dst.Row(12)[13] & 0xFF, blue);
  // Column 12 is inside the rectangle but left of the picture, and the mix leaves it alone.
  EXPECT_EQ(g.dst.Row(12)[12], 0xFF204060u);
}

}  // namespace
