#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

// How a line node joins its points: the shape of each piece and which points each piece takes, by shape
// (1 "Point", 2 "Linear", 3 "Hermite", 4 "Bezier", 5 "BSpline") and connection (1 "Normal", 2 "Loop", 3 "Break").
// Every piece visits with the indices of its points: one for a point, two for a straight segment, four for a curve
// (Hermite: position, tangent point, next position, next tangent point; Bezier: start, two controls, end; BSpline:
// four control points). Unknown shapes and connections give no pieces.
namespace line_segments {

inline constexpr std::int32_t kPoint = 1;
inline constexpr std::int32_t kLinear = 2;
inline constexpr std::int32_t kHermite = 3;
inline constexpr std::int32_t kBezier = 4;
inline constexpr std::int32_t kBSpline = 5;
inline constexpr std::int32_t kNormal = 1;
inline constexpr std::int32_t kLoop = 2;
inline constexpr std::int32_t kBreak = 3;

using Indices = std::array<int, 4>;

// A clamped B-spline over the points first .. first + count - 1: count + 1 pieces, so that the curve runs from the
// first point to the last.
template <class Visit>
void ClampedBSpline(int first, int count, Visit& visit) {
  const auto at = [&](int j) { return first + std::clamp(j, 0, count - 1); };
  for (int j = 0; j <= count; ++j) {
    visit(4, Indices{at(j - 2), at(j - 1), at(j), at(j + 1)});
  }
}

template <class Visit>
void ForEach(std::int32_t shape, std::int32_t connect, int n, Visit visit) {
  if (n <= 0 || connect < kNormal || connect > kBreak) {
    return;
  }
  switch (shape) {
    case kPoint:
      for (int i = 0; i < n; ++i) {
        visit(1, Indices{i, 0, 0, 0});
      }
      return;
    case kLinear:
      if (n < 2) {
        return;
      }
      if (connect == kBreak) {
        for (int i = 0; i + 1 < n; i += 2) {
          visit(2, Indices{i, i + 1, 0, 0});
        }
        return;
      }
      for (int i = 0; i + 1 < n; ++i) {
        visit(2, Indices{i, i + 1, 0, 0});
      }
      if (connect == kLoop) {
        visit(2, Indices{n - 1, 0, 0, 0});
      }
      return;
    case kHermite:
      if (connect == kBreak) {
        for (int k = 0; k < n / 4; ++k) {
          visit(4, Indices{4 * k, 4 * k + 1, 4 * k + 2, 4 * k + 3});
        }
        return;
      }
      if (n < (connect == kLoop ? 2 : 4)) {
        return;
      }
      if (n >= 4) {
        for (int k = 0; k < (n - 2) / 2; ++k) {
          visit(4, Indices{2 * k, 2 * k + 1, 2 * k + 2, 2 * k + 3});
        }
      }
      if (connect == kLoop) {
        const int last = 2 * (n / 2 - 1);
        visit(4, Indices{last, last + 1, 0, 1});
      }
      return;
    case kBezier:
      if (connect == kBreak) {
        for (int k = 0; k < n / 4; ++k) {
          visit(4, Indices{4 * k, 4 * k + 1, 4 * k + 2, 4 * k + 3});
        }
        return;
      }
      if (connect == kNormal) {
        if (n >= 4) {
          for (int k = 0; k < (n - 1) / 3; ++k) {
            visit(4, Indices{3 * k, 3 * k + 1, 3 * k + 2, 3 * k + 3});
          }
        }
        return;
      }
      if (n >= 3) {
        const int shared = n >= 6 ? (n - 3) / 3 : 0;
        for (int k = 0; k < shared; ++k) {
          visit(4, Indices{3 * k, 3 * k + 1, 3 * k + 2, 3 * k + 3});
        }
        const int d = 3 * shared;
        visit(4, Indices{d, d + 1, d + 2, 0});
      }
      return;
    case kBSpline:
      if (connect == kNormal) {
        ClampedBSpline(0, n, visit);
      } else if (connect == kLoop) {
        for (int s = 0; s < n; ++s) {
          visit(4, Indices{s, (s + 1) % n, (s + 2) % n, (s + 3) % n});
        }
      } else {
        for (int first = 0; first < n; first += 4) {
          ClampedBSpline(first, std::min(4, n - first), visit);
        }
      }
      return;
    default:
      return;
  }
}

}  // namespace line_segments
