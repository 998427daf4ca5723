/*
 * Splits a rectangle into parts that never overlap: full-width strips above and below the overlap,
 * and side pieces only as tall as the overlap.
 */
#include "10-action/transition/RectPieces.h"

#include <algorithm>

#include "02-base/math/NumberConversion.h"

int SubtractRectPieces(const CRect& a, const CRect& b, CRect out[4]) {
  if (a.IsEmpty()) {
    return 0;
  }
  CRect overlap;
  if (!CRect::Intersect(a, b, overlap)) {
    out[0] = a;
    return 1;
  }
  int count = 0;
  const auto add = [&](const CRect& piece) {
    if (!piece.IsEmpty()) {
      out[count++] = piece;
    }
  };
  add(CRect{a.left, a.top, a.right, overlap.top});
  add(CRect{a.left, overlap.top, overlap.left, overlap.bottom});
  add(CRect{overlap.right, overlap.top, a.right, overlap.bottom});
  add(CRect{a.left, overlap.bottom, a.right, a.bottom});
  return count;
}

// Each edge is summed in 64 bits and clamped on its own, so a move past the int range narrows the
// rectangle.
CRect MoveRect(const CRect& rect, std::int64_t dx, std::int64_t dy) {
  return CRect{ClampToInt32(rect.left + dx), ClampToInt32(rect.top + dy), ClampToInt32(rect.right + dx),
               ClampToInt32(rect.bottom + dy)};
}
