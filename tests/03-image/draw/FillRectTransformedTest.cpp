/*
 * Checks which handler, geometry and kernel a transformed rectangle fill selects, and with what
 * argument, then checks the exact pixels of one scaled fill. The table test records choices
 * through ChoicesOf while drawing on a fresh buffer and compares the whole list, so an extra draw
 * fails as well as a wrong one. Colour alpha and placement opacity combine into one weight, and
 * that weight, the colour, the mode, the kind and the rotation together decide the route.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "03-image/blend/BlendMode.h"
#include "03-image/draw/FillRectTransformed.h"
#include "tests/03-image/draw/DrawTestSupport.h"

namespace {

using draw_test::ChoicesOf;
using draw_test::Describe;
using draw_test::Placed;

struct FillCase {
  const char* name;
  // The top byte is alpha. It is multiplied by opacity to give the weight that most expected
  // arguments derive from.
  std::uint32_t colour;
  double opacity;
  // Any row with a non-zero angle uses 1, which is already enough to move the fill from the rect
  // kernels to the quad ones.
  double angle;
  int mode;
  int kind;
  // The argument is usually the weight. For ScaleRect it is what remains of the destination, 255
  // minus the weight; for ShiftRect it is the shift count, and -1 goes with HalveRect, which needs
  // no number.
  std::optional<DrawChoice> expected;  // none: nothing is drawn
};

TEST(FillRectTransformedTest, ChoosesHandlerShapeAndKernel) {
  constexpr std::uint32_t kBlack = 0xFF000000u;
  constexpr std::uint32_t kRed = 0xFFFF0000u;
  constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
  // The weight is rounded to nearest: 255 x 0.75 = 191.25 gives 191, 255 x 0.5 = 127.5 gives 128,
  // and 1 x 0.4 gives 0, which draws nothing. Translucent black only darkens, so it needs no
  // colour: when 256 minus the weight is a power of two a shift does it (192 leaves 64/256, a
  // shift by 2; 254 leaves 2/256, a shift by 7), otherwise ScaleRect. Opaque colours that force
  // one result, such as white under Add or black under Multiply, are passed on to the Normal
  // handler.
  const FillCase cases[] = {
      // Normal, kind 1: the black shortcuts and the weighted fills.
      {"opaque", kRed, 1.0, 0, kBlendNormal, 1, DrawChoice{"FillTransformedNormal", "rect", "FillRect", 255}},
      {"black 128 x 0.5 = 64", 0x80000000u, 0.5, 0, kBlendNormal, 1,
       DrawChoice{"FillTransformedNormal", "rect", "ScaleRect", 191}},
      {"red 128 x 0.5 = 64", 0x80FF0000u, 0.5, 0, kBlendNormal, 1,
       DrawChoice{"FillTransformedNormal", "rect", "BlendFillRect", 64}},
      {"black x 0.75 = 191, not 192", kBlack, 0.75, 0, kBlendNormal, 1,
       DrawChoice{"FillTransformedNormal", "rect", "ScaleRect", 64}},
      {"black 128 halves", 0x80000000u, 1.0, 0, kBlendNormal, 1,
       DrawChoice{"FillTransformedNormal", "rect", "HalveRect", -1}},
      {"black 192 shifts 2", 0xC0000000u, 1.0, 0, kBlendNormal, 1,
       DrawChoice{"FillTransformedNormal", "rect", "ShiftRect", 2}},
      {"black 254 shifts 7", 0xFE000000u, 1.0, 0, kBlendNormal, 1,
       DrawChoice{"FillTransformedNormal", "rect", "ShiftRect", 7}},
      {"red 128 half-blends", 0x80FF0000u, 1.0, 0, kBlendNormal, 1,
       DrawChoice{"FillTransformedNormal", "rect", "HalfBlendFillRect", 128}},
      {"rotated opaque", kRed, 1.0, 1, kBlendNormal, 1, DrawChoice{"FillTransformedNormal", "quad", "FillQuad", 255}},
      {"rotated translucent", 0x80FF0000u, 1.0, 1, kBlendNormal, 1,
       DrawChoice{"FillTransformedNormal", "quad", "BlendFillQuad", 128}},
      // Normal, kind 2: the destination's alpha byte stays.
      {"kind 2 opaque red", kRed, 1.0, 0, kBlendNormal, 2,
       DrawChoice{"FillTransformedNormal", "rect", "BlendFillRect", 255}},
      {"kind 2 opaque black", kBlack, 1.0, 0, kBlendNormal, 2,
       DrawChoice{"FillTransformedNormal", "rect", "ScaleRect", 0}},
      {"kind 2 rotated opaque", kRed, 1.0, 1, kBlendNormal, 2,
       DrawChoice{"FillTransformedNormal", "quad", "BlendFillQuad", 255}},
      // The other modes with kernels.
      {"Add translucent", 0x80FF0000u, 1.0, 0, kBlendAdd, 1,
       DrawChoice{"FillTransformedAdd", "rect", "AddFillRectAlpha", 128}},
      {"Add opaque white covers", kWhite, 1.0, 0, kBlendAdd, 1,
       DrawChoice{"FillTransformedNormal", "rect", "FillRect", 255}},
      {"Add white kind 2 covers keeping alpha", kWhite, 1.0, 0, kBlendAdd, 2,
       DrawChoice{"FillTransformedNormal", "rect", "BlendFillRect", 255}},
      {"Sub white covers black", kWhite, 1.0, 0, kBlendSub, 1,
       DrawChoice{"FillTransformedNormal", "rect", "FillRect", 255}},
      {"Sub grey", 0xFF808080u, 1.0, 0, kBlendSub, 1, DrawChoice{"FillTransformedSub", "rect", "SubFillRect", 255}},
      {"Multiply black covers", kBlack, 1.0, 0, kBlendMultiply, 1,
       DrawChoice{"FillTransformedNormal", "rect", "FillRect", 255}},
      {"Multiply rotated", 0x80808080u, 1.0, 1, kBlendMultiply, 1,
       DrawChoice{"FillTransformedMultiply", "quad", "MultiplyFillQuadAlpha", 128}},
      {"Screen white covers", kWhite, 1.0, 1, kBlendScreen, 1,
       DrawChoice{"FillTransformedNormal", "quad", "FillQuad", 255}},
      {"Overlay opaque rect", kRed, 1.0, 0, kBlendOverlay, 1,
       DrawChoice{"FillTransformedOverlay", "rect", "OverlayFillRect", 255}},
      {"Overlay opaque quad takes the weighted member", kRed, 1.0, 1, kBlendOverlay, 1,
       DrawChoice{"FillTransformedOverlay", "quad", "OverlayFillQuadAlpha", 255}},
      {"Darken translucent quad", 0x80FF0000u, 1.0, 1, kBlendDarken, 2,
       DrawChoice{"FillTransformedDarken", "quad", "DarkenFillQuadAlpha", 128}},
      {"Lighten opaque", kRed, 1.0, 0, kBlendLighten, 1,
       DrawChoice{"FillTransformedLighten", "rect", "LightenFillRect", 255}},
      // Layers and operators.
      {"kind 3 Multiply -> layer", kRed, 1.0, 0, kBlendMultiply, 3,
       DrawChoice{"FillTransformedLayer", "rect", "LayerFillRect", 255}},
      {"kind 3 translucent", 0x80FF0000u, 1.0, 0, kBlendNormal, 3,
       DrawChoice{"FillTransformedLayer", "rect", "LayerFillRectAlpha", 128}},
      {"kind 3 rotated opaque", kRed, 1.0, 1, kBlendNormal, 3,
       DrawChoice{"FillTransformedLayer", "quad", "FillQuad", 255}},
      {"kind 4 Normal rotated translucent", 0x80FF0000u, 1.0, 1, kBlendNormal, 4,
       DrawChoice{"FillTransformedLayer", "quad", "LayerFillQuadAlpha", 128}},
      {"kind 4 Multiply -> operator", 0x80808080u, 1.0, 0, kBlendMultiply, 4,
       DrawChoice{"FillTransformedWithOperator", "rect", "FillRectOp", 128}},
      {"rare mode -> operator", kRed, 1.0, 0, kBlendSoftLight, 1,
       DrawChoice{"FillTransformedWithOperator", "rect", "FillRectOp", 255}},
      {"rare mode rotated", kRed, 0.5, 1, kBlendHardLight, 2,
       DrawChoice{"FillTransformedWithOperator", "quad", "FillQuadOp", 128}},
      // Nothing.
      {"alpha 0", 0x00FF0000u, 1.0, 0, kBlendNormal, 1, std::nullopt},
      {"white Multiply is neutral", kWhite, 1.0, 0, kBlendMultiply, 1, std::nullopt},
      {"e = 0", 0x01FF0000u, 0.4, 0, kBlendNormal, 1, std::nullopt},
      {"kind 5", kRed, 1.0, 0, kBlendNormal, 5, std::nullopt},
      {"kind 0", kRed, 1.0, 0, kBlendNormal, 0, std::nullopt},
  };
  for (const FillCase& c : cases) {
    CPixelBuffer dst = draw_test::Filled(64, 64, 0x80102030u);
    const CRect clip{0, 0, 64, 64};
    // The 10 x 8 rectangle becomes 20 x 16 at (4, 5), well inside the clip, so an empty list comes
    // from the case itself and not from clipping.
    const CTransform2D t = Placed(4, 5, c.opacity, 2, 2, c.angle);
    const std::vector<DrawChoice> choices =
        ChoicesOf([&] { FillRectTransformed(dst, t, c.colour, 10, 8, c.mode, c.kind, &clip); });
    // An empty optional becomes an empty list, which lets drawn and undrawn cases share one
    // comparison.
    const std::vector<DrawChoice> expected =
        c.expected ? std::vector<DrawChoice>{*c.expected} : std::vector<DrawChoice>{};
    EXPECT_EQ(choices, expected) << c.name << "\n got: " << Describe(choices);
  }
}

// Each edge is rounded on its own after mapping: left 4.4 to 4, top 5.6 to 6, right 24.4 to 24 and
// bottom 21.6 to 22. Right and bottom are exclusive, so columns 4 to 23 and rows 6 to 21 are
// filled.
TEST(FillRectTransformedTest, ScaledFillCoversTheRoundedMappedRectangle) {
  CPixelBuffer dst = draw_test::Filled(64, 64, 0x80102030u);
  // {0, 0, 10, 8} scaled by 2 and moved by (4.4, 5.6): {13, 22} wide and high from (4, 6) after rounding.
  FillRectTransformed(dst, Placed(4.4, 5.6, 1, 2, 2), 0xFFFFFFFFu, 10, 8, kBlendAdd, 1, nullptr);
  EXPECT_EQ(dst.Row(6)[4], 0xFFFFFFFFu);  // a covering Add writes white, alpha byte included
  // The last covered pixel, in the corner opposite the one checked before.
  EXPECT_EQ(dst.Row(21)[23], 0xFFFFFFFFu);
  // The four pixels just outside, above, below, right and left in turn, must keep the background.
  EXPECT_EQ(dst.Row(5)[4], 0x80102030u);
  EXPECT_EQ(dst.Row(22)[4], 0x80102030u);
  EXPECT_EQ(dst.Row(6)[24], 0x80102030u);
  EXPECT_EQ(dst.Row(6)[3], 0x80102030u);
}

}  // namespace
