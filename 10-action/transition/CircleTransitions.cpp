// Circle and Hole: a disc centred on an edge or in the middle that shrinks with the picture inside it, or a growing
// disc cut out of the picture. Chords are whole pixels: truncated square roots.
#include <algorithm>
#include <cmath>

#include "10-action/transition/TransitionFunctions.h"

namespace transitions {

namespace {

// trunc(hypot(a, b)): the distance from the disc's centre to the farthest corner.
std::int64_t Reach(std::int64_t a, std::int64_t b) {
  return TruncToInt64(std::hypot(static_cast<double>(a), static_cast<double>(b)));
}

// Half the chord of a disc of radius r at distance d from its centre.
std::int64_t HalfChord(std::int64_t r, std::int64_t d) {
  return TruncToInt64(std::sqrt(static_cast<double>(r * r - d * d)));
}

// The rows of the disc of radius r around row centreY, inside 0..H.
struct RowSpan {
  std::int64_t first;
  std::int64_t end;
};
RowSpan DiscRows(const CTransitionContext& c, std::int64_t centreY, std::int64_t r) {
  return RowSpan{std::max<std::int64_t>(0, centreY - r), std::min<std::int64_t>(c.H, centreY + r)};
}

// The disc that stays: drawRow(row, half chord) for each of its rows.
template <class DrawRow>
void KeepDisc(const CTransitionContext& c, std::int64_t centreY, std::int64_t r, DrawRow drawRow) {
  const RowSpan rows = DiscRows(c, centreY, r);
  for (std::int64_t i = rows.first; i < rows.end; ++i) {
    drawRow(i, HalfChord(r, i - centreY));
  }
}

// The picture without the disc: the rows it does not reach whole, and drawRow(row, half chord) for the others.
template <class DrawRow>
void CutDisc(CTransitionContext& c, std::int64_t centreY, std::int64_t r, DrawRow drawRow) {
  const RowSpan rows = DiscRows(c, centreY, r);
  c.DrawKept(0, 0, c.W, rows.first);
  KeepDisc(c, centreY, r, drawRow);
  c.DrawKept(0, rows.end, c.W, c.H);
}

// A row of the picture without its centred chord of width chord.
void DrawOutsideChord(CTransitionContext& c, std::int64_t i, std::int64_t chord) {
  const std::int64_t side = (c.W - chord) / 2;
  if (side > 0) {
    c.DrawKept(0, i, side, i + 1);
  }
  c.DrawClippedPiece((chord + c.W) / 2, i, side, 1);
}

}  // namespace

void CircleTop(CTransitionContext& c, const CTransitionRequest& r) {
  if (!c.BeginWipe(r)) {
    return;
  }
  KeepDisc(c, 0, TruncToInt64((1.0 - r.progress) * Reach(c.W / 2, c.H)),
           [&](std::int64_t i, std::int64_t e) { c.DrawClippedPiece(c.W / 2 - e, i, 2 * e, 1); });
}

void CircleBottom(CTransitionContext& c, const CTransitionRequest& r) {
  if (!c.BeginWipe(r)) {
    return;
  }
  KeepDisc(c, c.H, TruncToInt64((1.0 - r.progress) * Reach(c.W / 2, c.H)),
           [&](std::int64_t i, std::int64_t e) { c.DrawClippedPiece(c.W / 2 - e, i, 2 * e, 1); });
}

void CircleLeft(CTransitionContext& c, const CTransitionRequest& r) {
  if (!c.BeginWipe(r)) {
    return;
  }
  KeepDisc(c, c.H / 2, TruncToInt64((1.0 - r.progress) * Reach(c.W, c.H / 2)),
           [&](std::int64_t i, std::int64_t e) { c.DrawClippedPiece(0, i, e, 1); });
}

void CircleRight(CTransitionContext& c, const CTransitionRequest& r) {
  if (!c.BeginWipe(r)) {
    return;
  }
  KeepDisc(c, c.H / 2, TruncToInt64((1.0 - r.progress) * Reach(c.W, c.H / 2)),
           [&](std::int64_t i, std::int64_t e) { c.DrawClippedPiece(c.W - e, i, e, 1); });
}

void CircleCenter(CTransitionContext& c, const CTransitionRequest& r) {
  if (!c.BeginWipe(r)) {
    return;
  }
  KeepDisc(c, c.H / 2, TruncToInt64((1.0 - r.progress) * Reach(c.W / 2, c.H / 2)),
           [&](std::int64_t i, std::int64_t e) { c.DrawClippedPiece(c.W / 2 - e, i, 2 * e, 1); });
}

void HoleTop(CTransitionContext& c, const CTransitionRequest& r) {
  if (!c.BeginWipe(r)) {
    return;
  }
  CutDisc(c, 0, TruncToInt64(r.progress * Reach(c.W / 2, c.H)),
          [&](std::int64_t i, std::int64_t e) { DrawOutsideChord(c, i, 2 * e); });
}

void HoleBottom(CTransitionContext& c, const CTransitionRequest& r) {
  if (!c.BeginWipe(r)) {
    return;
  }
  CutDisc(c, c.H, TruncToInt64(r.progress * Reach(c.W / 2, c.H)),
          [&](std::int64_t i, std::int64_t e) { DrawOutsideChord(c, i, 2 * e); });
}

void HoleLeft(CTransitionContext& c, const CTransitionRequest& r) {
  if (!c.BeginWipe(r)) {
    return;
  }
  CutDisc(c, c.H / 2, TruncToInt64(r.progress * Reach(c.W, c.H / 2)),
          [&](std::int64_t i, std::int64_t e) { c.DrawClippedPiece(e, i, c.W - e, 1); });
}

void HoleRight(CTransitionContext& c, const CTransitionRequest& r) {
  if (!c.BeginWipe(r)) {
    return;
  }
  CutDisc(c, c.H / 2, TruncToInt64(r.progress * Reach(c.W, c.H / 2)),
          [&](std::int64_t i, std::int64_t e) { c.DrawKept(0, i, c.W - e, i + 1); });
}

void HoleCenter(CTransitionContext& c, const CTransitionRequest& r) {
  if (!c.BeginWipe(r)) {
    return;
  }
  CutDisc(c, c.H / 2, TruncToInt64(r.progress * Reach(c.W / 2, c.H / 2)),
          [&](std::int64_t i, std::int64_t e) { DrawOutsideChord(c, i, 2 * e); });
}

}  // namespace transitions
