/*
 * Restricts a subtree to an upright rectangle of whole pixels. Drawing, list collecting and hit
 * testing first ask whether the parent matrix allows such clipping; the first two then cut the
 * incoming clip to the window's pixels and pass the smaller rectangle down, so nested windows
 * narrow it step by step. Invalidation works in the parent's space instead, with a rectangle that
 * must cover at least the pixels painted, or changes at the window's edge would not be redrawn.
 */
#include "09-scene/node/CWindowNode.h"

#include <algorithm>
#include <cmath>

#include "02-base/math/NumberConversion.h"
#include "09-scene/redraw/CDirtyGrid.h"
#include "09-scene/redraw/CNodeLinkSet.h"

namespace {

// About one rounding step of a double at 1.0, so only rounding left by the normalising is
// forgiven.
constexpr double kAxisTolerance = 2.220446e-16;

// rect cut by the clip when there is one; false when nothing is left.
bool CutByClip(CRect& rect, const CRect* clip) {
  if (clip != nullptr) {
    return CRect::Intersect(rect, *clip, rect);
  }
  return !rect.IsEmpty();
}

}  // namespace

CWindowNode::CWindowNode(std::int32_t x, std::int32_t y, std::int32_t depth, std::int32_t width, std::int32_t height)
    : CNode(x, y, depth), width_(width), height_(height) {}

std::unique_ptr<CNodeBase> CWindowNode::Clone() const { return std::make_unique<CWindowNode>(*this); }

void CWindowNode::GetSize(std::int32_t* width, std::int32_t* height) {
  *width = width_;
  *height = height_;
}

CRect CWindowNode::ScreenRect(const CTransform2D& parentMatrix) {
  CRect rect;
  GetDrawRect(&rect);
  TransformRect(rect, PaintMatrix(parentMatrix));
  return rect;
}

CRect CWindowNode::ParentRect() {
  CRect draw;
  GetDrawRect(&draw);
  CRect rect = draw;
  TransformRect(rect, PaintMatrix(CTransform2D()));
  // The children show in the window's pixels, which reach past its edges where those fall between pixels: the area
  // of a child in such a pixel is handed up too, though it lies outside the window. The pixels are those the parent's
  // space is painted into now (the screen's, or a layer's picture's), mapped back into the parent's space.
  CTransform2D above;
  if (CNodeBase* parent = GetParent()) {
    parent->GetTargetMatrix(above, this);
  }
  CRect pixels = draw;
  TransformRect(pixels, PaintMatrix(above));
  const double xs[2] = {static_cast<double>(pixels.left), static_cast<double>(pixels.right)};
  const double ys[2] = {static_cast<double>(pixels.top), static_cast<double>(pixels.bottom)};
  // Starts inside out, so the first corner sets all four sides.
  CRectF back{HUGE_VAL, HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
  // All four corners are mapped, because under a rotated parent any of them can be the outermost.
  for (const double x : xs) {
    for (const double y : ys) {
      double px = x;
      double py = y;
      InverseTransformPoint(above, px, py);
      // A matrix that gives no finite way back leaves the plain rectangle as the answer.
      if (!std::isfinite(px) || !std::isfinite(py)) {
        return rect;
      }
      back.left = std::min(back.left, px);
      back.top = std::min(back.top, py);
      back.right = std::max(back.right, px);
      back.bottom = std::max(back.bottom, py);
    }
  }
  const CRect widened{SaturateToInt32(std::floor(back.left)), SaturateToInt32(std::floor(back.top)),
                      SaturateToInt32(std::ceil(back.right)), SaturateToInt32(std::ceil(back.bottom))};
  return CRect::Union(rect, widened);
}

bool CWindowNode::ClipsOnScreen(const CTransform2D& parentMatrix) {
  const CTransform2D paint = PaintMatrix(parentMatrix);
  if (!paint.IsVisible()) {
    return false;
  }
  if (paint.translationOnly) {
    return true;
  }
  CMatrix3 axes = paint;
  // Normalising removes the scale and leaves the directions: a scale of 2 gives 1 and passes,
  // while a mirrored axis gives -1 and a quarter turn gives 0, and both fail.
  axes.NormalizeAxes();
  return std::fabs(axes.m00 - 1.0) <= kAxisTolerance && std::fabs(axes.m11 - 1.0) <= kAxisTolerance;
}

bool CWindowNode::Contains(double x, double y, const CTransform2D& parentMatrix) {
  if (!ClipsOnScreen(parentMatrix)) {
    return false;
  }
  InverseTransformPoint(PaintMatrix(parentMatrix), x, y);
  // Rounding down puts -0.3 outside and, for a width of 100, 99.7 inside and 100.0 outside.
  x = std::floor(x);
  y = std::floor(y);
  return x >= 0.0 && y >= 0.0 && x < width_ && y < height_;
}

void CWindowNode::Draw(CPixelBuffer& target, const CTransform2D& parentMatrix, const CRect& clip, std::int32_t flags) {
  if (!IsActive() || !HasChildren() || !ClipsOnScreen(parentMatrix)) {
    return;
  }
  CRect inner = ScreenRect(parentMatrix);
  if (!CRect::Intersect(inner, clip, inner)) {
    return;
  }
  CTransform2D local;
  const CTransform2D childMatrix = ThenTransform(ComputeLocalMatrix(local), parentMatrix);
  const std::vector<CNodeBase*>& order = GetDrawOrder();
  // By index: a child's painting must not invalidate the walk.
  for (std::size_t i = 0; i < order.size(); ++i) {
    order[i]->Draw(target, childMatrix, inner, flags);
  }
}

bool CWindowNode::HitTest(double x, double y, const CTransform2D& parentMatrix, bool force) {
  // A point outside rejects the whole subtree, even where a child reaches past the window.
  // Contains changes only its own copies of x and y, so the base class still gets the original
  // point.
  if (!HasChildren() || !Contains(x, y, parentMatrix)) {
    return false;
  }
  return CNode::HitTest(x, y, parentMatrix, force);
}

bool CWindowNode::PickNode(double x, double y, const CTransform2D& parentMatrix, bool force, std::string& path) {
  if (!HasChildren() || !Contains(x, y, parentMatrix)) {
    return false;
  }
  return CNode::PickNode(x, y, parentMatrix, force, path);
}

void CWindowNode::CollectRedraw(CDirtyGrid& grid, const CTransform2D& parentMatrix, const CRect* clip,
                                bool opaquePass) {
  if (!grid.HasTiles()) {
    return;
  }
  CollectDirty(grid, parentMatrix, clip);
  // Pending areas are in the parent's space, so the window's own matrix is not applied. They are
  // copied because the transform overwrites them, and cut by the outer clip alone, so they count
  // even when the window itself is now outside it.
  for (CRect pending : GetPendingRects()) {
    TransformRect(pending, parentMatrix);
    if (CutByClip(pending, clip)) {
      grid.AddRect(pending);
    }
  }
  CRect inner = ScreenRect(parentMatrix);
  if (CutByClip(inner, clip)) {
    CollectChildrenRedraw(grid, parentMatrix, &inner, opaquePass);
  }
}

void CWindowNode::CollectDrawList(const CTransform2D& parentMatrix, CNodeLinkSet& set, const CRect* clip) {
  if (!IsActive() || set.IsRegionEmpty() || !HasChildren() || !ClipsOnScreen(parentMatrix)) {
    return;
  }
  CRect inner = ScreenRect(parentMatrix);
  if (!CutByClip(inner, clip)) {
    return;
  }
  CTransform2D local;
  const CTransform2D childMatrix = ThenTransform(ComputeLocalMatrix(local), parentMatrix);
  const std::vector<CNodeBase*>& order = GetDrawOrder();
  // Goes from front to back, the reverse of the walk in Draw.
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    (*it)->CollectDrawList(childMatrix, set, &inner);
  }
}

bool CWindowNode::GetChildClip(CRect* rect) {
  *rect = ParentRect();
  // There is a clip even when the window is empty.
  return true;
}

void CWindowNode::Invalidate(const CRect* clip, bool take) {
  CRect inner = ParentRect();
  if (clip != nullptr) {
    CRect::Intersect(inner, *clip, inner);
  }
  // The base class gets a clip even when the caller gave none, which keeps children's areas from
  // reaching past the window.
  CNode::Invalidate(&inner, take);
}
