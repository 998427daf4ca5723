/*
 * Maps a screen rectangle into a node's own space by inverting the node's screen matrix; an empty
 * rectangle gives an empty result.
 */
#include "render3d/node/ScreenRects.h"

#include "image/core/Transform2D.h"
#include "scene/node/CNodeBase.h"

CRect MapScreenRectToLocal(CNodeBase& node, const CRectF& screen) {
  if (screen.IsEmpty()) {
    return CRect();
  }
  CTransform2D toScreen;
  node.ComputeScreenMatrix(toScreen);
  CTransform2D toLocal;
  toScreen.GetInverse(toLocal);
  // The inverse of a pure translation is again a pure translation, so the flag carries over.
  toLocal.translationOnly = toScreen.translationOnly;
  CRect outer = screen.ToOuterRect();
  toLocal.TransformRect(outer);
  // One unit of margin on each side: 10..30 becomes 9..31.
  return CRect{outer.left - 1, outer.top - 1, outer.right + 1, outer.bottom + 1};
}
