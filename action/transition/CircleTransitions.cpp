// Circle and Hole: a disc centred on an edge or in the middle that shrinks with the picture inside it, or a growing
// disc cut out of the picture. Chords are whole pixels: truncated square roots.
#include <algorithm>
#include <cmath>

#include "action/transition/TransitionFunctions.h"

namespace transitions {

namespace {

// trunc(hypot(a, b)): the distance from the disc's centre to the farthest corner.
std::int64_t Reach(std::int64_t a, std::int64_t b) {
  // Truncation can leave the reach just short of the corner: 400 and 600 give 721.11, so 721.
  return TruncToInt64(std::hypot(static_cast<double>(a), static_cast<double>(b)));
}

// Half the chord of a disc of radius r at distance d from its centre.
std::int64_t HalfChord(std::int64_t r, std::int64_t d) {
  // The distance d may be negative but must not exceed r, or the root is of a negative number; the
  // callers' row limits keep to this. With r 5 and d 2 the root 4.58 becomes 4.
  return TruncToInt64(std::sqrt(static_cast<double>(r * r - d * d)));
}

// The rows of the disc of radius r around row centreY, inside 0..H.
struct RowSpan {
  std::int64_t first;
  std::int64_t end;
};
// The end row is exclusive. Radius 250 around row 300 of 600 gives rows 50 to 549; a radius of 427
// is cut to 0 to 599.
RowSpan DiscRows(const CTransitionContext& c, std::int64_t centreY, std::int64_t r) {
  return RowSpan{std::max<std::int64_t>(0, centreY - r), std::min<std::int64_t>(c.H, centreY + r)};
}

// A row of the picture without its centred chord of width chord.
void DrawOutsideChord(CTransitionContext& c, int i, std::int64_t chord) {
  // The same width is left on both sides: with W 800 and a chord of 500, side is 150 and the right
  // piece starts at 650. A chord as wide as the picture leaves no left part. DrawKept takes left,
  // top, right and bottom edges, DrawClippedPiece a corner with width and height.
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
  // The radius falls from the full reach at progress 0 to 0 at progress 1, where no row is drawn.
  // For 800 by 600 at 0.5 it is 360, so row 0 shows 720 pixels starting at x 40.
  const std::int64_t radius = TruncToInt64((1.0 - r.progress) * Reach(c.W / 2, c.H));
  for (int i = 0; i < std::min<std::int64_t>(c.H, radius); ++i) {
    const std::int64_t chord = 2 * HalfChord(radius, i);
    c.DrawClippedPiece(c.W / 2 - chord / 2, i, chord, 1);
  }
}

void CircleBottom(CTransitionContext& c, const CTransitionRequest& r) {
  if (!c.BeginWipe(r)) {
    return;
  }
  const std::int64_t radius = TruncToInt64((1.0 - r.progress) * Reach(c.W / 2, c.H));
  // The centre lies on row H, just below the picture, so the last row is at distance 1. With H 600
  // and radius 360 the rows are 240 to 599.
  for (std::int64_t i = std::max<std::int64_t>(0, c.H - radius); i < c.H; ++i) {
    const std::int64_t chord = 2 * HalfChord(radius, i - c.H);
    c.DrawClippedPiece(c.W / 2 - chord / 2, i, chord, 1);
  }
}

void CircleLeft(CTransitionContext& c, const CTransitionRequest& r) {
  if (!c.BeginWipe(r)) {
    return;
  }
  // The centre is the middle of the left edge, so the farthest corner is a full width and half a
  // height away: 800 by 600 gives a reach of 854.
  const std::int64_t radius = TruncToInt64((1.0 - r.progress) * Reach(c.W, c.H / 2));
  const RowSpan rows = DiscRows(c, c.H / 2, radius);
  for (std::int64_t i = rows.first; i < rows.end; ++i) {
    c.DrawClippedPiece(0, i, HalfChord(radius, i - c.H / 2), 1);
  }
}

void CircleRight(CTransitionContext& c, const CTransitionRequest& r) {
  if (!c.BeginWipe(r)) {
    return;
  }
  const std::int64_t radius = TruncToInt64((1.0 - r.progress) * Reach(c.W, c.H / 2));
  const RowSpan rows = DiscRows(c, c.H / 2, radius);
  for (std::int64_t i = rows.first; i < rows.end; ++i) {
    const std::int64_t e = HalfChord(radius, i - c.H / 2);
    // The half chord is measured back from the right edge.
    c.DrawClippedPiece(c.W - e, i, e, 1);
  }
}

void CircleCenter(CTransitionContext& c, const CTransitionRequest& r) {
  if (!c.BeginWipe(r)) {
    return;
  }
  // From the middle the corners are nearest: 800 by 600 gives a reach of 500. At progress 0.5 the
  // radius is 250, and row 300 shows 500 pixels from x 150.
  const std::int64_t radius = TruncToInt64((1.0 - r.progress) * Reach(c.W / 2, c.H / 2));
  const RowSpan rows = DiscRows(c, c.H / 2, radius);
  for (std::int64_t i = rows.first; i < rows.end; ++i) {
    const std::int64_t e = HalfChord(radius, i - c.H / 2);
    c.DrawClippedPiece(c.W / 2 - e, i, 2 * e, 1);
  }
}

void HoleTop(CTransitionContext& c, const CTransitionRequest& r) {
  if (!c.BeginWipe(r)) {
    return;
  }
  // Here the radius grows with progress: at 0 there are no disc rows and the final DrawKept draws
  // the whole picture.
  const std::int64_t radius = TruncToInt64(r.progress * Reach(c.W / 2, c.H));
  const std::int64_t discEnd = std::min<std::int64_t>(c.H, radius);
  for (int i = 0; i < discEnd; ++i) {
    DrawOutsideChord(c, i, 2 * HalfChord(radius, i));
  }
  // Rows below the disc stay whole; once the disc reaches the bottom, discEnd equals H and this
  // range is empty.
  c.DrawKept(0, discEnd, c.W, c.H);
}

void HoleBottom(CTransitionContext& c, const CTransitionRequest& r) {
  if (!c.BeginWipe(r)) {
    return;
  }
  const std::int64_t radius = TruncToInt64(r.progress * Reach(c.W / 2, c.H));
  const std::int64_t discStart = std::max<std::int64_t>(0, c.H - radius);
  // Rows above the disc are kept in one piece, and the loop continues at the same row, so none is
  // missed or drawn twice.
  c.DrawKept(0, 0, c.W, discStart);
  for (std::int64_t i = discStart; i < c.H; ++i) {
    DrawOutsideChord(c, static_cast<int>(i), 2 * HalfChord(radius, i - c.H));
  }
}

void HoleLeft(CTransitionContext& c, const CTransitionRequest& r) {
  if (!c.BeginWipe(r)) {
    return;
  }
  const std::int64_t radius = TruncToInt64(r.progress * Reach(c.W, c.H / 2));
  const RowSpan rows = DiscRows(c, c.H / 2, radius);
  c.DrawKept(0, 0, c.W, rows.first);
  for (std::int64_t i = rows.first; i < rows.end; ++i) {
    const std::int64_t e = HalfChord(radius, i - c.H / 2);
    // The disc eats into the row from the left, so one piece from its edge to the right border
    // remains.
    c.DrawClippedPiece(e, i, c.W - e, 1);
  }
  c.DrawKept(0, rows.end, c.W, c.H);
}

void HoleRight(CTransitionContext& c, const CTransitionRequest& r) {
  if (!c.BeginWipe(r)) {
    return;
  }
  const std::int64_t radius = TruncToInt64(r.progress * Reach(c.W, c.H / 2));
  const RowSpan rows = DiscRows(c, c.H / 2, radius);
  c.DrawKept(0, 0, c.W, rows.first);
  for (std::int64_t i = rows.first; i < rows.end; ++i) {
    // Mirror of HoleLeft: the kept part starts at x 0 and ends where the disc begins.
    c.DrawKept(0, i, c.W - HalfChord(radius, i - c.H / 2), i + 1);
  }
  c.DrawKept(0, rows.end, c.W, c.H);
}

void HoleCenter(CTransitionContext& c, const CTransitionRequest& r) {
  if (!c.BeginWipe(r)) {
    return;
  }
  const std::int64_t radius = TruncToInt64(r.progress * Reach(c.W / 2, c.H / 2));
  const RowSpan rows = DiscRows(c, c.H / 2, radius);
  c.DrawKept(0, 0, c.W, rows.first);
  for (std::int64_t i = rows.first; i < rows.end; ++i) {
    // Both sides of the disc remain: at progress 0.5 on 800 by 600, row 300 keeps 0 to 149 and 650
    // to 799.
    DrawOutsideChord(c, static_cast<int>(i), 2 * HalfChord(radius, i - c.H / 2));
  }
  c.DrawKept(0, rows.end, c.W, c.H);
}

}  // namespace transitions
