#pragma once

#include <algorithm>
#include <cstdint>

struct CRect;

// Rectangle of doubles; right and bottom are exclusive.
struct CRectF {
  double left = 0.0;
  double top = 0.0;
  double right = 0.0;
  double bottom = 0.0;

  void SetEmpty() { left = top = right = bottom = 0.0; }
  bool IsEmpty() const { return top >= bottom || left >= right; }
  // (floor(left), floor(top), ceil(right), ceil(bottom)), each saturated to the int32 range.
  CRect ToOuterRect() const;
  // Clips this to other, written into this whatever the outcome; true when something is left.
  bool IntersectInPlace(const CRectF& other);
  // Grows the rectangle to take in the point: an empty rectangle becomes (x, y, x + 1, y + 1); otherwise each
  // coordinate moves out to the point on the side it lies beyond (one side per axis).
  void Extend(double x, double y);
  void Offset(double dx, double dy) {
    left += dx;
    right += dx;
    top += dy;
    bottom += dy;
  }
};

// Rectangle of signed 32-bit ints covering left <= x < right, top <= y < bottom.
struct CRect {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;

  bool IsEmpty() const { return top >= bottom || left >= right; }
  bool ContainsPoint(std::int32_t x, std::int32_t y) const { return left <= x && x < right && top <= y && y < bottom; }

  // Inline below: the redraw walk, the draw list and the setup of every draw call run them several times per node
  // and frame.
  // The smallest rectangle holding both; an empty one yields the other; two empty ones give (0, 0, 0, 0).
  static CRect Union(const CRect& a, const CRect& b);
  // The overlap of a and b into out (which may be a or b); when they do not overlap out is (0, 0, 0, 0) and the
  // result false. Touching edges do not overlap.
  static bool Intersect(const CRect& a, const CRect& b, CRect& out);
  // Whether two rectangles share a pixel, with neither empty checked: callers that know both are not empty.
  static bool Overlap(const CRect& a, const CRect& b) {
    return a.left < b.right && a.top < b.bottom && b.left < a.right && b.top < a.bottom;
  }

  friend bool operator==(const CRect&, const CRect&) = default;
};

[[gnu::always_inline]] inline CRect CRect::Union(const CRect& a, const CRect& b) {
  if (a.IsEmpty()) {
    return b.IsEmpty() ? CRect{} : b;
  }
  if (b.IsEmpty()) {
    return a;
  }
  return CRect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
               std::max(a.bottom, b.bottom)};
}

[[gnu::always_inline]] inline bool CRect::Intersect(const CRect& a, const CRect& b, CRect& out) {
  if (a.IsEmpty() || b.IsEmpty() || !Overlap(a, b)) {
    out = CRect{};
    return false;
  }
  out =
      CRect{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
  return true;
}

// True when (x, y) lies in the ellipse inscribed in rect (half-open bounds like the rectangle's).
bool PointInEllipse(double x, double y, const CRectF& rect);
