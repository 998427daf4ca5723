#pragma once

#include <algorithm>

#include "base/math/CRect.h"

// CRect::Intersect and CRect::Union, inline: the redraw walk, the draw list and the setup of every draw call run them
// several times per node and frame.
namespace fast_rects {

[[gnu::always_inline]] inline bool Overlap(const CRect& a, const CRect& b) {
  return a.left < b.right && a.top < b.bottom && b.left < a.right && b.top < a.bottom;
}

[[gnu::always_inline]] inline bool Intersect(const CRect& a, const CRect& b, CRect& out) {
  if (a.IsEmpty() || b.IsEmpty() || !Overlap(a, b)) {
    out = CRect();
    return false;
  }
  out = CRect{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
              std::min(a.bottom, b.bottom)};
  return true;
}

[[gnu::always_inline]] inline CRect Union(const CRect& a, const CRect& b) {
  if (a.IsEmpty()) {
    return b.IsEmpty() ? CRect() : b;
  }
  if (b.IsEmpty()) {
    return a;
  }
  return CRect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
               std::max(a.bottom, b.bottom)};
}

}  // namespace fast_rects
