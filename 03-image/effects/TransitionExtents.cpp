#include "03-image/effects/TransitionExtents.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "02-base/math/MathTables.h"
#include "02-base/math/NumberConversion.h"

namespace {

int Ceil(double v) { return SaturateToInt32(std::ceil(v)); }

int RoundHalfUp(double v) { return SaturateToInt32(std::floor(v + 0.5)); }

// Cosine of p turns through the shared sine table.
double CosineOfTurns(double p) { return CosineOfStep(SaturateToInt32(p * kSineSteps) & (kSineSteps - 1)); }

void Set(CRect& out, std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom) {
  out = CRect{ClampToInt32(left), ClampToInt32(top), ClampToInt32(right), ClampToInt32(bottom)};
}

// Grown by b on the left and right.
void GrowH(CRect& out, int w, int h, int b) { Set(out, -std::int64_t{b}, 0, std::int64_t{w} + b, h); }
// Grown by b above and below.
void GrowV(CRect& out, int w, int h, int b) { Set(out, 0, -std::int64_t{b}, w, std::int64_t{h} + b); }

// The pair c - d, c + d of a turning side, rounded, in order.
void TurnSpan(int size, double p, std::int32_t& low, std::int32_t& high) {
  const double c = size * 0.5;
  const double d = c * CosineOfTurns(p);
  const int a = RoundHalfUp(c + d);
  const int b = RoundHalfUp(c - d);
  low = std::min(a, b);
  high = std::max(a, b);
}

}  // namespace

void ExtentTurnH(CRect& out, int w, int h, double p) {
  TurnSpan(w, p, out.left, out.right);
  out.top = std::min(0, h);
  out.bottom = std::max(0, h);
}

void ExtentTurnV(CRect& out, int w, int h, double p) {
  TurnSpan(h, p, out.top, out.bottom);
  out.left = std::min(0, w);
  out.right = std::max(0, w);
}

void ExtentShakeHLine(CRect& out, int w, int h, double p) { GrowH(out, w, h, Ceil((p * 64 + 1) * 0.5)); }

void ExtentShakeVLine(CRect& out, int w, int h, double p) { GrowV(out, w, h, Ceil((p * 64 + 1) * 0.5)); }

void ExtentShakeRect(CRect& out, int w, int h, double p) {
  const std::int64_t b = Ceil(p * 15);
  Set(out, -b, -b, w + b, h + b);
}

void ExtentScratchV(CRect& out, int w, int h, double) { GrowH(out, w, h, Ceil(w * 0.25)); }

// ScratchLeft moves its columns by up to a quarter of the width, ScratchRight by up to a quarter of the height.
void ExtentScratchH(CRect& out, int w, int h, double) { GrowV(out, w, h, Ceil(std::max(w, h) * 0.25)); }

void ExtentFatH(CRect& out, int w, int h, double p) { GrowH(out, w, h, Ceil(w * p * 0.5)); }

void ExtentFatV(CRect& out, int w, int h, double p) { GrowV(out, w, h, Ceil(h * p * 0.5)); }

void ExtentSame(CRect& out, int w, int h, double) { out = CRect{0, 0, w, h}; }

void ExtentWave(CRect& out, int w, int h, double p) { GrowH(out, w, h, Ceil(p * 255)); }

void ExtentTensileLeft(CRect& out, int w, int h, double) { out = CRect{-32768, 0, w, h}; }

void ExtentTensileRight(CRect& out, int, int h, double p) { out = p == 1.0 ? CRect{} : CRect{0, 0, 32767, h}; }

void ExtentTensileDown(CRect& out, int w, int, double p) { out = p == 1.0 ? CRect{} : CRect{0, 0, w, 32767}; }

void ExtentTensileUp(CRect& out, int w, int h, double p) { out = p == 1.0 ? CRect{} : CRect{0, -32768, w, h}; }
