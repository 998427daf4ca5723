/*
 * Turns ellipses, rounded rectangles and polygons into rows of spans by testing pixel centres. The
 * rounded shapes share ForEachRoundedRow, which works out each row's inset and hands the span
 * either to a CRegion::Builder or to a CRegionUnion. The polygon maker keeps a list of the edges
 * active on the current row and follows the winding number across their crossings. All of them
 * visit rows from the top down, as the builder needs.
 */
#include "03-image/region/RegionShapes.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "02-base/math/NumberConversion.h"

namespace {

using Span = CRegion::Span;

// The columns whose centres lie in [from, to] (both ends included), within [lo, hi).
Span CentreSpan(double from, double to, std::int32_t lo, std::int32_t hi) {
  const std::int64_t first = std::max<std::int64_t>(static_cast<std::int64_t>(std::ceil(from - 0.5)), lo);
  const std::int64_t last = std::min<std::int64_t>(static_cast<std::int64_t>(std::floor(to - 0.5)), hi - 1);
  return Span{ClampToInt32(first), ClampToInt32(last + 1)};
}

// The corners' half axes of a rectangle rounded by an ellipse cornerWidth x cornerHeight, each limited to the side.
struct CornerAxes {
  double a;
  double b;
};

CornerAxes CornersOf(const CRect& rect, std::int32_t cornerWidth, std::int32_t cornerHeight) {
  const double width = static_cast<double>(rect.right) - rect.left;
  const double height = static_cast<double>(rect.bottom) - rect.top;
  // A corner as large as the side gives half the side, so the two arcs meet in the middle; a
  // negative size becomes 0.
  return {std::clamp<double>(cornerWidth, 0.0, width) / 2.0, std::clamp<double>(cornerHeight, 0.0, height) / 2.0};
}

// Hands each row of the area (the rectangle within the clip) to row (y, span), top to bottom, for corners with both
// half axes above 0.
template <typename Row>
void ForEachRoundedRow(const CRect& rect, CornerAxes corners, const CRect& area, Row&& row) {
  const auto [a, b] = corners;
  for (std::int32_t y = area.top; y < area.bottom; ++y) {
    const double py = y + 0.5;
    double dy = 0.0;
    // dy is how far the row's centre lies beyond the line through the corner centres; rows between
    // the corners keep 0 and get no inset.
    if (py < rect.top + b) {
      dy = rect.top + b - py;
    } else if (py > rect.bottom - b) {
      dy = py - (rect.bottom - b);
    }
    const double t = dy / b;
    // Solves the ellipse equation for the row. For a circle in a 10 x 10 rectangle, row 0 has dy =
    // 4.5, t = 0.9 and an inset of about 2.82, which gives columns [3, 7). The max guards the root
    // against t rounding to just above 1.
    const double inset = a - a * std::sqrt(std::max(0.0, 1.0 - t * t));
    row(y, CentreSpan(rect.left + inset, rect.right - inset, area.left, area.right));
  }
}

std::int32_t EllipseCorner(std::int32_t from, std::int32_t to) {
  return ClampToInt32(static_cast<std::int64_t>(to) - from);
}

}  // namespace

CRegion MakeEllipticRegion(const CRect& rect, const CRect& clip) {
  // An ellipse is a rounded rectangle whose corner ellipse fills both sides.
  return MakeRoundRectRegion(rect, EllipseCorner(rect.left, rect.right), EllipseCorner(rect.top, rect.bottom), clip);
}

void AddEllipticRows(const CRect& rect, const CRect& clip, CRegionUnion& into) {
  CRect area;
  if (rect.IsEmpty() || !CRect::Intersect(rect, clip, area)) {
    return;
  }
  // A rectangle that is not empty has both half axes of at least 0.5.
  const CornerAxes corners =
      CornersOf(rect, EllipseCorner(rect.left, rect.right), EllipseCorner(rect.top, rect.bottom));
  ForEachRoundedRow(rect, corners, area,
                    [&into](std::int32_t y, Span span) { into.AddSpan(y, span.left, span.right); });
}

CRegion MakeRoundRectRegion(const CRect& rect, std::int32_t cornerWidth, std::int32_t cornerHeight, const CRect& clip) {
  CRect area;
  if (rect.IsEmpty() || !CRect::Intersect(rect, clip, area)) {
    return CRegion{};
  }
  const CornerAxes corners = CornersOf(rect, cornerWidth, cornerHeight);
  // This also protects ForEachRoundedRow, which divides by b.
  if (corners.a <= 0.0 || corners.b <= 0.0) {
    return CRegion(area);
  }
  CRegion::Builder builder;
  std::vector<Span> spans;
  ForEachRoundedRow(rect, corners, area, [&](std::int32_t y, Span span) {
    // AddRow may edit the vector, so it is filled afresh for every row.
    spans.assign(1, span);
    builder.AddRow(y, spans);
  });
  return builder.Finish();
}

CRegion MakePolygonRegion(std::span<const CRegionPoint> points, const CRect& clip) {
  if (points.size() < 3 || clip.IsEmpty()) {
    return CRegion{};
  }
  struct Edge {
    double x0, y0, x1, y1;
    double low, high;
    int direction;
  };
  std::vector<Edge> edges;
  edges.reserve(points.size());
  std::int32_t minY = points[0].y;
  std::int32_t maxY = points[0].y;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const CRegionPoint& p = points[i];
    // The modulo joins the last point back to the first and so closes the outline.
    const CRegionPoint& q = points[(i + 1) % points.size()];
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
    // A level edge crosses no row centre, and its zero height would be a divisor in the crossing
    // formula.
    if (p.y == q.y) {
      continue;
    }
    edges.push_back({static_cast<double>(p.x), static_cast<double>(p.y), static_cast<double>(q.x),
                     static_cast<double>(q.y), static_cast<double>(std::min(p.y, q.y)),
                     static_cast<double>(std::max(p.y, q.y)), q.y > p.y ? 1 : -1});
  }
  // Ordered by upper end, the edges can be taken in with one index that never goes back.
  std::sort(edges.begin(), edges.end(), [](const Edge& l, const Edge& r) { return l.low < r.low; });

  CRegion::Builder builder;
  std::vector<const Edge*> active;
  std::vector<std::pair<double, int>> crossings;
  std::vector<Span> spans;
  std::size_t next = 0;
  const std::int64_t firstRow = std::max<std::int64_t>(minY, clip.top);
  const std::int64_t endRow = std::min<std::int64_t>(maxY, clip.bottom);
  for (std::int64_t y = firstRow; y < endRow; ++y) {
    // Points have whole coordinates and yc ends in a half, so a row centre never meets a vertex
    // and corners need no special counting.
    const double yc = static_cast<double>(y) + 0.5;
    while (next < edges.size() && edges[next].low < yc) {
      active.push_back(&edges[next++]);
    }
    std::erase_if(active, [yc](const Edge* e) { return e->high < yc; });
    crossings.clear();
    for (const Edge* e : active) {
      if (e->low < yc && yc < e->high) {
        crossings.emplace_back(e->x0 + (yc - e->y0) * (e->x1 - e->x0) / (e->y1 - e->y0), e->direction);
      }
    }
    std::sort(crossings.begin(), crossings.end());
    spans.clear();
    int winding = 0;
    double from = 0.0;
    for (std::size_t k = 0; k < crossings.size(); ++k) {
      const int before = winding;
      winding += crossings[k].second;
      // A span opens when the winding number leaves 0 and closes when it returns. Crossings at 1,
      // 3, 5 and 8 with directions +1, +1, -1, -1 give one span, [1, 8).
      if (before == 0 && winding != 0) {
        from = crossings[k].first;
      } else if (before != 0 && winding == 0) {
        // Columns whose centres lie in [from, to).
        const std::int64_t first = std::max<std::int64_t>(static_cast<std::int64_t>(std::ceil(from - 0.5)), clip.left);
        // Both ends use the same rounding, so two polygons sharing an edge at 2.5 split there: the
        // left one stops before column 2 and the right one starts with it.
        const std::int64_t end =
            std::min<std::int64_t>(static_cast<std::int64_t>(std::ceil(crossings[k].first - 0.5)), clip.right);
        spans.push_back({ClampToInt32(first), ClampToInt32(end)});
      }
    }
    builder.AddRow(static_cast<std::int32_t>(y), spans);
  }
  return builder.Finish();
}
