/*
 * Floors a local point to its pixel and runs the shared area test on it, so -0.5 becomes -1 and
 * misses the rectangle.
 */
#include "09-scene/control/HitArea.h"

#include <cmath>

#include "02-base/math/CRect.h"
#include "09-scene/node/AreaHitTest.h"
#include "09-scene/node/CNodeBase.h"

bool HitAreaContains(std::int32_t hitMode, std::int32_t width, std::int32_t height, double x, double y) {
  x = std::floor(x);
  y = std::floor(y);
  const CRectF area{0.0, 0.0, static_cast<double>(width), static_cast<double>(height)};
  // A kAskPixel answer counts as a hit, as there is no picture here to ask.
  return TestAreaHit(hitMode, false, area, x, y) != AreaHit::kMiss;
}
