/*
 * Checks the quad entry points: which geometry and kernel each one picks, a few exact pixels, and
 * how kinds outside the known range are handled. QuadFixture supplies a destination, a source and
 * matching upright rectangles in both; mirroring its texture corners is what forces
 * DrawShapeImageA off the stretch route. Most tests draw inside ChoicesOf and compare the recorded
 * choice, while the others read the destination afterwards. Some entry points ignore an unknown
 * kind silently and others end with an internal error, so the two outcomes are tested apart.
 */
#include <gtest/gtest.h>

#include <vector>

#include "03-image/blend/BlendMode.h"
#include "03-image/draw/QuadShapes.h"
#include "tests/03-image/draw/DrawTestSupport.h"

namespace {

using draw_test::ChoicesOf;
using draw_test::Describe;
using draw_test::Picture;
using loop_test::Fixed;
using loop_test::Texel;

constexpr std::uint32_t kBackground = 0xFF204060u;

struct QuadFixture {
  // Larger than the 100 x 50 quad, which leaves background to the right and below for checking
  // that a draw stops at its edge.
  CPixelBuffer dst = draw_test::Filled(128, 64, kBackground);
  CPixelBuffer src = Picture(16, 16, false, 3);
  // The 100 x 50 upright rectangle and the 10 x 5 texel rectangle of the source.
  QuadPoint p[4] = {Fixed(0, 0), Fixed(100, 0), Fixed(100, 50), Fixed(0, 50)};
  // The corners are 16.16 fixed point. 9 * 65536 + 65535 is the last position still inside texel
  // 9, so the rectangle spans texels 0 to 9 and 0 to 4 without touching the next ones.
  TexturePoint q[4] = {TexturePoint{0, 0}, TexturePoint{9 * 65536 + 65535, 0},
                       TexturePoint{9 * 65536 + 65535, 4 * 65536 + 65535}, TexturePoint{0, 4 * 65536 + 65535}};

  // Exchanges the left and right texture corners in the top and the bottom pair. The destination
  // corners stay upright, but the texture corners no longer count as upright, so both must be so
  // for a stretch.
  void Mirror() {
    std::swap(q[0], q[1]);
    std::swap(q[2], q[3]);
  }
  // Draws into the fixture's own dst, so a caller can read the pixels after taking or ignoring the
  // choices.
  std::vector<DrawChoice> ImageA(int opacity, int mode, int kind) {
    return ChoicesOf([&] {
      DrawShapeImageA(dst, p[0], p[1], p[2], p[3], nullptr, src, q[0], q[1], q[2], q[3], opacity, mode, kind);
    });
  }
  std::vector<DrawChoice> Fill(std::uint32_t colour, int mode, int kind) {
    return ChoicesOf([&] { FillShapeBlended(mode, colour, kind, dst, p[0], p[1], p[2], p[3], nullptr); });
  }
};

TEST(QuadShapesTest, UprightQuads) {
  // The corners run top left, top right, bottom right, bottom left; upright means exactly this
  // order with level and vertical edges.
  EXPECT_TRUE(IsUprightQuad(Fixed(0, 0), Fixed(4, 0), Fixed(4, 2), Fixed(0, 2)));
  EXPECT_TRUE(IsUprightQuad(Fixed(1, 1), Fixed(1, 1), Fixed(1, 3), Fixed(1, 3)));   // zero width
  EXPECT_FALSE(IsUprightQuad(Fixed(4, 0), Fixed(0, 0), Fixed(0, 2), Fixed(4, 2)));  // mirrored
  EXPECT_FALSE(IsUprightQuad(Fixed(0, 2), Fixed(4, 2), Fixed(4, 0), Fixed(0, 0)));  // upside down
  // The top edge falls from 0 to 1, so it is not level.
  EXPECT_FALSE(IsUprightQuad(Fixed(0, 0), Fixed(4, 1), Fixed(4, 2), Fixed(0, 2)));
  EXPECT_TRUE(IsUprightQuad(Texel(0, 0), Texel(4, 0), Texel(4, 2), Texel(0, 2)));
  EXPECT_FALSE(IsUprightQuad(Texel(4, 0), Texel(0, 0), Texel(0, 2), Texel(4, 2)));
}

TEST(QuadShapesTest, FillShapeBlendedChoices) {
  struct Case {
    const char* name;
    std::uint32_t colour;
    int mode;
    int kind;
    std::vector<DrawChoice> expected;
  };
  // Differs from FillRectTransformed in two places: kind 2 goes to the general loop here instead
  // of a blending kernel, and opaque Overlay has its own quad kernel instead of the weighted one.
  // Kind 3 ignores the mode when it picks a kernel, yet a colour that changes nothing, such as
  // black under Add, is dropped before that. An opaque layer fill is a plain FillQuad, while a
  // translucent one carries its alpha as the weight.
  const Case cases[] = {
      {"opaque Normal", 0xFFFF0000u, kBlendNormal, 1, {{"FillShapeBlended", "quad", "FillQuad", 255}}},
      {"alpha 254", 0xFEFF0000u, kBlendNormal, 1, {{"FillShapeBlended", "quad", "BlendFillQuad", 254}}},
      {"Overlay opaque", 0xFFFF0000u, kBlendOverlay, 1, {{"FillShapeBlended", "quad", "OverlayFillQuad", 255}}},
      {"Sub translucent", 0x80FF0000u, kBlendSub, 1, {{"FillShapeBlended", "quad", "SubFillQuadAlpha", 128}}},
      {"HardLight -> loop", 0xFFFF0000u, kBlendHardLight, 1, {{"FillShapeBlended", "quad", "FillQuadOp", 255}}},
      {"kind 2 -> loop", 0xFFFF0000u, kBlendNormal, 2, {{"FillShapeBlended", "quad", "FillQuadOp", 255}}},
      {"kind 3 translucent", 0x80FF0000u, kBlendMultiply, 3, {{"FillShapeBlended", "quad", "LayerFillQuadAlpha", 128}}},
      {"kind 3 opaque", 0xFFFF0000u, kBlendMultiply, 3, {{"FillShapeBlended", "quad", "FillQuad", 255}}},
      {"kind 4 Normal", 0x80FF0000u, kBlendNormal, 4, {{"FillShapeBlended", "quad", "LayerFillQuadAlpha", 128}}},
      {"kind 4 Screen", 0x80FF0000u, kBlendScreen, 4, {{"FillShapeBlended", "quad", "FillQuadOp", 128}}},
      {"alpha 0", 0x00FF0000u, kBlendNormal, 1, {}},
      {"white Multiply", 0xFFFFFFFFu, kBlendMultiply, 1, {}},
      {"black Add", 0xFF000000u, kBlendAdd, 3, {}},
      {"kind 5", 0xFFFF0000u, kBlendNormal, 5, {}},
  };
  for (const Case& c : cases) {
    QuadFixture f;
    const std::vector<DrawChoice> choices = f.Fill(c.colour, c.mode, c.kind);
    EXPECT_EQ(choices, c.expected) << c.name << "\n got: " << Describe(choices);
  }
}

TEST(QuadShapesTest, TriangleRepeatsItsFirstCorner) {
  QuadFixture f;
  const QuadPoint a = Fixed(10, 10);
  const QuadPoint b = Fixed(40, 10);
  const QuadPoint c = Fixed(10, 40);
  // Passing a again as the fourth corner closes the shape as a right triangle whose long side lies
  // on x + y = 50. Pixel (36, 12) has the sum 48 and is inside; (36, 36) has 72 and is outside.
  FillShapeBlended(kBlendNormal, 0xFFFFFFFFu, 1, f.dst, a, b, c, a, nullptr);
  EXPECT_EQ(f.dst.Row(12)[12], 0xFFFFFFFFu);
  EXPECT_EQ(f.dst.Row(12)[36], 0xFFFFFFFFu);
  EXPECT_EQ(f.dst.Row(36)[36], kBackground);  // beyond the hypotenuse
  EXPECT_EQ(f.dst.Row(12)[8], kBackground);
}

TEST(QuadShapesTest, ImageQuadChoices) {
  struct Case {
    const char* name;
    bool mirrored;
    bool withAlpha;
    int opacity;
    int mode;
    int kind;
    std::vector<DrawChoice> expected;
  };
  // The kernel name follows the input: a source with alpha adds Alpha, an opacity below 255 adds
  // Opacity. Without a weight the argument is -1, except in the general Op loops, which report
  // 255. Kind 3 picks the layer kernels whatever the mode, and kind 4 under Multiply takes the
  // loop. The mirrored rows repeat the main routes with quad kernels, and kinds 0 and 5 draw
  // nothing in either geometry.
  const Case cases[] = {
      {"upright both -> stretch",
       false,
       false,
       255,
       kBlendNormal,
       1,
       {{"DrawShapeImageA", "rect", "StretchBlitNearest", -1}}},
      {"upright Add with alpha",
       false,
       true,
       100,
       kBlendAdd,
       1,
       {{"DrawShapeImageA", "rect", "StretchBlitNearestAddAlphaOpacity", 100}}},
      {"HardLight -> loop",
       false,
       false,
       255,
       kBlendHardLight,
       1,
       {{"DrawShapeImageA", "rect", "StretchBlitNearestOp", 255}}},
      {"kind 2 -> loop",
       false,
       false,
       255,
       kBlendNormal,
       2,
       {{"DrawShapeImageA", "rect", "StretchBlitNearestOp", 255}}},
      {"kind 3 -> layer",
       false,
       true,
       255,
       kBlendScreen,
       3,
       {{"DrawShapeImageA", "rect", "StretchBlitNearestLayerAlpha", -1}}},
      {"kind 4 Multiply -> loop",
       false,
       false,
       128,
       kBlendMultiply,
       4,
       {{"DrawShapeImageA", "rect", "StretchBlitNearestOp", 128}}},
      {"mirrored -> quad", true, false, 255, kBlendNormal, 1, {{"DrawShapeImageA", "quad", "QuadBlitCopy", -1}}},
      {"mirrored Multiply with alpha",
       true,
       true,
       90,
       kBlendMultiply,
       1,
       {{"DrawShapeImageA", "quad", "QuadBlitMultiplyAlphaOpacity", 90}}},
      {"mirrored HardLight -> loop",
       true,
       false,
       255,
       kBlendHardLight,
       1,
       {{"DrawShapeImageA", "quad", "QuadBlitOp", 255}}},
      {"mirrored kind 3",
       true,
       false,
       77,
       kBlendHardLight,
       3,
       {{"DrawShapeImageA", "quad", "QuadBlitLayerOpacity", 77}}},
      {"mirrored kind 2 -> quad loop",
       true,
       false,
       255,
       kBlendNormal,
       2,
       {{"DrawShapeImageA", "quad", "QuadBlitOp", 255}}},
      {"kind 5", false, false, 255, kBlendNormal, 5, {}},
      {"kind 0", true, false, 255, kBlendNormal, 0, {}},
  };
  for (const Case& c : cases) {
    QuadFixture f;
    // Set before the draw because the flag, and not the pixels, decides between the two kernel
    // families.
    f.src.SetHasAlpha(c.withAlpha);
    if (c.mirrored) {
      f.Mirror();
    }
    const std::vector<DrawChoice> choices = f.ImageA(c.opacity, c.mode, c.kind);
    EXPECT_EQ(choices, c.expected) << c.name << "\n got: " << Describe(choices);
  }
}

TEST(QuadShapesTest, UprightImageQuadStretchesTheTexelRectangle) {
  // Kind 2 on a source without alpha ignores its alpha bytes: the colours land whole.
  QuadFixture f;
  f.ImageA(255, kBlendNormal, 2);
  EXPECT_EQ(f.dst.Row(0)[0] & 0xFFFFFFu, f.src.Row(0)[0] & 0xFFFFFFu);
  // Each texel covers 10 x 10 pixels, so the last pixel (99, 49) reads texel (9, 4). In the next
  // line (55, 25) maps to 5.5 and 2.5, which are cut to texel (5, 2). The alpha byte is masked out
  // because only the colours are compared.
  EXPECT_EQ(f.dst.Row(49)[99] & 0xFFFFFFu, f.src.Row(4)[9] & 0xFFFFFFu);
  EXPECT_EQ(f.dst.Row(25)[55] & 0xFFFFFFu, f.src.Row(2)[5] & 0xFFFFFFu);
  // Row 50 and column 100 are the first ones outside; the far edges are exclusive.
  EXPECT_EQ(f.dst.Row(50)[0], kBackground);
  EXPECT_EQ(f.dst.Row(0)[100], kBackground);
}

TEST(QuadShapesTest, TintedAndShadedImageQuads) {
  {
    QuadFixture f;
    f.Mirror();
    // Taken before the draw, so the comparison covers the whole destination and not just the quad.
    const std::uint32_t before = draw_test::Crc(f.dst);
    DrawShapeImageB(f.dst, f.p[0], f.p[1], f.p[2], f.p[3], nullptr, f.src, f.q[0], f.q[1], f.q[2], f.q[3], 0x00FFFFFFu,
                    kBlendNormal, 1);
    EXPECT_EQ(draw_test::Crc(f.dst), before);  // tint alpha 0 leaves the destination
  }
  {
    // Tint alpha 128 walked here: d = (d × 128 + ((s × t) >> 8) × 128) >> 8, the destination alpha kept.
    QuadFixture f;
    const std::uint32_t tint = 0x80FF8040u;
    DrawShapeImageB(f.dst, f.p[0], f.p[1], f.p[2], f.p[3], nullptr, f.src, f.q[0], f.q[1], f.q[2], f.q[3], tint,
                    kBlendNormal, 1);
    // The upright quad maps pixel (0, 0) to texel (0, 0), which allows the expected value to be
    // worked out by hand.
    const std::uint32_t s = f.src.Row(0)[0];
    std::uint32_t expected = kBackground & 0xFF000000u;
    // Stops before the alpha byte, which was copied from the background above. As an example for
    // red: a source of 200 with tint 255 gives 51000 >> 8 = 199, and mixed with the background's
    // 32 it gives (4096 + 25472) >> 8 = 115.
    for (int shift = 0; shift < 24; shift += 8) {
      const std::uint32_t m = (((s >> shift) & 0xFF) * ((tint >> shift) & 0xFF)) >> 8;
      expected |= ((((kBackground >> shift) & 0xFF) * 128 + m * 128) >> 8) << shift;
    }
    EXPECT_EQ(f.dst.Row(0)[0], expected);
  }
  // Not mirrored, yet the choices below all report quad: these tinted and bilinear entry points do
  // not take the stretch route that DrawShapeImageA takes for the same corners.
  QuadFixture f;
  EXPECT_EQ(ChoicesOf([&] {
              DrawShapeImageB(f.dst, f.p[0], f.p[1], f.p[2], f.p[3], nullptr, f.src, f.q[0], f.q[1], f.q[2], f.q[3],
                              0xFFFFFFFFu, kBlendAdd, 2);
            }),
            (std::vector<DrawChoice>{{"DrawShapeImageB", "quad", "QuadBlitOpTinted", 255}}));
  // An opaque tint under Normal with kind 1 has a kernel of its own that needs no weight, hence
  // -1; the kind 2 call before had to use the loop.
  EXPECT_EQ(ChoicesOf([&] {
              DrawShapeImageB(f.dst, f.p[0], f.p[1], f.p[2], f.p[3], nullptr, f.src, f.q[0], f.q[1], f.q[2], f.q[3],
                              0xFF808080u, kBlendNormal, 1);
            }),
            (std::vector<DrawChoice>{{"DrawShapeImageB", "quad", "QuadBlitModulate", -1}}));
  EXPECT_EQ(ChoicesOf([&] {
              DrawShapeImageD(f.dst, f.p[0], f.p[1], f.p[2], f.p[3], nullptr, f.src, f.q[0], f.q[1], f.q[2], f.q[3],
                              255, kBlendNormal, 1);
            }),
            (std::vector<DrawChoice>{{"DrawShapeImageD", "quad", "QuadBlitBilinear", -1}}));
  // The tint's alpha, 128, becomes the weight. White leaves the colours to the source.
  EXPECT_EQ(ChoicesOf([&] {
              DrawShapeImageE(f.dst, f.p[0], f.p[1], f.p[2], f.p[3], nullptr, f.src, f.q[0], f.q[1], f.q[2], f.q[3],
                              0x80FFFFFFu, kBlendNormal, 1);
            }),
            (std::vector<DrawChoice>{{"DrawShapeImageE", "quad", "QuadBlitBilinearOpTinted", 128}}));
  EXPECT_EQ(ChoicesOf([&] {
              DrawShapeImageD(f.dst, f.p[0], f.p[1], f.p[2], f.p[3], nullptr, f.src, f.q[0], f.q[1], f.q[2], f.q[3],
                              200, kBlendScreen, 1);
            }),
            (std::vector<DrawChoice>{{"DrawShapeImageD", "quad", "QuadBlitBilinearOp", 200}}));
  // DrawShapeImageD ignores kind 5 without an error, unlike DrawShapeImageE in the next test.
  EXPECT_TRUE(ChoicesOf([&] {
                DrawShapeImageD(f.dst, f.p[0], f.p[1], f.p[2], f.p[3], nullptr, f.src, f.q[0], f.q[1], f.q[2], f.q[3],
                                200, kBlendScreen, 5);
              }).empty());
}

TEST(QuadShapesTest, ShadedQuadsAndTheirKindErrors) {
  QuadFixture f;
  // The first corner takes c0 and the other three c1, so two arguments can tell an entirely
  // transparent quad from a partly transparent one.
  const auto shade = [&](std::uint32_t c0, std::uint32_t c1) {
    return ChoicesOf([&] {
      RasterizeSpansBlended(f.dst, f.p[0], f.p[1], f.p[2], f.p[3], nullptr, c0, c1, c1, c1, 255, kBlendNormal, 1);
    });
  };
  EXPECT_TRUE(shade(0x00FF0000u, 0x00FF0000u).empty());
  // One transparent corner is not enough to skip the draw, because the colours between the corners
  // still have some alpha. The argument is the opacity passed in, not a corner's alpha.
  EXPECT_EQ(shade(0x00FF0000u, 0xFFFF0000u),
            (std::vector<DrawChoice>{{"RasterizeSpansBlended", "quad", "FillQuadOpShaded", 255}}));

  // Three entry points refuse an unknown kind, here 5, 0 and 5. ExpectInternalError clears the
  // error reports before and after each draw, so every failure must bring up its own single box.
  draw_test::ExpectInternalError([&] {
    DrawShapeImageC(f.dst, f.p[0], f.p[1], f.p[2], f.p[3], nullptr, f.src, f.q[0], f.q[1], f.q[2], f.q[3], 0xFFFFFFFFu,
                    0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 255, kBlendNormal, 5);
  });
  draw_test::ExpectInternalError(
      [&] { RasterizeSpansBlended(f.dst, f.p[0], f.p[1], f.p[2], f.p[3], nullptr, 1, 2, 3, 4, 255, kBlendNormal, 0); });
  draw_test::ExpectInternalError([&] {
    DrawShapeImageE(f.dst, f.p[0], f.p[1], f.p[2], f.p[3], nullptr, f.src, f.q[0], f.q[1], f.q[2], f.q[3], 0xFFFFFFFFu,
                    kBlendNormal, 5);
  });
}

}  // namespace
