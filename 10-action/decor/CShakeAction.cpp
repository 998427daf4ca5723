/*
 * Jitters a node around a fixed point without end. Begin stores the node's position as the base,
 * Step places the node at that base plus the current offsets, and Finish puts it back.
 */
#include "10-action/decor/CShakeAction.h"

#include <cstdlib>

#include "02-base/errors/ErrorReport.h"
#include "10-action/decor/MotionErrors.h"
#include "10-action/decor/ShakeOffset.h"

namespace {

// From -(range / 2) to range - range / 2.
std::int32_t DrawRange(std::int32_t range, std::int32_t previous) {
  // A range of 5 gives 6 values, -2 to 3, so an odd range reaches one pixel further on the
  // positive side. The 64-bit sum keeps the largest range from overflowing.
  return DrawShakeOffset(std::int64_t{range} + 1, range / 2, previous);
}

// A negative range would ask for a remainder by zero or below; its magnitude is meant.
std::int32_t Magnitude(std::int32_t range) { return range == INT32_MIN ? INT32_MAX : std::abs(range); }

}  // namespace

CShakeAction::CShakeAction(std::int32_t x, std::int32_t y, std::int32_t interval)
    : CMotionAction(1, 0, nullptr), rangeX_(Magnitude(x)), rangeY_(Magnitude(y)), interval_(interval) {
  if (interval < 1) {
    RaiseInternalError(kMotionFileId, kShakeIntervalLine);
  }
}

std::string CShakeAction::DescribeFields() const {
  return "x=" + std::to_string(rangeX_) + " y=" + std::to_string(rangeY_) + " interval=" + std::to_string(interval_);
}

bool CShakeAction::Begin(CNodeBase& node) {
  baseX_ = node.GetPosX();
  baseY_ = node.GetPosY();
  offsetX_ = 0;
  offsetY_ = 0;
  // A full interval counts as already passed, so the first step draws offsets at once.
  timeInInterval_ = static_cast<std::uint32_t>(interval_);
  return true;
}

void CShakeAction::Step(CNodeBase& node, std::uint32_t ms) {
  if (AdvanceShakeInterval(timeInInterval_, ms, interval_)) {
    offsetX_ = DrawRange(rangeX_, offsetX_);
    offsetY_ = DrawRange(rangeY_, offsetY_);
  }
  // Set from the stored base, not from the current position, so the offsets cannot add up to a
  // drift.
  node.SetPosition(baseX_ + offsetX_, baseY_ + offsetY_);
}

void CShakeAction::Finish(CNodeBase& node) {
  node.SetPosition(baseX_, baseY_);
  CMotionAction::Finish(node);
}
