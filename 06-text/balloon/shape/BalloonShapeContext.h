#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "02-base/math/MathConstants.h"
#include "02-base/math/NumberConversion.h"
#include "02-base/text/SjisString.h"
#include "03-image/region/CRegion.h"
#include "03-image/region/CRegionUnion.h"
#include "03-image/region/RegionShapes.h"

class CRandom;
class CScriptCommand;
class CScriptValue;

// What a balloon's shape is generated from: the shape with its named parameters, the balloon size in pixels, the
// script version, the tail and the balloon's random generator.
struct CBalloonShapeInput {
  std::int32_t shape = 0;
  const CScriptCommand* parameters = nullptr;  // the shape's named arguments; none = every default
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t scriptVersion = 100;
  bool tail = false;
  std::int32_t tailAngle = 0;
  std::int32_t tailMargin = 18;
};

// The working state of one shape generation. Geometry is in generation units (doubled pixels); the region grows by
// union. Random draws come from the balloon's generator in the order the generators ask for them, since that order
// decides the picture of a seed.
class CBalloonShapeContext {
 public:
  using Points = std::vector<CRegionPoint>;

  // W and H are the (possibly enlarged) balloon size in pixels; margin is the box margin in pixels.
  CBalloonShapeContext(const CBalloonShapeInput& input, std::int32_t width, std::int32_t height, std::int32_t margin,
                       CRandom& random);

  // ---- The box and the balloon. ----
  std::int32_t W() const { return width_; }
  std::int32_t H() const { return height_; }
  std::int32_t L() const { return left_; }
  std::int32_t T() const { return top_; }
  std::int32_t R() const { return left_ + w_; }
  std::int32_t B() const { return top_ + h_; }
  std::int32_t w() const { return w_; }
  std::int32_t h() const { return h_; }
  std::int32_t rx() const { return w_ / 2; }
  std::int32_t ry() const { return h_ / 2; }
  std::int32_t cx() const { return left_ + w_ / 2; }
  std::int32_t cy() const { return top_ + h_ / 2; }
  // The integer part of the box diagonal.
  std::int32_t D() const { return diagonal_; }
  CRect Box() const { return CRect{L(), T(), R(), B()}; }
  // The box moved in by d on every side; a negative d grows it at most to the clip below.
  CRect Inset(std::int64_t d) const;

  bool HasTail() const { return tail_; }
  std::int32_t TailAngle() const { return tailAngle_; }
  // The tail angle with the tail, otherwise a random direction (one draw).
  std::int32_t Orientation();

  // ---- Randomness. ----
  std::int32_t Rand();
  // Rand() % n; a draw is taken even when n is not positive, which gives 0.
  std::int32_t RandMod(std::int64_t n);

  // ---- Parameters, by name; a value of the wrong kind is a fatal "Sintax Error". ----
  std::int32_t IntParam(std::string_view name, std::int32_t fallback) const;
  double RealParam(std::string_view name, double fallback) const;
  // A percent value as its number of percent.
  double PercentParam(std::string_view name, double fallback) const;
  // The value as given (an integer or a word); false when the argument is absent.
  bool AnyParam(std::string_view name, CScriptValue& value) const;

  // ---- Points and regions. ----
  // (trunc(cx + rx cos th), trunc(cy + ry sin th)), moved by (dx, dy).
  CRegionPoint EllipsePoint(double th, std::int64_t dx = 0, std::int64_t dy = 0) const;
  // The point at radius rho on the box ellipse scale: a radius of D lies on the box ellipse.
  CRegionPoint RadialPoint(double th, double rho) const;
  CRegion& Region() { return region_; }
  void Unite(const CRegion& region) { region_.UniteWith(region); }
  void UnitePolygon(const Points& points);
  // The region makers, kept to the generation area with a margin: parameters far out of range cannot make a shape
  // reach (and cost) beyond it.
  CRect Clip() const;
  CRegion Ellipse(const CRect& rect) const { return MakeEllipticRegion(rect, Clip()); }
  // The same ellipse added to a union of many shapes over the clip.
  void AddEllipse(CRegionUnion& into, const CRect& rect) const { AddEllipticRows(rect, Clip(), into); }
  CRegion RoundRect(const CRect& rect, std::int32_t corner) const {
    return MakeRoundRectRegion(rect, corner, corner, Clip());
  }
  CRegion Polygon(const Points& points) const { return MakePolygonRegion(points, Clip()); }

  // ---- Tails (BalloonTails.cpp). ----
  // kind 1: ellipse-type shapes, kind 2: box-type shapes; another kind is a fatal "Internal Error".
  void AddTail(int kind);
  // The box-type tail on a rectangle in generation units.
  void AddTailOnRect(const CRect& rect);
  // Each edge of the polygon divided into steps, then the nearest-point tail, with the box size and centre.
  void AddTailOnPolygon(const Points& points, std::int32_t steps);
  void AddTailAtNearestPoint(const Points& points, std::int32_t w, std::int32_t h, std::int32_t cx, std::int32_t cy);
  void AddTailAtNearestPoint(const Points& points) { AddTailAtNearestPoint(points, w(), h(), cx(), cy()); }
  // Three circles curling away from the kind-1 anchor.
  void AddThoughtBubbles();
  // The point on the rectangle at the angle, by the five sectors of the box-type tail (integer arithmetic).
  static CRegionPoint SectorPoint(const CRect& rect, std::int32_t degrees);

 private:
  // The anchor of the kind-1 tail, in pixels.
  void EllipseAnchor(double& ax, double& ay) const;
  void AddTailTriangle(double ax, double ay);

  const CBalloonShapeInput& input_;
  CRandom& random_;
  std::int32_t width_;
  std::int32_t height_;
  std::int32_t left_;
  std::int32_t top_;
  std::int32_t w_;
  std::int32_t h_;
  std::int32_t diagonal_;
  bool tail_;
  std::int32_t tailAngle_;
  std::int32_t tailMargin_;
  CRegion region_;
};

// The most points a vertex parameter may ask for; larger counts are cut to it.
inline constexpr std::int32_t kMaxBalloonVertices = 4096;
// Angles in degrees to radians.
inline constexpr double kBalloonPi = math::kPi;
inline double DegreesToRadians(double degrees) { return degrees * kBalloonPi / 180.0; }
// The fractional part: v less its integer part toward zero.
double Frac(double v);
// A point of a cubic Bezier curve.
struct CBalloonPointF {
  double x = 0.0;
  double y = 0.0;
};
CBalloonPointF CubicBezier(const CBalloonPointF& p0, const CBalloonPointF& p1, const CBalloonPointF& p2,
                           const CBalloonPointF& p3, double t);
// Both coordinates rounded (floor(v + 0.5)).
CRegionPoint RoundPoint(const CBalloonPointF& p);
// a reduced to 0..359.
std::int32_t ReduceDegrees(std::int32_t a);
