/*
 * Grows a node's current rect by the area it paints; an empty draw rectangle changes nothing.
 */
#include "scene/redraw/PaintedRect.h"

#include "scene/node/CNodeBase.h"

void UnitePaintedRect(CNodeBase& node, const CTransform2D& paintMatrix) {
  CRect draw;
  node.GetDrawRect(&draw);
  if (draw.IsEmpty()) {
    return;
  }
  TransformRect(draw, paintMatrix);
  node.SetCurrentRect(CRect::Union(node.GetCurrentRect(), draw));
}
