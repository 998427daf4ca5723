// Drop and thought balloon shapes. Drops turn their outline toward the speaker (point 0 faces the tail) and, with a
// tail, pull the points around point 0 outward into a drop; thoughts end in three bubbles.

#include <cmath>

#include "06-text/balloon/shape/BalloonShapeFamilies.h"

namespace {

using Points = CBalloonShapeContext::Points;

// 96 (1 - sin(k pi / divisor))^4: how far the drop pulls a point k steps from point 0.
double DropPull(std::int64_t k, double divisor) {
  // The value is 96 at k = 0, falls to 0 at k = divisor / 2 and then rises again, so callers apply
  // it only within that distance: 16 points for divisor 32, 8 for 16, 6 for 12. The fourth power
  // keeps the tip narrow: with divisor 32, k = 1 gives about 64 and k = 8 less than 1.
  return 96.0 * std::pow(1.0 - std::sin(k * kBalloonPi / divisor), 4.0);
}

// Point i at th_i = 2 pi i / n + phase and radius rho(i).
template <typename Rho>
Points Outline(CBalloonShapeContext& c, std::int64_t n, double phase, Rho&& rho) {
  Points points;
  for (std::int64_t i = 0; i < n; ++i) {
    points.push_back(c.RadialPoint(2.0 * kBalloonPi * static_cast<double>(i) / static_cast<double>(n) + phase, rho(i)));
  }
  return points;
}

double DropPhase(const CBalloonShapeContext& c) { return -DegreesToRadians(c.TailAngle()); }

}  // namespace

void GenerateDropEllipse(CBalloonShapeContext& c) {
  const std::int64_t n = c.D();
  c.UnitePolygon(Outline(c, n, DropPhase(c), [&](std::int64_t i) {
    double d = 0.0;
    if (c.HasTail()) {
      // Seen backwards, point i is n - i steps from point 0, so this test covers the points before
      // the wrap and the next one point 0 and those after it.
      if (n - i <= 16) {
        d = DropPull(n - i, 32.0);
      }
      if (i < 16) {
        d = DropPull(i, 32.0);
      }
    }
    return c.D() + d;
  }));
}

void GenerateDropDumpling(CBalloonShapeContext& c) {
  const std::int64_t n = c.D();
  const double waves = 2 * (c.D() / 128);
  c.UnitePolygon(Outline(c, n, DropPhase(c), [&](std::int64_t i) {
    // D = 512 gives waves = 8, which is 4 full periods, so the wave closes at i = n.
    double rho = c.D() + 8.0 * std::sin(waves * kBalloonPi * static_cast<double>(i) / c.D());
    if (c.HasTail()) {
      if (n - i <= 16) {
        rho += DropPull(n - i, 32.0);
      }
      if (i < 16) {
        rho += DropPull(i, 32.0);
      }
    }
    return rho;
  }));
}

void GenerateDropPotato(CBalloonShapeContext& c) {
  const std::int64_t g = c.D() / 128 + 2;
  const std::int64_t n = 32 * g;
  c.UnitePolygon(Outline(c, n, DropPhase(c), [&](std::int64_t i) {
    // There is one dent per 32 points, and point 0 sits in the deepest part of one: Frac is 0.5
    // there and l is 32.
    double l = 32.0 * std::sin(kBalloonPi * Frac(static_cast<double>((i + 16) * g) / static_cast<double>(n)));
    if (c.HasTail()) {
      if (i < 6) {
        // l is subtracted from the radius, so taking the pull off l moves the point outward: at i
        // = 0, 32 - 96 gives D + 64.
        l -= DropPull(i, 12.0);
      }
      if (n - i <= 6) {
        l -= DropPull(n - i, 12.0);
      }
    }
    return c.D() - l;
  }));
}

void GenerateDropClay(CBalloonShapeContext& c) {
  const std::int64_t g = 2 * (c.D() / 128);
  const std::int64_t n = 32 * g;
  c.UnitePolygon(Outline(c, n, DropPhase(c), [&](std::int64_t i) {
    const double f = static_cast<double>(g * i) / static_cast<double>(n);
    double r = 16.0 * std::sin(2.0 * kBalloonPi * f);
    // Every second period is mirrored, so neighbours meet dent to dent or bulge to bulge. g is
    // even, which lets the pattern close at point 0.
    if (static_cast<std::int64_t>(f) % 2 == 0) {
      r = -r;
    }
    if (c.HasTail()) {
      if (i < 8) {
        r += DropPull(i, 16.0);
      }
      if (n - i <= 8) {
        r += DropPull(n - i, 16.0);
      }
    }
    return c.D() + r;
  }));
}

void GenerateThinkEllipse(CBalloonShapeContext& c) {
  c.Unite(c.Ellipse(c.Inset(16)));
  c.AddThoughtBubbles();
}

void GenerateThinkDumpling(CBalloonShapeContext& c) {
  const double r0 = c.Rand();
  const double waves = 2 * (c.D() / 128);
  c.UnitePolygon(Outline(c, c.D(), 0.0, [&](std::int64_t i) {
    // The random r0 shifts the wave along the outline, while the radius stays between D - 32 and D
    // - 16.
    return c.D() - 24.0 + 8.0 * std::sin(waves * kBalloonPi * (r0 + static_cast<double>(i)) / c.D());
  }));
  c.AddThoughtBubbles();
}

void GenerateThinkPotato(CBalloonShapeContext& c) {
  const std::int32_t q = ReduceDegrees(c.Orientation());
  const std::int64_t g = c.D() / 128 + 2;
  const std::int64_t n = 16 * g;
  // The dents turn with the orientation: D = 512 gives n = 96, and 90 degrees shifts them by 24
  // points.
  const std::int64_t s0 = q * n / 360;
  c.UnitePolygon(Outline(c, n, 0.0, [&](std::int64_t i) {
    return c.D() - 8.0 -
           32.0 * std::sin(kBalloonPi * Frac(static_cast<double>((s0 + i + 8) * g) / static_cast<double>(n)));
  }));
  c.AddThoughtBubbles();
}

void GenerateThinkClay(CBalloonShapeContext& c) {
  const std::int64_t g = 2 * (c.D() / 128);
  const std::int64_t n = 16 * g;
  const std::int64_t r0 = c.RandMod(360);
  c.UnitePolygon(Outline(c, n, 0.0, [&](std::int64_t i) {
    const double cc = static_cast<double>((i + r0) * g) / static_cast<double>(n);
    // The sign alternates by period as in DropClay; with g even the pattern closes for every r0.
    const double s = static_cast<std::int64_t>(cc) % 2 == 0 ? -1.0 : 1.0;
    return c.D() - 32.0 + s * 16.0 * std::sin(2.0 * kBalloonPi * cc);
  }));
  c.AddThoughtBubbles();
}
