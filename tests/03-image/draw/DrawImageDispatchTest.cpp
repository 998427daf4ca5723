/*
 * Checks which drawing routine an image draw ends up in, and that the chosen routines put the
 * right pixels in the right place. The main test is a table that compares the recorded handler,
 * geometry class, kernel member and opacity byte for combinations of mode, kind, transform,
 * smoothing, flip and tint. The remaining tests cover input that must draw nothing, clipping,
 * source rectangles larger than the picture, mirroring and the single-pixel draw. Each table row
 * gets a fixture of its own, so no draw sees the result of another.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "03-image/blend/BlendMode.h"
#include "03-image/draw/CrossFade.h"
#include "03-image/draw/DrawImage.h"
#include "tests/03-image/draw/DrawTestSupport.h"

namespace {

using draw_test::ChoicesOf;
using draw_test::Describe;
using draw_test::Picture;
using draw_test::Placed;

// Offers the same size of picture with and without source alpha, because that difference alone
// selects another member, for example BlitCopy or BlitAlpha.
struct DrawImageFixture {
  CPixelBuffer dst = draw_test::Filled(64, 64, 0xFF204060u);
  CPixelBuffer opaque = Picture(16, 16, false);
  CPixelBuffer withAlpha = Picture(16, 16, true);
  CRect clip{0, 0, 64, 64};

  // The null passed as source rectangle means the whole picture. The default tint has alpha 0 and
  // so counts as no tint, which keeps a plain call away from the operator loops. The draw is
  // carried out while its choices are recorded.
  std::vector<DrawChoice> Draw(const CPixelBuffer& src, const CTransform2D& t, int mode, int kind, bool smooth = false,
                               bool flipX = false, std::uint32_t tint = 0, int tintMode = kBlendNormal,
                               const CRect* localClip = nullptr) {
    return ChoicesOf(
        [&] { DrawImage(dst, src, t, nullptr, mode, smooth, flipX, false, tint, tintMode, kind, &clip, localClip); });
  }
};

struct Case {
  const char* name;
  // Takes the fixture as an argument, so the table can be built once and each row still draws into
  // fresh buffers.
  std::function<std::vector<DrawChoice>(DrawImageFixture&)> draw;
  // Holds handler, geometry class, member and opacity byte. The byte is -1 for members without an
  // opacity argument, such as the copy and half variants, while the operator loops report 255 at
  // full opacity.
  std::optional<DrawChoice> expected;  // none: nothing is drawn
};

// The kind decides first. Kinds 0 and 5 draw nothing and kind 2 goes to the operator loops. Kind 3
// takes the layer handler whatever the mode, but the operator loops when smooth; kind 4 takes the
// layer handler for Normal and the operator loops for the other modes tried. Kind 1 uses the
// mode's own handler if there is one, so SoftLight falls back to the operator loops. A visible
// tint sends a kind 1 draw there as well.
TEST(DrawImageDispatchTest, ChoosesHandlerGeometryAndMember) {
  // A whole-pixel move at full opacity, the plainest placement: with an opaque Normal picture it
  // ends in BlitCopy, even when smooth. Moving it to 10.5 makes the smooth draw filter instead,
  // since the samples then fall between pixels.
  const CTransform2D at5 = Placed(5, 6);
  // The opacity byte is opacity × 255, rounded: 0.0019 gives 0.48 and so 0, which draws nothing,
  // and 0.998 gives 254.49 and so 254. Exactly 128 selects a half member, but only for an opaque
  // picture in an unsmoothed translation, and only in modes that have one; Darken, Lighten and
  // HardLight do not. A flip, rotation or shear makes the geometry general and leads to the quad
  // members, so a mirrored picture at 128 gets QuadBlitOpacity.
  const Case cases[] = {
      // Opacity byte and member.
      {"opacity below 1/510 draws nothing", [&](auto& f) { return f.Draw(f.opaque, Placed(5, 6, 0.0019), 1, 1); },
       std::nullopt},
      {"opacity 1 -> copy", [&](auto& f) { return f.Draw(f.opaque, at5, kBlendNormal, 1); },
       DrawChoice{"DrawImageNormal", "translation", "BlitCopy", -1}},
      {"opacity 0.998 -> 254", [&](auto& f) { return f.Draw(f.opaque, Placed(5, 6, 0.998), kBlendNormal, 1); },
       DrawChoice{"DrawImageNormal", "translation", "BlitOpacity", 254}},
      {"128 on opaque -> half", [&](auto& f) { return f.Draw(f.opaque, Placed(5, 6, 128 / 255.0), 1, 1); },
       DrawChoice{"DrawImageNormal", "translation", "BlitHalf", -1}},
      {"source alpha -> alpha", [&](auto& f) { return f.Draw(f.withAlpha, at5, kBlendNormal, 1); },
       DrawChoice{"DrawImageNormal", "translation", "BlitAlpha", -1}},
      {"source alpha at 128 -> no half",
       [&](auto& f) { return f.Draw(f.withAlpha, Placed(5, 6, 128 / 255.0), kBlendNormal, 1); },
       DrawChoice{"DrawImageNormal", "translation", "BlitAlphaOpacity", 128}},
      {"Add half", [&](auto& f) { return f.Draw(f.opaque, Placed(5, 6, 128 / 255.0), kBlendAdd, 1); },
       DrawChoice{"DrawImageAdd", "translation", "BlitAddHalf", -1}},
      {"Multiply half", [&](auto& f) { return f.Draw(f.opaque, Placed(5, 6, 128 / 255.0), kBlendMultiply, 1); },
       DrawChoice{"DrawImageMultiply", "translation", "BlitMultiplyHalf", -1}},
      {"Multiply alpha", [&](auto& f) { return f.Draw(f.withAlpha, Placed(5, 6, 0.5), kBlendMultiply, 1); },
       DrawChoice{"DrawImageMultiply", "translation", "BlitMultiplyAlphaOpacity", 128}},
      {"Sub half", [&](auto& f) { return f.Draw(f.opaque, Placed(5, 6, 128 / 255.0), kBlendSub, 1); },
       DrawChoice{"DrawImageSub", "translation", "BlitSubHalf", -1}},
      {"Screen half", [&](auto& f) { return f.Draw(f.opaque, Placed(5, 6, 128 / 255.0), kBlendScreen, 1); },
       DrawChoice{"DrawImageScreen", "translation", "BlitScreenHalf", -1}},
      {"Overlay half", [&](auto& f) { return f.Draw(f.opaque, Placed(5, 6, 128 / 255.0), kBlendOverlay, 1); },
       DrawChoice{"DrawImageOverlay", "translation", "BlitOverlayHalf", -1}},
      {"Darken has no half", [&](auto& f) { return f.Draw(f.opaque, Placed(5, 6, 128 / 255.0), kBlendDarken, 1); },
       DrawChoice{"DrawImageDarken", "translation", "BlitDarkenOpacity", 128}},
      {"Lighten has no half", [&](auto& f) { return f.Draw(f.opaque, Placed(5, 6, 128 / 255.0), kBlendLighten, 1); },
       DrawChoice{"DrawImageLighten", "translation", "BlitLightenOpacity", 128}},
      {"HardLight has no half",
       [&](auto& f) { return f.Draw(f.opaque, Placed(5, 6, 128 / 255.0), kBlendHardLight, 1); },
       DrawChoice{"DrawImageHardLight", "translation", "BlitHardLightOpacity", 128}},
      // Geometry classes.
      {"flip at 128 -> quad opacity",
       [&](auto& f) { return f.Draw(f.opaque, Placed(5, 6, 128 / 255.0), kBlendNormal, 1, false, true); },
       DrawChoice{"DrawImageNormal", "general", "QuadBlitOpacity", 128}},
      {"rotated", [&](auto& f) { return f.Draw(f.opaque, Placed(30, 6, 1, 1, 1, 30), kBlendNormal, 1); },
       DrawChoice{"DrawImageNormal", "general", "QuadBlitCopy", -1}},
      {"rotated Lighten with alpha",
       [&](auto& f) { return f.Draw(f.withAlpha, Placed(30, 6, 0.5, 1, 1, 30), kBlendLighten, 1); },
       DrawChoice{"DrawImageLighten", "general", "QuadBlitLightenAlphaOpacity", 128}},
      {"sheared Sub", [&](auto& f) { return f.Draw(f.opaque, Placed(5, 6, 1, -1, 1), kBlendSub, 1); },
       DrawChoice{"DrawImageSub", "general", "QuadBlitSub", -1}},
      {"kind 3 rotated", [&](auto& f) { return f.Draw(f.opaque, Placed(30, 6, 1, 1, 1, 30), kBlendAdd, 3); },
       DrawChoice{"DrawImageLayer", "general", "QuadBlitLayer", -1}},
      {"smooth rotated", [&](auto& f) { return f.Draw(f.opaque, Placed(30, 6, 1, 1, 1, 30), 1, 1, true); },
       DrawChoice{"DrawImageSmoothNormal", "general", "QuadBlitBilinear", -1}},
      {"smooth Add mirrored with alpha",
       [&](auto& f) { return f.Draw(f.withAlpha, Placed(5, 6), kBlendAdd, 1, true, true); },
       DrawChoice{"DrawImageSmoothAdd", "general", "QuadBlitBilinearAddAlpha", -1}},
      {"scaled has no half",
       [&](auto& f) { return f.Draw(f.opaque, Placed(5, 6, 128 / 255.0, 2, 2), kBlendNormal, 1); },
       DrawChoice{"DrawImageNormal", "scaled", "StretchBlitNearestOpacity", 128}},
      {"scaled Add", [&](auto& f) { return f.Draw(f.opaque, Placed(5, 6, 1, 1.5, 0.5), kBlendAdd, 1); },
       DrawChoice{"DrawImageAdd", "scaled", "StretchBlitNearestAdd", -1}},
      // Tints.
      {"tint of alpha 0 is no tint", [&](auto& f) { return f.Draw(f.opaque, at5, 1, 1, false, false, 0x00FF0000u); },
       DrawChoice{"DrawImageNormal", "translation", "BlitCopy", -1}},
      {"white Multiply tint is no tint",
       [&](auto& f) { return f.Draw(f.opaque, at5, 1, 1, false, false, 0xFFFFFFFFu, kBlendMultiply); },
       DrawChoice{"DrawImageNormal", "translation", "BlitCopy", -1}},
      {"visible tint -> operator", [&](auto& f) { return f.Draw(f.opaque, at5, 1, 1, false, false, 0x80FF0000u); },
       DrawChoice{"DrawImageWithOperator", "translation", "BlitOp", 255}},
      {"visible tint smooth -> smooth operator",
       [&](auto& f) { return f.Draw(f.opaque, Placed(5, 6, 1, 2, 2), 1, 1, true, false, 0x80FF0000u); },
       DrawChoice{"DrawImageSmoothWithOperator", "scaled", "StretchBlitBilinearOp", 255}},
      // Draw kinds.
      {"kind 0 draws nothing", [&](auto& f) { return f.Draw(f.opaque, at5, kBlendNormal, 0); }, std::nullopt},
      {"kind 5 draws nothing", [&](auto& f) { return f.Draw(f.opaque, at5, kBlendNormal, 5); }, std::nullopt},
      {"kind 2 -> operator", [&](auto& f) { return f.Draw(f.opaque, at5, kBlendNormal, 2); },
       DrawChoice{"DrawImageWithOperator", "translation", "BlitOp", 255}},
      {"kind 3 ignores the mode", [&](auto& f) { return f.Draw(f.withAlpha, at5, kBlendMultiply, 3); },
       DrawChoice{"DrawImageLayer", "translation", "BlitLayerAlpha", -1}},
      {"kind 3 smooth -> operator", [&](auto& f) { return f.Draw(f.opaque, at5, kBlendMultiply, 3, true); },
       DrawChoice{"DrawImageSmoothWithOperator", "translation", "BlitOp", 255}},
      {"kind 4 Normal -> layer", [&](auto& f) { return f.Draw(f.opaque, Placed(5, 6, 0.5), kBlendNormal, 4); },
       DrawChoice{"DrawImageLayer", "translation", "BlitLayerOpacity", 128}},
      {"kind 4 other mode -> operator", [&](auto& f) { return f.Draw(f.opaque, at5, kBlendScreen, 4); },
       DrawChoice{"DrawImageWithOperator", "translation", "BlitOp", 255}},
      {"rare mode -> operator", [&](auto& f) { return f.Draw(f.opaque, Placed(5, 6, 1, 2, 2), kBlendSoftLight, 1); },
       DrawChoice{"DrawImageWithOperator", "scaled", "StretchBlitNearestOp", 255}},
      // Smooth drawing.
      {"smooth whole-pixel translation -> unscaled",
       [&](auto& f) { return f.Draw(f.opaque, Placed(10, 20), 1, 1, true); },
       DrawChoice{"DrawImageSmoothNormal", "translation", "BlitCopy", -1}},
      {"smooth between pixels -> bilinear",
       [&](auto& f) { return f.Draw(f.opaque, Placed(10.5, 20), kBlendNormal, 1, true); },
       DrawChoice{"DrawImageSmoothNormal", "translation", "StretchBlitBilinear", -1}},
      {"smooth whole pixel has no half",
       [&](auto& f) { return f.Draw(f.opaque, Placed(10, 20, 128 / 255.0), kBlendNormal, 1, true); },
       DrawChoice{"DrawImageSmoothNormal", "translation", "BlitOpacity", 128}},
      {"smooth scaled Add", [&](auto& f) { return f.Draw(f.withAlpha, Placed(1, 2, 0.5, 2, 3), kBlendAdd, 1, true); },
       DrawChoice{"DrawImageSmoothAdd", "scaled", "StretchBlitBilinearAddAlphaOpacity", 128}},
      {"smooth rare mode whole pixel -> BlitOp", [&](auto& f) { return f.Draw(f.opaque, at5, kBlendScreen, 1, true); },
       DrawChoice{"DrawImageSmoothWithOperator", "translation", "BlitOp", 255}},
      {"smooth rare mode rotated -> bilinear quad",
       [&](auto& f) { return f.Draw(f.opaque, Placed(20, 20, 1, 1, 1, 30), kBlendScreen, 1, true); },
       DrawChoice{"DrawImageSmoothWithOperator", "general", "QuadBlitBilinearOp", 255}},
      {"operator with flip -> quad", [&](auto& f) { return f.Draw(f.opaque, at5, kBlendNormal, 2, false, true); },
       DrawChoice{"DrawImageWithOperator", "general", "QuadBlitOp", 255}},
  };
  for (const Case& c : cases) {
    DrawImageFixture fixture;
    const std::vector<DrawChoice> choices = c.draw(fixture);
    // Turned into a list of one or none, so that a second, unexpected draw fails the comparison as
    // well as a wrong one.
    const std::vector<DrawChoice> expected =
        c.expected ? std::vector<DrawChoice>{*c.expected} : std::vector<DrawChoice>{};
    EXPECT_EQ(choices, expected) << c.name << "\n got: " << Describe(choices);
  }
}

// Each call spoils one input of a draw that would otherwise work, and no choice may be recorded.
// An early return is thus told apart from a kernel that runs and happens to change nothing.
TEST(DrawImageDispatchTest, NothingIsDrawnForUncreatedBuffersEmptyClipsOrSources) {
  DrawImageFixture f;
  CPixelBuffer empty;
  // Zero columns wide but six rows high: one empty side is enough to make the source empty.
  const CRect emptyRect{3, 3, 3, 9};
  // Used as the local clip, which is measured in the picture's own coordinates; the picture ends
  // at 16, so nothing of it remains.
  const CRect outside{100, 100, 120, 120};
  const CRect emptyClip{5, 5, 5, 5};
  const CTransform2D t = Placed(5, 6);
  EXPECT_TRUE(f.Draw(empty, t, kBlendNormal, 1).empty());
  // Here the destination is the buffer without pixels; the call before had it as the source.
  EXPECT_TRUE(ChoicesOf([&] {
                DrawImage(empty, f.opaque, t, nullptr, 1, false, false, false, 0, 1, 1, &f.clip, nullptr);
              }).empty());
  EXPECT_TRUE(ChoicesOf([&] {
                DrawImage(f.dst, f.opaque, t, &emptyRect, 1, false, false, false, 0, 1, 1, &f.clip, nullptr);
              }).empty());
  EXPECT_TRUE(ChoicesOf([&] {
                DrawImage(f.dst, f.opaque, t, nullptr, 1, false, false, false, 0, 1, 1, &emptyClip, nullptr);
              }).empty());
  EXPECT_TRUE(f.Draw(f.opaque, t, kBlendNormal, 1, false, false, 0, 1, &outside).empty());
}

TEST(DrawImageDispatchTest, DrawsWhatTheKernelsDraw) {
  // A translation of an opaque picture at full opacity lands as an exact copy, clipped.
  DrawImageFixture f;
  // The picture starts at column 5 and the clip ends at 12, so its columns 0 to 6 remain.
  const CRect clip{0, 0, 12, 64};
  DrawImage(f.dst, f.opaque, Placed(5, 6), nullptr, kBlendNormal, false, false, false, 0, 1, 1, &clip, nullptr);
  EXPECT_EQ(f.dst.Row(6)[5], f.opaque.Row(0)[0]);
  // The last visible column, 11, shows picture column 11 - 5 = 6, and row 21 shows the picture's
  // last row, 21 - 6 = 15.
  EXPECT_EQ(f.dst.Row(21)[11], f.opaque.Row(15)[6]);
  // The first column beyond the clip, and below it the row just above the picture, must keep the
  // background.
  EXPECT_EQ(f.dst.Row(6)[12], 0xFF204060u);
  EXPECT_EQ(f.dst.Row(5)[5], 0xFF204060u);
}

// Scaled draws of a source rectangle hanging over the picture's top or left edge through the generic loops. A
// sample outside the picture would read memory before it (the sanitizer build stops there) and would break the
// uniform colour that two uniform pictures give.
TEST(DrawImageDispatchTest, OverhangingSourceRectanglesStayOnThePictureInTheGenericLoops) {
  // With one colour for each picture, every correct sample gives the same result, whatever the
  // scale or rounding. The exact blend result need not be known; it is enough that all drawn
  // pixels agree.
  const CPixelBuffer first = draw_test::Filled(24, 13, 0xFF336699u);
  const CPixelBuffer second = draw_test::Filled(24, 13, 0xFF996633u);
  const CRect clip{0, 0, 64, 64};
  struct Draw {
    const char* name;
    std::function<void(CPixelBuffer&, const CTransform2D&, const CRect&)> run;
  };
  // Each entry reaches the generic loops by another route: through the kind, through a mode
  // without a handler, through a tint or through a mix of two pictures. The tint here is
  // half-transparent red in Multiply, which counts as visible.
  const Draw draws[] = {
      {"kind 2 Normal",
       [&](CPixelBuffer& d, const CTransform2D& t, const CRect& part) {
         DrawImage(d, first, t, &part, kBlendNormal, false, false, false, 0, 1, 2, &clip, nullptr);
       }},
      {"kind 4 Multiply",
       [&](CPixelBuffer& d, const CTransform2D& t, const CRect& part) {
         DrawImage(d, first, t, &part, kBlendMultiply, false, false, false, 0, 1, 4, &clip, nullptr);
       }},
      {"SoftLight, no kernel of its own",
       [&](CPixelBuffer& d, const CTransform2D& t, const CRect& part) {
         DrawImage(d, first, t, &part, kBlendSoftLight, false, false, false, 0, 1, 1, &clip, nullptr);
       }},
      {"tinted",
       [&](CPixelBuffer& d, const CTransform2D& t, const CRect& part) {
         DrawImage(d, first, t, &part, kBlendNormal, false, false, false, 0x80FF0000u, kBlendMultiply, 1, &clip,
                   nullptr);
       }},
      {"cross-fade",
       [&](CPixelBuffer& d, const CTransform2D& t, const CRect& part) {
         DrawCrossFade(d, first, &part, nullptr, &clip, kBlendNormal, false, second, 1, 0.5, t, {});
       }},
  };
  // The rectangles reach 7 rows above the picture, 5 columns to its left, and in the last case
  // past all four sides: 3 left, 4 above, 6 right and 7 below.
  const CRect parts[] = {{0, -7, 24, 13}, {-5, 0, 24, 13}, {-3, -4, 30, 20}};
  for (const Draw& draw : draws) {
    for (const CRect& part : parts) {
      // Four scales and three fractional positions put the first sample at different places around
      // the picture's edge, where rounding could pick row or column -1. With five draws and three
      // rectangles this makes 180 combinations.
      for (double scale : {0.61, 1.37, 1.5, 2.3}) {
        for (double at : {0.0, 0.3, 0.5}) {
          CPixelBuffer dst = draw_test::Filled(64, 64, 0xFF204060u);
          // The vertical scale is a tenth larger, so the two axes step through the source at
          // different rates; 1.5 across goes with 1.65 down.
          draw.run(dst, Placed(at, at, 1.0, scale, scale * 1.1), part);
          std::optional<std::uint32_t> drawn;
          // Goes over the whole destination, since the exact area covered depends on how the part
          // outside the picture is cut off.
          for (std::size_t i = 0; i < dst.GetPixelCount(); ++i) {
            const std::uint32_t pixel = dst.GetPixels()[i];
            // Background pixels are skipped, and the first changed one sets the colour that the
            // rest must match.
            if (pixel == 0xFF204060u) {
              continue;
            }
            if (!drawn) {
              drawn = pixel;
            }
            ASSERT_EQ(pixel, *drawn) << draw.name << " scale " << scale << " at " << at << " part " << part.left << ","
                                     << part.top;
          }
          // Without this check a draw that painted nothing would pass, because the loop above
          // would have had nothing to compare.
          EXPECT_TRUE(drawn.has_value()) << draw.name;
        }
      }
    }
  }
}

TEST(DrawImageDispatchTest, FlipXMirrorsInPlace) {
  // Through the operator loop (kind 2) with an opaque Normal operator: the mirrored picture at the same place.
  DrawImageFixture f;
  DrawImage(f.dst, f.opaque, Placed(0, 0), nullptr, kBlendNormal, false, true, false, 0, 1, 2, &f.clip, nullptr);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      // Column 0 must show picture column 15 and column 15 must show column 0. The top byte is
      // masked out, so only colour is compared.
      ASSERT_EQ(f.dst.Row(y)[x] & 0xFFFFFFu, f.opaque.Row(y)[15 - x] & 0xFFFFFFu) << x << "," << y;
    }
  }
  // The first column to the right stays background, so the picture turned around within its own 16
  // columns instead of swinging over an edge.
  EXPECT_EQ(f.dst.Row(0)[16], 0xFF204060u);
}

TEST(DrawImageDispatchTest, DrawImagePixel) {
  DrawImageFixture f;
  // Truncated opacity: 0.5 × 255 = 127.5 -> 127 (the transformed draws would round to 128).
  EXPECT_EQ(ChoicesOf([&] { DrawImagePixel(f.dst, 3, 4, f.opaque, 1, 2, kBlendNormal, 1, 0.5, 0, 1); }),
            (std::vector<DrawChoice>{{"DrawImagePixel", "pixel", "BlendImagePixel", 127}}));
  DrawImagePixel(f.dst, 3, 4, f.opaque, 1, 2, kBlendNormal, 1, 1.0, 0, 1);
  // Destination column 3, row 4 takes picture column 1, row 2; Row() is given the vertical
  // position first.
  EXPECT_EQ(f.dst.Row(4)[3] & 0xFFFFFFu, f.opaque.Row(2)[1] & 0xFFFFFFu);
  // Outside either image: nothing changes.
  const std::uint32_t before = loop_test::Crc(f.dst);
  // 64 is one past the last column of the destination, and in the next call 16 is one past that of
  // the picture. Both must be turned away by the bounds check, before anything is read or written.
  DrawImagePixel(f.dst, 64, 4, f.opaque, 1, 2, kBlendNormal, 1, 1.0, 0, 1);
  DrawImagePixel(f.dst, 3, 4, f.opaque, 16, 2, kBlendNormal, 1, 1.0, 0, 1);
  EXPECT_EQ(loop_test::Crc(f.dst), before);

  // The same kinds that DrawImage passes over silently are an internal error in the single-pixel
  // draw.
  for (const int kind : {0, 5}) {
    draw_test::ExpectInternalError([&] { DrawImagePixel(f.dst, 3, 4, f.opaque, 1, 2, kBlendNormal, kind, 1.0, 0, 1); });
  }
}

}  // namespace
