/*
 * Checks the loops that read two or three pictures at once and the steps that combine their texels
 * into one colour and alpha for a blend operator. Steps are first run alone on single pixels with
 * a RecordingOperator, so their arithmetic can be followed. The loops then run with a
 * RecordingStep, which shows the destination pixels visited and the texels paired there. The final
 * test joins loops, steps and real operators and compares picture CRCs.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "03-image/blend/BlendMode.h"
#include "03-image/blend/BlendOperatorSet.h"
#include "03-image/blend/BlendSteps.h"
#include "03-image/blend/CAlphaSource.h"
#include "03-image/blend/StepLoops.h"
#include "tests/03-image/blend/LoopTestSupport.h"
#include "tests/03-image/blend/RecordingOperator.h"

namespace {

using loop_test::Crc;
using loop_test::Filled;
using loop_test::Fixed;
using loop_test::Pattern;
using loop_test::Texel;
using loop_test::TexturedQuad;

// Records the texels handed to it, by destination pixel.
class RecordingStep final : public CBlendStep2, public CBlendStep3 {
 public:
  // Keeps a reference, so the buffer must outlive the step and be the one the loop draws into;
  // Record turns pointers into coordinates by subtracting its start.
  explicit RecordingStep(const CPixelBuffer& dst) : dst_(dst) {}
  void Step(std::uint32_t* dst, std::uint32_t first, std::uint32_t second) const override {
    Record(dst, {first, second, 0});
  }
  void Step(std::uint32_t* dst, std::uint32_t first, std::uint32_t second, std::uint32_t third) const override {
    Record(dst, {first, second, third});
  }
  // Mutable because Step is const. The map sorts by x, then y, so begin() is the topmost pixel of
  // the leftmost column and rbegin() the lowest of the rightmost.
  mutable std::map<std::pair<int, int>, std::array<std::uint32_t, 3>> texels;

 private:
  void Record(const std::uint32_t* pixel, const std::array<std::uint32_t, 3>& t) const {
    const auto index = static_cast<int>(pixel - dst_.GetPixels());
    texels[{index % dst_.GetWidth(), index / dst_.GetWidth()}] = t;
  }
  const CPixelBuffer& dst_;
};

// The colour and alpha a step hands to its operator for one pixel pair.
struct Handed {
  std::uint32_t colour;
  int alpha;
  bool drawn;
};

Handed RunStep2(const CBlendStep2& step, RecordingOperator& op, std::uint32_t a, std::uint32_t b) {
  // The step must have been built on this same op. The list is emptied first, so an empty list
  // afterwards means that this pair drew nothing. Only colour and alpha are returned, since the
  // recorded pointer refers to a local.
  op.calls.clear();
  std::uint32_t dst = 0;
  step.Step(&dst, a, b);
  return op.calls.empty() ? Handed{0, 0, false} : Handed{op.calls[0].src, op.calls[0].alpha, true};
}

TEST(StepLoopsTest, CrossFadeStepCases) {
  RecordingOperator op;
  const CAlphaSource& sourceAlpha = GetAlphaSource(0, 255, true);
  // x = 0.25: wA = 191, wB = 65.
  const CrossFadeStep fade(op, sourceAlpha, 0.25, true, true);
  struct Case {
    std::uint32_t a;
    std::uint32_t b;
    bool drawn;
    std::uint32_t colour;
  };
  const Case cases[] = {
      {0x00000064u, 0x000000C8u, false, 0},           // both transparent
      {0x80000064u, 0x80000064u, true, 0x80000064u},  // same alpha, same colour
      {0x80000064u, 0x800000C8u, true, 0x8000007Du},  // same alpha: (100 * 191 + 200 * 65) >> 8 = 125
      {0x64000064u, 0xC8000064u, true, 0x7D000064u},  // same colour: alpha (191 * 100 + 65 * 200) >> 8
      {0x00000064u, 0xC80000C8u, true, 0x320000C8u},  // A transparent: (65 * 200) >> 8 = 50
      {0x64000064u, 0x000000C8u, true, 0x4B000064u},  // B transparent: (192 * 100) >> 8 = 75
      {0x64000064u, 0xC80000C8u, true, 0x7D00008Bu},  // na = 125, kA = 74, kB = 50, r = 524: 139
  };
  // In the last case the colours are weighted by alpha and the sum is divided by the mixed alpha:
  // r is 65536 / 125 = 524, and (100 * 74 + 200 * 50) * 524 >> 16 is 139.
  for (const Case& c : cases) {
    const Handed h = RunStep2(fade, op, c.a, c.b);
    EXPECT_EQ(h.drawn, c.drawn) << std::hex << c.a << " " << c.b;
    if (c.drawn) {
      EXPECT_EQ(h.colour, c.colour) << std::hex << c.a << " " << c.b;
      // At opacity 255 the alpha source passes on the mixed colour's own alpha byte unchanged.
      EXPECT_EQ(h.alpha, static_cast<int>(c.colour >> 24));
    }
  }
  // Without alpha both count as opaque.
  const CrossFadeStep opaque(op, sourceAlpha, 0.25, false, false);
  EXPECT_EQ(RunStep2(opaque, op, 0x00000064u, 0x000000C8u).colour, 0xFF00007Du);

  // The ends: x = 1 gives the second image exactly, x = 0 weighs (255, 1).
  const CBlendOperator& normal = GetBlendOperator(kBlendNormal, 0);
  // At 1 the weights are 0 and 256, and a full 256 survives the shift by 8 without loss; with 255,
  // each channel other than 0 would drop by one.
  const CrossFadeStep toSecond(normal, GetAlphaSource(0, 255, false), 1.0, false, false);
  const CrossFadeStep atFirst(normal, GetAlphaSource(0, 255, false), 0.0, false, false);
  std::uint32_t dst = 0x12000000u;
  toSecond.Step(&dst, 0x00C8C8C8u, 0x00123456u);
  EXPECT_EQ(dst, 0x12123456u);
  atFirst.Step(&dst, 0x00C8C8C8u, 0x00000000u);
  EXPECT_EQ(dst, 0x12C7C7C7u);  // (200 * 255 + 0) >> 8 = 199
  const CrossFadeStep keep(op, sourceAlpha, 0.0, true, true);
  EXPECT_EQ(RunStep2(keep, op, 0x9A000064u, 0x000000C8u).colour, 0x9A000064u);  // (256 * aA) >> 8
}

TEST(StepLoopsTest, MaskedSteps) {
  RecordingOperator op;
  const CAlphaSource& sourceAlpha = GetAlphaSource(0, 255, true);
  // Softness 64 at progress 0.5: t = (m * 1024 - 98304) >> 8, 0 at m = 96, 128 at m = 128, 255 and more from 160.
  const MaskedCrossFadeStep fade(op, sourceAlpha, 64, 0.5, true, true);
  const auto run = [&](std::uint32_t mask) {
    op.calls.clear();
    std::uint32_t dst = 0;
    fade.Step(&dst, 0x64000064u, 0xC80000C8u, mask);
    return op.calls.empty() ? 0u : op.calls[0].src;
  };
  // At t = 0 the first image drops out, at 256 the second does. Both ends return the texel
  // exactly, with no rounding loss.
  EXPECT_EQ(run(96), 0xC80000C8u);   // the second image
  EXPECT_EQ(run(160), 0x64000064u);  // the first image
  // Both images weigh 128 here: (100 * 50 + 200 * 100) * 436 >> 16 is 166, or 0xA6, with 436 the
  // whole part of 65536 / 150.
  EXPECT_EQ(run(128), 0x960000A6u);  // wA = 128: na = 150, kA = 50, kB = 100, r = 436

  const MaskedDrawStep draw(op, sourceAlpha, 64, 0.5, false);
  const MaskedDrawStep inverted(op, sourceAlpha, 64, 0.5, true);
  const auto drawn = [&](const MaskedDrawStep& step, std::uint32_t source, std::uint32_t mask) {
    op.calls.clear();
    std::uint32_t dst = 0;
    step.Step(&dst, source, mask);
    return op.calls.empty() ? -1 : op.calls[0].alpha;
  };
  EXPECT_EQ(drawn(draw, 0xC8000000u, 96), -1);
  EXPECT_EQ(drawn(draw, 0xC8000000u, 128), 100);  // ((200 + 1) * 128) >> 8
  EXPECT_EQ(drawn(draw, 0xC8000000u, 200), 200);
  EXPECT_EQ(drawn(draw, 0x00000000u, 200), -1);  // the source's own alpha 0
  EXPECT_EQ(drawn(inverted, 0xC8000000u, 200), -1);
  // The mask is inverted before the ramp: 255 - 127 = 128 gives t = 128 and so 100 again.
  // Inverting t instead, 255 - 124 = 131, would give 102.
  EXPECT_EQ(drawn(inverted, 0xC8000000u, 127), 100);
}

TEST(StepLoopsTest, UnscaledRegionIsWhereEverySourceLies) {
  const CPixelBuffer first = Pattern(10, 6, 1);
  const CPixelBuffer second = Pattern(4, 4, 2);
  CPixelBuffer dst = Filled(16, 10, 0);
  RecordingStep step(dst);
  const CRect firstRect{1, 0, 10, 6};
  // The offset {3, 1} counts from the first picture's own corner, not from firstRect, so second
  // texel (0, 0) pairs with first texel (3, 1).
  BlitStep2(dst, nullptr, 2, 3, first, &firstRect, {&second, 3, 1}, step);
  // The second source covers first-source columns 3..6 and rows 1..4; first-source (sx, sy) lands on
  // (sx + 1, sy + 3).
  ASSERT_EQ(step.texels.size(), 16u);
  for (const auto& [pixel, t] : step.texels) {
    const int sx = pixel.first - 1;
    const int sy = pixel.second - 3;
    ASSERT_TRUE(sx >= 3 && sx < 7 && sy >= 1 && sy < 5) << sx << "," << sy;
    EXPECT_EQ(t[0], first.Row(sy)[sx]);
    EXPECT_EQ(t[1], second.Row(sy - 1)[sx - 3]);
  }

  const CPixelBuffer third = Pattern(3, 9, 3);
  RecordingStep three(dst);
  // A negative offset lifts the third picture above the first: it covers columns 5 to 7 and rows
  // -2 to 6. The common corner (5, 1) is therefore its texel (0, 3).
  BlitStep3(dst, nullptr, 0, 0, first, nullptr, {&second, 3, 1}, {&third, 5, -2}, three);
  ASSERT_EQ(three.texels.size(), 8u);  // columns 5..6 and rows 1..4
  EXPECT_EQ(three.texels.begin()->first, (std::pair<int, int>{5, 1}));
  EXPECT_EQ(three.texels.begin()->second[2], third.Row(3)[0]);
}

TEST(StepLoopsTest, StretchShrinksTheDestinationWithTheCommonRegion) {
  const CPixelBuffer first = Pattern(8, 8, 4);
  const CPixelBuffer second = Pattern(4, 8, 5);
  for (const bool bilinear : {false, true}) {
    CPixelBuffer dst = Filled(16, 16, 0);
    RecordingStep step(dst);
    if (bilinear) {
      StretchBlitBilinearStep2(dst, nullptr, nullptr, first, nullptr, {&second, 0, 0}, step);
    } else {
      StretchBlitNearestStep2(dst, nullptr, nullptr, first, nullptr, {&second, 0, 0}, step);
    }
    // The scale comes from the whole first picture, 8 to 16, and stays at 2 although the second
    // covers only 4 columns. Destination columns 0 to 7 are drawn and the right half is left
    // alone, not filled by stretching further.
    ASSERT_EQ(step.texels.size(), 8u * 16u) << bilinear;
    EXPECT_EQ(step.texels.rbegin()->first, (std::pair<int, int>{7, 15}));
    if (!bilinear) {
      EXPECT_EQ(step.texels.at({7, 15})[1], second.Row(7)[3]);
    }
  }
}

TEST(StepLoopsTest, QuadStepsSkipTexelsOutsideASource) {
  const CPixelBuffer first = Pattern(8, 8, 6);
  const CPixelBuffer second = Pattern(3, 3, 7);
  CPixelBuffer dst = Filled(8, 8, 0);
  TexturedQuad quad(dst, first, {Fixed(0, 0), Fixed(8, 0), Fixed(8, 8), Fixed(0, 8)},
                    {Texel(0, 0), {8 * 65536 - 1, 0}, {8 * 65536 - 1, 8 * 65536 - 1}, {0, 8 * 65536 - 1}});
  RecordingStep step(dst);
  // The second picture covers columns 2 to 4 and rows 4 to 6 of the first; elsewhere the step is
  // not called at all.
  QuadBlitStep2(quad.params, {&second, 2, 4}, step);
  ASSERT_EQ(step.texels.size(), 9u);  // only where the small second source has texels
  for (const auto& [pixel, t] : step.texels) {
    EXPECT_EQ(t[1], second.Row(pixel.second - 4)[pixel.first - 2]);
  }
  // Filtered: a sample with no neighbour inside its source is transparent black.
  RecordingStep filtered(dst);
  TexturedQuad smooth(dst, first, {Fixed(0, 0), Fixed(8, 0), Fixed(8, 8), Fixed(0, 8)},
                      {Texel(0, 0), Texel(8, 0), Texel(8, 8), Texel(0, 8)});
  QuadBlitBilinearStep2(smooth.params, nullptr, {&second, 2, 4}, filtered);
  // The filtered loop calls the step for all 64 pixels, so a step used with it has to cope with
  // transparent texels where a picture does not reach.
  EXPECT_EQ(filtered.texels.size(), 64u);
  EXPECT_EQ(filtered.texels.at({0, 0})[1], 0u);
  EXPECT_EQ(filtered.texels.at({3, 5})[1], second.Row(1)[1]);  // unscaled: the texel itself
}

// Reference renders of every multi-source loop through the cross-fade and mask steps (CRC of the destination).
TEST(StepLoopsTest, ReferenceRenders) {
  const CPixelBuffer a = Pattern(20, 16, 10);
  const CPixelBuffer b = Pattern(22, 15, 11);
  const CPixelBuffer mask = Pattern(18, 18, 12);
  const CRect clip{2, 1, 44, 38};
  const CRect rect{1, 1, 19, 15};
  const CRectF stretch{-3.5, 2.25, 50.0, 33.5};
  const QuadPoint corners[4] = {Fixed(5.6, 1.9), Fixed(41.2, 8.8), Fixed(34.7, 36.1), Fixed(2.2, 29.4)};
  // Far ends sit one unit below the edge so that the sample stays in column 19 or row 15; the
  // filtered quads use the full edge instead.
  const TexturePoint nearest[4] = {
      Texel(0, 0), {20 * 65536 - 1, 0}, {20 * 65536 - 1, 16 * 65536 - 1}, {0, 16 * 65536 - 1}};
  const TexturePoint smooth[4] = {Texel(0, 0), Texel(20, 0), Texel(20, 16), Texel(0, 16)};
  const CrossFadeStep fade(GetBlendOperator(kBlendNormal, 0), GetAlphaSource(0, 230, true), 0.35, true, true);
  const MaskedCrossFadeStep maskedFade(GetBlendOperatorForTarget(kDrawKindOver, kBlendNormal),
                                       GetAlphaSource(0, 255, true), 48, 0.45, true, false);
  const MaskedDrawStep maskedDraw(GetBlendOperator(kBlendSoftLight, 2), GetAlphaSource(2, 255, false), 16, 0.6, true);
  const StepSource second{&b, 1, -1};
  // With both extra pictures, rect shrinks to columns 1 to 16 and rows 1 to 13: second ends at row
  // 13, the mask at column 16. Placed at (7, 9), BlitStep3 thus draws x 7 to 22 and y 9 to 21.
  const StepSource maskSource{&mask, -1, 0};
  struct Render {
    const char* name;
    std::uint32_t crc;
    std::function<void(CPixelBuffer&)> draw;
  };
  const Render renders[] = {
      {"BlitStep2", 0x0C3A2ECCu, [&](CPixelBuffer& d) { BlitStep2(d, &clip, 7, 9, a, &rect, second, fade); }},
      {"BlitStep3", 0x21418541u,
       [&](CPixelBuffer& d) { BlitStep3(d, &clip, 7, 9, a, &rect, second, maskSource, maskedFade); }},
      {"StretchBlitNearestStep2", 0x482AE5F8u,
       [&](CPixelBuffer& d) { StretchBlitNearestStep2(d, &clip, &stretch, a, &rect, maskSource, maskedDraw); }},
      {"StretchBlitNearestStep3", 0xA3BB02FBu,
       [&](CPixelBuffer& d) { StretchBlitNearestStep3(d, &clip, &stretch, a, &rect, second, maskSource, maskedFade); }},
      {"StretchBlitBilinearStep2", 0x600B9722u,
       [&](CPixelBuffer& d) { StretchBlitBilinearStep2(d, &clip, &stretch, a, &rect, second, fade); }},
      {"StretchBlitBilinearStep3", 0x97E56E09u,
       [&](CPixelBuffer& d) {
         StretchBlitBilinearStep3(d, &clip, &stretch, a, &rect, second, maskSource, maskedFade);
       }},
      {"QuadBlitStep2", 0x515123F3u,
       [&](CPixelBuffer& d) {
         // q owns the corner arrays that params points to, so it must stay alive through the call.
         TexturedQuad q(d, a, corners, nearest, &clip);
         QuadBlitStep2(q.params, second, fade);
       }},
      {"QuadBlitStep3", 0xD5F69C58u,
       [&](CPixelBuffer& d) {
         TexturedQuad q(d, a, corners, nearest, &clip);
         QuadBlitStep3(q.params, second, maskSource, maskedFade);
       }},
      {"QuadBlitBilinearStep2", 0x4AC73E67u,
       [&](CPixelBuffer& d) {
         TexturedQuad q(d, a, corners, smooth, &clip);
         QuadBlitBilinearStep2(q.params, &rect, maskSource, maskedDraw);
       }},
      {"QuadBlitBilinearStep3", 0xAE39EA42u,
       [&](CPixelBuffer& d) {
         TexturedQuad q(d, a, corners, smooth, nullptr);
         QuadBlitBilinearStep3(q.params, nullptr, second, maskSource, maskedFade);
       }},
  };
  for (const Render& r : renders) {
    // Built anew for each render, because the steps blend with what is already there and an
    // earlier draw would change the CRC.
    CPixelBuffer dst = Pattern(48, 40, 98);
    r.draw(dst);
    EXPECT_EQ(Crc(dst), r.crc) << r.name << std::hex << " 0x" << Crc(dst);
  }
}

}  // namespace
