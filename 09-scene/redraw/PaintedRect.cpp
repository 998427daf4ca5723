/*
 * Maps draw rectangles through paint matrices, once to accumulate the area a node touches and
 * once, rounded inward, for the pixels it fully covers.
 */
#include "09-scene/redraw/PaintedRect.h"

#include <cmath>

#include "02-base/math/NumberConversion.h"
#include "09-scene/node/CNodeBase.h"

void UnitePaintedRect(CNodeBase& node, const CTransform2D& paintMatrix) {
  CRect draw;
  node.GetDrawRect(&draw);
  if (draw.IsEmpty()) {
    return;
  }
  TransformRect(draw, paintMatrix);
  // The union only ever grows the rect, so areas added earlier stay in it.
  node.SetCurrentRect(CRect::Union(node.GetCurrentRect(), draw));
}

bool CoveredPixels(const CRect& draw, const CTransform2D& paint, CRect& out) {
  CRectF mapped{static_cast<double>(draw.left), static_cast<double>(draw.top), static_cast<double>(draw.right),
                static_cast<double>(draw.bottom)};
  paint.TransformRectF(mapped);
  // Rounding goes inward on each side: a mapped span of 10.2 to 19.7 becomes 11 to 19.
  out = CRect{SaturateToInt32(std::ceil(mapped.left)), SaturateToInt32(std::ceil(mapped.top)),
              SaturateToInt32(std::floor(mapped.right)), SaturateToInt32(std::floor(mapped.bottom))};
  return !out.IsEmpty();
}
