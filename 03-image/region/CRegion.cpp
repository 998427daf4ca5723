/*
 * Does set arithmetic and geometry on pixel regions by sweeping over sorted coordinates. Combine
 * cuts the plane into row strips at the band edges of both operands, CombineSpans does the same
 * with columns inside one strip, and Builder puts the strips together again as bands. Combine,
 * Offset and Scaled all end in Builder::Finish, so their results keep the sorted, merged form that
 * Contains and GetBox read directly. UniteWith, Subtract and Frame are built on Combine.
 */
#include "03-image/region/CRegion.h"

#include <algorithm>
#include <cmath>

#include "02-base/math/NumberConversion.h"

namespace {

using Span = CRegion::Span;

// The spans of one row of a op b, both sorted and disjoint.
void CombineSpans(const std::vector<Span>& a, const std::vector<Span>& b, CRegion::Mode mode, std::vector<Span>& out) {
  // Combine reuses one output vector for all its strips, so the spans of the strip before must go
  // first.
  out.clear();
  std::vector<std::int32_t> xs;
  xs.reserve(2 * (a.size() + b.size()));
  for (const Span& s : a) {
    xs.push_back(s.left);
    xs.push_back(s.right);
  }
  for (const Span& s : b) {
    xs.push_back(s.left);
    xs.push_back(s.right);
  }
  // Between two neighbouring cut columns neither operand changes, so one test at the left end
  // settles the whole piece.
  std::sort(xs.begin(), xs.end());
  xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
  std::size_t ia = 0;
  std::size_t ib = 0;
  // Writing the bound as k + 1 keeps the unsigned arithmetic from wrapping when both rows are
  // empty.
  for (std::size_t k = 0; k + 1 < xs.size(); ++k) {
    const std::int32_t x0 = xs[k];
    // A span that ends at or before x0 cannot cover this piece or a later one, so both indices
    // only move forward and the sweep is linear after the sort.
    while (ia < a.size() && a[ia].right <= x0) {
      ++ia;
    }
    while (ib < b.size() && b[ib].right <= x0) {
      ++ib;
    }
    const bool inA = ia < a.size() && a[ia].left <= x0;
    const bool inB = ib < b.size() && b[ib].left <= x0;
    bool in = false;
    switch (mode) {
      case CRegion::Mode::kAnd:
        in = inA && inB;
        break;
      case CRegion::Mode::kOr:
        in = inA || inB;
        break;
      case CRegion::Mode::kXor:
        in = inA != inB;
        break;
      case CRegion::Mode::kDiff:
        in = inA && !inB;
        break;
    }
    if (!in) {
      continue;
    }
    // Pieces that touch are joined. With a = [0, 10) and b = [5, 15) the cuts are 0, 5, 10, 15:
    // kOr accepts three pieces and ends with the single span [0, 15), while kXor keeps [0, 5) and
    // [10, 15) apart.
    if (!out.empty() && out.back().right == x0) {
      out.back().right = xs[k + 1];
    } else {
      out.push_back({x0, xs[k + 1]});
    }
  }
}

// Adding 0.5 before the floor sends halves towards plus infinity on both sides of zero: at factor
// 0.5, 3 becomes 2 and -3 becomes -1.
std::int32_t ScaleCoordinate(std::int32_t v, double factor) {
  return SaturateToInt32(std::floor(static_cast<double>(v) * factor + 0.5));
}

}  // namespace

// An empty rectangle adds no band, since GetBox reads spans.front() and needs at least one span in
// every band.
CRegion::CRegion(const CRect& rect) {
  if (!rect.IsEmpty()) {
    bands_.push_back({rect.top, rect.bottom, {{rect.left, rect.right}}});
  }
}

CRect CRegion::GetBox() const {
  if (bands_.empty()) {
    return CRect{};
  }
  CRect box{bands_.front().spans.front().left, bands_.front().top, bands_.front().spans.back().right,
            bands_.back().bottom};
  // The band order gives the top and bottom at once, but any band may reach farthest left or
  // right, so all are visited.
  for (const Band& band : bands_) {
    box.left = std::min(box.left, band.spans.front().left);
    box.right = std::max(box.right, band.spans.back().right);
  }
  return box;
}

bool CRegion::Contains(std::int32_t x, std::int32_t y) const {
  // Finds the first band that ends below row y. With bands [0, 5) and [8, 10), row 6 finds the
  // second one, and the test against its top then shows that the row lies in the gap.
  const auto band =
      std::upper_bound(bands_.begin(), bands_.end(), y, [](std::int32_t v, const Band& b) { return v < b.bottom; });
  if (band == bands_.end() || y < band->top) {
    return false;
  }
  const auto span = std::upper_bound(band->spans.begin(), band->spans.end(), x,
                                     [](std::int32_t v, const Span& s) { return v < s.right; });
  return span != band->spans.end() && span->left <= x;
}

std::size_t CRegion::GetRectCount() const {
  std::size_t count = 0;
  for (const Band& band : bands_) {
    count += band.spans.size();
  }
  return count;
}

CRegion CRegion::Combine(const CRegion& a, const CRegion& b, Mode mode) {
  std::vector<std::int32_t> ys;
  ys.reserve(2 * (a.bands_.size() + b.bands_.size()));
  for (const CRegion* r : {&a, &b}) {
    for (const Band& band : r->bands_) {
      ys.push_back(band.top);
      ys.push_back(band.bottom);
    }
  }
  std::sort(ys.begin(), ys.end());
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
  // A lasting empty list lets the conditionals below bind a reference in either case, without
  // copying a band's spans.
  static const std::vector<Span> kNone;
  Builder builder;
  std::vector<Span> spans;
  std::size_t ia = 0;
  std::size_t ib = 0;
  for (std::size_t k = 0; k + 1 < ys.size(); ++k) {
    const std::int32_t y0 = ys[k];
    // Bands ending at or above y0 are finished for this strip and all later ones, as with the
    // spans in CombineSpans.
    while (ia < a.bands_.size() && a.bands_[ia].bottom <= y0) {
      ++ia;
    }
    while (ib < b.bands_.size() && b.bands_[ib].bottom <= y0) {
      ++ib;
    }
    const std::vector<Span>& sa = ia < a.bands_.size() && a.bands_[ia].top <= y0 ? a.bands_[ia].spans : kNone;
    const std::vector<Span>& sb = ib < b.bands_.size() && b.bands_[ib].top <= y0 ? b.bands_[ib].spans : kNone;
    CombineSpans(sa, sb, mode, spans);
    // Subtracting rows [4, 6) from rows [0, 10) of the same columns gives strips 0-4, 4-6 and
    // 6-10. The middle one has no spans and AddRows drops it, leaving two bands.
    builder.AddRows(y0, ys[k + 1], spans);
  }
  return builder.Finish();
}

// The result is built apart before it is assigned, so other may be this very region.
CRegion& CRegion::UniteWith(const CRegion& other) {
  if (bands_.empty()) {
    bands_ = other.bands_;
  } else if (!other.bands_.empty()) {
    *this = Combine(*this, other, Mode::kOr);
  }
  return *this;
}

CRegion& CRegion::Subtract(const CRegion& other) {
  if (!bands_.empty() && !other.bands_.empty()) {
    *this = Combine(*this, other, Mode::kDiff);
  }
  return *this;
}

CRegion CRegion::Offset(std::int32_t dx, std::int32_t dy) const {
  CRegion moved(*this);
  for (Band& band : moved.bands_) {
    // The sum is formed in 64 bits because an edge near the end of the 32-bit range plus dy would
    // overflow.
    band.top = ClampToInt32(static_cast<std::int64_t>(band.top) + dy);
    band.bottom = ClampToInt32(static_cast<std::int64_t>(band.bottom) + dy);
    for (Span& span : band.spans) {
      span.left = ClampToInt32(static_cast<std::int64_t>(span.left) + dx);
      span.right = ClampToInt32(static_cast<std::int64_t>(span.right) + dx);
    }
  }
  // Saturation at the ends of the range can squeeze bands or spans to nothing: rebuild to keep the form.
  Builder builder;
  for (Band& band : moved.bands_) {
    builder.AddRows(band.top, band.bottom, band.spans);
  }
  return builder.Finish();
}

CRegion CRegion::Scaled(float sx, float sy) const {
  // Anything but a finite positive factor maps the region onto nothing: zero or negative factors turn its bands
  // inside out, and an infinite one (with 0 x infinity) would spread one of them over the whole plane.
  if (!(sx > 0.0f && sy > 0.0f && std::isfinite(sx) && std::isfinite(sy))) {
    return CRegion{};
  }
  Builder builder;
  std::vector<Span> spans;
  for (const Band& band : bands_) {
    const std::int32_t top = ScaleCoordinate(band.top, sy);
    const std::int32_t bottom = ScaleCoordinate(band.bottom, sy);
    // A thin band can round away: at sy = 0.25 the rows [0, 1) become [0, 0).
    if (top >= bottom) {
      continue;
    }
    spans.clear();
    for (const Span& span : band.spans) {
      // Positive factors keep the order of the ends, but spans may now be empty or touch; AddRows
      // tidies both.
      spans.push_back({ScaleCoordinate(span.left, sx), ScaleCoordinate(span.right, sx)});
    }
    builder.AddRows(top, bottom, spans);
  }
  return builder.Finish();
}

// A pixel stays in inner when it and the pixels w columns to either side and h rows above and
// below it are all in the region. The shifts are taken from the region itself, not from the
// shrinking inner. A 10 x 10 square with w = h = 2 leaves [2, 8) both ways, so the frame is a ring
// two pixels thick.
CRegion CRegion::Frame(std::int32_t w, std::int32_t h) const {
  CRegion inner = Combine(*this, Offset(-w, 0), Mode::kAnd);
  inner = Combine(inner, Offset(w, 0), Mode::kAnd);
  inner = Combine(inner, Offset(0, -h), Mode::kAnd);
  inner = Combine(inner, Offset(0, h), Mode::kAnd);
  return Combine(*this, inner, Mode::kDiff);
}

void CRegion::Builder::AddRow(std::int32_t y, std::vector<Span>& spans) {
  AddRows(y, ClampToInt32(static_cast<std::int64_t>(y) + 1), spans);
}

// Changes the caller's spans in place, so their contents must not be relied on afterwards.
void CRegion::Builder::AddRows(std::int32_t top, std::int32_t bottom, std::vector<Span>& spans) {
  if (top >= bottom) {
    return;
  }
  // Drop empty spans and join touching ones.
  std::size_t kept = 0;
  // Kept spans are packed at the front, never ahead of the one being read: [0, 3), [3, 5), [7, 7),
  // [8, 9) becomes [0, 5), [8, 9).
  for (const Span& span : spans) {
    if (span.left >= span.right) {
      continue;
    }
    if (kept > 0 && spans[kept - 1].right >= span.left) {
      spans[kept - 1].right = std::max(spans[kept - 1].right, span.right);
    } else {
      spans[kept++] = span;
    }
  }
  spans.resize(kept);
  if (spans.empty()) {
    return;
  }
  if (!bands_.empty()) {
    Band& last = bands_.back();
    // Rows already covered by the last band are cut off, which keeps bands disjoint but means that
    // calls must come from the top down.
    top = std::max(top, last.bottom);
    if (top >= bottom) {
      return;
    }
    if (last.bottom == top && last.spans == spans) {
      last.bottom = bottom;
      return;
    }
  }
  bands_.push_back({top, bottom, spans});
}

CRegion CRegion::Builder::Finish() {
  CRegion region;
  region.bands_ = std::move(bands_);
  // A moved-from vector has no promised contents; clearing it lets the builder start again empty.
  bands_.clear();
  return region;
}
