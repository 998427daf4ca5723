/*
 * Warps a node's picture or fill over a mesh whose points move between two loaded maps. Begin
 * loads both maps and Step turns elapsed time into value_. GetGrid works out the moved points for
 * a size and that value, and keeps them until either changes; the area queries and both draws
 * share this grid. Cell gives the unmoved rectangle that a mesh cell takes its texels from, and
 * the draws paint it as a quad between its four moved corners. Begin must come first, since the
 * maps are empty or stale before it.
 */
#include "10-action/decor/CMapTransformAction.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "02-base/errors/ErrorReport.h"
#include "02-base/math/NumberConversion.h"
#include "03-image/core/PixelBuffer.h"
#include "03-image/draw/QuadShapes.h"

namespace {

constexpr int kMapTransformActionFileId = 20409;
constexpr int kGridLine = 77;
constexpr int kPictureLine = 139;

// A local point through the node's transform, in 16.16 destination pixels.
QuadPoint ToQuadPoint(const CTransform2D& transform, const CMapTransformAction::Point& point) {
  double x = point.x;
  double y = point.y;
  transform.TransformPoint(x, y);
  // In 16.16 a coordinate of 1.5 becomes 98304. Values from 32768 up do not fit 32 bits and are
  // held at the limit instead of wrapping to the other side.
  return QuadPoint{SaturateToInt32(x * 65536.0), SaturateToInt32(y * 65536.0)};
}

// The four moved corners of cell (column, row) of a grid `columns` points wide.
void CellCorners(const std::vector<CMapTransformAction::Point>& grid, std::int32_t columns, std::int32_t column,
                 std::int32_t row, const CTransform2D& transform, QuadPoint corners[4]) {
  const auto at = [&](std::int32_t c, std::int32_t r) {
    // Points are stored row by row, the order in which GetGrid pushes them.
    return grid[static_cast<std::size_t>(r) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(c)];
  };
  // Corners run top left, top right, bottom right, bottom left. The texture points in DrawEffect
  // follow the same order; changing one alone would twist the picture.
  corners[0] = ToQuadPoint(transform, at(column, row));
  corners[1] = ToQuadPoint(transform, at(column + 1, row));
  corners[2] = ToQuadPoint(transform, at(column + 1, row + 1));
  corners[3] = ToQuadPoint(transform, at(column, row + 1));
}

// A cell from 64-bit sides held inside the int range.
CRect MakeCell(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom) {
  return CRect{ClampToInt32(left), ClampToInt32(top), ClampToInt32(right), ClampToInt32(bottom)};
}

}  // namespace

CMapTransformAction::CMapTransformAction(CPath beginMap, CPath endMap, std::uint32_t time, EasingCurve curve)
    : beginPath_(std::move(beginMap)), endPath_(std::move(endMap)), progress_(1, time, curve) {}

// The copy takes the paths but not the loaded maps, and its progress starts with no time elapsed,
// so it has to go through Begin before it can draw.
CMapTransformAction::CMapTransformAction(const CMapTransformAction& other)
    : CDrawEffectAction(other),
      beginPath_(other.beginPath_),
      endPath_(other.endPath_),
      progress_(other.progress_.GetPitch(), other.progress_.GetTotal(), other.progress_.GetCurve()) {}

std::string CMapTransformAction::DescribeFields() const {
  return "time=" + std::to_string(progress_.GetTotal()) + " begin=" + beginPath_.GetRelativePath() +
         " end=" + endPath_.GetRelativePath() + " step=" + GetEasingName(progress_.GetCurve());
}

bool CMapTransformAction::Begin(CNodeBase& node) {
  Finish(node);
  // A value of -1 lies outside the 0 to 1 tween. It keeps a grid left from an earlier run from
  // matching, and lets the Step below see a change and mark the node.
  gridValue_ = -1.0;
  value_ = -1.0;
  node_ = &node;
  begin_ = LoadMeshMap(beginPath_);
  end_ = LoadMeshMap(endPath_);
  // GetGrid reads both maps with the column and row counts of the first, so maps of different
  // sizes cannot be paired.
  if (end_.columns != begin_.columns || end_.rows != begin_.rows) {
    RaiseSintaxError(kMapTransformActionFileId, kGridLine);
  }
  Step(node, 0);
  return true;
}

void CMapTransformAction::Step(CNodeBase& node, std::uint32_t ms) {
  progress_.AddElapsed(ms);
  const double value = progress_.TweenReal(0.0, 1.0);
  if (value != value_) {
    value_ = value;
    node.SetChanged();
  }
}

void CMapTransformAction::Finish(CNodeBase& node) {
  // Just the link to the node is dropped here; the maps and the grid stay until they are replaced.
  node_ = nullptr;
  CDrawEffectAction::Finish(node);
}

const std::vector<CMapTransformAction::Point>& CMapTransformAction::GetGrid(std::int32_t width, std::int32_t height) {
  // Size and value together are the cache key. The returned reference is to the member itself, so
  // a call with another key changes what an earlier caller holds.
  if (width == gridWidth_ && height == gridHeight_ && value_ == gridValue_) {
    return grid_;
  }
  gridWidth_ = width;
  gridHeight_ = height;
  gridValue_ = value_;
  grid_.clear();
  // Cleared before the size test, so a mesh too small to form a cell reports empty bounds along
  // with its empty grid.
  gridBounds_ = CRect{};
  const std::int32_t columns = begin_.columns;
  const std::int32_t rows = begin_.rows;
  // A cell needs two points each way, and the divisions below by columns - 1 and rows - 1 need it
  // too.
  if (columns < 2 || rows < 2) {
    return grid_;
  }
  grid_.reserve(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows));
  // A value below 0 is held at the first map. One above 1 is let through and carries the points
  // beyond the second map.
  const double v = std::max(value_, 0.0);
  // Starting inside out lets the first point set all four sides.
  CRect bounds{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
  for (std::int32_t j = 0; j < rows; ++j) {
    for (std::int32_t i = 0; i < columns; ++i) {
      const CMeshMap::Offset& from = begin_.At(i, j);
      const CMeshMap::Offset& to = end_.At(i, j);
      // The maps hold offsets from an even grid. With width 100 and 5 columns, point 1 rests at
      // 25; offsets of 4 and 10 at v = 0.5 put it at 25 + 4 + 3 = 32. The resting place is rounded
      // down as in Cell, so zero offsets leave the points on the cell edges.
      const double x = static_cast<double>(std::int64_t{i} * width / (columns - 1)) + from.x +
                       v * (static_cast<double>(to.x) - from.x);
      const double y = static_cast<double>(std::int64_t{j} * height / (rows - 1)) + from.y +
                       v * (static_cast<double>(to.y) - from.y);
      const Point point{SaturateToInt32(x), SaturateToInt32(y)};
      grid_.push_back(point);
      bounds.left = std::min(bounds.left, point.x);
      bounds.top = std::min(bounds.top, point.y);
      // Right and bottom are exclusive, hence the added 1, taken in 64 bits so that a point at the
      // int limit does not overflow.
      bounds.right = std::max(bounds.right, ClampToInt32(std::int64_t{point.x} + 1));
      bounds.bottom = std::max(bounds.bottom, ClampToInt32(std::int64_t{point.y} + 1));
    }
  }
  gridBounds_ = bounds;
  return grid_;
}

CRect CMapTransformAction::Cell(std::int32_t column, std::int32_t row, std::int32_t width, std::int32_t height) const {
  const std::int64_t columns = begin_.columns - 1;
  const std::int64_t rows = begin_.rows - 1;
  // Neighbours compute their common edge by the same division, so no gap or overlap arises: width
  // 100 in 3 cells gives 0..33, 33..66 and 66..100. Fewer than two columns or rows would divide by
  // zero, which the callers rule out.
  return MakeCell(column * std::int64_t{width} / columns, row * std::int64_t{height} / rows,
                  (column + 1) * std::int64_t{width} / columns, (row + 1) * std::int64_t{height} / rows);
}

void CMapTransformAction::ExpandRect(CRect& out, std::int32_t width, std::int32_t height, const CRect* limit) {
  const std::vector<Point>& grid = GetGrid(width, height);
  out = gridBounds_;
  if (limit == nullptr || grid.empty()) {
    return;
  }
  const std::int32_t columns = begin_.columns;
  CRect bounds;
  for (std::int32_t r = 0; r + 1 < begin_.rows; ++r) {
    for (std::int32_t c = 0; c + 1 < columns; ++c) {
      CRect inside;
      // The limit is in unmoved coordinates. A cell it touches counts with all its corners,
      // because a pixel of the cell may land anywhere in the moved quad. In an unmoved 100 x 100
      // mesh of 3 x 3 points, a limit of (10, 10, 20, 20) touches one cell and yields (0, 0, 51,
      // 51).
      if (!CRect::Intersect(Cell(c, r, width, height), *limit, inside)) {
        continue;
      }
      // Each moved corner counts as one pixel.
      for (const auto& [i, j] : {std::pair{c, r}, std::pair{c + 1, r}, std::pair{c + 1, r + 1}, std::pair{c, r + 1}}) {
        const Point& point =
            grid[static_cast<std::size_t>(j) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(i)];
        bounds = CRect::Union(bounds, MakeCell(point.x, point.y, std::int64_t{point.x} + 1, std::int64_t{point.y} + 1));
      }
    }
  }
  out = bounds;
}

void CMapTransformAction::GetSourceRect(CRect& out, const CPixelBuffer& picture, const CRect& source) {
  // As an empty source rectangle means the whole picture, the mesh is then stretched over the full
  // picture size.
  if (!source.IsEmpty()) {
    ExpandRect(out, source.right - source.left, source.bottom - source.top, nullptr);
  } else {
    ExpandRect(out, picture.GetWidth(), picture.GetHeight(), nullptr);
  }
}

void CMapTransformAction::DrawEffect(CPixelBuffer& target, const CShownPicture& shown, const CTransform2D& transform,
                                     const CRect& clip, int blendMode, bool blendFlag, std::uint32_t, int,
                                     int drawMode) {
  const CPixelBuffer& picture = shown.picture;
  const CRect& source = shown.source;
  if (!picture.IsCreated()) {
    RaiseInternalError(kMapTransformActionFileId, kPictureLine);
  }
  const int alpha = std::min(255, transform.ApplyOpacity(255));
  const std::int32_t width = source.right - source.left;
  const std::int32_t height = source.bottom - source.top;
  const std::vector<Point>& grid = GetGrid(width, height);
  const std::int32_t columns = begin_.columns;
  const std::int32_t rows = begin_.rows;
  // Columns need no test: with fewer than two the inner loop does not run, so Cell is not reached.
  if (rows < 2 || alpha <= 0) {
    return;
  }
  // The texels of a side [low, high) of a cell, in 16.16: the far edge ends inside its last texel. Mirrored, the
  // side shows the picture's texels from the other end, the first edge inside its texel.
  const auto texels = [](std::int64_t origin, std::int64_t low, std::int64_t high, std::int64_t side, bool mirrored) {
    // With origin 10, side 100 and cell side 0..50, the texels run from 655360 to 3932159, that is
    // from 10 to just short of 60. Mirrored they run from 7208959 down to 3932160, from just short
    // of 110 to 60.
    if (!mirrored) {
      return std::pair{ClampToInt32((origin + low) * 65536), ClampToInt32((origin + high) * 65536 - 1)};
    }
    return std::pair{ClampToInt32((origin + side - low) * 65536 - 1), ClampToInt32((origin + side - high) * 65536)};
  };
  for (std::int32_t r = 0; r + 1 < rows; ++r) {
    for (std::int32_t c = 0; c + 1 < columns; ++c) {
      const CRect cell = Cell(c, r, width, height);
      const auto [left, right] = texels(source.left, cell.left, cell.right, width, shown.flipH);
      const auto [top, bottom] = texels(source.top, cell.top, cell.bottom, height, shown.flipV);
      const TexturePoint q[4] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
      QuadPoint p[4];
      CellCorners(grid, columns, c, r, transform, p);
      if (blendFlag) {
        DrawShapeImageD(target, p[0], p[1], p[2], p[3], &clip, picture, q[0], q[1], q[2], q[3], alpha, blendMode,
                        drawMode);
      } else {
        DrawShapeImageA(target, p[0], p[1], p[2], p[3], &clip, picture, q[0], q[1], q[2], q[3], alpha, blendMode,
                        drawMode);
      }
    }
  }
}

void CMapTransformAction::DrawEffectFill(CPixelBuffer& target, std::uint32_t color, const CTransform2D& transform,
                                         std::int32_t width, std::int32_t height, const CRect& clip, int blendMode,
                                         int drawMode) {
  // The fill's own alpha, its top byte, is scaled by the transform's opacity and capped at 255 so
  // that it fits back into one byte.
  const int alpha = std::min(255, transform.ApplyOpacity(static_cast<int>(color >> 24)));
  if (alpha <= 0) {
    return;
  }
  const std::vector<Point>& grid = GetGrid(width, height);
  const std::int32_t columns = begin_.columns;
  const std::int32_t rows = begin_.rows;
  if (rows < 2) {
    return;
  }
  // The scaled alpha replaces the original one: if 128 became 64, 0x80FF0000 turns into
  // 0x40FF0000.
  const std::uint32_t fill = (color & 0x00FFFFFFu) | static_cast<std::uint32_t>(alpha) << 24;
  for (std::int32_t r = 0; r + 1 < rows; ++r) {
    for (std::int32_t c = 0; c + 1 < columns; ++c) {
      QuadPoint p[4];
      // The fill uses the same moved corners as the picture, so both cover the same warped area.
      CellCorners(grid, columns, c, r, transform, p);
      FillShapeBlended(blendMode, fill, drawMode, target, p[0], p[1], p[2], p[3], &clip);
    }
  }
}
