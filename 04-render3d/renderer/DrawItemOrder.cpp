#include "04-render3d/renderer/DrawItemOrder.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "04-render3d/mesh/CMesh3D.h"
#include "04-render3d/renderer/DrawItems.h"

namespace {

// A NaN depth (a frame transform gone wrong) sorts as 0 so that the order stays a strict weak order.
double SortDepth(double depth) { return std::isnan(depth) ? 0.0 : depth; }

double SortKey(const C3DDrawItem& item) {
  const C3DFrame* group = item.owner->sortGroup;
  return SortDepth(group != nullptr ? group->projectedOrigin.z : item.depth);
}

// Faces, edges, points: the order of the draw list before sorting.
int KindRank(const C3DDrawItem& item) { return kItemFace - item.GetItemKind(); }

}  // namespace

bool CompareDrawItems(const C3DDrawItem& a, const C3DDrawItem& b) {
  if (a.owner == b.owner) {
    return SortDepth(a.depth) > SortDepth(b.depth);
  }
  const double keyA = SortKey(a);
  const double keyB = SortKey(b);
  if (keyA != keyB) {
    return keyA > keyB;
  }
  const C3DFrame* groupA = a.owner->sortGroup;
  const C3DFrame* groupB = b.owner->sortGroup;
  if (groupA != groupB) {
    const std::int64_t orderA = groupA != nullptr ? groupA->walkIndex : -1;
    const std::int64_t orderB = groupB != nullptr ? groupB->walkIndex : -1;
    // Only group frames outside the tree, never walked, can share a place.
    return orderA != orderB ? orderA < orderB : std::less<const C3DFrame*>()(groupA, groupB);
  }
  if (groupA != nullptr) {
    const std::vector<std::int32_t>& pathA = a.owner->sortPath;
    const std::vector<std::int32_t>& pathB = b.owner->sortPath;
    if (pathA != pathB) {
      return std::lexicographical_compare(pathA.begin(), pathA.end(), pathB.begin(), pathB.end());
    }
  }
  const int rankA = KindRank(a);
  const int rankB = KindRank(b);
  return rankA != rankB ? rankA < rankB : a.sequence < b.sequence;
}
