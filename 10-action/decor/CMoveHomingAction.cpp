/*
 * Steers a node toward a target in fixed ticks. Step collects elapsed time and, for each tick it
 * covers, looks the target up again, turns the heading by one fixed amount and moves the node
 * along it. The heading carries over from tick to tick, which gives the curved path.
 */
#include "10-action/decor/CMoveHomingAction.h"

#include <cmath>

#include "02-base/errors/ErrorReport.h"
#include "05-script/CDecorRef.h"
#include "10-action/decor/MotionErrors.h"

namespace {

constexpr std::uint32_t kTickMs = 16;

// Into 0..360 by whole turns; values that are not finite stay as they are.
double WrapDegrees(double degrees) {
  // An infinite value would never leave the loops below, since adding 360 does not change it.
  if (!std::isfinite(degrees)) {
    return degrees;
  }
  // Large values are cut down first so the loops run only a few times. Exactly 360 is kept, not
  // turned into 0.
  if (std::fabs(degrees) > 720.0) {
    degrees = std::fmod(degrees, 360.0);
  }
  while (degrees < 0.0) {
    degrees += 360.0;
  }
  while (degrees > 360.0) {
    degrees -= 360.0;
  }
  return degrees;
}

}  // namespace

CMoveHomingAction::CMoveHomingAction(CScriptValue target, double speed, double heading, double turn)
    : CMotionAction(1, 0, nullptr), target_(std::move(target)), speed_(speed), heading_(heading), turn_(turn) {}

std::string CMoveHomingAction::DescribeFields() const {
  return "target=" + target_.ToDebugString() + " speed=" + std::to_string(speed_) +
         " angle=" + std::to_string(heading_) + " turn=" + std::to_string(turn_);
}

CNodeBase* CMoveHomingAction::FindTarget(CNodeBase& node) const {
  if (target_.GetKind() == kKindString) {
    CNodeBase* root = node.GetRelative(CNodeBase::kRelativeStageRoot);
    return root != nullptr ? root->ResolvePath(target_.GetString()) : nullptr;
  }
  if (target_.GetKind() == kKindDecor) {
    return target_.GetDecor()->GetNode();
  }
  RaiseInternalError(kMotionFileId, kHomingTargetLine);
}

bool CMoveHomingAction::Begin(CNodeBase& /*node*/) {
  carried_ = 0;
  return true;
}

void CMoveHomingAction::Step(CNodeBase& node, std::uint32_t ms) {
  carried_ += ms;
  // The comparison is strict, so 16 ms alone gives no tick; 40 ms gives two and carries 8 over.
  while (carried_ > kTickMs) {
    carried_ -= kTickMs;
    const CNodeBase* target = FindTarget(node);
    if (target == nullptr) {
      return;
    }
    const double dx = target->GetPosX() - node.GetPosX();
    const double dy = target->GetPosY() - node.GetPosY();
    // The bearing is relative to the current heading. With heading 0 and the target at (0, 100) it
    // is 90, so the heading grows; at (0, -100) it wraps to 270 and the heading shrinks.
    const double bearing = WrapDegrees(std::atan2(dy, dx) * 57.29577951308232 - heading_);
    heading_ = WrapDegrees(bearing < 180.0 ? heading_ + turn_ : heading_ - turn_);
    // At a distance of 100 the node moves (1 + 2) x speed in one tick.
    const double distance = (1.0 + std::hypot(dx, dy) * 0.02) * speed_;
    const double radians = heading_ * 0.017453292519943295;
    node.SetPosition(node.GetPosX() + distance * std::cos(radians), node.GetPosY() + distance * std::sin(radians));
  }
}
