// Tereco, Blind and Curtain: the picture cut into alternating lines or 16-pixel slats that retreat or close.
#include <algorithm>

#include "10-action/transition/TransitionFunctions.h"

namespace transitions {

namespace {

// The Blind functions find a line's place in its slat with & 15, so this value and those masks
// must change together.
constexpr int kSlat = 16;

}  // namespace

// The line pairs and quads are counted from the visible band's first line with its low bits cleared (masked to
// 16 bits, which the drawn area's size limit keeps exact).

void TerecoH(CTransitionContext& c, const CTransitionRequest& r) {
  if (!c.BeginWipe(r)) {
    return;
  }
  // Even lines keep their left b pixels and odd lines their right b: with c.W = 100 and progress
  // 0.25, b is 75 and they keep 0..75 and 25..100.
  const std::int64_t b = TruncToInt64((1.0 - r.progress) * c.W);
  for (int i = c.visT & 0xFFFE; i < (c.visB & 0xFFFE) + 2; i += 2) {
    if (b > 0) {
      c.DrawKept(0, i, b, i + 1);
    }
    // The third argument is a width, not a right edge: the piece runs c.W - b pixels past the
    // picture and relies on being clipped.
    c.DrawClippedPiece(c.W - b, i + 1, c.W, 1);
  }
}

void TerecoV(CTransitionContext& c, const CTransitionRequest& r) {
  if (!c.BeginWipe(r)) {
    return;
  }
  const std::int64_t b = TruncToInt64((1.0 - r.progress) * c.H);
  // Starting on an even column ties the pattern to the picture, not to the visible band: visL = 5
  // and visR = 9 give the pairs at 4, 6 and 8.
  for (int i = c.visL & 0xFFFE; i < (c.visR & 0xFFFE) + 2; i += 2) {
    if (b > 0) {
      c.DrawKept(i, 0, i + 1, b);
    }
    c.DrawClippedPiece(i + 1, c.H - b, 1, c.H);
  }
}

void TerecoHDouble(CTransitionContext& c, const CTransitionRequest& r) {
  if (!c.BeginWipe(r)) {
    return;
  }
  const double y = 1.0 - r.progress;
  const std::int64_t b = std::min<std::int64_t>(c.W, TruncToInt64(2.0 * c.W * y));
  const std::int64_t e = y > 0.5 ? std::min<std::int64_t>(c.W, TruncToInt64(2.0 * c.W * (y - 0.5))) : 0;
  for (int i = c.visT & 0xFFFC; i < (c.visB & 0xFFFC) + 4; i += 4) {
    c.DrawKept(0, i, b, i + 1);
    c.DrawKept(c.W - b, i + 2, c.W, i + 3);
    if (e > 0) {
      c.DrawKept(0, i + 1, e, i + 2);
      c.DrawKept(c.W - e, i + 3, c.W, i + 4);
    }
  }
}

void TerecoVDouble(CTransitionContext& c, const CTransitionRequest& r) {
  if (!c.BeginWipe(r)) {
    return;
  }
  const double y = 1.0 - r.progress;
  const std::int64_t b = std::min<std::int64_t>(c.H, TruncToInt64(2.0 * c.H * y));
  const std::int64_t e = y > 0.5 ? std::min<std::int64_t>(c.H, TruncToInt64(2.0 * c.H * (y - 0.5))) : 0;
  // Groups start at a multiple of four, so a column keeps its role in the group wherever the
  // visible band begins.
  for (int i = c.visL & 0xFFFC; i < (c.visR & 0xFFFC) + 4; i += 4) {
    c.DrawKept(i, 0, i + 1, b);
    c.DrawKept(i + 2, c.H - b, i + 3, c.H);
    if (e > 0) {
      c.DrawKept(i + 1, 0, i + 2, e);
      c.DrawKept(i + 3, c.H - e, i + 4, c.H);
    }
  }
}

void BlindLeft(CTransitionContext& c, const CTransitionRequest& r) {
  if (!c.BeginWipe(r)) {
    return;
  }
  // At progress 0.25 k is 12, so columns 0..11 of each slat stay and the slat closes towards its
  // left side.
  const std::int64_t k = TruncToInt64(kSlat * (1.0 - r.progress));
  for (int i = c.visL; i < c.visR; ++i) {
    if ((i & 15) < k) {
      c.DrawPiece(c.Column(i), 0, 0);
    }
  }
}

void BlindRight(CTransitionContext& c, const CTransitionRequest& r) {
  if (!c.BeginWipe(r)) {
    return;
  }
  const std::int64_t k = TruncToInt64(kSlat * r.progress);
  for (int i = c.visL; i < c.visR; ++i) {
    // The comparison is strict: at progress 0.25 k is 4 and columns 5..15 of each slat stay.
    if ((i & 15) > k) {
      c.DrawPiece(c.Column(i), 0, 0);
    }
  }
}

void BlindUp(CTransitionContext& c, const CTransitionRequest& r) {
  if (!c.BeginWipe(r)) {
    return;
  }
  const std::int64_t k = TruncToInt64(kSlat * (1.0 - r.progress));
  for (int i = c.visT; i < c.visB; ++i) {
    if ((i & 15) < k) {
      c.DrawPiece(c.Row(i), 0, 0);
    }
  }
}

void BlindDown(CTransitionContext& c, const CTransitionRequest& r) {
  if (!c.BeginWipe(r)) {
    return;
  }
  const std::int64_t k = TruncToInt64(kSlat * r.progress);
  for (int i = c.visT; i < c.visB; ++i) {
    if ((i & 15) > k) {
      c.DrawPiece(c.Row(i), 0, 0);
    }
  }
}

void BlindSlant(CTransitionContext& c, const CTransitionRequest& r) {
  if (!c.BeginWipe(r)) {
    return;
  }
  const std::int64_t k = TruncToInt64(kSlat * (1.0 - r.progress));
  for (int i = c.visT; i < c.visB; ++i) {
    // Each row starts one pixel further left than the row above, wrapping after 16, which makes
    // the slats diagonal. The start is at or below 0 so that the left edge is covered: row 3 has
    // pieces at -3, 13, 29 and so on.
    for (int start = -(i & 15); start < c.visR; start += kSlat) {
      c.DrawClippedPiece(start, i, k, 1);
    }
  }
}

namespace {

// The slats of a curtain over a side of n lines: slat j (from the named edge) is drawn `width` lines wide.
template <class DrawSlat>
void CloseCurtain(int n, double x, DrawSlat draw) {
  // One more than the whole slats in n, so a partial last slat is counted; when n is a multiple of
  // 16 the last one lies outside the side.
  const std::int64_t slats = (std::int64_t{n} + kSlat) / kSlat;
  // Each slat is one line narrower than the one before. For n = 100 there are 7 slats: at x = 0 c
  // is 23 and all are 16 wide, at 0.5 c is 11 and the widths run 11 down to 5. The loop ends
  // before j reaches c, so a width is at least 1.
  const std::int64_t c = TruncToInt64((kSlat + slats) * (1.0 - x));
  for (std::int64_t j = 0; j < std::min(slats, c); ++j) {
    draw(j, std::min<std::int64_t>(kSlat, c - j));
  }
}

}  // namespace

void CurtainLeft(CTransitionContext& c, const CTransitionRequest& r) {
  if (!c.BeginWipe(r)) {
    return;
  }
  CloseCurtain(c.W, r.progress,
               [&](std::int64_t j, std::int64_t width) { c.DrawKept(kSlat * j, 0, kSlat * j + width, c.H); });
}

void CurtainRight(CTransitionContext& c, const CTransitionRequest& r) {
  if (!c.BeginWipe(r)) {
    return;
  }
  CloseCurtain(c.W, r.progress, [&](std::int64_t j, std::int64_t width) {
    // The last slat can overhang the left edge, hence the clamp: with c.W = 100, slat 6 ends at 4
    // and would start at -12.
    c.DrawKept(std::max<std::int64_t>(0, c.W - kSlat * j - width), 0, c.W - kSlat * j, c.H);
  });
}

void CurtainUp(CTransitionContext& c, const CTransitionRequest& r) {
  if (!c.BeginWipe(r)) {
    return;
  }
  CloseCurtain(c.H, r.progress,
               [&](std::int64_t j, std::int64_t height) { c.DrawKept(0, kSlat * j, c.W, kSlat * j + height); });
}

void CurtainDown(CTransitionContext& c, const CTransitionRequest& r) {
  if (!c.BeginWipe(r)) {
    return;
  }
  CloseCurtain(c.H, r.progress, [&](std::int64_t j, std::int64_t height) {
    c.DrawKept(0, std::max<std::int64_t>(0, c.H - kSlat * j - height), c.W, c.H - kSlat * j);
  });
}

}  // namespace transitions
