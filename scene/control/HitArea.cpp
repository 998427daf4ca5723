/*
 * Tests a point, given in the area's own coordinates, against a rectangle or ellipse that starts
 * at 0, 0; unlisted modes miss.
 */
#include "scene/control/HitArea.h"

#include <cmath>

#include "base/math/CRect.h"
#include "scene/node/CNodeBase.h"

bool HitAreaContains(std::int32_t hitMode, std::int32_t width, std::int32_t height, double x, double y) {
  // Rounding down keeps -0.5 outside as -1, where truncation would give 0 and hit.
  x = std::floor(x);
  y = std::floor(y);
  const CRectF area{0.0, 0.0, static_cast<double>(width), static_cast<double>(height)};
  switch (hitMode) {
    case CNodeBase::kHitRect:
    case CNodeBase::kHitDetail:
      return x >= 0.0 && y >= 0.0 && x < area.right && y < area.bottom;
    case CNodeBase::kHitEllipse:
      return PointInEllipse(x, y, area);
    default:
      return false;
  }
}
