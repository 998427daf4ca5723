/*
 * Moves, turns and scales 3D nodes over time. Begin captures the node's current vector and works
 * out the end or the offset; Step then adds the elapsed time to the inherited progress_ and writes
 * the eased vector back through I3DTransformTarget. Begin therefore has to run before Step. On a
 * node without a 3D transform target Begin still returns true and Step still advances the time,
 * but nothing is written.
 */
#include "10-action/motion3d/Motion3DActions.h"

#include <algorithm>
#include <cmath>

#include "02-base/errors/ErrorReport.h"
#include "02-base/math/Curves.h"
#include "02-base/math/MathConstants.h"
#include "10-action/motion3d/I3DTransformTarget.h"

namespace {

std::string DescribeVector(const CVector3& v) {
  return std::to_string(v.x) + "," + std::to_string(v.y) + "," + std::to_string(v.z);
}

}  // namespace

// ---- Move3D. ----

CMove3DAction::CMove3DAction(std::uint32_t time, CScriptValue x, CScriptValue y, CScriptValue z, bool relative,
                             EasingCurve curve)
    : CProgressAction(1, time, curve), target_{std::move(x), std::move(y), std::move(z)}, relative_(relative) {}

std::string CMove3DAction::DescribeFields() const {
  return "x=" + target_[0].ToDebugString() + " y=" + target_[1].ToDebugString() + " z=" + target_[2].ToDebugString() +
         (relative_ ? " relative " : " ") + DescribeProgress();
}

bool CMove3DAction::Begin(CNodeBase& node) {
  I3DTransformTarget* side = Get3DTransformTarget(node);
  if (side == nullptr) {
    return true;
  }
  start_ = side->GetPosition();
  // The base is zero for an absolute move, so one addition per axis serves both modes. With start
  // (10, 20, 30) and target (5, "Intact", 7), the end is (5, 20, 7) when absolute and (15, 20, 37)
  // when relative.
  const CVector3 base = relative_ ? start_ : CVector3();
  double* const starts[3] = {&start_.x, &start_.y, &start_.z};
  const double bases[3] = {base.x, base.y, base.z};
  double* const ends[3] = {&end_.x, &end_.y, &end_.z};
  for (int axis = 0; axis < 3; ++axis) {
    const CScriptValue& value = target_[axis];
    switch (value.GetKind()) {
      case kKindString:
        if (value.GetString() != "Intact") {
          // An "Intact" axis ends where it starts, so the base is left out here: adding it in a
          // relative move would double the coordinate.
          RaiseInternalError(kMotion3DFileId, kMove3DValueLine);
        }
        *ends[axis] = *starts[axis];
        break;
      case kKindInt:
        *ends[axis] = value.GetInt() + bases[axis];
        break;
      case kKindFloat:
        *ends[axis] = value.GetFloat() + bases[axis];
        break;
      default:
        RaiseInternalError(kMotion3DFileId, kMove3DValueLine);
    }
  }
  return true;
}

void CMove3DAction::Step(CNodeBase& node, std::uint32_t ms) {
  // Time is added before the target is looked up, so the progress also runs on a node that can't
  // be moved.
  progress_.AddElapsed(ms);
  if (I3DTransformTarget* side = Get3DTransformTarget(node)) {
    side->SetPosition(CVector3(progress_.TweenReal(start_.x, end_.x), progress_.TweenReal(start_.y, end_.y),
                               progress_.TweenReal(start_.z, end_.z)));
  }
}

// ---- MoveBSpline3D. ----

CMoveBSpline3DAction::CMoveBSpline3DAction(std::uint32_t time, EasingCurve curve, const std::vector<CVector3>& points,
                                           bool relative)
    : CProgressAction(1, time, curve), relative_(relative), segments_(0) {
  // Without points controls_ stays empty and segments_ zero; PointAt and Step test for that before
  // they index or move anything.
  if (points.empty()) {
    return;
  }
  // n points become n + 5 controls: A, B is stored as A A A B B B B. Three equal controls pin the
  // start of a uniform cubic B-spline to that point.
  controls_.reserve(points.size() + 5);
  controls_.push_back(points.front());
  controls_.push_back(points.front());
  controls_.insert(controls_.end(), points.begin(), points.end());
  controls_.insert(controls_.end(), 3, points.back());
  // Segment i blends controls i to i + 3. For two points this gives 3 segments, and the fourth B
  // lets index 3 still be read at the very end.
  segments_ = static_cast<std::int32_t>(points.size()) + 1;
}

std::string CMoveBSpline3DAction::DescribeFields() const {
  std::string text = "points=" + std::to_string(controls_.size() >= 5 ? controls_.size() - 5 : 0);
  return text + (relative_ ? " relative " : " ") + DescribeProgress();
}

bool CMoveBSpline3DAction::Begin(CNodeBase& node) {
  I3DTransformTarget* side = Get3DTransformTarget(node);
  // The offset is set on each start, so a repeated relative move begins from the node's new
  // position.
  offset_ = side != nullptr && relative_ ? side->GetPosition() : CVector3();
  return true;
}

CVector3 CMoveBSpline3DAction::PointAt(double p) const {
  if (controls_.empty()) {
    return CVector3();
  }
  // An easing curve that overshoots stays on the curve's ends.
  double d = p * segments_;
  // std::clamp lets NaN through, and converting NaN or a negative number to an unsigned index is
  // undefined, hence both guards.
  d = std::isnan(d) ? 0.0 : std::clamp(d, 0.0, static_cast<double>(segments_));
  const auto i = static_cast<std::size_t>(d);
  // With 3 segments, p = 0.5 gives d = 1.5: controls 1 to 4 at fraction 0.5. At p = 1 the index is
  // 3 and the last four controls are all the end point.
  return BSplinePoint3(controls_[i], controls_[i + 1], controls_[i + 2], controls_[i + 3], d - static_cast<double>(i));
}

void CMoveBSpline3DAction::Step(CNodeBase& node, std::uint32_t ms) {
  progress_.AddElapsed(ms);
  I3DTransformTarget* side = Get3DTransformTarget(node);
  if (side == nullptr || controls_.empty()) {
    return;
  }
  const CVector3 point = PointAt(progress_.GetProgress());
  side->SetPosition(CVector3(point.x + offset_.x, point.y + offset_.y, point.z + offset_.z));
}

// ---- Rotate3D and Zoom3D. ----

C3DVectorAction::C3DVectorAction(std::uint32_t time, EasingCurve curve, const CVector3& target, bool relative)
    : CProgressAction(1, time, curve), target_(target), relative_(relative) {}

std::string C3DVectorAction::DescribeFields() const {
  return "to=" + DescribeVector(target_) + (relative_ ? " relative " : " ") + DescribeProgress();
}

bool C3DVectorAction::Begin(CNodeBase& node) {
  // Read and Write dereference the transform target unchecked, so this test must come before them,
  // here and in Step.
  if (Get3DTransformTarget(node) == nullptr) {
    return true;
  }
  start_ = Read(node);
  // Relative adds component by component, for scale too: from 1, a relative 0.5 ends at 1.5, not
  // at half size.
  end_ = relative_ ? CVector3(target_.x + start_.x, target_.y + start_.y, target_.z + start_.z) : target_;
  return true;
}

void C3DVectorAction::Step(CNodeBase& node, std::uint32_t ms) {
  progress_.AddElapsed(ms);
  if (Get3DTransformTarget(node) == nullptr) {
    return;
  }
  Write(node, CVector3(progress_.TweenReal(start_.x, end_.x), progress_.TweenReal(start_.y, end_.y),
                       progress_.TweenReal(start_.z, end_.z)));
}

// Degrees are converted once here, so the relative sum in Begin adds radians to radians;
// DescribeFields therefore prints 90 degrees as 1.570796.
CRotate3DAction::CRotate3DAction(bool relative, std::uint32_t time, double rx, double ry, double rz, EasingCurve curve)
    : C3DVectorAction(
          time, curve,
          CVector3(rx * math::kDegreesToRadians, ry * math::kDegreesToRadians, rz * math::kDegreesToRadians),
          relative) {}

CVector3 CRotate3DAction::Read(CNodeBase& node) const { return Get3DTransformTarget(node)->GetRotation(); }

void CRotate3DAction::Write(CNodeBase& node, const CVector3& value) const {
  Get3DTransformTarget(node)->SetRotation(value);
}

CZoom3DAction::CZoom3DAction(std::uint32_t time, EasingCurve curve, double sx, double sy, double sz, bool relative)
    : C3DVectorAction(time, curve, CVector3(sx, sy, sz), relative) {}

CVector3 CZoom3DAction::Read(CNodeBase& node) const { return Get3DTransformTarget(node)->GetScale(); }

void CZoom3DAction::Write(CNodeBase& node, const CVector3& value) const { Get3DTransformTarget(node)->SetScale(value); }
