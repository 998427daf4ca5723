// Edge profile balloon shapes: a walk round an inner box (the top side left to right, the right side downward, the
// bottom side right to left, the left side upward) with points offset across each side: jitter, square and step
// waves, spikes, scallops and petals.

#include <cmath>

#include "02-base/math/NumberConversion.h"
#include "06-text/balloon/shape/BalloonShapeFamilies.h"

namespace {

using Points = CBalloonShapeContext::Points;

struct Side {
  std::int64_t x;  // start
  std::int64_t y;
  int dx;  // direction of the walk
  int dy;
  int ox;  // outward
  int oy;
  std::int64_t length;
};

// The four sides of the rectangle in walk order.
void Sides(const CRect& r, Side sides[4]) {
  const std::int64_t w = static_cast<std::int64_t>(r.right) - r.left;
  const std::int64_t h = static_cast<std::int64_t>(r.bottom) - r.top;
  sides[0] = {r.left, r.top, 1, 0, 0, -1, w};
  sides[1] = {r.right, r.top, 0, 1, 1, 0, h};
  sides[2] = {r.right, r.bottom, -1, 0, 0, 1, w};
  sides[3] = {r.left, r.bottom, 0, -1, -1, 0, h};
}

// Division k of n along the side, moved outward by offset.
CRegionPoint SidePoint(const Side& s, std::int64_t k, std::int64_t n, double offset) {
  const std::int64_t along = n > 0 ? k * s.length / n : 0;
  return {SaturateToInt32(static_cast<double>(s.x + s.dx * along) + s.ox * offset),
          SaturateToInt32(static_cast<double>(s.y + s.dy * along) + s.oy * offset)};
}

// The walk: divisions(side, length) gives n and the first and last k to emit; offset(k, n) the outward offset,
// called in walk order (random draws happen there).
template <typename Divisions, typename Offset>
Points Walk(const CRect& rect, Divisions&& divisions, Offset&& offset) {
  Side sides[4];
  Sides(rect, sides);
  Points points;
  for (int i = 0; i < 4; ++i) {
    std::int64_t n = 0;
    std::int64_t first = 0;
    std::int64_t last = 0;
    divisions(i, sides[i].length, n, first, last);
    for (std::int64_t k = first; k <= last; ++k) {
      points.push_back(SidePoint(sides[i], k, n, offset(k, n)));
    }
  }
  return points;
}

// Points at random moved inward: NumbRect and WormRect, n = side / per + 1 divisions.
Points NumbWalk(CBalloonShapeContext& c, std::int64_t per, std::int32_t depthDefault, double rateDefault) {
  const std::int64_t depth = c.IntParam("depth", depthDefault);
  const std::int64_t threshold = SaturateToInt32(c.PercentParam("rate", rateDefault) * 100.0);
  return Walk(
      c.Box(),
      [&](int side, std::int64_t length, std::int64_t& n, std::int64_t& first, std::int64_t& last) {
        n = length / per + 1;
        first = side % 2 == 0 ? 0 : 1;
        last = side % 2 == 0 ? n : n - 1;
      },
      [&](std::int64_t, std::int64_t) {
        if (c.RandMod(10000) < threshold) {
          return -static_cast<double>(c.RandMod(2 * depth + 1));
        }
        return 0.0;
      });
}

// FlickerRect and TearRect: a plain walk, then every point jittered by up to 2A each way.
Points FlickerWalk(CBalloonShapeContext& c, std::int64_t per, std::int32_t amplitudeDefault) {
  const std::int64_t a = c.IntParam("Amplitude", amplitudeDefault);
  Points points = Walk(
      c.Inset(2 * a),
      [&](int side, std::int64_t length, std::int64_t& n, std::int64_t& first, std::int64_t& last) {
        n = length / per + 1;
        first = side % 2 == 0 ? 0 : 1;
        last = side % 2 == 0 ? n : n - 1;
      },
      [](std::int64_t, std::int64_t) { return 0.0; });
  for (CRegionPoint& p : points) {
    p.x = ClampToInt32(p.x + static_cast<std::int64_t>(c.RandMod(4 * a + 1)) - 2 * a);
    p.y = ClampToInt32(p.y + static_cast<std::int64_t>(c.RandMod(4 * a + 1)) - 2 * a);
  }
  return points;
}

// Sides of n = per-side divisions, points k = first .. n - 1.
template <typename Count>
auto Inner(Count&& count, std::int64_t first) {
  return [count, first](int, std::int64_t length, std::int64_t& n, std::int64_t& f, std::int64_t& last) {
    n = count(length);
    f = first;
    last = n - 1;
  };
}

void FinishBox(CBalloonShapeContext& c, const Points& points) {
  c.UnitePolygon(points);
  c.AddTail(2);
}

}  // namespace

void GenerateNumbRect(CBalloonShapeContext& c) {
  const Points points = NumbWalk(c, 2, 1, 100.0);
  c.UnitePolygon(points);
  c.AddTailAtNearestPoint(points);
}

void GenerateWormRect(CBalloonShapeContext& c) { FinishBox(c, NumbWalk(c, 8, 3, 10.0)); }

void GenerateFlickerRect(CBalloonShapeContext& c) {
  const Points points = FlickerWalk(c, 32, 1);
  c.UnitePolygon(points);
  c.AddTailAtNearestPoint(points);
}

void GenerateTearRect(CBalloonShapeContext& c) {
  const Points points = FlickerWalk(c, 8, 2);
  c.UnitePolygon(points);
  c.AddTailAtNearestPoint(points);
}

void GenerateRippleRect(CBalloonShapeContext& c) {
  const std::int64_t a = c.IntParam("Amplitude", 1);
  const Points points = Walk(c.Inset(2 * a), Inner([](std::int64_t s) { return 8 * (s / 64); }, 1),
                             [&](std::int64_t k, std::int64_t) { return 2.0 * a * std::sin(k * kBalloonPi / 4.0); });
  c.UnitePolygon(points);
  c.AddTailAtNearestPoint(points);
}

void GenerateBlockRect(CBalloonShapeContext& c) {
  // A square wave between the lines inset 4 and 8, starting on the inner one; each division gives two points.
  Side sides[4];
  Sides(c.Inset(4), sides);
  bool inner = true;
  Points points;
  for (int i = 0; i < 4; ++i) {
    const std::int64_t n = 2 * (sides[i].length / 16) + 1;
    const std::int64_t first = i % 2 == 0 ? 0 : 1;
    const std::int64_t last = i % 2 == 0 ? n : n - 1;
    for (std::int64_t k = first; k <= last; ++k) {
      points.push_back(SidePoint(sides[i], k, n, inner ? -4.0 : 0.0));
      inner = !inner;
      points.push_back(SidePoint(sides[i], k, n, inner ? -4.0 : 0.0));
    }
  }
  FinishBox(c, points);
}

void GenerateStepRect(CBalloonShapeContext& c) {
  Side sides[4];
  Sides(c.Inset(2), sides);
  Points points;
  points.push_back(SidePoint(sides[0], 0, 1, 0.0));
  for (const Side& side : sides) {
    const std::int64_t n = 2 * (side.length / 16);
    bool outer = true;
    for (std::int64_t k = 1; k <= n - 1; ++k) {
      const std::int32_t r = c.Rand();
      if (outer ? r % 20 == 0 : r % 2 == 0) {
        points.push_back(SidePoint(side, k, n, outer ? 0.0 : -2.0));
        outer = !outer;
      }
      points.push_back(SidePoint(side, k, n, outer ? 0.0 : -2.0));
    }
    points.push_back(SidePoint(side, 1, 1, 0.0));
  }
  FinishBox(c, points);
}

void GenerateJaggedRect(CBalloonShapeContext& c) {
  FinishBox(c, Walk(c.Inset(4), Inner([](std::int64_t s) { return 2 * (s / 16); }, 1),
                    [](std::int64_t k, std::int64_t) { return k % 2 != 0 ? 0.0 : -4.0; }));
}

void GeneratePlosiveRect(CBalloonShapeContext& c) {
  FinishBox(c, Walk(c.Inset(24), Inner([](std::int64_t s) { return 32 * (s / 64) + 16; }, 1),
                    [](std::int64_t k, std::int64_t) {
                      const double r = (k & 16) != 0 ? 24.0 : 12.0;
                      return (1.0 - std::sin(std::fmod(k * kBalloonPi / 16.0 + kBalloonPi / 2.0, kBalloonPi))) * r;
                    }));
}

void GenerateSpineRect(CBalloonShapeContext& c) {
  FinishBox(c,
            Walk(c.Inset(16), Inner([](std::int64_t s) { return 16 * (s / 64); }, 0), [](std::int64_t k, std::int64_t) {
              return 16.0 * (1.0 - std::sin(std::fmod(k * kBalloonPi / 8.0, kBalloonPi)));
            }));
}

void GenerateSawRect(CBalloonShapeContext& c) {
  FinishBox(c,
            Walk(c.Inset(16), Inner([](std::int64_t s) { return 16 * (s / 64); }, 0), [](std::int64_t k, std::int64_t) {
              return 16.0 * (1.0 - std::sin(std::fmod(k * kBalloonPi / 16.0, kBalloonPi / 2.0)));
            }));
}

void GenerateFlowerRect(CBalloonShapeContext& c) {
  const CRect box = c.Inset(24);
  Side sides[4];
  Sides(box, sides);
  // After each side, a quarter arc round the next corner, starting at the side's outward direction.
  const CRegionPoint corners[4] = {
      {box.right, box.top}, {box.right, box.bottom}, {box.left, box.bottom}, {box.left, box.top}};
  const double starts[4] = {90.0, 0.0, 270.0, 180.0};
  Points points;
  for (int i = 0; i < 4; ++i) {
    const std::int64_t n = 16 * (sides[i].length / 64);
    for (std::int64_t k = 0; k < n; ++k) {
      points.push_back(
          SidePoint(sides[i], k, n, 24.0 * std::sin(std::fmod(k * kBalloonPi / 16.0 + kBalloonPi / 2.0, kBalloonPi))));
    }
    for (int j = 0; j < 7; ++j) {
      const double angle = DegreesToRadians(starts[i] - 11.25 * j);
      points.push_back({SaturateToInt32(corners[i].x + 24.0 * std::cos(angle)),
                        SaturateToInt32(corners[i].y - 24.0 * std::sin(angle))});
    }
  }
  FinishBox(c, points);
}

void GenerateHollyRect(CBalloonShapeContext& c) {
  FinishBox(
      c, Walk(c.Box(), Inner([](std::int64_t s) { return 34 * (s / 64) + 17; }, 1), [](std::int64_t k, std::int64_t) {
        const double r = (k / 17) % 2 != 0 ? 24.0 : 12.0;
        return -std::sin(std::fmod(k * kBalloonPi / 17.0 + kBalloonPi / 2.0, kBalloonPi)) * r;
      }));
}
