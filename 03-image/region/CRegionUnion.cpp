/*
 * Gathers shapes as one span list per row and turns the rows into a region at the end. Add breaks
 * a region's bands into rows for AddSpan, which clips and merges them, and Finish passes the rows
 * to CRegion::Builder.
 */
#include "03-image/region/CRegionUnion.h"

#include <algorithm>

CRegionUnion::CRegionUnion(const CRect& area)
    : area_(area), rows_(area.IsEmpty() ? 0 : static_cast<std::size_t>(std::int64_t{area.bottom} - area.top)) {}

void CRegionUnion::AddSpan(std::int32_t y, std::int32_t left, std::int32_t right) {
  left = std::max(left, area_.left);
  right = std::min(right, area_.right);
  if (y < area_.top || y >= area_.bottom || left >= right) {
    return;
  }
  std::vector<CRegion::Span>& row = rows_[static_cast<std::size_t>(std::int64_t{y} - area_.top)];
  // The spans the new one overlaps or touches become one with it.
  const auto first = std::lower_bound(row.begin(), row.end(), left,
                                      [](const CRegion::Span& span, std::int32_t x) { return span.right < x; });
  auto last = first;
  for (; last != row.end() && last->left <= right; ++last) {
    left = std::min(left, last->left);
    right = std::max(right, last->right);
  }
  if (first == last) {
    row.insert(first, CRegion::Span{left, right});
    return;
  }
  *first = CRegion::Span{left, right};
  row.erase(first + 1, last);
}

void CRegionUnion::Add(const CRegion& region) {
  for (const CRegion::Band& band : region.GetBands()) {
    // Clipping the rows here keeps a tall band from looping outside the area.
    const std::int32_t top = std::max(band.top, area_.top);
    const std::int32_t bottom = std::min(band.bottom, area_.bottom);
    for (std::int32_t y = top; y < bottom; ++y) {
      for (const CRegion::Span& span : band.spans) {
        AddSpan(y, span.left, span.right);
      }
    }
  }
}

CRegion CRegionUnion::Finish() {
  CRegion::Builder builder;
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    // Rows go in ascending order, as the builder requires.
    builder.AddRow(static_cast<std::int32_t>(area_.top + static_cast<std::int64_t>(i)), rows_[i]);
    rows_[i].clear();
  }
  return builder.Finish();
}
