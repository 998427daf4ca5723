#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// An easing curve maps the fraction of a timed action's time in [0, 1] to the fraction of its way, with f(0) = 0
// and f(1) = 1. Scripts name the curves; saved data stores them by number. A null curve means Linear.
using EasingCurve = double (*)(double t);

namespace easing {
double Linear(double t);
double AccSin(double t);
double Acc2(double t);
double Acc3(double t);
double Acc4(double t);
double Acc5(double t);
double DecSin(double t);
double Dec2(double t);
double Dec3(double t);
double Dec4(double t);
double Dec5(double t);
double AccSig(double t);
double AccDec2(double t);
double AccDec3(double t);
double AccDec4(double t);
double AccDec5(double t);
double DecSig(double t);
double DecAcc2(double t);
double DecAcc3(double t);
double DecAcc4(double t);
double DecAcc5(double t);
}  // namespace easing

// "Linear" for null and Linear, the curve's own name for the others, "" for a function that is no curve.
std::string GetEasingName(EasingCurve curve);
// The curve's number (100 Linear ... 504 DecAcc5); 0 for null and for a function that is no curve.
std::int32_t GetEasingId(EasingCurve curve);
// The curve of the number; Linear for any other number, 0 included.
EasingCurve GetEasingCurve(std::int32_t id);
// The curve of the name (exact, case-sensitive); null when no curve has that name.
EasingCurve FindEasingCurve(std::string_view name);
