#include "12-nodes3d/ScreenRects.h"

#include "02-base/math/NumberConversion.h"
#include "03-image/core/Transform2D.h"
#include "09-scene/node/CNodeBase.h"

CRect MapScreenRectToLocal(CNodeBase& node, const CRectF& screen) {
  if (screen.IsEmpty()) {
    return CRect();
  }
  CTransform2D toScreen;
  node.ComputeScreenMatrix(toScreen);
  CTransform2D toLocal;
  toScreen.GetInverse(toLocal);
  toLocal.translationOnly = toScreen.translationOnly;
  CRect outer = screen.ToOuterRect();
  toLocal.TransformRect(outer);
  // A mesh projected far off the screen can reach the ends of the int range: the margin stops there.
  return CRect{ClampToInt32(std::int64_t{outer.left} - 1), ClampToInt32(std::int64_t{outer.top} - 1),
               ClampToInt32(std::int64_t{outer.right} + 1), ClampToInt32(std::int64_t{outer.bottom} + 1)};
}
