/*
 * Sets up a capture in two steps: BeginCapture gives the set its region and returns the
 * translation that CollectCaptureSource takes into the draw list walk. The region must come first,
 * because CollectDrawList returns at once while it is empty.
 */
#include "09-scene/node/SnapshotCapture.h"

#include "02-base/math/NumberConversion.h"
#include "09-scene/node/CNodeBase.h"
#include "09-scene/redraw/CNodeLinkSet.h"

CRect CaptureRect(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
  // Summed in 64 bits: x 2147483000 with w 1000 ends at 2147483647.
  return CRect{x, y, ClampToInt32(std::int64_t{x} + w), ClampToInt32(std::int64_t{y} + h)};
}

CTransform2D BeginCapture(CNodeBase& source, const CRect& rect, CNodeLinkSet& set) {
  source.Prepare(CTransform2D());
  CTransform2D translation;
  // Negated as doubles: the int range has no room for the negation of its lowest value.
  translation.m20 = -static_cast<double>(rect.left);
  translation.m21 = -static_cast<double>(rect.top);
  set.AddRegion(CRect{0, 0, rect.right - rect.left, rect.bottom - rect.top});
  return translation;
}

void CollectCaptureSource(CNodeBase& source, const CTransform2D& translation, bool ownSpace, CNodeLinkSet& set) {
  CTransform2D transform = translation;
  if (ownSpace) {
    CTransform2D local;
    transform = ThenTransform(UndoPlacement(source.ComputeLocalMatrix(local)), translation);
  }
  source.CollectDrawList(transform, set, nullptr);
}
