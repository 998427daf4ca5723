/*
 * Draws the line-art balloon bodies: a radial glow in the body colour, then strokes or bubbles in
 * the rim colour. DrawLineArtBody picks the glow parameters and the drawing routine by shape id.
 * Each routine collects its marks in a CStrokeMask and then colours the picture through that mask;
 * the glow overwrites pixels, so it has to come first. The random routines draw from the caller's
 * generator in a fixed order, so adding or reordering calls to Next() changes the picture that a
 * given generator state yields.
 */
#include "06-text/balloon/body/BalloonLineArt.h"

#include <cmath>

#include "02-base/math/CRandom.h"
#include "02-base/math/MathConstants.h"
#include "02-base/math/NumberConversion.h"
#include "03-image/core/PixelBuffer.h"
#include "03-image/draw/PixelPrimitives.h"
#include "03-image/effects/MaskOperations.h"
#include "03-image/region/RegionPaint.h"
#include "03-image/region/RegionShapes.h"
#include "06-text/balloon/BalloonShapes.h"

namespace {

constexpr std::uint32_t kBalloonLineArtRgbMask = 0x00FFFFFFu;

// power is the number of squaring rounds in FillRadialGlow. ratio divides the squared distance
// from the centre, so the glow ends at its square root: 0.55 stops at about 0.74 of the half size.
struct GlowRow {
  int power;
  double ratio;
};

// PopUrchin, HuskyUrchin, PeakedUrchin, Gas, Urchin, Burst, Mist.
constexpr GlowRow kGlows[7] = {{4, 0.95}, {3, 0.92}, {3, 0.55}, {4, 0.85}, {4, 0.95}, {4, 0.62}, {2, 1.0}};

// Strokes go from radius f1 to f2 of the balloon ellipse, drawn into a mask at scale (1 or 2) with the pen value.
class CStrokeMask {
 public:
  // A mask made at scale 2 belongs with ColorizeMask2x, one at scale 1 with ColorizeMask.
  CStrokeMask(const CPixelBuffer& picture, int scale)
      : halfW_(picture.GetWidth() / 2), halfH_(picture.GetHeight() / 2), scale_(scale) {
    // A mask that cannot be made leaves the strokes out.
    ok_ = mask_.CreateFilled(picture.GetWidth() * scale, picture.GetHeight() * scale, 0) == 0;
  }

  bool IsOk() const { return ok_; }
  CPixelBuffer& Mask() { return mask_; }

  // The radii are fractions of the half size, 0 at the centre and 1 on the ellipse. In a picture
  // 200 wide, angle 0 and radius 0.5 give x = 1.5 * 100 = 150, or 300 in a mask of scale 2. Points
  // become whole picture pixels before scaling, so ends in a doubled mask fall on even
  // coordinates.
  void Stroke(double th, double f1, double f2, std::uint32_t value, int width = 1) {
    const std::int64_t x1 = SaturateToInt32((f1 * std::cos(th) + 1.0) * halfW_);
    const std::int64_t y1 = SaturateToInt32((f1 * std::sin(th) + 1.0) * halfH_);
    const std::int64_t x2 = SaturateToInt32((f2 * std::cos(th) + 1.0) * halfW_);
    const std::int64_t y2 = SaturateToInt32((f2 * std::sin(th) + 1.0) * halfH_);
    DrawPenLine(mask_, value, ClampToInt32(x1 * scale_), ClampToInt32(y1 * scale_), ClampToInt32(x2 * scale_),
                ClampToInt32(y2 * scale_), width);
  }

 private:
  CPixelBuffer mask_;
  int halfW_;
  int halfH_;
  int scale_;
  bool ok_ = false;
};

// trunc((W + H) x factor) strokes, at least none.
std::int64_t StrokeCount(const CPixelBuffer& picture, double factor) {
  // Added as doubles, so the sum cannot overflow an int. A picture of 300 x 200 with factor pi
  // gets trunc(500 * 3.14159) = 1570 strokes.
  return std::max<std::int64_t>(
      0, SaturateToInt32((static_cast<double>(picture.GetWidth()) + picture.GetHeight()) * factor));
}

// Spaces n strokes evenly over a full turn. The callers' loops run only for i < n, so n is not 0
// here.
double Angle(std::int64_t i, std::int64_t n) {
  return 2.0 * math::kPi * static_cast<double>(i) / static_cast<double>(n);
}

// Burst and HuskyUrchin: two phases that wander at random from stroke to stroke shape the outer and inner ends,
// which sometimes reach further at random.
struct WanderingStrokes {
  bool stepsByCount;  // Burst: each phase step is (rand % range) x (2 pi / N) x 0.01
  int range1;
  // This step and step2 count only while stepsByCount is false, which is why kBurstStrokes leaves
  // both at 0.0.
  double step1;
  int range2;
  double step2;
  double outerWave, outerScale, outerBase;
  double innerWave, innerScale, innerBase;
  int outerChance;  // the outer end reaches further when rand % outerChance == 0
};

void DrawWanderingStrokes(CPixelBuffer& picture, const WanderingStrokes& k, std::uint32_t value, std::uint32_t rgb,
                          CRandom& random) {
  CStrokeMask mask(picture, 2);
  if (!mask.IsOk()) {
    return;
  }
  const std::int64_t n = StrokeCount(picture, math::kPi);
  // A count of 0 makes this infinite, but the loop that uses it does not run then.
  const double countStep = 2.0 * math::kPi / static_cast<double>(n) * 0.01;
  // The factor is 2 pi / 1000, so each phase starts at one of a thousand positions on the circle.
  double p1 = (random.Next() % 1000) * 0.006283185307179587;
  double p2 = (random.Next() % 1000) * 0.006283185307179587;
  for (std::int64_t i = 0; i < n; ++i) {
    p1 += (random.Next() % k.range1) * (k.stepsByCount ? countStep : k.step1);
    p2 += (random.Next() % k.range2) * (k.stepsByCount ? countStep : k.step2);
    const int v = random.Next() % 100;
    const int u = random.Next() % 100;
    // With kHuskyStrokes the wave adds at most 99 * 0.001 = 0.099 either way, which keeps the
    // outer end between 0.801 and 0.999 before any further reach.
    double outer = u * std::sin(k.outerWave * p1) * k.outerScale + k.outerBase;
    const std::int32_t c = random.Next();
    double inner = v * std::sin(k.innerWave * p2) * k.innerScale + k.innerBase;
    // Extends the inner end towards the centre by up to 0.09. This branch and the next each take
    // one more random number, so a stroke uses six to eight of them.
    if (c % 5 == 0) {
      inner -= (random.Next() % 10) * 0.01;
    }
    if (random.Next() % k.outerChance == 0) {
      outer += (random.Next() % 10) * 0.01;
    }
    mask.Stroke(Angle(i, n), inner, outer, value);
  }
  ColorizeMask2x(picture, mask.Mask(), rgb);
}

constexpr WanderingStrokes kBurstStrokes = {true, 100, 0.0, 100, 0.0, 32.0, 0.002, 0.8, 24.0, 0.001, 0.7, 3};
// The steps are 2 pi / 5000 and 2 pi / 2500, matching their ranges, so a single phase step stays
// below a full turn.
constexpr WanderingStrokes kHuskyStrokes = {
    false, 5000, 0.0012566370614359172, 2500, 0.0025132741228718345, 64.0, 0.001, 0.9, 48.0, 0.001, 0.8, 5};

// The waves follow the angle itself instead of a wandering phase, which gives 64 regular periods
// at the outer ends and 48 at the inner ones. Random factors vary the length of each stroke within
// them, around the radii 0.8 and 0.6.
void DrawPeakedUrchinStrokes(CPixelBuffer& picture, std::uint32_t value, std::uint32_t rgb, CRandom& random) {
  CStrokeMask mask(picture, 2);
  if (!mask.IsOk()) {
    return;
  }
  const std::int64_t n = StrokeCount(picture, math::kPi);
  for (std::int64_t i = 0; i < n; ++i) {
    const double th = Angle(i, n);
    const int l = random.Next() % 100;
    const int m = random.Next() % 100;
    const double outer = m * std::sin(64.0 * th) * 0.002 + 0.8;
    const double inner = l * std::sin(48.0 * th) * 0.001 + 0.6;
    mask.Stroke(th, inner, outer, value);
  }
  ColorizeMask2x(picture, mask.Mask(), rgb);
}

void DrawGasBubbles(CPixelBuffer& picture, std::uint32_t value, std::uint32_t rgb, CRandom& random) {
  CStrokeMask mask(picture, 2);
  if (!mask.IsOk()) {
    return;
  }
  const std::int64_t n = StrokeCount(picture, 2.0 * math::kPi);
  const double halfW = picture.GetWidth() / 2;
  const double halfH = picture.GetHeight() / 2;
  for (std::int64_t i = 0; i < n; ++i) {
    const double th = Angle(i, n);
    const int m = random.Next() % 30;
    const double a = (m + 60) * 0.01;
    // The bubble radius grows with the distance from the centre: at a = 0.6 it is 0, and at a =
    // 0.89 at most 5 * 0.29 * 3.33 = 4.8, cut to 4. The box below doubles centre and radius to
    // suit the mask of scale 2.
    const std::int64_t c = SaturateToInt32((random.Next() % 6) * (a - 0.6) * 3.3333333333333335);
    const std::int64_t x = SaturateToInt32((a * std::cos(th) + 1.0) * halfW);
    const std::int64_t y = SaturateToInt32((a * std::sin(th) + 1.0) * halfH);
    FillRegion(mask.Mask(),
               MakeEllipticRegion(CRect{ClampToInt32(2 * (x - c)), ClampToInt32(2 * (y - c)), ClampToInt32(2 * (x + c)),
                                        ClampToInt32(2 * (y + c))},
                                  mask.Mask().GetBounds()),
               value);
  }
  ColorizeMask2x(picture, mask.Mask(), rgb);
}

void DrawUrchinStrokes(CPixelBuffer& picture, std::uint32_t value, std::uint32_t rgb, CRandom& random) {
  CStrokeMask mask(picture, 2);
  if (!mask.IsOk()) {
    return;
  }
  const std::int64_t n = StrokeCount(picture, math::kPi);
  for (std::int64_t i = 0; i < n; ++i) {
    // At most 0.099, so a stroke is centred on radius 0.9 and ends at 0.999, still inside the
    // ellipse.
    const double u = (random.Next() % 100) * 0.01 * 0.1;
    mask.Stroke(Angle(i, n), 0.9 + u, 0.9 - u, value);
  }
  // Averaging the mask to the picture's size and laying the colour over through it is the 2x over-composite.
  ColorizeMask2x(picture, mask.Mask(), rgb);
}

// Uses no random numbers: evenly spaced strokes, four wide, drawn at single scale. A picture of
// 300 x 200 gets trunc(500 * pi / 16) = 98 of them.
void DrawPopUrchinStrokes(CPixelBuffer& picture, std::uint32_t value, std::uint32_t rgb) {
  CStrokeMask mask(picture, 1);
  if (!mask.IsOk()) {
    return;
  }
  const std::int64_t n = StrokeCount(picture, math::kPi / 16.0);
  for (std::int64_t i = 0; i < n; ++i) {
    mask.Stroke(Angle(i, n), 0.8, 0.95, value, 4);
  }
  ColorizeMask(picture, mask.Mask(), rgb);
}

}  // namespace

void FillRadialGlow(CPixelBuffer& picture, int power, double ratio, std::uint32_t bodyColor) {
  const std::int64_t hx = picture.GetWidth() / 2;
  const std::int64_t hy = picture.GetHeight() / 2;
  // The half sizes are divisors below, so a picture less than two pixels wide or high is left
  // unchanged.
  if (ratio == 0.0 || hx == 0 || hy == 0) {
    return;
  }
  const std::uint32_t rgb = bodyColor & kBalloonLineArtRgbMask;
  const std::uint32_t alpha = bodyColor >> 24;
  for (int y = 0; y < picture.GetHeight(); ++y) {
    std::uint32_t* row = picture.Row(y);
    const std::int64_t dy = y - hy;
    // The scaled square runs from 0 at the centre to 510 at the edge, before the ratio. Averaging
    // it with its counterpart for x puts 255 on the ellipse when ratio is 1.
    const std::int64_t ry = SaturateToInt32(static_cast<double>(dy * dy * 510 / (hy * hy)) / ratio);
    for (int x = 0; x < picture.GetWidth(); ++x) {
      const std::int64_t dx = x - hx;
      const std::int64_t rx = SaturateToInt32(static_cast<double>(dx * dx * 510 / (hx * hx)) / ratio);
      std::int64_t r = (ry + rx) / 2;
      // Outside the glow the pixel keeps the body's colour with alpha 0.
      if (r >= 256) {
        row[x] = rgb;
        continue;
      }
      // Squaring r flattens the middle and squaring the remainder then thins the rim. With power
      // 2, r = 206 goes to 166 and 108, leaving u = 147, which goes to 84 and 27; a body alpha of
      // 245 ends as 245 * 27 / 255 = 25.
      for (int k = 0; k < power; ++k) {
        r = r * r / 255;
      }
      std::int64_t u = 255 - r;
      for (int k = 0; k < power; ++k) {
        u = u * u / 255;
      }
      row[x] = rgb | (static_cast<std::uint32_t>(alpha * u / 255) << 24);
    }
  }
}

void DrawLineArtBody(CPixelBuffer& picture, std::int32_t shape, std::uint32_t bodyColor, bool bodyOn,
                     std::uint32_t rimColor, bool rimOn, CRandom& random) {
  if (!IsLineArtBalloonShape(shape)) {
    return;
  }
  if (bodyOn) {
    // The range check above keeps the index within 0 to 6. kGlows and the case labels below both
    // follow the shape ids, so renumbering shapes means changing both.
    const GlowRow& glow = kGlows[shape - kFirstLineArtBalloonShape];
    FillRadialGlow(picture, glow.power, glow.ratio, bodyColor);
  } else {
    FillBuffer(picture, 0);
  }
  if (!rimOn) {
    return;
  }
  // The rim's alpha becomes the pen value in the mask, while its colour is applied only when the
  // mask is laid over the picture.
  const std::uint32_t value = rimColor >> 24;
  const std::uint32_t rgb = rimColor & kBalloonLineArtRgbMask;
  switch (shape) {
    case 86:
      DrawPopUrchinStrokes(picture, value, rgb);
      break;
    case 87:
      DrawWanderingStrokes(picture, kHuskyStrokes, value, rgb, random);
      break;
    case 88:
      DrawPeakedUrchinStrokes(picture, value, rgb, random);
      break;
    case 89:
      DrawGasBubbles(picture, value, rgb, random);
      break;
    case 90:
      DrawUrchinStrokes(picture, value, rgb, random);
      break;
    case 91:
      DrawWanderingStrokes(picture, kBurstStrokes, value, rgb, random);
      break;
    default:  // Mist: the glow alone
      break;
  }
}
