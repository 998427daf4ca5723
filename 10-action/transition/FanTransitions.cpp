// Fan: clock wipes. A ray from a pivot turns clockwise and takes away what it has passed. The ray crosses a row at
// distance r from the pivot's row at the column pivotX + trunc(r c), c = cot(theta) from the sine table; the
// progress is taken in thousandths, t = floor(1000 x + 0.5), and the quarter turns are drawn without the ray.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "02-base/math/MathConstants.h"
#include "10-action/transition/TransitionFunctions.h"

namespace transitions {

namespace {

struct Fan {
  CTransitionContext& c;
  std::int64_t a;  // W div 2
  std::int64_t b;  // H div 2
  int t;           // thousandths of the turn
  double cot;

  Fan(CTransitionContext& context, double x, double theta)
      : c(context),
        a(context.W / 2),
        b(context.H / 2),
        t(static_cast<int>(std::floor(1000.0 * x + 0.5))),
        cot(TableCos(theta) / TableSin(theta)) {}

  // trunc(r c): where the ray crosses the row at distance r.
  std::int64_t Cross(std::int64_t r) const { return TruncToInt64(static_cast<double>(r) * cot); }
  // The top-left quarter (0, 0, a, b).
  void TopLeftQuarter() const { c.DrawKept(0, 0, a, b); }
  // A row piece of height 1, cut to the drawn area.
  void RowPiece(std::int64_t x, std::int64_t i, std::int64_t w) const { c.DrawClippedPiece(x, i, w, 1); }
  // The rows above the pivot right of the ray, between it and the right edge of a 2a wide area.
  void RightOfRayAbove() const {
    for (std::int64_t i = 0; i < b; ++i) {
      const std::int64_t x = Cross(b - i);
      RowPiece(a + x, i, a - x);
    }
  }
  // The rows above the pivot left of the ray, back to the pivot's column.
  void LeftOfRayAbove() const {
    for (std::int64_t i = 0; i < b; ++i) {
      const std::int64_t h = std::min(a, Cross(-(b - i)));
      RowPiece(a - h, i, h);
    }
  }
  // The rows from the pivot down, from the pivot's column to the ray.
  void RightOfPivotBelow() const {
    for (std::int64_t i = b; i < c.H; ++i) {
      RowPiece(a, i, Cross(b - i));
    }
  }
};

}  // namespace

void FanCenter(CTransitionContext& c, const CTransitionRequest& r) {
  if (!c.BeginWipe(r)) {
    return;
  }
  const Fan f(c, r.progress, math::kPi / 2 - 2 * math::kPi * r.progress);
  if (f.t < 250) {
    f.TopLeftQuarter();
    c.DrawClippedPiece(0, f.b, c.W, f.b);
    f.RightOfRayAbove();
  } else if (f.t == 250) {
    f.TopLeftQuarter();
    c.DrawClippedPiece(0, f.b, c.W, f.b);
  } else if (f.t < 500) {
    c.DrawKept(0, 0, f.a, c.H);
    f.RightOfPivotBelow();
  } else if (f.t == 500) {
    c.DrawKept(0, 0, f.a, c.H);
  } else if (f.t < 750) {
    f.TopLeftQuarter();
    for (std::int64_t i = f.b; i < c.H; ++i) {
      f.RowPiece(0, i, f.a + f.Cross(f.b - i));
    }
  } else if (f.t == 750) {
    f.TopLeftQuarter();
  } else {
    f.LeftOfRayAbove();
  }
}

void FanCenterDouble(CTransitionContext& c, const CTransitionRequest& r) {
  if (!c.BeginWipe(r)) {
    return;
  }
  const Fan f(c, r.progress, math::kPi / 2 - math::kPi * r.progress);
  if (f.t < 500) {
    f.TopLeftQuarter();
    c.DrawClippedPiece(f.a, f.b, f.a, f.b);
    f.RightOfRayAbove();
    for (std::int64_t i = f.b; i < c.H; ++i) {
      c.DrawKept(0, i, f.a + f.Cross(f.b - i), i + 1);
    }
  } else if (f.t == 500) {
    f.TopLeftQuarter();
    c.DrawClippedPiece(f.a, f.b, f.a, f.b);
  } else {
    f.RightOfPivotBelow();
    f.LeftOfRayAbove();
  }
}

void FanLeft(CTransitionContext& c, const CTransitionRequest& r) {
  if (!c.BeginWipe(r)) {
    return;
  }
  const Fan f(c, r.progress, math::kPi / 2 - math::kPi * r.progress);
  if (f.t < 500) {
    c.DrawClippedPiece(0, f.b, c.W, f.b);
    for (std::int64_t i = 0; i < f.b; ++i) {
      const std::int64_t x = f.Cross(f.b - i);
      f.RowPiece(x, i, c.W - x);
    }
  } else if (f.t == 500) {
    c.DrawClippedPiece(0, f.b, c.W, f.b);
  } else {
    for (std::int64_t i = f.b; i < c.H; ++i) {
      c.DrawKept(0, i, f.Cross(f.b - i), i + 1);
    }
  }
}

void FanRight(CTransitionContext& c, const CTransitionRequest& r) {
  if (!c.BeginWipe(r)) {
    return;
  }
  const Fan f(c, r.progress, math::kPi / 2 - math::kPi * r.progress);
  if (f.t < 500) {
    c.DrawKept(0, 0, c.W, f.b);
    for (std::int64_t i = f.b; i < c.H; ++i) {
      c.DrawKept(0, i, c.W + f.Cross(f.b - i), i + 1);
    }
  } else if (f.t == 500) {
    c.DrawKept(0, 0, c.W, f.b);
  } else {
    for (std::int64_t i = 0; i < f.b; ++i) {
      const std::int64_t h = std::min<std::int64_t>(c.W, f.Cross(-(f.b - i)));
      f.RowPiece(c.W - h, i, h);
    }
  }
}

void FanTop(CTransitionContext& c, const CTransitionRequest& r) {
  if (!c.BeginWipe(r)) {
    return;
  }
  const Fan f(c, r.progress, math::kPi * r.progress);
  if (f.t == 0) {
    c.DrawKept(0, 0, c.W, c.H);
  } else if (f.t < 500) {
    c.DrawKept(0, 0, f.a, c.H);
    for (std::int64_t i = 0; i < c.H; ++i) {
      f.RowPiece(f.a, i, std::min(f.a, f.Cross(i)));
    }
  } else if (f.t < 1000) {
    for (std::int64_t i = 0; i < c.H; ++i) {
      f.RowPiece(0, i, f.a + f.Cross(i));
    }
  }
}

void FanBottom(CTransitionContext& c, const CTransitionRequest& r) {
  if (!c.BeginWipe(r)) {
    return;
  }
  const Fan f(c, r.progress, math::kPi * r.progress);
  if (f.t == 0) {
    c.DrawKept(0, 0, c.W, c.H);
  } else if (f.t < 500) {
    c.DrawClippedPiece(f.a, 0, f.a, c.H);
    for (std::int64_t i = 0; i < c.H; ++i) {
      std::int64_t h = f.Cross(c.H - i);
      if (f.a - h < 0) {
        h = f.a;
      }
      f.RowPiece(f.a - h, i, h);
    }
  } else if (f.t < 1000) {
    for (std::int64_t i = 0; i < c.H; ++i) {
      const std::int64_t h = f.Cross(-(c.H - i));
      f.RowPiece(f.a + h, i, f.a - h);
    }
  }
}

}  // namespace transitions
