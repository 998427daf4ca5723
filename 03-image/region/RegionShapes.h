#pragma once

#include <cstdint>
#include <span>

#include "02-base/math/CRect.h"
#include "03-image/region/CRegion.h"
#include "03-image/region/CRegionUnion.h"

// The region makers of the window system, on whole pixels: a pixel belongs to a shape when its centre
// (x + 0.5, y + 0.5) lies inside it, so a shape given by (left, top, right, bottom) never reaches the column right
// or the row bottom. Each maker keeps only the pixels inside the clip rectangle, which bounds its work whatever the
// coordinates: a shape is built row by row.

struct CRegionPoint {
  std::int32_t x = 0;
  std::int32_t y = 0;
  friend bool operator==(const CRegionPoint&, const CRegionPoint&) = default;
};

// The ellipse inscribed in the rectangle; empty for an empty rectangle.
CRegion MakeEllipticRegion(const CRect& rect, const CRect& clip);
// The same ellipse's pixels added to a union, without a region of their own.
void AddEllipticRows(const CRect& rect, const CRect& clip, CRegionUnion& into);
// The rectangle with its corners rounded by an ellipse cornerWidth x cornerHeight (each limited to the rectangle's
// side; 0 or less gives square corners).
CRegion MakeRoundRectRegion(const CRect& rect, std::int32_t cornerWidth, std::int32_t cornerHeight, const CRect& clip);
// The closed polygon filled by the non-zero winding rule; fewer than three points give an empty region.
CRegion MakePolygonRegion(std::span<const CRegionPoint> points, const CRect& clip);
