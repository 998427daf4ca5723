#pragma once

#include <cstdint>
#include <vector>

#include "02-base/math/CRect.h"
#include "03-image/region/CRegion.h"

// The union of many shapes within an area, built in one pass: every row of the area keeps its own sorted, disjoint
// spans, a span added to a row merges into them, and the region is made once at the end. Uniting n shapes one after
// another through CRegion::UniteWith rebuilds the whole union n times; here the cost is that of the shapes' rows and
// of one region. Whatever lies outside the area is dropped.
class CRegionUnion {
 public:
  explicit CRegionUnion(const CRect& area);

  // The columns [left, right) of row y.
  void AddSpan(std::int32_t y, std::int32_t left, std::int32_t right);
  void Add(const CRegion& region);
  // The union of everything added; the union starts empty again.
  CRegion Finish();

 private:
  CRect area_;
  // One list per row of the area, from its top.
  std::vector<std::vector<CRegion::Span>> rows_;
};
