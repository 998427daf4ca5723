/*
 * Checks draws steered by a rule mask: a picture shown through the mask, a flat colour rectangle,
 * and a cross-fade between two pictures. The table tests run one draw inside ChoicesOf on a new
 * RuleFixture and compare the DrawChoice list with the expected one, where an empty list stands
 * for a draw that picks no routine. The remaining checks read pixels back and compare them with
 * the source pictures or with the background colour. The progress value decides the path: its end
 * points bypass the mask, and values in between go through the masked routines.
 */
#include <gtest/gtest.h>

#include <vector>

#include "03-image/blend/BlendMode.h"
#include "03-image/draw/RuleImageDraw.h"
#include "tests/03-image/draw/DrawTestSupport.h"

namespace {

using draw_test::ChoicesOf;
using draw_test::Describe;
using draw_test::Picture;
using draw_test::Placed;

constexpr std::uint32_t kRuleImageDrawBackground = 0xFF204060u;

// Supplies one destination and its inputs per case. The mask value sits in the colour bits, not in
// the top byte, so 0xFF000000 is a mask of 0 and 0xFFFFFFFF a mask of 255.
struct RuleFixture {
  CPixelBuffer dst = draw_test::Filled(64, 64, kRuleImageDrawBackground);
  CPixelBuffer src = Picture(16, 16, false, 1);
  CPixelBuffer second = Picture(16, 16, false, 2);
  CPixelBuffer mask = draw_test::Filled(16, 16, 0xFF000000u);
  CRect clip{0, 0, 64, 64};

  // Draws into dst and returns the recorded choices, so callers can check either the routes or the
  // pixels. The parameter order here differs from DrawShapeImageF, which takes softness before
  // invert.
  std::vector<DrawChoice> Shape(const CTransform2D& t, double progress, int mode, int kind, bool smooth,
                                bool invert = false, int softness = 64) {
    return ChoicesOf([&] {
      DrawShapeImageF(dst, src, t, nullptr, &clip, nullptr, mode, smooth, mask, {}, softness, invert, kind, progress);
    });
  }
};

TEST(RuleImageDrawTest, DrawShapeImageFChoices) {
  struct Case {
    const char* name;
    CTransform2D transform;
    // Values of 0 or less take the ordinary picture routines, values of 1 or more draw nothing,
    // and the mask matters only in between.
    double progress;
    int mode;
    int kind;
    bool smooth;
    std::vector<DrawChoice> expected;
  };
  const CTransform2D at0 = Placed(0, 0);
  // The third argument is the opacity, the fourth and fifth are the scale and the sixth is the
  // rotation, so this keeps full opacity and size and must take the "general" route.
  const CTransform2D rotated = Placed(30, 5, 1, 1, 1, 40);
  // The last field of a choice is the opacity: Placed(3, 3, 0.5) gives 128 and full opacity 255,
  // while -1 goes with routines that are given none. Kind 0 yields an empty list even at progress
  // 0, where kind 1 draws the whole picture, so an unsupported kind wins over the progress
  // shortcut.
  const Case cases[] = {
      {"progress 0: the whole picture",
       at0,
       0.0,
       kBlendNormal,
       1,
       false,
       {{"DrawImageNormal", "translation", "BlitCopy", -1}}},
      {"progress -0.5", at0, -0.5, kBlendAdd, 1, false, {{"DrawImageAdd", "translation", "BlitAdd", -1}}},
      {"progress 1: nothing", at0, 1.0, kBlendNormal, 1, false, {}},
      {"progress 1.5: nothing", at0, 1.5, kBlendNormal, 1, false, {}},
      {"Normal translation",
       at0,
       0.5,
       kBlendNormal,
       1,
       false,
       {{"DrawImageMaskedNormal", "translation", "MaskedBlit", -1}}},
      {"Normal translation at 0.5",
       Placed(3, 3, 0.5),
       0.5,
       kBlendNormal,
       1,
       false,
       {{"DrawImageMaskedNormal", "translation", "MaskedBlitOpacity", 128}}},
      {"Normal scaled",
       Placed(0, 0, 1, 2, 2),
       0.5,
       kBlendNormal,
       1,
       false,
       {{"DrawImageMaskedNormal", "scaled", "StretchBlitNearestStep2", 255}}},
      {"Add", at0, 0.5, kBlendAdd, 1, false, {{"DrawImageMaskedNearest", "translation", "BlitStep2", 255}}},
      {"Add smooth translation is unfiltered",
       at0,
       0.5,
       kBlendAdd,
       1,
       true,
       {{"DrawImageMaskedSmooth", "translation", "BlitStep2", 255}}},
      {"smooth scaled",
       Placed(0, 0, 0.5, 2, 2),
       0.5,
       kBlendNormal,
       1,
       true,
       {{"DrawImageMaskedSmooth", "scaled", "StretchBlitBilinearStep2", 128}}},
      {"kind 3 rotated",
       rotated,
       0.5,
       kBlendNormal,
       3,
       false,
       {{"DrawImageMaskedNearest", "general", "QuadBlitStep2", 255}}},
      {"kind 4 smooth rotated",
       rotated,
       0.5,
       kBlendScreen,
       4,
       true,
       {{"DrawImageMaskedSmooth", "general", "QuadBlitBilinearStep2", 255}}},
      {"kind 0 mid-way", at0, 0.5, kBlendNormal, 0, false, {}},
      {"kind 0 at 0", at0, 0.0, kBlendNormal, 0, false, {}},
  };
  for (const Case& c : cases) {
    RuleFixture f;
    const std::vector<DrawChoice> choices = f.Shape(c.transform, c.progress, c.mode, c.kind, c.smooth);
    EXPECT_EQ(choices, c.expected) << c.name << "\n got: " << Describe(choices);
  }
}

TEST(RuleImageDrawTest, MaskOfZeroHidesOrShowsByInvert) {
  RuleFixture hidden;
  hidden.Shape(Placed(0, 0), 0.5, kBlendNormal, 1, false, false);
  // The checksum spans all 64 x 64 pixels, so a stray write beyond the 16 x 16 picture would fail
  // too.
  EXPECT_EQ(draw_test::Crc(hidden.dst), draw_test::Crc(draw_test::Filled(64, 64, kRuleImageDrawBackground)));

  RuleFixture shown;
  shown.Shape(Placed(0, 0), 0.5, kBlendNormal, 1, false, true);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      // Only the colour is compared; the alpha left by the masked blend is not part of this check.
      ASSERT_EQ(shown.dst.Row(y)[x] & 0xFFFFFFu, shown.src.Row(y)[x] & 0xFFFFFFu) << x << "," << y;
    }
  }
  // A softness of 0 is taken as a hard edge instead of dividing by zero.
  RuleFixture hard;
  // A mask of 0 is outside the soft edge at progress 0.5, so a hard edge and a softness of 64 must
  // agree on every pixel.
  hard.Shape(Placed(0, 0), 0.5, kBlendNormal, 1, false, true, 0);
  EXPECT_EQ(draw_test::Crc(hard.dst), draw_test::Crc(shown.dst));
}

TEST(RuleImageDrawTest, MaskedColourRectangle) {
  struct Case {
    const char* name;
    CTransform2D transform;
    double progress;
    int kind;
    std::vector<DrawChoice> expected;
  };
  // At progress 0 the mask is skipped and the ordinary fill is used; in between, one function
  // serves all three transforms and only the inner routine changes.
  const Case cases[] = {
      {"progress 0: the fill", Placed(0, 0), 0.0, 1, {{"FillTransformedNormal", "rect", "FillRect", 255}}},
      {"progress 1: nothing", Placed(0, 0), 1.0, 1, {}},
      {"translation", Placed(3, 3, 0.5), 0.5, 1, {{"FillRectMaskedTransformed", "translation", "FillMaskOp", 128}}},
      {"scaled", Placed(3, 3, 1, 2, 2), 0.5, 2, {{"FillRectMaskedTransformed", "scaled", "StretchBlitNearestOp", 255}}},
      {"rotated", Placed(30, 3, 1, 1, 1, 30), 0.5, 3, {{"FillRectMaskedTransformed", "general", "QuadBlitOp", 255}}},
  };
  for (const Case& c : cases) {
    RuleFixture f;
    const std::vector<DrawChoice> choices = ChoicesOf([&] {
      DrawImageMaskedTransformed(f.dst, 0xFFFF0000u, c.transform, 20, 20, f.mask, {}, 64, c.progress, c.kind,
                                 kBlendNormal, &f.clip);
    });
    EXPECT_EQ(choices, c.expected) << c.name << "\n got: " << Describe(choices);
  }

  // A mask smaller than the rectangle limits the fill to the mask's extent (all 255: shown at progress 0.5).
  RuleFixture f;
  f.mask = draw_test::Filled(6, 4, 0xFFFFFFFFu);
  DrawImageMaskedTransformed(f.dst, 0xFFFF0000u, Placed(3, 3), 20, 20, f.mask, {}, 64, 0.5, 2, kBlendNormal, &f.clip);
  // The 6 x 4 mask placed at (3, 3) covers columns 3 to 8 and rows 3 to 6. The first and last
  // covered pixels must be red, and the next one down and the next one right must still be
  // background.
  EXPECT_EQ(f.dst.Row(3)[3] & 0xFFFFFFu, 0xFF0000u);
  EXPECT_EQ(f.dst.Row(6)[8] & 0xFFFFFFu, 0xFF0000u);
  EXPECT_EQ(f.dst.Row(7)[8], kRuleImageDrawBackground);
  EXPECT_EQ(f.dst.Row(6)[9], kRuleImageDrawBackground);

  // Kind 5 raises an internal error here, whereas DrawShapeImageF answers kind 0 by quietly
  // drawing nothing.
  draw_test::ExpectInternalError([&] {
    DrawImageMaskedTransformed(f.dst, 0xFFFF0000u, Placed(3, 3), 20, 20, f.mask, {}, 64, 0.5, 5, kBlendNormal, &f.clip);
  });
}

TEST(RuleImageDrawTest, UniversalTransitionFrame) {
  struct Case {
    const char* name;
    CTransform2D transform;
    double progress;
    bool smooth;
    std::vector<DrawChoice> expected;
  };
  // A pure translation ends in BlitStep3 with smooth on or off, since pixels map one to one;
  // smooth changes the inner routine only once the picture is scaled or rotated.
  const Case cases[] = {
      {"progress 0: first", Placed(0, 0), 0.0, false, {{"DrawImageNormal", "translation", "BlitCopy", -1}}},
      {"translation", Placed(0, 0), 0.5, false, {{"DrawMaskedCrossFadeNearest", "translation", "BlitStep3", 255}}},
      {"smooth translation", Placed(0, 0), 0.5, true, {{"DrawMaskedCrossFadeSmooth", "translation", "BlitStep3", 255}}},
      {"scaled",
       Placed(0, 0, 1, 2, 2),
       0.5,
       false,
       {{"DrawMaskedCrossFadeNearest", "scaled", "StretchBlitNearestStep3", 255}}},
      {"smooth scaled",
       Placed(0, 0, 1, 2, 2),
       0.5,
       true,
       {{"DrawMaskedCrossFadeSmooth", "scaled", "StretchBlitBilinearStep3", 255}}},
      {"rotated",
       Placed(30, 3, 1, 1, 1, 30),
       0.5,
       false,
       {{"DrawMaskedCrossFadeNearest", "general", "QuadBlitStep3", 255}}},
      {"smooth rotated",
       Placed(30, 3, 1, 1, 1, 30),
       0.5,
       true,
       {{"DrawMaskedCrossFadeSmooth", "general", "QuadBlitBilinearStep3", 255}}},
  };
  for (const Case& c : cases) {
    RuleFixture f;
    const std::vector<DrawChoice> choices = ChoicesOf([&] {
      DrawUniversalTransitionFrame(f.dst, f.src, c.transform, nullptr, nullptr, &f.clip, kBlendNormal, c.smooth,
                                   f.second, {}, f.mask, {}, 64, 1, c.progress);
    });
    EXPECT_EQ(choices, c.expected) << c.name << "\n got: " << Describe(choices);
  }

  // At progress 1 the second picture lands whole at its offset.
  RuleFixture f;
  DrawUniversalTransitionFrame(f.dst, f.src, Placed(0, 0), nullptr, nullptr, &f.clip, kBlendNormal, false, f.second,
                               DrawPoint{10, 20}, f.mask, {}, 64, 1, 1.0);
  // Compared with its alpha, unlike the masked checks, because the finished transition must
  // deliver the second picture unchanged.
  EXPECT_EQ(f.dst.Row(20)[10], f.second.Row(0)[0]);
  EXPECT_EQ(f.dst.Row(19)[10], kRuleImageDrawBackground);

  // Mid-way, a mask of 0 is below the threshold everywhere: the second picture shows (read at its offset).
  RuleFixture g;
  DrawUniversalTransitionFrame(g.dst, g.src, Placed(0, 0), nullptr, nullptr, &g.clip, kBlendNormal, false, g.second,
                               DrawPoint{2, 1}, g.mask, {}, 64, 2, 0.5);
  EXPECT_EQ(g.dst.Row(1)[2] & 0xFFFFFFu, g.second.Row(0)[0] & 0xFFFFFFu);
  // Pixel (0, 0) lies in the first picture but outside the second one, shifted by (2, 1). The mask
  // has already hidden the first there, so the background must remain.
  EXPECT_EQ(g.dst.Row(0)[0], kRuleImageDrawBackground);

  // Kind 0 is an internal error for the cross-fade, while kinds 1 and 2 are accepted above.
  draw_test::ExpectInternalError([&] {
    DrawUniversalTransitionFrame(g.dst, g.src, Placed(0, 0), nullptr, nullptr, &g.clip, kBlendNormal, false, g.second,
                                 {}, g.mask, {}, 64, 0, 0.5);
  });
}

}  // namespace
