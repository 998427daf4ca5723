// Turn, Fat, Slim and Tensile: the picture turned about its centre line, its middle widened or narrowed along a
// sine, or its edge smeared out of the drawn area.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "02-base/math/MathConstants.h"
#include "02-base/math/MathTables.h"
#include "03-image/core/PixelBuffer.h"
#include "10-action/transition/TransitionFunctions.h"

namespace transitions {

namespace {

// How far the smeared edge runs past the destination's side.
constexpr std::int64_t kSmearReach = 10000;

// The negated cosine of a turn by x, from the table.
double TurnFactor(double x) { return -CosineOfStep(static_cast<int>(TruncToInt64(4096.0 * x) & 4095)); }

// The drawn line that shows at line i of a side of n lines, or -1.
std::int64_t TurnedLine(int i, int n, double k) {
  const double centre = (n - 1) / 2.0;
  const double e = std::floor(centre + (i - centre) / -k + 0.5);
  return e >= 0.0 && e < n ? static_cast<std::int64_t>(e) : -1;
}

}  // namespace

void TurnH(CTransitionContext& c, const CTransitionRequest& r) {
  if (!c.Begin(r)) {
    return;
  }
  const double k = TurnFactor(r.progress);
  if (k == 0.0) {
    return;
  }
  for (int i = c.visL; i < c.visR; ++i) {
    const std::int64_t e = TurnedLine(i, c.W, k);
    if (e >= 0) {
      c.DrawPiece(c.Column(static_cast<int>(e)), i - e, 0);
    }
  }
}

void TurnV(CTransitionContext& c, const CTransitionRequest& r) {
  if (!c.Begin(r)) {
    return;
  }
  const double k = TurnFactor(r.progress);
  if (k == 0.0) {
    return;
  }
  for (int i = c.visT; i < c.visB; ++i) {
    const std::int64_t e = TurnedLine(i, c.H, k);
    if (e >= 0) {
      c.DrawPiece(c.Row(static_cast<int>(e)), 0, i - e);
    }
  }
}

void FatH(CTransitionContext& c, const CTransitionRequest& r) {
  if (!c.Begin(r)) {
    return;
  }
  for (int i = c.visT; i < c.visB; ++i) {
    c.DrawRowScaled(1.0 + r.progress * TableSin(math::kPi * i / c.H), i);
  }
}

void FatV(CTransitionContext& c, const CTransitionRequest& r) {
  if (!c.Begin(r)) {
    return;
  }
  for (int i = c.visL; i < c.visR; ++i) {
    c.DrawColumnScaled(1.0 + r.progress * TableSin(math::kPi * i / c.W), i);
  }
}

void SlimH(CTransitionContext& c, const CTransitionRequest& r) {
  if (!c.Begin(r)) {
    return;
  }
  for (int i = c.visT; i < c.visB; ++i) {
    c.DrawRowScaled(1.0 - r.progress * TableSin(math::kPi * i / c.H), i);
  }
}

void SlimV(CTransitionContext& c, const CTransitionRequest& r) {
  if (!c.Begin(r)) {
    return;
  }
  for (int i = c.visL; i < c.visR; ++i) {
    c.DrawColumnScaled(1.0 - r.progress * TableSin(math::kPi * i / c.W), i);
  }
}

// The kept part in place, then the picture line at the cut stretched over the rest of the destination.

void TensileRight(CTransitionContext& c, const CTransitionRequest& r) {
  if (!c.BeginWipe(r)) {
    return;
  }
  const std::int64_t b = TruncToInt64((1.0 - r.progress) * c.W);
  c.DrawPiece(MakePiece(0, 0, b, c.H), 0, 0);
  const std::int64_t reach = r.destination->GetWidth();
  c.DrawRectStretched(MakePiece(c.srcL + std::max<std::int64_t>(b, 0), c.srcT,
                                c.srcL + std::min<std::int64_t>(c.W, b + 1), std::int64_t{c.srcT} + c.H),
                      reach - b + kSmearReach, c.H, b, 0);
}

void TensileLeft(CTransitionContext& c, const CTransitionRequest& r) {
  if (!c.BeginWipe(r)) {
    return;
  }
  const std::int64_t b = c.W - TruncToInt64((1.0 - r.progress) * c.W);
  c.DrawPiece(MakePiece(b, 0, c.W, c.H), 0, 0);
  const std::int64_t column = c.srcL + std::max<std::int64_t>(b - 1, 0);
  c.DrawRectStretched(MakePiece(column, c.srcT, column + 1, std::int64_t{c.srcT} + c.H), b + kSmearReach, c.H,
                      -kSmearReach, 0);
}

void TensileDown(CTransitionContext& c, const CTransitionRequest& r) {
  if (!c.BeginWipe(r)) {
    return;
  }
  const std::int64_t b = TruncToInt64((1.0 - r.progress) * c.H);
  c.DrawPiece(MakePiece(0, 0, c.W, b), 0, 0);
  const std::int64_t reach = r.destination->GetHeight();
  c.DrawRectStretched(MakePiece(c.srcL, c.srcT + std::max<std::int64_t>(b, 0), std::int64_t{c.srcL} + c.W,
                                c.srcT + std::min<std::int64_t>(c.H, b + 1)),
                      c.W, reach - b + kSmearReach, 0, b);
}

void TensileUp(CTransitionContext& c, const CTransitionRequest& r) {
  if (!c.BeginWipe(r)) {
    return;
  }
  const std::int64_t b = c.H - TruncToInt64((1.0 - r.progress) * c.H);
  c.DrawPiece(MakePiece(0, b, c.W, c.H), 0, 0);
  const std::int64_t row = c.srcT + std::max<std::int64_t>(b - 1, 0);
  c.DrawRectStretched(MakePiece(c.srcL, row, std::int64_t{c.srcL} + c.W, row + 1), c.W, b + kSmearReach, 0,
                      -kSmearReach);
}

}  // namespace transitions
