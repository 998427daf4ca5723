// Burst balloon shapes: short bursts of zigzag, eight samples long, on an ellipse or on two opposite sides of a
// rectangle. A burst starts at random with a chance set by the rate.

#include <cmath>

#include "02-base/math/NumberConversion.h"
#include "06-text/balloon/shape/BalloonShapeFamilies.h"

namespace {

using Points = CBalloonShapeContext::Points;

struct BurstParams {
  std::int64_t amplitude;
  double rate;
};

BurstParams ReadBurst(CBalloonShapeContext& c, std::int32_t amplitude, double rate) {
  return {c.IntParam("amplitude", amplitude), c.PercentParam("rate", rate)};
}

// The burst threshold out of 10000 for n samples at the rate (in percent).
std::int64_t BurstThreshold(std::int64_t n, double rate) {
  const std::int64_t h = SaturateToInt32(static_cast<double>(n) * rate * 0.125);
  const std::int64_t rest = h + SaturateToInt32((100.0 - rate) * static_cast<double>(n));
  return rest != 0 ? h * 10000 / rest : 0;
}

// The displacement of burst step k: rand % (trunc(sin(k pi / 8) A) + 1).
std::int64_t BurstStep(CBalloonShapeContext& c, std::int64_t k, std::int64_t a) {
  return c.RandMod(static_cast<std::int64_t>(SaturateToInt32(std::sin(k * kBalloonPi / 8.0) * static_cast<double>(a))) +
                   1);
}

// Noise ellipses: point(th, t, k) gives the displaced point for burst step k (t already signed).
template <typename Point>
void NoiseEllipse(CBalloonShapeContext& c, std::int64_t n, std::int64_t a, double rate, Point&& point) {
  const std::int64_t threshold = BurstThreshold(n, rate);
  Points points;
  for (std::int64_t i = 0; i < n; ++i) {
    const double th = 2.0 * kBalloonPi * static_cast<double>(i) / static_cast<double>(n);
    if (c.RandMod(10000) >= threshold) {
      points.push_back(c.EllipsePoint(th));
      continue;
    }
    for (std::int64_t k = 0; k < 8 && i < n; ++k, ++i) {
      const double thk = 2.0 * kBalloonPi * static_cast<double>(i) / static_cast<double>(n);
      const std::int64_t t = BurstStep(c, k, a);
      points.push_back(point(thk, k % 2 == 0 ? t : -t, k));
    }
    --i;
  }
  c.UnitePolygon(points);
  c.AddTail(1);
}

// Shock ellipses: every sample has a base offset, grown while a burst runs and negated for odd samples.
template <typename Point>
void ShockEllipse(CBalloonShapeContext& c, std::int64_t n, std::int64_t a, double rate, std::int64_t base,
                  Point&& point) {
  const std::int64_t threshold = BurstThreshold(n, rate);
  std::int64_t countdown = 0;
  Points points;
  for (std::int64_t i = 0; i < n; ++i) {
    const double th = 2.0 * kBalloonPi * static_cast<double>(i) / static_cast<double>(n);
    if (countdown == 0 && c.RandMod(10000) < threshold) {
      countdown = 8;
    }
    std::int64_t b = c.RandMod(base);
    if (countdown > 0) {
      b += BurstStep(c, countdown, a);
      --countdown;
    }
    points.push_back(point(th, i % 2 != 0 ? -b : b));
  }
  c.UnitePolygon(points);
  c.AddTail(1);
}

enum class RectKind { kNoise, kShock };

// Burst rectangles: H shapes walk the right side down and the left side up, V shapes the top side right and the
// bottom side left. offset(k, countdown, b, t) turns the base offset b and the burst displacement t into the
// offset of sample k.
struct BurstRect {
  bool horizontal;   // H shapes
  std::int64_t per;  // C = side / per + 1
  std::int64_t inset;
  std::int64_t base;  // 0: no base offset
  RectKind kind;
  int halve;  // +1 halves positive offsets, -1 negative ones, 0 none
};

void BurstRectangle(CBalloonShapeContext& c, const BurstRect& shape, std::int32_t amplitude, double rate) {
  const BurstParams params = ReadBurst(c, amplitude, rate);
  const std::int64_t a = 2 * params.amplitude;
  const CRect box = c.Inset(shape.inset * params.amplitude);
  const std::int64_t outer = shape.horizontal ? c.h() : c.w();
  const std::int64_t count = outer / shape.per + 1;
  const std::int64_t limit = outer / shape.per;
  const std::int64_t inner = shape.horizontal ? static_cast<std::int64_t>(box.bottom) - box.top
                                              : static_cast<std::int64_t>(box.right) - box.left;
  const std::int64_t threshold = BurstThreshold(2 * (count + 1), params.rate);
  std::int64_t countdown = 0;
  Points points;
  for (int side = 0; side < 2; ++side) {
    for (std::int64_t k = 0; k <= count; ++k) {
      if (countdown == 0 && c.RandMod(10000) < threshold) {
        countdown = 8;
      }
      std::int64_t offset = shape.base > 0 ? c.RandMod(shape.base) : 0;
      if (countdown > 0) {
        if (1 < k && k < limit) {
          const std::int64_t t = BurstStep(c, countdown, a);
          offset += shape.kind == RectKind::kNoise && countdown % 2 != 0 ? -t : t;
        }
        --countdown;
      }
      if (shape.kind == RectKind::kShock && k % 2 != 0) {
        offset = -offset;
      }
      if ((shape.halve > 0 && offset > 0) || (shape.halve < 0 && offset < 0)) {
        offset /= 2;
      }
      const std::int64_t along = count > 0 ? k * inner / count : 0;
      std::int64_t x = 0;
      std::int64_t y = 0;
      if (shape.horizontal) {
        x = (side == 0 ? box.right : box.left) + offset;
        y = side == 0 ? box.top + along : box.bottom - along;
      } else {
        x = side == 0 ? box.left + along : box.right - along;
        y = (side == 0 ? box.top : box.bottom) + offset;
      }
      points.push_back({ClampToInt32(x), ClampToInt32(y)});
    }
  }
  c.UnitePolygon(points);
  c.AddTailOnRect(box);
}

}  // namespace

void GenerateNoiseEllipse(CBalloonShapeContext& c) {
  const BurstParams p = ReadBurst(c, 8, 25.0);
  NoiseEllipse(c, c.D() / 2, 8 * p.amplitude, p.rate, [&](double th, std::int64_t t, std::int64_t) {
    return c.RadialPoint(th, c.D() + static_cast<double>(t));
  });
}

void GenerateHNoiseEllipse(CBalloonShapeContext& c) {
  const BurstParams p = ReadBurst(c, 8, 25.0);
  NoiseEllipse(c, SaturateToInt32(c.D() * 0.5), 2 * p.amplitude, p.rate,
               [&](double th, std::int64_t t, std::int64_t) { return c.EllipsePoint(th, t, 0); });
}

void GenerateVNoiseEllipse(CBalloonShapeContext& c) {
  const BurstParams p = ReadBurst(c, 8, 25.0);
  NoiseEllipse(c, SaturateToInt32(c.D() * 0.5), 2 * p.amplitude, p.rate,
               [&](double th, std::int64_t t, std::int64_t) { return c.EllipsePoint(th, 0, t); });
}

void GenerateExactNoiseEllipse(CBalloonShapeContext& c) {
  const BurstParams p = ReadBurst(c, 12, 10.0);
  NoiseEllipse(c, c.D(), 8 * p.amplitude, p.rate, [&](double th, std::int64_t t, std::int64_t k) {
    // t is negative for odd steps: those go inward by half.
    return c.RadialPoint(th, k % 2 == 0 ? c.D() + static_cast<double>(t) : c.D() + static_cast<double>(t / 2));
  });
}

void GenerateShockEllipse(CBalloonShapeContext& c) {
  const BurstParams p = ReadBurst(c, 12, 50.0);
  ShockEllipse(c, c.D() / 2, 8 * p.amplitude, p.rate, 12,
               [&](double th, std::int64_t b) { return c.RadialPoint(th, c.D() + static_cast<double>(b)); });
}

void GenerateHShockEllipse(CBalloonShapeContext& c) {
  const BurstParams p = ReadBurst(c, 12, 50.0);
  ShockEllipse(c, SaturateToInt32(c.D() * 0.5), 2 * p.amplitude, p.rate, 6,
               [&](double th, std::int64_t b) { return c.EllipsePoint(th, b, 0); });
}

void GenerateVShockEllipse(CBalloonShapeContext& c) {
  const BurstParams p = ReadBurst(c, 12, 50.0);
  ShockEllipse(c, SaturateToInt32(c.D() * 0.5), 2 * p.amplitude, p.rate, 6,
               [&](double th, std::int64_t b) { return c.EllipsePoint(th, 0, b); });
}

void GenerateExactShockEllipse(CBalloonShapeContext& c) {
  const BurstParams p = ReadBurst(c, 12, 25.0);
  ShockEllipse(c, c.D(), 8 * p.amplitude, p.rate, 8,
               [&](double th, std::int64_t b) { return c.RadialPoint(th, c.D() + static_cast<double>(b)); });
}

void GenerateHNoiseRect(CBalloonShapeContext& c) { BurstRectangle(c, {true, 4, 1, 0, RectKind::kNoise, 0}, 8, 25.0); }

void GenerateVNoiseRect(CBalloonShapeContext& c) { BurstRectangle(c, {false, 4, 1, 0, RectKind::kNoise, 0}, 8, 25.0); }

void GenerateExactNoiseRect(CBalloonShapeContext& c) {
  BurstRectangle(c, {true, 2, 1, 0, RectKind::kNoise, 0}, 12, 10.0);
}

void GenerateHShockRect(CBalloonShapeContext& c) { BurstRectangle(c, {true, 4, 1, 4, RectKind::kShock, 0}, 12, 50.0); }

void GenerateVShockRect(CBalloonShapeContext& c) {
  BurstRectangle(c, {false, 4, 1, 12, RectKind::kShock, 1}, 12, 50.0);
}

void GenerateExactShockRect(CBalloonShapeContext& c) {
  BurstRectangle(c, {true, 2, 2, 8, RectKind::kShock, -1}, 12, 25.0);
}
