// Composite balloon shapes: unions, rings and notches of simple regions, puffs of cloud, splashes, stars and the
// punch. Several of them span the whole balloon rather than the box.

#include <algorithm>
#include <cmath>

#include "02-base/math/NumberConversion.h"
#include "05-script/CScriptValue.h"
#include "06-text/balloon/shape/BalloonShapeFamilies.h"

namespace {

using Points = CBalloonShapeContext::Points;

// The notch (16, -12), (tip, 0), (16, 12) turned by na degrees and placed at (px, py).
CRegion Notch(const CBalloonShapeContext& c, double px, double py, double tip, std::int32_t na) {
  // Angles turn counterclockwise on a screen whose y grows downward, hence the minus signs in y. u
  // points outward along na, so a negative tip reaches inward. With na = 0 and tip = -20 the
  // corners are (px + 16, py + 12), (px - 20, py) and (px + 16, py - 12).
  const double a = DegreesToRadians(na);
  const double cs = std::cos(a);
  const double sn = std::sin(a);
  const double corners[3][2] = {{16.0, -12.0}, {tip, 0.0}, {16.0, 12.0}};
  Points points;
  for (const auto& [u, v] : corners) {
    points.push_back({SaturateToInt32(px + u * cs - v * sn), SaturateToInt32(py - u * sn - v * cs)});
  }
  return c.Polygon(points);
}

// The notch angle of the Lack shapes: at random away from the tail, given, or 0.
std::int32_t NotchAngle(CBalloonShapeContext& c) {
  CScriptValue angle;
  if (!c.AnyParam("angle", angle)) {
    angle.SetString("Random");
  }
  if (IsWord(angle, "Random")) {
    // The offset from the tail runs from 45 to 314 degrees, so the notch stays at least 45 degrees
    // away on either side. The sum may pass 360 and is not reduced here.
    return ClampToInt32(static_cast<std::int64_t>(c.RandMod(270)) + c.TailAngle() + 45);
  }
  // A value that is neither Random nor an integer falls back to 0.
  return angle.GetKind() == kKindInt ? angle.GetInt() : 0;
}

// A ring (Rim) or a ring round a core (Double) from a shape maker at insets 0, 4 and 8.
template <typename Make>
void Ring(CBalloonShapeContext& c, Make&& make, int tailKind, bool core) {
  c.Unite(make(c, c.Box()));
  if (core) {
    // The inset shape lies within the outer one, so the exclusive or leaves just the band between
    // them. The union at inset 8 then adds the core, with a gap between insets 4 and 8.
    c.Region() = CRegion::Combine(c.Region(), make(c, c.Inset(4)), CRegion::Mode::kXor);
    c.Unite(make(c, c.Inset(8)));
    c.AddTail(tailKind);
    return;
  }
  // The tail goes in before the hole is cut, so its part inside the hole is removed too. Cutting
  // first would leave the tail's root showing inside the ring.
  c.AddTail(tailKind);
  c.Region().Subtract(make(c, c.Inset(4)));
}

// The unused context gives this the same signature as EllipseRegion, so that Ring can call either.
CRegion RectRegion(const CBalloonShapeContext& /*c*/, const CRect& rect) { return CRegion(rect); }
CRegion EllipseRegion(const CBalloonShapeContext& c, const CRect& rect) { return c.Ellipse(rect); }

// The puffs of Cloud and ThinkCloud round a central ellipse; the first and last puff use firstLast + 0.01 r'. The
// ellipses are united in one pass, so that thousands of puffs cost about what one region does.
void CloudBody(CBalloonShapeContext& c, double firstLast) {
  // Only the upper end is limited. With v of 0 or less the loop is skipped, along with its
  // divisions by v, and the central ellipse stands alone.
  const std::int64_t v = std::min(c.IntParam("vertex", 8), kMaxBalloonVertices);
  const std::int64_t W = c.W();
  const std::int64_t H = c.H();
  CRegionUnion cloud(c.Clip());
  c.AddEllipse(cloud,
               CRect{ClampToInt32(W / 2), ClampToInt32(H / 2), ClampToInt32(3 * W / 2), ClampToInt32(3 * H / 2)});
  for (std::int64_t k = 0; k < v; ++k) {
    // The puffs start half a step past the tail direction, so the first and last flank it. With v
    // = 8 and a tail at 0 they lie at 22.5 and 337.5 degrees.
    const double angle = kBalloonPi / static_cast<double>(v) - DegreesToRadians(c.TailAngle()) +
                         static_cast<double>(k) * 2.0 * kBalloonPi / static_cast<double>(v);
    const std::int64_t x =
        SaturateToInt32(2.0 * (std::cos(angle) * static_cast<double>(W / 4) + static_cast<double>(W / 2)));
    const std::int64_t y =
        SaturateToInt32(2.0 * (std::sin(angle) * static_cast<double>(H / 4) + static_cast<double>(H / 2)));
    // This draw is made for the first and last puff as well, though they replace f below; skipping
    // it would shift the random sequence for later puffs.
    const std::int32_t r = c.RandMod(10);
    double f = 0.55f + 0.045f * static_cast<float>(r);
    if (k == 0 || k == v - 1) {
      f = firstLast + 0.010000000000000002 * c.RandMod(10);
    }
    const std::int64_t hx = SaturateToInt32(f * static_cast<double>(W / 2));
    const std::int64_t hy = SaturateToInt32(f * static_cast<double>(H / 2));
    c.AddEllipse(cloud, CRect{ClampToInt32(x - hx), ClampToInt32(y - hy), ClampToInt32(x + hx), ClampToInt32(y + hy)});
  }
  c.Unite(cloud.Finish());
}

// The star points: r(i, p + i even) is the radius in percent; place(r, th) the point.
template <typename Percent, typename Place>
void StarBody(CBalloonShapeContext& c, std::int32_t vertexDefault, Percent&& percent, Place&& place) {
  const std::int64_t v = std::min(c.IntParam("vertex", vertexDefault), kMaxBalloonVertices);
  // Only the parity of p matters: it decides whether point 0 is an even or an odd one. With an odd
  // v the last and first points share a parity, so the alternation breaks there.
  const std::int64_t p = c.RandMod(4);
  Points points;
  for (std::int64_t i = 0; i < v; ++i) {
    const double th = 2.0 * kBalloonPi * static_cast<double>(i) / static_cast<double>(v);
    // percent may draw a random number, so it has to run once per point and in order.
    const double r = percent((p + i) % 2 == 0) * 0.01;
    points.push_back(place(r, th));
  }
  c.UnitePolygon(points);
}

}  // namespace

void GenerateLump(CBalloonShapeContext& c) {
  const double w = c.w();
  const double h = c.h();
  // For a 200 by 100 box at the origin the two ellipses span (0, 0) to (200, 90) and (20, 20) to
  // (160, 100), so the union still fills the height.
  c.Unite(c.Ellipse(CRect{c.L(), c.T(), c.R(), SaturateToInt32(c.B() - 0.1 * h)}));
  c.Unite(c.Ellipse(CRect{SaturateToInt32(c.L() + 0.1 * w), SaturateToInt32(c.T() + 0.2 * h),
                          SaturateToInt32(c.R() - 0.2 * w), c.B()}));
  c.AddTail(1);
}

void GenerateRimEllipse(CBalloonShapeContext& c) { Ring(c, EllipseRegion, 1, false); }

void GenerateRimRect(CBalloonShapeContext& c) { Ring(c, RectRegion, 2, false); }

void GenerateDoubleEllipse(CBalloonShapeContext& c) { Ring(c, EllipseRegion, 1, true); }

void GenerateDoubleRect(CBalloonShapeContext& c) { Ring(c, RectRegion, 2, true); }

void GenerateLackEllipse(CBalloonShapeContext& c) {
  const std::int32_t na = NotchAngle(c);
  const double depth = c.IntParam("depth", 10);
  const double a = DegreesToRadians(na);
  c.Unite(c.Ellipse(c.Box()));
  // The tip reaches 2 depth inward from the outline, 20 at the default. The tail is added after
  // the cut, so the notch cannot bite into it.
  c.Region().Subtract(
      Notch(c, c.cx() + std::cos(a) * (c.w() / 2), c.cy() - std::sin(a) * (c.h() / 2), -2.0 * depth, na));
  c.AddTail(1);
}

void GenerateLackRect(CBalloonShapeContext& c) {
  const std::int32_t na = NotchAngle(c);
  const double depth = c.IntParam("depth", 5);
  c.Unite(CRegion(c.Box()));
  const CRegionPoint p = CBalloonShapeContext::SectorPoint(c.Box(), na);
  // The factor 4 and the default depth 5 give the same reach of 20 as in the ellipse version.
  c.Region().Subtract(Notch(c, p.x, p.y, -4.0 * depth, na));
  c.AddTail(2);
}

void GeneratePool(CBalloonShapeContext& c) {
  const double v = c.IntParam("vertex", 7);
  const double d = c.PercentParam("depth", 9.5) / 100.0;
  // With 7 vertices the wave's phase cancels 7 times the tail angle at th = -tail, leaving sin(-90
  // degrees) = -1, so a trough faces the tail.
  const double p0 = DegreesToRadians(7.0 * c.TailAngle() - 90.0);
  Points points;
  for (int k = 0; k < 128; ++k) {
    const double th = k * kBalloonPi / 64.0;
    // f swings between 1 - d and 1, or 0.905 and 1 at the default depth. v is a whole number, so
    // the wave closes after 128 points.
    const double f = 1.0 - d + d * (std::sin(p0 + 2.0 * v * k * kBalloonPi / 128.0) + 1.0) / 2.0;
    points.push_back(
        {SaturateToInt32(c.cx() + f * c.rx() * std::cos(th)), SaturateToInt32(c.cy() + f * c.ry() * std::sin(th))});
  }
  c.UnitePolygon(points);
  c.AddTailOnPolygon(points, 4);
}

void GenerateRock(CBalloonShapeContext& c) {
  const double depth = c.PercentParam("depth", 10.0);
  const float rest = static_cast<float>(100.0 - depth);
  const double hx = c.w() / 2.0;
  const double hy = c.h() / 2.0;
  Points points;
  for (int k = 0; k < 32; ++k) {
    const double th = k * kBalloonPi / 16.0;
    // The + 1 makes both ends reachable: at depth 10 the draw is 0 to 10 and f lies between 0.90
    // and 1.00.
    const double f = (c.RandMod(static_cast<std::int64_t>(SaturateToInt32(depth)) + 1) + rest) * 0.01;
    points.push_back(
        {SaturateToInt32(c.cx() + f * hx * std::cos(th)), SaturateToInt32(c.cy() + f * hy * std::sin(th))});
  }
  c.UnitePolygon(points);
  c.AddTailOnPolygon(points, 22);
}

void GenerateCloud(CBalloonShapeContext& c) {
  CloudBody(c, 0.7);
  c.AddTail(1);
}

void GenerateThinkCloud(CBalloonShapeContext& c) {
  CloudBody(c, 0.6);
  c.AddThoughtBubbles();
}

void GenerateSplashEllipse(CBalloonShapeContext& c) {
  CScriptValue value;
  std::int64_t size = 0;
  if (!c.AnyParam("size", value) || IsWord(value, "Auto")) {
    // A box of 300 by 400 has the diagonal 500 and gives about 15. A value that is neither Auto
    // nor an integer leaves size at 0, and the drops then get only their random length.
    size = SaturateToInt32(std::hypot(static_cast<double>(c.w()), static_cast<double>(c.h())) * 0.03125);
  } else if (value.GetKind() == kKindInt) {
    size = value.GetInt();
  }
  std::int64_t splash = 0;
  if (!c.AnyParam("angle", value) || IsWord(value, "Auto")) {
    const std::int32_t q = ReduceDegrees(c.TailAngle());
    // The splash goes to the side away from the tail: a tail in the right half sends it to the
    // upper left (135), any other to the upper right (45).
    splash = (q < 90 || q >= 270) ? 135 : 45;
  } else if (value.GetKind() == kKindInt) {
    splash = value.GetInt() / 2;
  }

  Points body;
  int drift = 0;
  for (int i = 0; i < 32; ++i) {
    // The jitter is at most 0.2 of a step, or 2.25 degrees, so neighbouring points cannot swap
    // places.
    const double th = ((c.RandMod(5) - 2) * 0.1 + i) * kBalloonPi / 16.0;
    body.push_back({SaturateToInt32(c.cx() + c.rx() * std::cos(th) + drift),
                    SaturateToInt32(c.cy() + c.ry() * std::sin(th) + drift)});
    drift = std::clamp(drift + (c.Rand() % 2 != 0 ? 1 : -1), -4, 4);
  }
  c.UnitePolygon(body);

  const double a = DegreesToRadians(static_cast<double>(splash));
  const std::int64_t qw = c.w() / 4;
  const std::int64_t qh = c.h() / 4;
  const CRegionPoint p0{SaturateToInt32(c.cx() + std::cos(a) * static_cast<double>(qw)),
                        SaturateToInt32(c.cy() - std::sin(a) * static_cast<double>(qh))};
  Points drops{p0};
  for (int j = 1; j <= 15; ++j) {
    // Integer division gives 5 for j = 1 and 84 for j = 15, so the fan covers splash - 40 to
    // splash + 39 degrees.
    const double angle = DegreesToRadians(static_cast<double>(90 * j / 16 + splash - 45));
    const std::int32_t r = c.RandMod(8);
    // Odd drops reach about three times as far as even ones, and the sine makes the middle
    // longest. With size 15 and r = 0, j = 7 gives about 44 and j = 8 gives 15.
    const double length =
        SaturateToInt32(r + static_cast<double>(size) * (j % 2 != 0 ? 3 : 1) * std::sin((j + 1) * kBalloonPi / 18.0));
    const std::int64_t x = SaturateToInt32(p0.x + std::cos(angle) * (static_cast<double>(qw) + length));
    const std::int64_t y = SaturateToInt32(p0.y - std::sin(angle) * (static_cast<double>(qh) + length));
    drops.push_back({ClampToInt32(std::clamp<std::int64_t>(x, 1, 2 * static_cast<std::int64_t>(c.W()) - 1)),
                     ClampToInt32(std::clamp<std::int64_t>(y, 1, 2 * static_cast<std::int64_t>(c.H()) - 1))});
  }
  c.UnitePolygon(drops);
  c.AddTail(1);
}

void GenerateStar(CBalloonShapeContext& c) {
  const double depth = c.RealParam("depth", 50.0);
  const double qx = c.W() / 2;
  const double qy = c.H() / 2;
  StarBody(
      c, 32,
      [&](bool even) {
        if (!even) {
          return 100.0 - depth;
        }
        const std::int32_t g = SaturateToInt32(0.8f * static_cast<float>(depth));
        const std::int32_t f = c.RandMod(20);
        const std::int32_t e = g % 4 == 0 ? 20 : 0;
        // At depth 50, g is 40 and e is 20, so the radius is 80 to 99 percent, against 50 for odd
        // points. The cast keeps both returns double, as the lambda's deduced type requires.
        return static_cast<double>(100 - static_cast<std::int64_t>(g) + SaturateToInt32(0.02 * depth * (f + e)));
      },
      [&](double r, double th) {
        return CRegionPoint{SaturateToInt32(2.0 * qx * (r * std::cos(th) + 1.0)),
                            SaturateToInt32(2.0 * qy * (r * std::sin(th) + 1.0))};
      });
}

void GenerateFatStar(CBalloonShapeContext& c) {
  const double depth = c.RealParam("depth", 30.0);
  const double W = c.W();
  const double H = c.H();
  const double halfW = c.W() / 2;
  const double halfH = c.H() / 2;
  StarBody(
      c, 32,
      [&](bool even) {
        if (!even) {
          return 100.0 - depth;
        }
        const std::int32_t e = c.RandMod(15);
        // At depth 30 this is 85 plus 0 to 14 percent, against 70 for odd points.
        return 100.0 + SaturateToInt32(-0.5 * depth) - SaturateToInt32(-depth * e * 0.033333335f);
      },
      [&](double r, double th) {
        return CRegionPoint{SaturateToInt32(2.0 * (r * std::cos(th) * W * 0.5 + halfW)),
                            SaturateToInt32(2.0 * (r * std::sin(th) * H * 0.5 + halfH))};
      });
}

void GeneratePunch(CBalloonShapeContext& c) {
  const std::int64_t v = std::min(c.IntParam("vertex", 6), kMaxBalloonVertices);
  const double tension = 2.0 * c.IntParam("tension", 32);
  // Returning here leaves the region as it was and keeps a zero v out of the division for step.
  if (v < 1) {
    return;
  }
  const double W = c.W();
  const double H = c.H();
  const float step = static_cast<float>(2.0 * kBalloonPi / static_cast<double>(v));
  const std::int32_t r0 = c.RandMod(201) - 100;
  const float turn = static_cast<float>(r0 * 0.01 * 2.0 * kBalloonPi);
  // Each vertex with the control point of both edges that meet there.
  std::vector<std::pair<CBalloonPointF, CBalloonPointF>> vertices;
  for (std::int64_t i = 0; i < v; ++i) {
    const std::int32_t r = c.RandMod(201) - 100;
    // The jitter is at most a quarter step, so neighbours stay at least half a step apart: 30 of
    // 60 degrees with v = 6.
    const float al = static_cast<float>(i) * step + static_cast<float>(r) * 0.01f * step / 4.0f + turn;
    // The control point lies in the vertex's direction but tension units closer to the centre, so
    // the edges bow inward between the corners.
    vertices.push_back({{static_cast<double>(SaturateToInt32((std::cos(al) + 1.0) * W)),
                         static_cast<double>(SaturateToInt32((std::sin(al) + 1.0) * H))},
                        {static_cast<double>(SaturateToInt32(W + std::cos(al) * (W - tension))),
                         static_cast<double>(SaturateToInt32(H + std::sin(al) * (H - tension)))}});
  }
  Points points;
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    const auto& [p, pc] = vertices[i];
    const auto& [q, qc] = vertices[(i + 1) % vertices.size()];
    // k stops at 15 because the end point is emitted as the start of the next edge.
    for (int k = 0; k < 16; ++k) {
      points.push_back(RoundPoint(CubicBezier(p, pc, qc, q, k / 16.0)));
    }
  }
  c.UnitePolygon(points);
}
