// Linear, Rect and Box: the picture cut along a straight or diagonal edge, kept in a shrinking square, or cut by a
// growing square hole.
#include <algorithm>
#include <cmath>

#include "10-action/transition/TransitionFunctions.h"

namespace transitions {

namespace {

// The diagonal edge: the kept part of row i is e(i) = trunc(i s + o) pixels wide.
struct Diagonal {
  double s;
  double o;
  std::int64_t At(int i) const { return TruncToInt64(i * s + o); }
};

// The kept width falls by W / max(W, H) from one row to the next, and the offset shrinks to 0 as x
// goes to 1. With W = 200, H = 100 and x = 0 the offset is 300, so even row 99 gets 201 pixels and
// the picture is whole; at x = 0.5 the offset is 150, row 0 keeps 150 pixels and row 99 keeps 51.
// n is a double, so the divisions do not truncate.
Diagonal MakeDiagonal(const CTransitionContext& c, double x) {
  const double n = std::max(c.W, c.H);
  return Diagonal{-c.W / n, (static_cast<double>(c.W) * c.W / n + c.H) * (1.0 - x)};
}

// The side of the square that stays: trunc((1 - x) max(W, H)).
std::int64_t KeptSide(const CTransitionContext& c, double x) { return TruncToInt64((1.0 - x) * std::max(c.W, c.H)); }

// The side of the square hole: trunc(trunc(hypot(a, b)) x).
std::int64_t HoleSide(double a, double b, double x) {
  // The diagonal is truncated before it is scaled: for 100 and 50 the length 111.8 becomes 111,
  // and at x = 0.5 the side is 55. For whole numbers a and b the truncated diagonal is no smaller
  // than either of them, so at x = 1 the hole reaches past both.
  return TruncToInt64(static_cast<double>(TruncToInt64(std::hypot(a, b))) * x);
}

}  // namespace

void LinearUp(CTransitionContext& c, const CTransitionRequest& r) {
  if (!c.BeginWipe(r)) {
    return;
  }
  // DrawKept takes four edges (left, top, right, bottom), whereas DrawClippedPiece takes a corner
  // and a size. With H = 100 and progress 0.25, rows 0 to 74 stay.
  c.DrawKept(0, 0, c.W, c.H - TruncToInt64(c.H * r.progress));
}

void LinearDown(CTransitionContext& c, const CTransitionRequest& r) {
  if (!c.BeginWipe(r)) {
    return;
  }
  const std::int64_t cut = TruncToInt64(c.H * r.progress);
  c.DrawClippedPiece(0, cut, c.W, c.H - cut);
}

void LinearLeft(CTransitionContext& c, const CTransitionRequest& r) {
  if (!c.BeginWipe(r)) {
    return;
  }
  c.DrawKept(0, 0, c.W - TruncToInt64(c.W * r.progress), c.H);
}

void LinearRight(CTransitionContext& c, const CTransitionRequest& r) {
  if (!c.BeginWipe(r)) {
    return;
  }
  const std::int64_t cut = TruncToInt64(c.W * r.progress);
  c.DrawClippedPiece(cut, 0, c.W - cut, c.H);
}

void LinearTopLeft(CTransitionContext& c, const CTransitionRequest& r) {
  if (!c.BeginWipe(r)) {
    return;
  }
  const Diagonal edge = MakeDiagonal(c, r.progress);
  for (int i = c.visT; i < c.visB; ++i) {
    const std::int64_t e = edge.At(i);
    // Toward the end the lower rows get a width of 0 or less; they are skipped.
    if (e > 0) {
      c.DrawKept(0, i, e, i + 1);
    }
  }
}

void LinearTopRight(CTransitionContext& c, const CTransitionRequest& r) {
  if (!c.BeginWipe(r)) {
    return;
  }
  const Diagonal edge = MakeDiagonal(c, r.progress);
  for (int i = c.visT; i < c.visB; ++i) {
    const std::int64_t e = edge.At(i);
    // The width can exceed W, which puts the left edge below 0, or turn negative toward the end;
    // both cases are left to DrawClippedPiece.
    c.DrawClippedPiece(c.W - e, i, e, 1);
  }
}

void LinearBottomLeft(CTransitionContext& c, const CTransitionRequest& r) {
  if (!c.BeginWipe(r)) {
    return;
  }
  const Diagonal edge = MakeDiagonal(c, r.progress);
  // Here i counts from the bottom row upward, so visT and visB, which count from the top, do not
  // fit it and the loop runs over the full height.
  for (int i = 0; i < c.H; ++i) {
    const std::int64_t e = edge.At(i);
    if (e > 0) {
      c.DrawKept(0, c.H - 1 - i, e, c.H - i);
    }
  }
}

void LinearBottomRight(CTransitionContext& c, const CTransitionRequest& r) {
  if (!c.BeginWipe(r)) {
    return;
  }
  const Diagonal edge = MakeDiagonal(c, r.progress);
  for (int i = 0; i < c.H; ++i) {
    const std::int64_t e = edge.At(i);
    c.DrawClippedPiece(c.W - e, c.H - 1 - i, e, 1);
  }
}

void RectCenter(CTransitionContext& c, const CTransitionRequest& r) {
  if (!c.BeginWipe(r)) {
    return;
  }
  const std::int64_t side = KeptSide(c, r.progress);
  // The square may stand out of the picture: for 200 x 100 at progress 0.25 the side is 150 and
  // the top is -25.
  c.DrawClippedPiece(c.W / 2 - side / 2, c.H / 2 - side / 2, side, side);
}

void RectTopLeft(CTransitionContext& c, const CTransitionRequest& r) {
  if (!c.BeginWipe(r)) {
    return;
  }
  const std::int64_t side = KeptSide(c, r.progress);
  c.DrawKept(0, 0, side, side);
}

void RectTopRight(CTransitionContext& c, const CTransitionRequest& r) {
  if (!c.BeginWipe(r)) {
    return;
  }
  const std::int64_t side = KeptSide(c, r.progress);
  c.DrawClippedPiece(c.W - side, 0, side, side);
}

void RectBottomLeft(CTransitionContext& c, const CTransitionRequest& r) {
  if (!c.BeginWipe(r)) {
    return;
  }
  const std::int64_t side = KeptSide(c, r.progress);
  c.DrawClippedPiece(0, c.H - side, side, side);
}

void RectBottomRight(CTransitionContext& c, const CTransitionRequest& r) {
  if (!c.BeginWipe(r)) {
    return;
  }
  const std::int64_t side = KeptSide(c, r.progress);
  c.DrawClippedPiece(c.W - side, c.H - side, side, side);
}

void BoxCenter(CTransitionContext& c, const CTransitionRequest& r) {
  if (!c.BeginWipe(r)) {
    return;
  }
  const std::int64_t halfW = c.W / 2;
  const std::int64_t halfH = c.H / 2;
  // b is half the side of the hole, measured from the centre. For 200 x 100 at progress 0.5 it is
  // 55: e becomes -5, nothing is left above the hole, and the strips beside it are 45 wide.
  const std::int64_t b = HoleSide(static_cast<double>(halfW), static_cast<double>(halfH), r.progress);
  const std::int64_t e = halfH - b;
  if (c.W > 0 && e > 0) {
    c.DrawKept(0, 0, c.W, e);
  }
  c.DrawClippedPiece(0, e, halfW - b, 2 * b);
  c.DrawClippedPiece(halfW + b, e, halfW - b, 2 * b);
  c.DrawClippedPiece(0, b + halfH, c.W, e);
}

void BoxTopLeft(CTransitionContext& c, const CTransitionRequest& r) {
  if (!c.BeginWipe(r)) {
    return;
  }
  const std::int64_t b = HoleSide(c.W, c.H, r.progress);
  // First the strip beside the hole, then the full rows below it. For 200 x 100 at progress 0.5
  // the hole is 111: the strip is 89 wide and no rows are left below.
  c.DrawClippedPiece(b, 0, c.W - b, b);
  c.DrawClippedPiece(0, b, c.W, c.H - b);
}

void BoxTopRight(CTransitionContext& c, const CTransitionRequest& r) {
  if (!c.BeginWipe(r)) {
    return;
  }
  const std::int64_t b = HoleSide(c.W, c.H, r.progress);
  c.DrawKept(0, 0, c.W - b, b);
  c.DrawClippedPiece(0, b, c.W, c.H - b);
}

void BoxBottomLeft(CTransitionContext& c, const CTransitionRequest& r) {
  if (!c.BeginWipe(r)) {
    return;
  }
  const std::int64_t b = HoleSide(c.W, c.H, r.progress);
  c.DrawKept(0, 0, c.W, c.H - b);
  c.DrawClippedPiece(b, c.H - b, c.W - b, b);
}

void BoxBottomRight(CTransitionContext& c, const CTransitionRequest& r) {
  if (!c.BeginWipe(r)) {
    return;
  }
  const std::int64_t b = HoleSide(c.W, c.H, r.progress);
  c.DrawKept(0, 0, c.W, c.H - b);
  c.DrawClippedPiece(0, c.H - b, c.W - b, b);
}

}  // namespace transitions
