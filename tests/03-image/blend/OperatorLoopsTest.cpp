/*
 * Checks the drawing loops that blend one picture, a flat or shaded colour, or a mask into a
 * destination through a blend operator. The small tests work out expected values by hand, either
 * from the destination after a real operator has run or from the calls a RecordingOperator
 * collected, which show what the loop passed on before blending. The last test compares CRCs of
 * whole pictures drawn with clips, fractional corners and varied modes.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "03-image/blend/BlendMode.h"
#include "03-image/blend/BlendOperatorSet.h"
#include "03-image/blend/CAlphaSource.h"
#include "03-image/blend/ColorLoops.h"
#include "03-image/blend/OperatorLoops.h"
#include "03-image/blend/TransformedDrawSetup.h"
#include "03-image/core/Transform2D.h"
#include "tests/03-image/blend/LoopTestSupport.h"
#include "tests/03-image/blend/RecordingOperator.h"

namespace {

using loop_test::Crc;
using loop_test::Filled;
using loop_test::Fixed;
using loop_test::Pattern;
using loop_test::Texel;
using loop_test::TexturedQuad;

const CBlendOperator& Normal() { return GetBlendOperator(kBlendNormal, 0); }
// The false makes the texel's alpha byte count for nothing: pattern pixels with arbitrary alpha
// replace the destination's RGB in full. Tests that pass true let that byte weigh in.
const CAlphaSource& Opaque() { return GetAlphaSource(0, 255, false); }

// The RGB of a pixel (the mode operators keep the destination's alpha byte).
std::uint32_t RgbOf(std::uint32_t pixel) { return pixel & 0x00FFFFFFu; }

TEST(OperatorLoopsTest, BlitOpPlacesAndClips) {
  const CPixelBuffer src = Pattern(10, 6, 1);
  CPixelBuffer dst = Filled(8, 8, 0x11000000u);
  // Right and bottom are exclusive, so this is 7 by 4 pixels. Placed at (-2, 1) it spans x -2 to 4
  // and y 1 to 4; the buffer edge cuts x below 0 and the clip cuts y from 3 on.
  const CRect srcRect{2, 1, 9, 5};
  const CRect clip{0, 0, 8, 3};
  BlitOp(dst, &clip, -2, 1, src, &srcRect, Opaque(), Normal());
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      // The rectangle's top-left (2, 1) lands on (-2, 1): destination (x, y) shows source (x + 4, y).
      const bool drawn = y >= 1 && y < 3 && x < 5;
      const std::uint32_t expected = drawn ? 0x11000000u | RgbOf(src.Row(y)[x + 4]) : 0x11000000u;
      EXPECT_EQ(dst.Row(y)[x], expected) << x << "," << y;
    }
  }
}

TEST(OperatorLoopsTest, NearestStretchSamplesPixelCentres) {
  CPixelBuffer src = Filled(2, 1, 0);
  src.Row(0)[0] = 0xAAu;
  src.Row(0)[1] = 0xBBu;
  CPixelBuffer dst = Filled(4, 2, 0);
  // Null rectangles stand for the whole destination and the whole source. The centre of
  // destination pixel x maps to source (x + 0.5) / 2, so 0.25 and 0.75 fall in texel 0, 1.25 and
  // 1.75 in texel 1.
  StretchBlitNearestOp(dst, nullptr, nullptr, src, nullptr, Opaque(), Normal());
  for (int y = 0; y < 2; ++y) {
    EXPECT_EQ(dst.Row(y)[0], 0xAAu);
    EXPECT_EQ(dst.Row(y)[1], 0xAAu);
    EXPECT_EQ(dst.Row(y)[2], 0xBBu);
    EXPECT_EQ(dst.Row(y)[3], 0xBBu);
  }
}

TEST(OperatorLoopsTest, BilinearStretchLimits) {
  // An unscaled bilinear stretch is an exact copy.
  const CPixelBuffer pattern = Pattern(9, 7, 2);
  CPixelBuffer copy = Filled(9, 7, 0);
  // With equal sizes each pixel centre falls on a texel centre, so filtering mixes nothing in.
  // Operator 29 of this set writes an alpha byte of 255, unlike Normal, which would leave the 0 in
  // place.
  StretchBlitBilinearOp(copy, nullptr, nullptr, pattern, nullptr, Opaque(), GetBlendOperatorSet(0).At(29));
  for (int y = 0; y < 7; ++y) {
    for (int x = 0; x < 9; ++x) {
      EXPECT_EQ(copy.Row(y)[x], pattern.Row(y)[x] | 0xFF000000u);
    }
  }

  // Doubling columns 2..3 of a 4-pixel row: the first destination pixel lies at source x 1.75. A rectangle that
  // reaches the right edge is filtered against the whole image, so column 1 is mixed in; one that ends earlier is
  // filtered against itself.
  CPixelBuffer row = Filled(4, 1, 0);
  const std::uint32_t values[4] = {0x000000u, 0x000040u, 0x0000C0u, 0x0000FFu};
  for (int x = 0; x < 4; ++x) {
    row.Row(0)[x] = values[x];
  }
  CPixelBuffer out = Filled(4, 1, 0);
  const CRect toEdge{2, 0, 4, 1};
  StretchBlitBilinearOp(out, nullptr, nullptr, row, &toEdge, Opaque(), Normal());
  // Centre 0.5 halves to 0.25, plus the left edge 2, minus half a texel: 1.75. Column 1 weighs 64
  // and column 2 weighs 192 out of 256, giving 160.
  EXPECT_EQ(out.Row(0)[0], static_cast<std::uint32_t>((0x40 * 64 + 0xC0 * 192) >> 8));
  const CRect inside{1, 0, 3, 1};
  StretchBlitBilinearOp(out, nullptr, nullptr, row, &inside, Opaque(), Normal());
  // Here the sample lies at 0.75, but column 0 is outside the rectangle, so column 1 alone decides
  // the result. The earlier content of out does not matter, since Normal at full opacity replaces
  // the colour.
  EXPECT_EQ(out.Row(0)[0], 0x40u);
}

TEST(OperatorLoopsTest, IdentityQuadMatchesTheBlit) {
  const CPixelBuffer src = Pattern(13, 9, 3);
  CPixelBuffer byQuad = Filled(16, 12, 0x80402010u);
  CPixelBuffer byBlit = Filled(16, 12, 0x80402010u);
  TexturePoint texture[4];
  QuadPoint corners[4];
  int opacity = 0;
  ASSERT_TRUE(
      SetupTransformedImageNearest(opacity, nullptr, nullptr, src, CTransform2D(), false, false, texture, corners));
  EXPECT_EQ(opacity, 255);
  TexturedQuad quad(byQuad, src, {corners[0], corners[1], corners[2], corners[3]},
                    {texture[0], texture[1], texture[2], texture[3]});
  const CAlphaSource& alpha = GetAlphaSource(0, 255, true);
  const CBlendOperator& screen = GetBlendOperator(kBlendScreen, 0);
  QuadBlitOp(quad.params, alpha, screen);
  BlitOp(byBlit, nullptr, 0, 0, src, nullptr, alpha, screen);
  EXPECT_EQ(Crc(byQuad), Crc(byBlit));
}

TEST(OperatorLoopsTest, TintedQuadScalesTheTexel) {
  const CPixelBuffer src = Filled(4, 4, 0xFFFFFFFFu);
  CPixelBuffer dst = Filled(4, 4, 0);
  TexturedQuad quad(dst, src, {Fixed(0, 0), Fixed(4, 0), Fixed(4, 4), Fixed(0, 4)},
                    {Texel(0, 0), Texel(4, 0), Texel(4, 4), Texel(0, 4)});
  RecordingOperator op;
  QuadBlitOpTinted(quad.params, 0xFFFFFFFFu, Opaque(), op);
  ASSERT_EQ(op.calls.size(), 16u);
  EXPECT_EQ(op.calls[0].src, 0xFFFEFEFEu);  // (255 * 255) >> 8, the texel's alpha byte kept
  EXPECT_EQ(op.calls[0].alpha, 255);        // ((255 + 1) * 255) >> 8
  op.calls.clear();
  QuadBlitOpTinted(quad.params, 0x80FF8000u, Opaque(), op);
  // Red 255 * 255 >> 8 is 254, green 128 * 255 >> 8 is 127, blue is 0. The tint's alpha 0x80 shows
  // up in the alpha argument, while the colour's top byte stays the texel's 255.
  EXPECT_EQ(op.calls[0].src, 0xFFFE7F00u);
  EXPECT_EQ(op.calls[0].alpha, 128);
}

TEST(OperatorLoopsTest, ShadedQuadWithWhiteCornersKeepsTheTexel) {
  const CPixelBuffer src = Pattern(8, 8, 4);
  CPixelBuffer dst = Filled(8, 8, 0);
  TexturedQuad quad(dst, src, {Fixed(0, 0), Fixed(8, 0), Fixed(8, 8), Fixed(0, 8)},
                    {Texel(0, 0), Texel(8, 0), Texel(8, 8), Texel(0, 8)});
  RecordingOperator op;
  const std::uint32_t white[4] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
  QuadBlitOpShaded(quad.params, white, GetAlphaSource(0, 255, true), op);
  std::size_t visible = 0;
  for (int i = 0; i < 64; ++i) {
    // The shift binds tighter than the comparison, so this adds 0 or 1. A texel alpha of 1 is
    // dropped as well, since 255 >> 8 is 0.
    visible += ((src.GetPixels()[i] >> 24) * 255) >> 8 != 0;  // an alpha of 0 is not handed on
  }
  EXPECT_EQ(op.calls.size(), visible);
  for (const RecordingOperator::Call& c : op.calls) {
    // Source and destination are both 8 by 8 and the quad maps them one to one, so the same index
    // finds the texel.
    const auto index = c.pixel - dst.GetPixels();
    const std::uint32_t texel = src.GetPixels()[index];
    // Each channel times 255 >> 8, the alpha (a * 255) >> 8.
    EXPECT_EQ(c.src & 0xFFu, ((texel & 0xFFu) * 255) >> 8);
    EXPECT_EQ(c.alpha, static_cast<int>(((texel >> 24) * 255) >> 8));
  }
}

TEST(OperatorLoopsTest, ImagePixel) {
  const CPixelBuffer src = Pattern(3, 3, 5);
  CPixelBuffer dst = Filled(4, 4, 0x01000000u);
  const std::uint32_t before = Crc(dst);
  // Each of these four calls puts one coordinate out of range: destination x, destination y,
  // source x, source y. A miss on either side must leave the destination as it was.
  BlendImagePixel(dst, 4, 0, src, 0, 0, Opaque(), Normal());
  BlendImagePixel(dst, 0, -1, src, 0, 0, Opaque(), Normal());
  BlendImagePixel(dst, 0, 0, src, 3, 0, Opaque(), Normal());
  BlendImagePixel(dst, 0, 0, src, 0, -1, Opaque(), Normal());
  EXPECT_EQ(Crc(dst), before);
  BlendImagePixel(dst, 3, 3, src, 2, 1, Opaque(), Normal());
  EXPECT_EQ(dst.Row(3)[3], 0x01000000u | RgbOf(src.Row(1)[2]));
}

TEST(OperatorLoopsTest, ColourFills) {
  CPixelBuffer dst = Filled(6, 5, 0x22000000u);
  const CRect rect{-3, 1, 4, 9};
  const CRect clip{1, 0, 6, 3};
  // x runs from max(-3, 1) to min(4, 6) and y from max(1, 0) to min(9, 3), so only columns 1 to 3
  // and rows 1 to 2 change.
  FillRectOp(dst, &clip, rect, 0xFF123456u, Normal());
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 6; ++x) {
      const bool inside = x >= 1 && x < 4 && y >= 1 && y < 3;
      EXPECT_EQ(dst.Row(y)[x], inside ? 0x22123456u : 0x22000000u) << x << "," << y;
    }
  }
  const std::uint32_t before = Crc(dst);
  FillRectOp(dst, nullptr, rect, 0x00FFFFFFu, Normal());  // transparent
  const CRect away{10, 10, 20, 20};
  FillRectOp(dst, &away, rect, 0xFFFFFFFFu, Normal());
  EXPECT_EQ(Crc(dst), before);

  // A flat-coloured shaded quad at full opacity equals the plain quad fill.
  CPixelBuffer plain = Filled(20, 20, 0x80808080u);
  CPixelBuffer shaded = Filled(20, 20, 0x80808080u);
  const QuadPoint p[4] = {Fixed(2.5, 1), Fixed(18, 4.2), Fixed(15, 19), Fixed(1, 12)};
  QuadDrawParams params;
  params.p0 = &p[0];
  params.p1 = &p[1];
  params.p2 = &p[2];
  params.p3 = &p[3];
  params.destination = &plain;
  FillQuadOp(params, 0xC0336699u, GetBlendOperator(kBlendOverlay, 0));
  params.destination = &shaded;
  const std::uint32_t corners[4] = {0xC0336699u, 0xC0336699u, 0xC0336699u, 0xC0336699u};
  FillQuadOpShaded(params, corners, 255, GetBlendOperator(kBlendOverlay, 0));
  // The shaded alpha is (0xC0 << 16) * 255 >> 24 = 191, one less than the plain colour's 192.
  EXPECT_NE(Crc(plain), Crc(Filled(20, 20, 0x80808080u)));
  CPixelBuffer shaded192 = Filled(20, 20, 0x80808080u);
  params.destination = &shaded192;
  // A corner alpha one higher makes up for the loss: 193 * 255 >> 8 is 192, the alpha of the plain
  // fill.
  const std::uint32_t corners193[4] = {0xC1336699u, 0xC1336699u, 0xC1336699u, 0xC1336699u};
  FillQuadOpShaded(params, corners193, 255, GetBlendOperator(kBlendOverlay, 0));
  EXPECT_EQ(Crc(shaded192), Crc(plain));
}

TEST(OperatorLoopsTest, MaskFill) {
  // Mask values 0..255 across a row; softness 64 at progress 0.5 covers from 96 up, fully from about 160.
  CPixelBuffer mask = Filled(256, 1, 0);
  for (int x = 0; x < 256; ++x) {
    // The loop reads the mask from the lowest byte; the other colour bytes are 0 here.
    mask.Row(0)[x] = 0xFF000000u | static_cast<std::uint32_t>(x);
  }
  CPixelBuffer dst = Filled(256, 1, 0);
  RecordingOperator op;
  // The ramp value is t = (m * 1024 - 98304) >> 8, so m = 97 gives 1024 >> 8 = 4 and m = 128 gives
  // 32768 >> 8 = 128.
  FillMaskOp(dst, nullptr, 0, 0, mask, nullptr, 0xFF00FF00u, 64, 0.5, op);
  const auto alphas = op.AlphaByPixel(dst);
  EXPECT_EQ(alphas.count({96, 0}), 0u);  // t = 0
  EXPECT_EQ(alphas.at({97, 0}), 4);      // t = 4: ((4 + 1) * 255) >> 8
  EXPECT_EQ(alphas.at({128, 0}), 128);   // t = 128
  EXPECT_EQ(alphas.at({200, 0}), 255);   // t = 416, capped
  EXPECT_EQ(alphas.size(), 159u);
  EXPECT_EQ(op.calls[0].src, 0x0000FF00u);
}

// Reference renders of every single-source and colour loop: a rotated quad, a clipped stretch and a clipped blit of
// patterned pictures in assorted modes and draw kinds (CRC of the destination).
TEST(OperatorLoopsTest, ReferenceRenders) {
  const CPixelBuffer src = Pattern(20, 16, 6);
  const CRect clip{3, 2, 45, 37};
  const QuadPoint corners[4] = {Fixed(6.3, 2.1), Fixed(40.7, 9.4), Fixed(33.2, 37.5), Fixed(3.9, 28.8)};
  // Nearest sampling takes the whole part of a coordinate, so the far ends stop one unit short:
  // (20 * 65536 - 1) >> 16 is 19, the last column, where 20 * 65536 would mean column 20, outside
  // the picture.
  const TexturePoint nearest[4] = {
      Texel(0, 0), {20 * 65536 - 1, 0}, {20 * 65536 - 1, 16 * 65536 - 1}, {0, 16 * 65536 - 1}};
  const TexturePoint smooth[4] = {Texel(0, 0), Texel(20, 0), Texel(20, 16), Texel(0, 16)};
  const CRect srcRect{1, 2, 19, 15};
  const CRectF stretch{-4.5, 3.25, 51.0, 30.75};
  const std::uint32_t shades[4] = {0xFFFFFFFFu, 0x80FF0000u, 0xFF00FF00u, 0x400000FFu};
  const auto quad = [&](CPixelBuffer& dst, const TexturePoint(&texture)[4]) {
    // The params of a TexturedQuad point into the object itself, so it stays put on the heap. In
    // the calls below the temporary pointer lasts until the full expression ends, which is after
    // the loop has returned.
    return std::make_unique<TexturedQuad>(dst, src, corners, texture, &clip);
  };
  const auto colourQuad = [&](CPixelBuffer& dst, const CRect* quadClip) {
    QuadDrawParams p;
    p.destination = &dst;
    p.p0 = &corners[0];
    p.p1 = &corners[1];
    p.p2 = &corners[2];
    p.p3 = &corners[3];
    p.clip = quadClip;
    return p;
  };
  struct Render {
    const char* name;
    std::uint32_t crc;
    std::function<void(CPixelBuffer&)> draw;
  };
  const Render renders[] = {
      {"BlitOp", 0xB49BAEA3u,
       [&](CPixelBuffer& dst) {
         // The 18 by 13 source rectangle lands on rows -3 to 9; the clip starts at row 2, so rows
         // 2 to 9 show source rows 7 to 14.
         BlitOp(dst, &clip, 9, -3, src, &srcRect, GetAlphaSource(0, 180, true), GetBlendOperator(kBlendDodge, 0));
       }},
      {"StretchBlitNearestOp", 0x89E5D49Au,
       [&](CPixelBuffer& dst) {
         StretchBlitNearestOp(dst, &clip, &stretch, src, &srcRect, GetAlphaSource(0, 255, true),
                              GetBlendOperator(kBlendHardLight, 0));
       }},
      {"StretchBlitBilinearOp", 0x7AF3762Eu,
       [&](CPixelBuffer& dst) {
         StretchBlitBilinearOp(dst, &clip, &stretch, src, &srcRect, GetAlphaSource(0, 90, false),
                               GetBlendOperator(kBlendDifference, 0));
       }},
      {"QuadBlitOp", 0xB073F871u,
       [&](CPixelBuffer& dst) {
         QuadBlitOp(quad(dst, nearest)->params, GetAlphaSource(0, 255, true), GetBlendOperator(kBlendMultiply, 0));
       }},
      {"QuadBlitOpTinted", 0x586EDB23u,
       [&](CPixelBuffer& dst) {
         QuadBlitOpTinted(quad(dst, nearest)->params, 0xC080FF40u, GetAlphaSource(0, 200, true),
                          GetBlendOperator(kBlendScreen, 0));
       }},
      {"QuadBlitOpShaded", 0x18B7A569u,
       [&](CPixelBuffer& dst) {
         QuadBlitOpShaded(quad(dst, nearest)->params, shades, GetAlphaSource(0, 255, false),
                          GetBlendOperator(kBlendNormal, 0));
       }},
      {"QuadBlitBilinearOp", 0xA7FA3E74u,
       [&](CPixelBuffer& dst) {
         QuadBlitBilinearOp(quad(dst, smooth)->params, nullptr, GetAlphaSource(0, 255, true),
                            GetBlendOperatorForTarget(kDrawKindOver, kBlendNormal));
       }},
      {"QuadBlitBilinearOpTinted", 0x38AA9EBFu,
       [&](CPixelBuffer& dst) {
         QuadBlitBilinearOpTinted(quad(dst, smooth)->params, &srcRect, 0xFF40C0FFu, GetAlphaSource(0, 255, true),
                                  GetBlendOperatorForTarget(kDrawKindTarget, kBlendOverlay));
       }},
      {"FillQuadOp", 0x23F3B6E8u,
       [&](CPixelBuffer& dst) {
         FillQuadOp(colourQuad(dst, &clip), 0x9F3366CCu, GetBlendOperator(kBlendDissolve, 0));
       }},
      {"FillQuadOpShaded", 0xC9B203D5u,
       [&](CPixelBuffer& dst) {
         FillQuadOpShaded(colourQuad(dst, nullptr), shades, 200, GetBlendOperator(kBlendLinearLight, 0));
       }},
      {"FillMaskOp", 0x0460EB8Bu,
       [&](CPixelBuffer& dst) {
         FillMaskOp(dst, &clip, 11, 7, src, &srcRect, 0xE0FF8000u, 32, 0.4, GetBlendOperator(kBlendColor, 0));
       }},
  };
  for (const Render& r : renders) {
    // A fresh patterned destination keeps each render independent of the table order and gives the
    // operators varied colours and alphas to blend with.
    CPixelBuffer dst = Pattern(48, 40, 99);
    r.draw(dst);
    // The CRC covers the whole buffer, so a stray write outside the clip shows up as well as a
    // wrong blend. A failure prints the value found.
    EXPECT_EQ(Crc(dst), r.crc) << r.name << std::hex << " 0x" << Crc(dst);
    // The same draw into a copy elsewhere in memory gives the same picture (the Dissolve noise included).
    CPixelBuffer again = Pattern(48, 40, 99);
    r.draw(again);
    EXPECT_EQ(Crc(again), r.crc) << r.name;
  }
}

}  // namespace
