#pragma once

#include <cmath>
#include <limits>

#include "10-action/CProgressAction.h"

// A motion: moves a node's position (category 6, channel "Move"). A node runs one at a time, the newest replacing
// the running one.
class CMotionAction : public CProgressAction {
 public:
  int GetCategory() const override { return kActionCategoryMotion; }
  int GetChannel() const override { return kChannelMove; }

 protected:
  using CProgressAction::CProgressAction;

  // The node's direction becomes the heading of (dx, dy) in degrees, y pointing down; a movement too small to
  // have a heading leaves it.
  static void SetDirection(CNodeBase& node, double dx, double dy) {
    constexpr double kEpsilon = std::numeric_limits<double>::epsilon();
    if (std::fabs(dx) < kEpsilon && std::fabs(dy) < kEpsilon) {
      return;
    }
    node.SetMoveDirection(std::atan2(-dy, dx) * 57.29577951308232);
  }
};
