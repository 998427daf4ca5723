/*
 * Draws a line or curve through the origins of the node's children, reading the points afresh on
 * each draw instead of storing them. Prepare marks the node changed when a child is dirty,
 * GetDrawRect bounds the points in the node's own space, and DrawSelf carries that rectangle into
 * the target as the limit for the segments it paints. The shape and joining values go to
 * line_segments::ForEach, which decides which points make up a segment. A colour tween slot runs
 * beside the slots of CNode, so stopping, advancing and the waiting queries each deal with both.
 */
#include "09-scene/node/CLineNode.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "02-base/math/NumberConversion.h"
#include "03-image/blend/BlendLines.h"
#include "03-image/blend/BlendMode.h"
#include "03-image/blend/BlendOperatorSet.h"
#include "03-image/draw/LineRaster.h"
#include "09-scene/node/LineSegments.h"
#include "09-scene/redraw/PaintedRect.h"

CLineNode::CLineNode(std::int32_t x, std::int32_t y, std::int32_t depth, std::int32_t shape, std::int32_t connect,
                     std::uint32_t colour, bool fine, int blendMode)
    : CNode(x, y, depth), shape_(shape), connect_(connect), color_(colour), blendMode_(blendMode), fine_(fine) {}

CLineNode::CLineNode(const CLineNode& other)
    : CNode(other),
      shape_(other.shape_),
      connect_(other.connect_),
      color_(other.color_),
      blendMode_(other.blendMode_),
      fine_(other.fine_) {}

CLineNode::~CLineNode() {
  // A destructor cannot pass an error on; whatever a finishing action reports has been shown by then.
  try {
    colorTween_.Stop(*this);
  } catch (...) {
  }
}

std::unique_ptr<CNodeBase> CLineNode::Clone() const { return std::make_unique<CLineNode>(*this); }

void CLineNode::StopAllActions() {
  colorTween_.Stop(*this);
  CNode::StopAllActions();
}

void CLineNode::AddAction(CAction* action) {
  // A colour action that is not a CTimedAction ends here too: it starts no tween and is not passed
  // on to CNode.
  if (action != nullptr && action->GetCategory() == kActionCategoryColor) {
    if (const auto* tween = dynamic_cast<const CTimedAction*>(action)) {
      colorTween_.Take(*tween, *this);
    }
    return;
  }
  CNode::AddAction(action);
}

bool CLineNode::IsActing(std::int32_t kind) { return CNode::IsActing(kind) || colorTween_.IsActing(kind); }

bool CLineNode::TestActionFlag(std::int32_t kind) { return CNode::TestActionFlag(kind) || colorTween_.TestFlag(kind); }

std::uint32_t CLineNode::GetRestActionTime(std::int32_t kind) {
  // The longer of the two times counts, so with 200 left in CNode and 500 in the tween the answer
  // is 500.
  return std::max(CNode::GetRestActionTime(kind), colorTween_.GetRestTime(kind));
}

void CLineNode::Prepare(const CTransform2D& parentMatrix) {
  CNode::Prepare(parentMatrix);
  // Asked after CNode::Prepare, which has prepared the points by then. The children's positions
  // are the line's geometry, so a change in one of them means the whole line is drawn again.
  if (IsAnyChildDirty()) {
    SetChanged();
  }
}

void CLineNode::GetSize(std::int32_t* width, std::int32_t* height) {
  CRect rect;
  // The size includes the margin of the draw rectangle: points at (0, 0) and (100, 0) give 105 by
  // 5, and a Hermite line is 65536 by 65536 wherever its points are.
  GetDrawRect(&rect);
  *width = rect.right - rect.left;
  *height = rect.bottom - rect.top;
}

void CLineNode::GetDrawRect(CRect* rect) {
  if (shape_ == line_segments::kHermite) {
    *rect = CRect{-kHermiteReach, -kHermiteReach, kHermiteReach, kHermiteReach};
    return;
  }
  *rect = CRect();
  for (CNodeBase* child : GetDrawOrder()) {
    // A point lights the pixel it rounds to, a smooth line also the pixels on either side of its path, and the
    // stepping of short segments strays a little further: two pixels of margin around the point's pixel.
    const std::int32_t x = SaturateToInt32(std::floor(child->GetPosX()));
    const std::int32_t y = SaturateToInt32(std::floor(child->GetPosY()));
    // Right and bottom are exclusive, hence +3 against -2: a child at x 10.7 floors to 10 and
    // gives 8 to 13, the pixels 8 to 12. The sums are made in double, so a position at the end of
    // the int32 range saturates instead of overflowing.
    const CRect around{SaturateToInt32(x - 2.0), SaturateToInt32(y - 2.0), SaturateToInt32(x + 3.0),
                       SaturateToInt32(y + 3.0)};
    *rect = CRect::Union(*rect, around);
  }
}

bool CLineNode::IsVisibleUnder(const CTransform2D& parentMatrix) {
  if (!IsActive()) {
    return false;
  }
  return PaintMatrix(parentMatrix).IsVisible();
}

void CLineNode::DrawSelf(CPixelBuffer& target, const CTransform2D& parentMatrix, const CRect& clip,
                         std::int32_t flags) {
  if (!HasChildren() || flags < 1 || flags > 4 || !IsValidBlendMode(blendMode_)) {
    return;
  }
  const CTransform2D transform = PaintMatrix(parentMatrix);
  // The line never paints beyond the rectangle it declares, whatever a drawer's rounding strays to: the partial
  // redraw only repaints there.
  CRect bounds;
  GetDrawRect(&bounds);
  TransformRect(bounds, transform);
  CRect limit;
  // From here on limit is in target pixels, and an empty intersection ends the draw before any
  // point is computed.
  if (!CRect::Intersect(bounds, clip, limit)) {
    return;
  }
  // Only the top byte, the alpha, goes through the opacity; the three colour bytes stay as they
  // are.
  const std::uint32_t colour =
      (color_ & 0x00FFFFFFu) |
      (static_cast<std::uint32_t>(transform.ApplyOpacity(static_cast<int>(color_ >> 24))) << 24);
  std::vector<CPoint2> points;
  points.reserve(GetDrawOrder().size());
  for (CNodeBase* child : GetDrawOrder()) {
    // A child that is not started gives no point and its neighbours become adjacent: of A, B and C
    // without B, the line runs through A and C.
    if (child->IsStarted()) {
      CTransform2D childLocal;
      const CTransform2D at = ThenTransform(child->ComputeLocalMatrix(childLocal), transform);
      // m20 and m21 are the translation of the combined matrix, the place in the target where the
      // child's origin lands.
      points.emplace_back(at.m20, at.m21);
    }
  }
  const auto pointCount = static_cast<int>(points.size());
  line_segments::ForEach(shape_, connect_, pointCount, [&](int count, const line_segments::Indices& index) {
    // Both references are taken before count is looked at, so index[1] must name an existing point
    // even for a segment of one point.
    const CPoint2& a = points[static_cast<std::size_t>(index[0])];
    const CPoint2& b = points[static_cast<std::size_t>(index[1])];
    switch (count) {
      case 1:
        BlendPixel(&limit, target, GetBlendOperatorForTarget(flags, blendMode_), line_raster::RoundToPixel(a.x),
                   line_raster::RoundToPixel(a.y), colour);
        return;
      case 2:
        DrawSplineLineSegment(target, fine_, a.x, a.y, b.x, b.y, flags, blendMode_, colour, &limit);
        return;
      default:
        break;
    }
    const CPoint2& c = points[static_cast<std::size_t>(index[2])];
    const CPoint2& d = points[static_cast<std::size_t>(index[3])];
    // Only segments of more than two points get here, and these use four indices. A shape that is
    // neither Hermite nor Bezier is drawn as a B-spline.
    switch (shape_) {
      case line_segments::kHermite:
        DrawHermiteCurve(a, b, c, d, target, fine_, flags, blendMode_, colour, &limit);
        return;
      case line_segments::kBezier:
        DrawBezierCurve(a, b, c, d, target, fine_, flags, blendMode_, colour, &limit);
        return;
      default:
        DrawBSplineCurve(a, b, c, d, target, fine_, flags, blendMode_, colour, &limit);
        return;
    }
  });
}

void CLineNode::UpdateActions(std::uint32_t ms) {
  colorTween_.Advance(*this, ms, color_);
  CNode::UpdateActions(ms);
}

void CLineNode::UpdateCurrentRect(const CTransform2D& parentMatrix, const CRect* /*clip*/) {
  if (IsVisibleUnder(parentMatrix)) {
    CTransform2D local;
    // Uses the local matrix, as ComputeContentMatrix does, so that the recorded area and the
    // painted line agree.
    UnitePaintedRect(*this, ComputeLocalMatrix(local));
  }
}

void CLineNode::SetBlendMode(int mode) { SetMarking(blendMode_, mode); }

void CLineNode::SetColor(std::uint32_t colour) { SetMarking(color_, colour); }
