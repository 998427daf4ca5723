// Plain and polygon balloon shapes: ellipse, rectangles with plain, rounded, cut or jittered corners, and regular
// polygons turned toward the speaker.

#include <algorithm>
#include <cmath>

#include "02-base/math/NumberConversion.h"
#include "06-text/balloon/shape/BalloonShapeFamilies.h"

namespace {

using Points = CBalloonShapeContext::Points;

// n points on the box ellipse from the phase (degrees) in steps of 2 pi / n.
Points RegularPoints(CBalloonShapeContext& c, std::int32_t n, double phaseDegrees) {
  Points points;
  // The phase arrives in degrees because the callers subtract a whole-degree orientation from it,
  // while the steps are in radians. Five points from phase 36 land at 36, 108, 180, 252 and 324
  // degrees.
  const double phase = DegreesToRadians(phaseDegrees);
  for (std::int32_t k = 0; k < n; ++k) {
    points.push_back(c.EllipsePoint(phase + k * 2.0 * kBalloonPi / n));
  }
  return points;
}

}  // namespace

// Adds neither a body nor a tail, so the context stays as it was.
void GenerateNone(CBalloonShapeContext& /*c*/) {}

void GenerateEllipse(CBalloonShapeContext& c) {
  c.Unite(c.Ellipse(c.Box()));
  c.AddTail(1);
}

void GenerateRectangle(CBalloonShapeContext& c) {
  c.Unite(CRegion(c.Box()));
  c.AddTail(2);
}

void GenerateRoundRect(CBalloonShapeContext& c) {
  // Widened to 64 bits before the multiply, so a huge parameter is clamped instead of overflowing.
  // The default 16 becomes 64.
  const std::int32_t corner = ClampToInt32(4 * static_cast<std::int64_t>(c.IntParam("corner", 16)));
  c.Unite(c.RoundRect(c.Box(), corner));
  c.AddTail(2);
}

void GenerateAngleRect(CBalloonShapeContext& c) {
  // The default 32 cuts 64 off both sides that meet at a corner: on a box from 0 to 400 the top
  // edge runs from 64 to 336.
  const std::int64_t k = 2 * static_cast<std::int64_t>(c.IntParam("corner", 32));
  const auto at = [](std::int64_t x, std::int64_t y) { return CRegionPoint{ClampToInt32(x), ClampToInt32(y)}; };
  const std::int64_t l = c.L();
  const std::int64_t t = c.T();
  const std::int64_t r = c.R();
  const std::int64_t b = c.B();
  const Points points = {at(l + k, t), at(r - k, t), at(r, t + k), at(r, b - k),
                         at(r - k, b), at(l + k, b), at(l, b - k), at(l, t + k)};
  c.UnitePolygon(points);
  c.AddTailOnPolygon(points, 24);
}

void GenerateStrainRect(CBalloonShapeContext& c) {
  const std::int64_t s = 2 * static_cast<std::int64_t>(c.IntParam("slip", 12));
  // Each corner moves inward, its vertical offset drawn before its horizontal one.
  const auto corner = [&](std::int32_t x, std::int32_t y, int sx, int sy) {
    const std::int32_t dy = c.RandMod(s);
    const std::int32_t dx = c.RandMod(s);
    return CRegionPoint{ClampToInt32(x + static_cast<std::int64_t>(sx) * dx),
                        ClampToInt32(y + static_cast<std::int64_t>(sy) * dy)};
  };
  Points points;
  // One statement per corner fixes the order in which random numbers are drawn. Another order
  // would give a different outline from the same random sequence.
  points.push_back(corner(c.L(), c.T(), 1, 1));
  points.push_back(corner(c.R(), c.T(), -1, 1));
  points.push_back(corner(c.R(), c.B(), -1, -1));
  points.push_back(corner(c.L(), c.B(), 1, -1));
  c.UnitePolygon(points);
  c.AddTailOnPolygon(points, 100);
}

void GeneratePolyRect(CBalloonShapeContext& c) {
  const std::int64_t s = 2 * static_cast<std::int64_t>(c.IntParam("slip", 8));
  const std::int64_t k = 2 * static_cast<std::int64_t>(c.IntParam("corner", 48));
  // The middle point of each corner sits a quarter of the cut from both sides, which bends the
  // corner outward. With the default 48, k is 96 and e is 24, so the top right corner of a 300
  // unit box runs (204, 0), (276, 24), (300, 96) before jitter.
  const std::int64_t e = k / 4;
  // On a reference box at least 300 units each way, then squeezed onto a smaller box.
  const std::int64_t p = std::max(c.w(), 300);
  const std::int64_t q = std::max(c.h(), 300);
  // Signs of the two offsets per point: +1 for "+ r", -1 for "- r".
  struct Row {
    std::int64_t x;
    int sx;
    std::int64_t y;
    int sy;
  };
  const Row rows[12] = {{k, 1, 0, 1},       {p - k, -1, 0, 1},      {p - e, -1, e, 1},  {p, -1, k, 1},
                        {p, -1, q - k, -1}, {p - e, -1, q - e, -1}, {p - k, -1, q, -1}, {k, 1, q, -1},
                        {e, 1, q - e, -1},  {0, 1, q - k, -1},      {0, 1, k, 1},       {e, 1, e, 1}};
  Points points;
  for (const Row& row : rows) {
    const std::int64_t ry = c.RandMod(s);
    const std::int64_t rx = c.RandMod(s);
    std::int64_t x = row.x + row.sx * rx;
    std::int64_t y = row.y + row.sy * ry;
    // Here p is 300, so this maps 0..300 onto 0..w and shrinks the jitter along with the shape. At
    // w = 150 an x of 204 becomes 102. Width and height are squeezed independently.
    if (c.w() < 300) {
      x = c.w() * x / 300;
    }
    if (c.h() < 300) {
      y = c.h() * y / 300;
    }
    points.push_back({ClampToInt32(x + c.L()), ClampToInt32(y + c.T())});
  }
  c.UnitePolygon(points);
  c.AddTailOnPolygon(points, 100);
}

void GenerateEmerald(CBalloonShapeContext& c) {
  const std::int64_t slip = c.IntParam("slip", 16);
  const std::int64_t s = 2 * slip;
  const std::int64_t g = c.IntParam("corner", 16);
  // Each corner is first moved inward by slip plus a draw, y before x, and then split into two
  // points g apart from it on both axes. With the defaults and a draw of 0 the top left corner
  // (16, 16) becomes (0, 32) and (32, 0).
  const std::int64_t tly = slip + c.RandMod(s);
  const std::int64_t tlx = slip + c.RandMod(s);
  const std::int64_t try_ = slip + c.RandMod(s);
  const std::int64_t trx = c.w() - c.RandMod(s) - slip;
  const std::int64_t bry = c.h() - c.RandMod(s) - slip;
  const std::int64_t brx = c.w() - c.RandMod(s) - slip;
  const std::int64_t bly = c.h() - c.RandMod(s) - slip;
  const std::int64_t blx = slip + c.RandMod(s);
  const auto at = [&](std::int64_t x, std::int64_t y) {
    return CRegionPoint{ClampToInt32(c.L() + x), ClampToInt32(c.T() + y)};
  };
  const Points points = {at(tlx - g, tly + g), at(tlx + g, tly - g), at(trx - g, try_ - g), at(trx + g, try_ + g),
                         at(brx + g, bry - g), at(brx - g, bry + g), at(blx + g, bly + g),  at(blx - g, bly - g)};
  c.UnitePolygon(points);
  c.AddTailOnPolygon(points, 100);
}

void GeneratePentagon(CBalloonShapeContext& c) {
  const std::int32_t t = c.Orientation();
  // Half of the 72 degree step puts the direction -t midway between two corners, so an edge and
  // not a corner faces it.
  const Points points = RegularPoints(c, 5, 36.0 - t);
  c.UnitePolygon(points);
  c.AddTailOnPolygon(points, 72);
}

void GenerateOctagon(CBalloonShapeContext& c) {
  const std::int32_t t = c.Orientation();
  const Points points = RegularPoints(c, 8, 22.0 - t);
  c.UnitePolygon(points);
  c.AddTailOnPolygon(points, 45);
}

void GeneratePolygon(CBalloonShapeContext& c) {
  const std::int32_t v = std::min(c.IntParam("vertex", 12), kMaxBalloonVertices);
  const std::int32_t t = c.Orientation();
  // Must come before the divisions by v below.
  if (v < 1) {
    return;
  }
  // Half a step again, cut to whole degrees by the integer division: 12 corners give 15, 7 corners
  // give 25.
  const Points points = RegularPoints(c, v, static_cast<double>(360 / (2 * static_cast<std::int64_t>(v))) - t);
  c.UnitePolygon(points);
  c.AddTailOnPolygon(points, 360 / v);
}

void GenerateIce(CBalloonShapeContext& c) {
  const std::int32_t v = std::min(c.IntParam("vertex", 7), kMaxBalloonVertices);
  const std::int64_t slip = c.IntParam("slip", 16);
  const std::int32_t t = c.Orientation();
  if (v < 1) {
    return;
  }
  // The first corner lies opposite the direction -t. With an odd count, such as the default 7,
  // that direction then falls between two corners; with an even count a corner points along it.
  Points points = RegularPoints(c, v, 180.0 - t);
  for (CRegionPoint& p : points) {
    // The span 2 * slip + 1 less slip centres the offset on zero, -16 to 16 by default.
    p.x = ClampToInt32(p.x + static_cast<std::int64_t>(c.RandMod(2 * slip + 1)) - slip);
    p.y = ClampToInt32(p.y + static_cast<std::int64_t>(c.RandMod(2 * slip + 1)) - slip);
  }
  c.UnitePolygon(points);
  c.AddTailOnPolygon(points, 100);
}

// The same body as GenerateEllipse, but without a tail.
void GenerateLineArt(CBalloonShapeContext& c) { c.Unite(c.Ellipse(c.Box())); }
