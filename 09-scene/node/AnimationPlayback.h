#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

#include "02-base/math/CRect.h"
#include "03-image/core/Transform2D.h"

class CPixelBuffer;

// Arithmetic shared by the two animation nodes.
namespace animation {

inline constexpr std::uint32_t kEndless = std::numeric_limits<std::uint32_t>::max();

// An interval the nodes can step through: positive and finite. Definitions may give others (fps 0, a negative
// interval); the node then stays on its first frame.
inline bool IsSteppable(double interval) { return interval > 0.0 && std::isfinite(interval); }

// trunc(value) as unsigned, held in range.
inline std::uint32_t TruncUnsigned(double value) {
  if (!(value > 0.0)) {
    return 0;
  }
  return value >= 4294967295.0 ? kEndless : static_cast<std::uint32_t>(value);
}

// The length of the whole sequence: trunc(interval x frames).
inline std::uint32_t SequenceLength(double interval, std::size_t frames) {
  return IsSteppable(interval) ? TruncUnsigned(interval * static_cast<double>(frames)) : 0;
}

// The wait answers of a sequence: a looping one never ends; a running one until its length.
inline bool IsSequenceActing(bool loop, bool finished, double elapsed, std::uint32_t length) {
  return loop || (!finished && elapsed < length);
}
inline std::uint32_t SequenceRestTime(bool loop, bool finished, double elapsed, std::uint32_t length) {
  if (loop) {
    return kEndless;
  }
  return !finished && elapsed < length ? TruncUnsigned(length - elapsed) : 0;
}

// (translation by (-ox, -oy)) then the paint matrix: the frame's origin lands on the node's origin.
inline CTransform2D OriginShifted(const CTransform2D& paint, std::int32_t ox, std::int32_t oy) {
  CTransform2D shift;
  shift.m20 = -ox;
  shift.m21 = -oy;
  CTransform2D result = paint;
  result.Compose(shift);
  return result;
}

// The hit test of a frame picture drawn over the draw rectangle (the picture's place around the node's origin), the
// point already in the node's own pixels (TakeLocalHitPoint): "Rect" and "Ellipse" test the rectangle, "Detail"
// (or force) the picture's alpha there, mirrored by the flips.
bool HitTestFrame(const CTransform2D& transform, const CRect& draw, const CPixelBuffer* picture, bool flipH, bool flipV,
                  std::int32_t hitMode, bool force, double x, double y);

}  // namespace animation
