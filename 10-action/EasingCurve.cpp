/*
 * Holds the easing formulas and one table that ties each curve to its script name and saved
 * number. The public curves fix the exponent of a shared power shape or use a sine or cosine
 * directly. The lookups by function, number and name scan that table, so a curve without a row
 * there cannot be named or saved.
 */
#include "10-action/EasingCurve.h"

#include <array>
#include <cmath>

#include "02-base/math/MathConstants.h"

namespace {

constexpr double kHalfPi = 1.5707963267948966;

// b^n by square-and-multiply over the bits of n from the lowest.
double Power(double b, unsigned n) {
  // For n = 5, binary 101, the loop multiplies in b and then b^4; n = 0 leaves 1.
  double accumulator = 1.0;
  while (n != 0) {
    if ((n & 1u) != 0) {
      accumulator *= b;
    }
    b *= b;
    n >>= 1;
  }
  return accumulator;
}

double AccPower(double t, int n) {
  // Takes n - 1 products one after another, so an n of 1 or less returns t itself.
  double result = t;
  for (int i = 1; i < n; ++i) {
    result *= t;
  }
  return result;
}

// The accelerating power turned round, so it starts fast and ends slowly: t = 0.5 with n = 2 gives
// 1 - 0.25 = 0.75.
double DecPower(double t, unsigned n) { return 1.0 - Power(1.0 - t, n); }

double AccDecPower(double t, unsigned n) {
  if (t <= 0.5) {
    return 0.5 * Power(2.0 * t, n);
  }
  return 1.0 - 0.5 * Power((1.0 - t) * 2.0, n);
}

// Fast at both ends and slowest in the middle. Each branch raises the distance from the middle,
// which is never negative for t in [0, 1]; a signed distance would lose its sign with an even n.
// With n = 2, t = 0.25 gives 0.375 and t = 0.75 gives 0.625.
double DecAccPower(double t, unsigned n) {
  if (t <= 0.5) {
    return 0.5 - 0.5 * Power((0.5 - t) * 2.0, n);
  }
  return (Power((t - 0.5) * 2.0, n) + 1.0) * 0.5;
}

struct CurveEntry {
  std::string_view name;
  std::int32_t id;
  EasingCurve curve;
};

// The numbers go into saved data, so changing one changes what old data loads. The array size must
// match the rows: a spare entry would have number 0 and a null curve, and GetEasingCurve(0) would
// return null instead of Linear.
constexpr std::array<CurveEntry, 21> kCurves{{
    {"Linear", 100, easing::Linear},   {"AccSin", 200, easing::AccSin},   {"Acc2", 201, easing::Acc2},
    {"Acc3", 202, easing::Acc3},       {"Acc4", 203, easing::Acc4},       {"Acc5", 204, easing::Acc5},
    {"DecSin", 300, easing::DecSin},   {"Dec2", 301, easing::Dec2},       {"Dec3", 302, easing::Dec3},
    {"Dec4", 303, easing::Dec4},       {"Dec5", 304, easing::Dec5},       {"AccSig", 400, easing::AccSig},
    {"AccDec2", 401, easing::AccDec2}, {"AccDec3", 402, easing::AccDec3}, {"AccDec4", 403, easing::AccDec4},
    {"AccDec5", 404, easing::AccDec5}, {"DecSig", 500, easing::DecSig},   {"DecAcc2", 501, easing::DecAcc2},
    {"DecAcc3", 502, easing::DecAcc3}, {"DecAcc4", 503, easing::DecAcc4}, {"DecAcc5", 504, easing::DecAcc5},
}};

const CurveEntry* FindEntry(EasingCurve curve) {
  for (const CurveEntry& entry : kCurves) {
    if (entry.curve == curve) {
      return &entry;
    }
  }
  return nullptr;
}

}  // namespace

namespace easing {
double Linear(double t) { return t; }
double AccSin(double t) { return 1.0 - std::cos(t * kHalfPi); }
double Acc2(double t) { return AccPower(t, 2); }
double Acc3(double t) { return AccPower(t, 3); }
double Acc4(double t) { return AccPower(t, 4); }
double Acc5(double t) { return AccPower(t, 5); }
double DecSin(double t) { return std::sin(t * kHalfPi); }
double Dec2(double t) { return DecPower(t, 2); }
double Dec3(double t) { return DecPower(t, 3); }
double Dec4(double t) { return DecPower(t, 4); }
double Dec5(double t) { return DecPower(t, 5); }
double AccSig(double t) { return 0.5 - std::cos(t * math::kPi) * 0.5; }
double AccDec2(double t) { return AccDecPower(t, 2); }
double AccDec3(double t) { return AccDecPower(t, 3); }
double AccDec4(double t) { return AccDecPower(t, 4); }
double AccDec5(double t) { return AccDecPower(t, 5); }
double DecSig(double t) {
  const double s = std::sin(t * math::kPi) * 0.5;
  // The sine falls again after the middle, so the second half is mirrored to keep rising: t = 0.25
  // gives about 0.354 and t = 0.75 about 0.646.
  return t <= 0.5 ? s : 1.0 - s;
}
double DecAcc2(double t) { return DecAccPower(t, 2); }
double DecAcc3(double t) { return DecAccPower(t, 3); }
double DecAcc4(double t) { return DecAccPower(t, 4); }
double DecAcc5(double t) { return DecAccPower(t, 5); }
}  // namespace easing

std::string GetEasingName(EasingCurve curve) {
  if (curve == nullptr) {
    return "Linear";
  }
  const CurveEntry* entry = FindEntry(curve);
  return entry != nullptr ? std::string(entry->name) : std::string();
}

std::int32_t GetEasingId(EasingCurve curve) {
  const CurveEntry* entry = curve != nullptr ? FindEntry(curve) : nullptr;
  return entry != nullptr ? entry->id : 0;
}

EasingCurve GetEasingCurve(std::int32_t id) {
  for (const CurveEntry& entry : kCurves) {
    if (entry.id == id) {
      return entry.curve;
    }
  }
  return easing::Linear;
}

EasingCurve FindEasingCurve(std::string_view name) {
  for (const CurveEntry& entry : kCurves) {
    if (entry.name == name) {
      return entry.curve;
    }
  }
  // Null stands for Linear elsewhere, so a caller that wants to reject unknown names must test the
  // result before passing it on.
  return nullptr;
}
