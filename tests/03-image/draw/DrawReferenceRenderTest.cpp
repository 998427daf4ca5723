/*
 * Draws ten small scenes through the image, fill, cross-fade, rule-image and quad entry points and
 * compares the CRC of each finished destination with a stored one. Every scene starts from a fresh
 * Scene, whose source pictures, background and clip are the same each time, so a checksum depends
 * only on that scene's own draws. Within a scene the order matters, because later draws blend over
 * pixels left by earlier ones. The whole run happens with the MMX and SSE flags off, which makes
 * the stored values independent of the processor.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ios>

#include "03-image/blend/BlendMode.h"
#include "03-image/draw/CrossFade.h"
#include "03-image/draw/DrawImage.h"
#include "03-image/draw/FillRectTransformed.h"
#include "03-image/draw/QuadShapes.h"
#include "03-image/draw/RuleImageDraw.h"
#include "tests/03-image/draw/DrawTestSupport.h"

namespace {

using draw_test::Picture;
using draw_test::Placed;
using loop_test::Fixed;
using loop_test::Texel;

// Small scenes drawn through the entry points on the plain kernel paths; each image's fingerprint is fixed, so any
// change in what a draw chooses or computes shows.
struct Scene {
  CPixelBuffer dst;
  // The three sources use different seeds, so mixing up two of them changes the checksum. The 24 x
  // 20 and 20 x 24 sizes also expose a swap of width and height.
  CPixelBuffer opaque = Picture(24, 20, false, 11);
  CPixelBuffer withAlpha = Picture(20, 24, true, 12);
  CPixelBuffer mask = Picture(24, 20, false, 13);
  // Lies inside the 96 x 96 destination on all four sides, so draws near an edge are cut by the
  // clip before they reach the buffer's end.
  CRect clip{2, 3, 94, 90};

  // Changing the default background changes every checksum below, since no scene passes its own.
  explicit Scene(std::uint32_t background = 0xFF336699u) { dst = draw_test::Filled(96, 96, background); }

  // Mode and kind stand side by side here, while DrawImage takes kind after the tint arguments.
  // All of them are integers, so a swapped pair would still compile and show only as a wrong
  // checksum.
  void Image(const CPixelBuffer& src, const CTransform2D& t, int mode, int kind, bool smooth = false,
             bool flipX = false, bool flipY = false, std::uint32_t tint = 0, int tintMode = kBlendNormal) {
    DrawImage(dst, src, t, nullptr, mode, smooth, flipX, flipY, tint, tintMode, kind, &clip, nullptr);
  }
};

struct Render {
  const char* name;
  std::function<void(Scene&)> draw;
  // CRC of the whole destination after draw has run, untouched background included, so a stray
  // pixel outside the intended shape fails too.
  std::uint32_t crc;
};

TEST(DrawReferenceRenderTest, ScenesPerPath) {
  // Must outlive the loop below: its constructor clears the processor flags and its destructor
  // puts them back, also when a draw throws.
  draw_test::PlainPathsScope plain;
  const Render renders[] = {
      {"translations",
       [](Scene& s) {
         // Starts left of the clip: with the picture's left edge at -3 and the clip's at 2, the
         // first five source columns are skipped and column 5 is the first one visible.
         s.Image(s.opaque, Placed(-3, 4), kBlendNormal, 1);
         s.Image(s.withAlpha, Placed(20, 10, 0.7), kBlendNormal, 1);
         // 128 / 255.0 is the opacity that turns back into the byte weight 128 exactly, the
         // half-blend value.
         s.Image(s.opaque, Placed(40, 30, 128 / 255.0), kBlendAdd, 1);
         s.Image(s.withAlpha, Placed(60, 50), kBlendMultiply, 1);
         s.Image(s.opaque, Placed(70, 70, 0.4), kBlendScreen, 1);
         s.Image(s.opaque, Placed(10, 60, 128 / 255.0), kBlendSub, 1);
         s.Image(s.withAlpha, Placed(30, 70, 0.9), kBlendOverlay, 1);
         s.Image(s.opaque, Placed(50, 5), kBlendHardLight, 1);
         s.Image(s.withAlpha, Placed(75, 20, 0.6), kBlendDarken, 1);
         s.Image(s.opaque, Placed(5, 35), kBlendLighten, 1);
       },
       0x6F265956u},
      {"scales",
       [](Scene& s) {
         // Fractional position and scale put the edges between pixels: 24 x 1.7 = 40.8 wide from
         // 1.5 ends at 42.3, so the rounding of both edges is part of the checksum.
         s.Image(s.opaque, Placed(1.5, 2.25, 1, 1.7, 1.3), kBlendNormal, 1);
         s.Image(s.withAlpha, Placed(40, 10, 0.8, 0.6, 2.2), kBlendAdd, 1);
         s.Image(s.opaque, Placed(50, 50, 0.5, 1.9, 1.9), kBlendOverlay, 1);
         s.Image(s.withAlpha, Placed(10, 60, 1, 2.5, 0.8), kBlendLighten, 1);
         s.Image(s.opaque, Placed(60, 2, 1, 1.2, 1.2), kBlendColor, 1);
       },
       0x5B58BD37u},
      {"quads and mirrors",
       [](Scene& s) {
         s.Image(s.opaque, Placed(30, 0, 1, 1.2, 1.2, 35), kBlendNormal, 1);
         s.Image(s.withAlpha, Placed(70, 40, 0.75, 1, 1, -50), kBlendMultiply, 1);
         // The three flags are smooth, flipX and flipY. This call mirrors left to right and the
         // next one top to bottom, both without rotation.
         s.Image(s.opaque, Placed(10, 50), kBlendScreen, 1, false, true, false);
         s.Image(s.withAlpha, Placed(50, 60, 0.5), kBlendHardLight, 1, false, false, true);
         s.Image(s.opaque, Placed(80, 80, 1, 1, 1, 180), kBlendDarken, 1);
       },
       0x6FA5D350u},
      {"smooth",
       [](Scene& s) {
         s.Image(s.opaque, Placed(4, 4), kBlendNormal, 1, true);
         // The call before sits on whole pixels; this one has a fractional offset at unit scale,
         // so sampling between pixels is checked apart from scaling.
         s.Image(s.withAlpha, Placed(30.5, 8.25, 0.9), kBlendNormal, 1, true);
         s.Image(s.opaque, Placed(50, 40, 0.6, 1.6, 1.4), kBlendAdd, 1, true);
         s.Image(s.withAlpha, Placed(20, 50, 1, 1, 1, 25), kBlendNormal, 1, true);
         s.Image(s.opaque, Placed(60, 60, 1, 1.3, 1.3, 60), kBlendSoftLight, 1, true);
       },
       0x52596DA3u},
      {"operators, tints and layers",
       [](Scene& s) {
         // Kinds 2, 3 and 4 appear in this scene beside kind 1. Kind 4 is drawn under both Normal
         // and Screen because the fill and quad tests show that it takes different routes by mode.
         s.Image(s.opaque, Placed(5, 5), kBlendNormal, 2);
         s.Image(s.withAlpha, Placed(25, 5, 0.8), kBlendDifference, 1);
         // The tint has alpha 128 and its own mode, Multiply, separate from the Normal mode that
         // puts the picture on the destination.
         s.Image(s.opaque, Placed(45, 5), kBlendNormal, 1, false, false, false, 0x80FF2000u, kBlendMultiply);
         s.Image(s.withAlpha, Placed(5, 40, 1, 1.5, 1.5), kBlendNormal, 1, true, false, false, 0xC00040FFu);
         s.Image(s.withAlpha, Placed(40, 40, 0.7), kBlendMultiply, 3);
         s.Image(s.opaque, Placed(60, 55, 1, 1, 1, 15), kBlendNormal, 4);
         s.Image(s.withAlpha, Placed(70, 10), kBlendScreen, 4);
       },
       0xDCB7B651u},
      {"fills",
       [](Scene& s) {
         const CRect* clip = &s.clip;
         // The first three fills take different Normal routes, as FillRectTransformedTest spells
         // out: opaque red is a plain fill, black at 0.75 has weight 191 and scales the
         // destination by 64, and black of alpha 128 halves it.
         FillRectTransformed(s.dst, Placed(3, 3, 1, 2, 2), 0xFFFF0000u, 10, 10, kBlendNormal, 1, clip);
         FillRectTransformed(s.dst, Placed(25, 3, 0.75), 0xFF000000u, 20, 20, kBlendNormal, 1, clip);
         FillRectTransformed(s.dst, Placed(50, 3), 0x80000000u, 20, 20, kBlendNormal, 1, clip);
         FillRectTransformed(s.dst, Placed(75, 3), 0x8000FF00u, 15, 20, kBlendNormal, 2, clip);
         FillRectTransformed(s.dst, Placed(10, 40, 1, 1, 1, 20), 0xC0FFFF00u, 20, 10, kBlendAdd, 1, clip);
         FillRectTransformed(s.dst, Placed(40, 40), 0xFFFFFFFFu, 10, 10, kBlendScreen, 1, clip);
         FillRectTransformed(s.dst, Placed(55, 40, 0.5, 1, 1, 10), 0xFF2040FFu, 20, 15, kBlendOverlay, 1, clip);
         FillRectTransformed(s.dst, Placed(5, 70), 0x90804020u, 30, 15, kBlendDarken, 1, clip);
         FillRectTransformed(s.dst, Placed(40, 70), 0xA0FF8000u, 20, 15, kBlendDodge, 1, clip);
         FillRectTransformed(s.dst, Placed(70, 70, 1, 1, 1, 30), 0x80FF00FFu, 15, 15, kBlendNormal, 3, clip);
       },
       0x1FB923CDu},
      {"cross-fades",
       [](Scene& s) {
         // Pairs a 24 x 20 picture with a 20 x 24 one and a non-zero point, so the two do not line
         // up. The next fade uses equal sizes and a zero point.
         DrawCrossFade(s.dst, s.opaque, nullptr, nullptr, &s.clip, kBlendNormal, false, s.withAlpha, 1, 0.3,
                       Placed(2, 2), DrawPoint{3, -2});
         DrawCrossFade(s.dst, s.opaque, nullptr, nullptr, &s.clip, kBlendNormal, false, s.mask, 1, 0.6,
                       Placed(30, 2, 0.7), DrawPoint{0, 0});
         DrawCrossFade(s.dst, s.withAlpha, nullptr, nullptr, &s.clip, kBlendAdd, false, s.opaque, 1, 0.5,
                       Placed(60, 2, 1, 1.4, 1.4), DrawPoint{1, 1});
         DrawCrossFade(s.dst, s.opaque, nullptr, nullptr, &s.clip, kBlendNormal, true, s.mask, 1, 0.5,
                       Placed(10, 50, 1, 1, 1, 20), DrawPoint{0, 0});
         DrawFadeToColor(s.dst, 0xC0FFFFFFu, Placed(50, 50), 24, 20, s.opaque, 0.4, 1, kBlendNormal, &s.clip);
         // The size passed is 20 x 20 although the picture is 20 x 24; in the call before, size
         // and picture agree.
         DrawFadeToColor(s.dst, 0xFF000000u, Placed(70, 70, 1, 1, 1, 10), 20, 20, s.withAlpha, 0.7, 2, kBlendScreen,
                         &s.clip);
       },
       0x11C42782u},
      {"rule-image transitions",
       [](Scene& s) {
         DrawShapeImageF(s.dst, s.opaque, Placed(2, 2), nullptr, &s.clip, nullptr, kBlendNormal, false, s.mask, {}, 32,
                         false, 1, 0.4);
         // The rule image is 24 x 20 and the picture 20 x 24, so this call also covers a rule
         // whose size differs from the picture's.
         DrawShapeImageF(s.dst, s.withAlpha, Placed(30, 2, 0.6), nullptr, &s.clip, nullptr, kBlendNormal, false, s.mask,
                         DrawPoint{-2, 1}, 16, true, 1, 0.5);
         DrawShapeImageF(s.dst, s.opaque, Placed(60, 2, 1, 1.3, 1.3), nullptr, &s.clip, nullptr, kBlendAdd, true,
                         s.mask, {}, 64, false, 1, 0.3);
         DrawImageMaskedTransformed(s.dst, 0xFF00FF80u, Placed(5, 40, 1, 1, 1, 15), 24, 20, s.mask, {}, 48, 0.5, 1,
                                    kBlendNormal, &s.clip);
         DrawUniversalTransitionFrame(s.dst, s.opaque, Placed(40, 45), nullptr, nullptr, &s.clip, kBlendNormal, false,
                                      s.withAlpha, DrawPoint{1, 0}, s.mask, {}, 40, 1, 0.55);
         // The same buffer is passed as second picture and as rule image, which the function must
         // accept as two read-only inputs.
         DrawUniversalTransitionFrame(s.dst, s.opaque, Placed(65, 60, 1, 1.2, 1.2), nullptr, nullptr, &s.clip,
                                      kBlendMultiply, true, s.mask, {}, s.mask, {}, 20, 1, 0.35);
       },
       0x65D826E9u},
      {"quad shapes",
       [](Scene& s) {
         const QuadPoint a[4] = {Fixed(5, 5), Fixed(40, 10), Fixed(35, 40), Fixed(8, 30)};
         const QuadPoint b[4] = {Fixed(50, 5), Fixed(90, 5), Fixed(90, 35), Fixed(50, 35)};
         // A triangle: the fourth corner repeats the first.
         const QuadPoint c[4] = {Fixed(10, 50), Fixed(45, 55), Fixed(30, 90), Fixed(10, 50)};
         const QuadPoint d[4] = {Fixed(55, 50), Fixed(92, 60), Fixed(80, 92), Fixed(50, 80)};
         // Just under 24 and 20, so that cutting off the fraction gives the last texel, 23 or 19,
         // and not one past the edge.
         const TexturePoint q[4] = {Texel(0, 0), Texel(23.99, 0), Texel(23.99, 19.99), Texel(0, 19.99)};
         // Quads a, b and d are each drawn twice by different functions, so the second draw blends
         // over the first and the order of these calls is part of the checksum.
         FillShapeBlended(kBlendNormal, 0xA0FF4000u, 1, s.dst, a[0], a[1], a[2], a[3], &s.clip);
         DrawShapeImageA(s.dst, b[0], b[1], b[2], b[3], &s.clip, s.opaque, q[0], q[1], q[2], q[3], 200, kBlendAdd, 1);
         // The last two colours are equal, but their corners are not: the fourth lies on the
         // first, where the colour given is red.
         RasterizeSpansBlended(s.dst, c[0], c[1], c[2], c[3], &s.clip, 0xFFFF0000u, 0x8000FF00u, 0xFF0000FFu,
                               0xFF0000FFu, 220, kBlendNormal, 1);
         DrawShapeImageD(s.dst, d[0], d[1], d[2], d[3], &s.clip, s.opaque, q[0], q[1], q[2], q[3], 255, kBlendNormal,
                         1);
         DrawShapeImageB(s.dst, a[0], a[1], a[2], a[3], &s.clip, s.opaque, q[0], q[1], q[2], q[3], 0x90FFC080u,
                         kBlendNormal, 1);
         DrawShapeImageC(s.dst, d[0], d[1], d[2], d[3], &s.clip, s.opaque, q[0], q[1], q[2], q[3], 0xFFFFFFFFu,
                         0x80FF0000u, 0xFF00FF00u, 0xFF0000FFu, 180, kBlendScreen, 1);
         DrawShapeImageE(s.dst, b[0], b[1], b[2], b[3], &s.clip, s.opaque, q[0], q[1], q[2], q[3], 0xFF80FF80u,
                         kBlendMultiply, 2);
       },
       0xE8B3232Eu},
  };
  for (const Render& r : renders) {
    // Built anew for each entry, so entries can be added or moved without changing the other
    // checksums.
    Scene scene;
    r.draw(scene);
    // On a mismatch the message gives the scene's name and the computed value in hexadecimal, the
    // form used in the table.
    EXPECT_EQ(draw_test::Crc(scene.dst), r.crc) << r.name << std::hex << " 0x" << draw_test::Crc(scene.dst);
  }
}

}  // namespace
