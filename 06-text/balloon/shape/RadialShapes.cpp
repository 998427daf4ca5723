// Radial profile balloon shapes: N points round the box ellipse, each at its own radius, where a radius of D lies on
// the ellipse. The profiles make waves, spikes, steps and jitter.

#include <algorithm>
#include <cmath>

#include "02-base/math/NumberConversion.h"
#include "06-text/balloon/shape/BalloonShapeFamilies.h"

namespace {

using Points = CBalloonShapeContext::Points;

// Point i at th_i = 2 pi i / n + phase and radius rho(i, th_i).
template <typename Rho>
Points Profile(CBalloonShapeContext& c, std::int64_t n, double phase, Rho&& rho) {
  Points points;
  // Small values of D make several callers ask for zero points. Leaving here also keeps the
  // division by n and the cast to an unsigned size from seeing such a count.
  if (n <= 0) {
    return points;
  }
  points.reserve(static_cast<std::size_t>(n));
  for (std::int64_t i = 0; i < n; ++i) {
    // The phase turns the whole outline, but i does not include it. A profile computed from i
    // therefore keeps its pattern fixed to the first point, and one computed from th follows the
    // phase.
    const double th = 2.0 * kBalloonPi * static_cast<double>(i) / static_cast<double>(n) + phase;
    points.push_back(c.RadialPoint(th, rho(i, th)));
  }
  return points;
}

// A phase from the tail angle scaled by f, moved into 0..pi when negative.
double PositivePhase(double p0) { return p0 < 0.0 ? std::fmod(p0, kBalloonPi) + kBalloonPi : p0; }

// The body is united before the tail is added. nearestTail wins if both flags are set, and with
// both false the balloon gets no tail.
void Finish(CBalloonShapeContext& c, const Points& points, bool nearestTail, bool ellipseTail) {
  c.UnitePolygon(points);
  if (nearestTail) {
    c.AddTailAtNearestPoint(points);
  } else if (ellipseTail) {
    c.AddTail(1);
  }
}

// Points on the box ellipse moved inward at random: NumbEllipse and WormEllipse.
void NumbProfile(CBalloonShapeContext& c, std::int64_t n, std::int32_t depthDefault, double rateDefault,
                 bool nearestTail) {
  const std::int64_t depth = c.IntParam("depth", depthDefault);
  const double rate = c.PercentParam("rate", rateDefault);
  // The rate in hundredths of a percent, to compare with a draw out of 10000: a rate of 10 gives
  // 1000, or one point in ten.
  const std::int64_t threshold = SaturateToInt32(rate * 100.0);
  Points points;
  for (std::int64_t i = 0; i < std::max<std::int64_t>(n, 0); ++i) {
    const double th = 2.0 * kBalloonPi * static_cast<double>(i) / static_cast<double>(n);
    std::int64_t o = 0;
    if (c.RandMod(10000) < threshold) {
      // One offset shortens both radii by the same number of units, at most 2 * depth. This second
      // draw happens only for points that move, so the amount of random numbers used varies with
      // the outcome.
      o = -static_cast<std::int64_t>(c.RandMod(2 * depth + 1));
    }
    points.push_back({SaturateToInt32(c.cx() + std::cos(th) * static_cast<double>(c.rx() + o)),
                      SaturateToInt32(c.cy() + std::sin(th) * static_cast<double>(c.ry() + o))});
  }
  Finish(c, points, nearestTail, !nearestTail);
}

}  // namespace

void GenerateDumpling(CBalloonShapeContext& c) {
  const double tension = c.IntParam("tension", 4);
  const double d = c.D();
  // Integer division keeps the wave count whole, so the last point runs smoothly into the first
  // for any random start r0. D = 512 gives 4 waves, and below 128 the sine stays at zero and
  // leaves the plain ellipse.
  const double k = c.D() / 128;
  const double r0 = c.Rand();
  Finish(c,
         Profile(c, c.D(), 0.0,
                 [&](std::int64_t i, double) {
                   return d + 2.0 * tension * std::sin(2.0 * kBalloonPi * k * (r0 + static_cast<double>(i)) / d);
                 }),
         true, false);
}

void GenerateClay(CBalloonShapeContext& c) {
  const double tension = c.IntParam("tension", 8);
  // Clearing the low bit makes the wave count even. The profile flips its sign from one wave to
  // the next, and only an even count lets that alternation match where the outline closes. D = 448
  // gives 7, lowered to 6, and so 96 points.
  const std::int64_t g = (c.D() / 64) & ~std::int64_t{1};
  const std::int64_t n = 16 * g;
  const std::int64_t r0 = c.RandMod(360);
  Finish(c,
         Profile(c, n, 0.0,
                 [&](std::int64_t i, double) {
                   const double cc = static_cast<double>(i + r0) * static_cast<double>(g) / static_cast<double>(n);
                   const double s = (static_cast<std::int64_t>(cc) % 2 == 0) ? -1.0 : 1.0;
                   return c.D() + s * 2.0 * tension * std::sin(2.0 * kBalloonPi * cc);
                 }),
         true, false);
}

void GeneratePotato(CBalloonShapeContext& c) {
  const double tension = c.IntParam("tension", 16);
  const std::int32_t q = ReduceDegrees(c.Orientation());
  const std::int64_t e = c.D() / 128;
  const std::int64_t n = 16 * (e + 2);
  // Each bump takes 16 points, and the added 8 is half a bump, so the middle of a dip faces the
  // direction -q. With D = 512, n is 96; for q = 90, s0 is 32, and point 72, at 270 degrees, gets
  // (72 + 32) mod 16 = 8. Its fraction is 0.5 and its radius D + 48 - 32 by default.
  const std::int64_t s0 = q * n / 360 + 8;
  Finish(c,
         Profile(c, n, 0.0,
                 [&](std::int64_t i, double) {
                   return c.D() + 48.0 -
                          2.0 * tension *
                              std::sin(kBalloonPi *
                                       Frac(static_cast<double>((i + s0) * (e + 2)) / static_cast<double>(n)));
                 }),
         false, true);
}

void GenerateExplode(CBalloonShapeContext& c) {
  const std::int32_t t = c.Orientation();
  const std::int64_t n = 2 * static_cast<std::int64_t>(c.D());
  const std::int64_t g = c.D() / 48;
  // The phase below divides by g, which is zero for D under 48.
  if (g <= 0) {
    return;
  }
  // Half the spacing between spikes, so that the direction -t falls in a valley and not on a tip.
  // D = 480 gives 10 spikes and a shift of 18 degrees.
  const double phase = kBalloonPi / static_cast<double>(g) - DegreesToRadians(t);
  Finish(c,
         Profile(c, n, phase,
                 [&](std::int64_t i, double) {
                   const double s = std::sin(kBalloonPi * Frac(static_cast<double>(i * g) / static_cast<double>(n)));
                   // Squaring 1 - s narrows the spikes. The radius is D + 64 at a tip (s = 0),
                   // already D - 32 at s = 0.5, and D - 64 in the valley.
                   return c.D() + 64.0 * (2.0 * (1.0 - s) * (1.0 - s) - 1.0);
                 }),
         false, true);
}

void GenerateStrike(CBalloonShapeContext& c) {
  const std::int32_t t = c.Orientation();
  // An even count, because tall and short spikes alternate and the last must fit the first.
  const std::int64_t g = 2 * (c.D() / 64);
  const std::int64_t n = 16 * g;
  Finish(c,
         Profile(c, n, -DegreesToRadians(t),
                 [&](std::int64_t i, double) {
                   const double f = static_cast<double>(g * i) / static_cast<double>(n);
                   const double u = std::pow(1.0 - std::sin(kBalloonPi * Frac(f)), 2.0);
                   // Even spikes reach D + 48 and odd ones D - 32. The rounding switches branch at
                   // a fraction of 0.5, where u is 0 and both give D - 80, so the outline has no
                   // jump there.
                   return RoundToInt(f) % 2 == 0 ? c.D() + 48.0 - 128.0 * (1.0 - u) : c.D() - 32.0 - 48.0 * (1.0 - u);
                 }),
         false, false);
}

void GenerateBlockEllipse(CBalloonShapeContext& c) {
  // An even count makes the last point end on the outer radius, where the first one starts.
  const std::int64_t n = 2 * (c.D() / 8);
  const double outer = c.D();
  const double inner = c.D() - 16;
  Points points;
  for (std::int64_t i = 0; i < n; ++i) {
    const double th = 2.0 * kBalloonPi * static_cast<double>(i) / static_cast<double>(n);
    const bool odd = i % 2 != 0;
    // Two points at one angle make a radial step, and the order swaps each time so that the next
    // stretch stays on the level just reached.
    points.push_back(c.RadialPoint(th, odd ? inner : outer));
    points.push_back(c.RadialPoint(th, odd ? outer : inner));
  }
  Finish(c, points, false, true);
}

void GenerateStepEllipse(CBalloonShapeContext& c) {
  const std::int64_t n = 2 * (c.D() / 8);
  bool outerLevel = true;
  Points points;
  for (std::int64_t i = 0; i < n; ++i) {
    const double th = 2.0 * kBalloonPi * static_cast<double>(i) / static_cast<double>(n);
    const std::int32_t r = c.Rand();
    // The outer level is left on one value in twenty and the inner one on every second value,
    // which gives long outer runs with short notches.
    if (outerLevel ? r % 20 == 0 : r % 2 == 0) {
      // The point on the old level goes in before the switch; with the point below at the same
      // angle it forms the step.
      points.push_back(c.RadialPoint(th, outerLevel ? c.D() : c.D() - 8));
      outerLevel = !outerLevel;
    }
    points.push_back(c.RadialPoint(th, outerLevel ? c.D() : c.D() - 8));
  }
  Finish(c, points, false, true);
}

void GenerateJaggedCircle(CBalloonShapeContext& c) {
  // The even count keeps long and short radii alternating across the closing edge too. D = 512
  // gives 128 points and 64 teeth.
  Finish(c,
         Profile(c, 2 * (c.D() / 8), 0.0,
                 [&](std::int64_t i, double) { return i % 2 == 0 ? static_cast<double>(c.D()) : c.D() - 16.0; }),
         false, true);
}

void GenerateWart(CBalloonShapeContext& c) {
  // A tenth of the radius, at most 32: 20 for a radius of 200, and 32 from 320 up.
  const std::int32_t bx = std::min(SaturateToInt32(0.1 * c.rx()), 32);
  const std::int32_t by = std::min(SaturateToInt32(0.1 * c.ry()), 32);
  Points points;
  for (int k = 0; k < 64; ++k) {
    // The shift of half a step puts the tail direction midway between points 0 and 1, both on the
    // shortened radius.
    const double th = -kBalloonPi / 64.0 - DegreesToRadians(c.TailAngle()) + k * kBalloonPi / 32.0;
    // Bit 1 changes every second point, so pairs of short and full radii alternate and make 16
    // bumps.
    const bool full = (k & 2) != 0;
    const double hx = full ? c.rx() : c.rx() - bx;
    const double hy = full ? c.ry() : c.ry() - by;
    points.push_back({SaturateToInt32(c.cx() + hx * std::cos(th)), SaturateToInt32(c.cy() + hy * std::sin(th))});
  }
  Finish(c, points, false, true);
}

void GeneratePrickleEllipse(CBalloonShapeContext& c) {
  const std::int64_t g = c.D() / 64;
  const std::int64_t n = 64 * g + 1;
  Finish(c,
         Profile(c, n, 0.0,
                 [&](std::int64_t i, double) {
                   const double p =
                       std::fmod(4.0 * g * kBalloonPi * static_cast<double>(i) / static_cast<double>(n), kBalloonPi);
                   // The whole part of the same quotient whose remainder gives p, so k changes
                   // just as p wraps. With D = 512, g is 8 and n is 513: point 16 still has k = 0,
                   // point 17 has k = 1. Even arcs start at D and odd ones at D - 48, and both dip
                   // to about D - 64.
                   const std::int64_t k = 4 * g * i / n;
                   return k % 2 == 0 ? c.D() - 64.0 * std::sin(p) : c.D() - 16.0 * std::sin(p) - 48.0;
                 }),
         false, true);
}

void GeneratePlosiveEllipse(CBalloonShapeContext& c) {
  const std::int64_t m = 2 * (c.D() / 32);
  const std::int64_t n = 16 * m;
  // No tail: kept as it always was, since stored balloons look the way they do without one.
  Finish(c,
         Profile(c, n, 0.0,
                 [&](std::int64_t i, double) {
                   const double f = static_cast<double>(m * i) / static_cast<double>(n);
                   const double s = std::sin(kBalloonPi * Frac(f));
                   // The same tips and valleys as GenerateStrike, D + 48, D - 32 and D - 80, but
                   // with a plain sine and about twice as many waves. Both branches again meet at
                   // D - 80 where the rounding switches.
                   return RoundToInt(f) % 2 == 0 ? c.D() + 48.0 - 128.0 * s : c.D() + 48.0 - 48.0 * s - 80.0;
                 }),
         false, false);
}

void GenerateSpineEllipse(CBalloonShapeContext& c) {
  const double f = c.D() / 32;
  // fmod keeps the sign of its input, and a negative phase would turn the inward arcs outward,
  // hence PositivePhase. The added quarter turn puts the deepest point, D - 64, at the angle
  // opposite in sign to the tail angle.
  const double p0 = PositivePhase(DegreesToRadians(c.TailAngle()) * f + kBalloonPi / 2.0);
  Finish(c,
         Profile(c, c.D(), 0.0,
                 [&](std::int64_t i, double) {
                   return c.D() - 64.0 * std::sin(std::fmod(2.0 * f * kBalloonPi * static_cast<double>(i) / c.D() + p0,
                                                            kBalloonPi));
                 }),
         false, true);
}

void GenerateSawEllipse(CBalloonShapeContext& c) {
  const double f = c.D() / 64;
  const double p0 = PositivePhase(DegreesToRadians(c.TailAngle()) * 2.0 * f + kBalloonPi / 2.0);
  // No tail, as for PlosiveEllipse.
  Finish(c,
         Profile(c, c.D(), 0.0,
                 [&](std::int64_t i, double) {
                   // The cosine falls from 1 to -1 and then jumps back as fmod wraps, so the
                   // radius slides from D + 32 to D - 32 and snaps out again. D = 512 gives 32
                   // teeth.
                   return c.D() + 32.0 * std::cos(std::fmod(p0 + 4.0 * f * kBalloonPi * static_cast<double>(i) / c.D(),
                                                            kBalloonPi));
                 }),
         false, false);
}

void GenerateFlowerEllipse(CBalloonShapeContext& c) {
  const double f = c.D() / 64;
  const double p0 = PositivePhase(DegreesToRadians(c.TailAngle()) * f);
  Finish(c,
         Profile(c, c.D(), 0.0,
                 [&](std::int64_t, double th) {
                   // The folded sine never goes below zero, so round petals reach D and meet in
                   // sharp creases at D - 32. There are 2 * f petals, 16 for D = 512.
                   return c.D() - 32.0 + 32.0 * std::sin(std::fmod(f * th + p0, kBalloonPi));
                 }),
         false, true);
}

void GenerateHollyEllipse(CBalloonShapeContext& c) {
  const std::int64_t g = c.D() / 64;
  const std::int64_t n = 64 * g + 1;
  Finish(c,
         Profile(c, n, 0.0,
                 [&](std::int64_t i, double) {
                   const double p = std::fmod(
                       4.0 * g * kBalloonPi * static_cast<double>(i) / static_cast<double>(n) + kBalloonPi / 2.0,
                       kBalloonPi);
                   // Taken without the quarter turn that p has, so the depth changes at the bottom
                   // of a dip, not at a tip. Dips of 32 and 64 alternate while the tips all reach
                   // D.
                   const std::int64_t k = 4 * g * i / n;
                   return c.D() - std::sin(p) * (k % 2 != 0 ? 64.0 : 32.0);
                 }),
         false, true);
}

void GenerateRippleEllipse(CBalloonShapeContext& c) {
  const double amplitude = c.IntParam("Amplitude", 1);
  const double r0 = c.Rand();
  // The even factor of pi makes the sine close after one round: D = 512 gives 32, which is 16 full
  // waves.
  const double waves = 2 * (c.D() / 32);
  Finish(c,
         Profile(c, c.D(), 0.0,
                 [&](std::int64_t i, double) {
                   return c.D() +
                          8.0 * amplitude * std::sin(waves * kBalloonPi * (r0 + static_cast<double>(i)) / c.D());
                 }),
         true, false);
}

// At the default rate of 100 every point gets a draw, up to 4 units inward.
void GenerateNumbEllipse(CBalloonShapeContext& c) { NumbProfile(c, c.D(), 2, 100.0, true); }

// A quarter of the points, of which by default about one in ten is dented, by up to 6 units.
void GenerateWormEllipse(CBalloonShapeContext& c) { NumbProfile(c, c.D() / 4, 3, 10.0, false); }

void GenerateFlickerEllipse(CBalloonShapeContext& c) {
  const std::int64_t a = c.IntParam("Amplitude", 1);
  Points points;
  for (int k = 0; k < 32; ++k) {
    points.push_back(c.EllipsePoint(k * kBalloonPi / 16.0));
  }
  for (CRegionPoint& p : points) {
    // Jitters points that are already rounded, x before y, by -2 * a to 2 * a.
    p.x = ClampToInt32(p.x + static_cast<std::int64_t>(c.RandMod(4 * a + 1)) - 2 * a);
    p.y = ClampToInt32(p.y + static_cast<std::int64_t>(c.RandMod(4 * a + 1)) - 2 * a);
  }
  Finish(c, points, false, true);
}

void GenerateTearEllipse(CBalloonShapeContext& c) {
  const std::int64_t a = c.IntParam("Amplitude", 2);
  const std::int64_t n = c.D() / 4;
  Points points;
  for (std::int64_t i = 0; i < n; ++i) {
    const double th = 2.0 * kBalloonPi * static_cast<double>(i) / static_cast<double>(n);
    // Here the jitter is added before rounding, unlike in GenerateFlickerEllipse.
    const double x = c.cx() + (c.RandMod(4 * a + 1) + c.rx() * std::cos(th) - 2.0 * a);
    const double y = c.cy() + (c.RandMod(4 * a + 1) + c.ry() * std::sin(th) - 2.0 * a);
    points.push_back({SaturateToInt32(x), SaturateToInt32(y)});
  }
  Finish(c, points, false, true);
}
