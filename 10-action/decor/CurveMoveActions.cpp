/*
 * Moves a node along a cubic curve, either by curve parameter or by travelled length. The derived
 * constructors reduce their points to one stored array and a segment count, from which Evaluate
 * computes a point and tangent. Begin has to run before Step: it fixes the offset and, for uniform
 * moves, samples the curve into chords and resets the walk. Step advances the progress and hands
 * over to one of two steppers; the length walk keeps its place between calls.
 */
#include "10-action/decor/CurveMoveActions.h"

#include <cmath>

#include "02-base/errors/ErrorReport.h"
#include "10-action/decor/MotionErrors.h"

namespace {

constexpr std::size_t kSampleCount = 1001;

// Neighbouring segments share an end point, so 4 points give 1 segment and 7 give 2. Leftover
// points are ignored: 6 still give 1.
std::size_t BezierSegments(std::size_t n) { return n >= 4 ? (n - 1) / 3 : 0; }
// Neighbouring segments share a point and tangent pair: 4 entries give 1 segment, 6 give 2.
std::size_t HermiteSegments(std::size_t n) { return n >= 4 ? (n - 2) / 2 : 0; }

// Evaluate may start reading four entries at index segments_, so the array holds one entry more
// than the segments themselves need. With unit, points A and B become A A A B B B B: 7 entries for
// 3 segments.
std::vector<CurveControlPoint> StoreBSpline(const std::vector<CurveControlPoint>& points, bool unit) {
  if (points.empty()) {
    return {};
  }
  std::vector<CurveControlPoint> stored;
  if (unit) {
    stored.assign(3, points.front());
    stored.insert(stored.end(), points.begin() + 1, points.end());
    stored.insert(stored.end(), 3, points.back());
  } else {
    stored = points;
    // Read as the fourth point when c is 1. There t is 0, where a uniform cubic B-spline gives
    // that point no weight, so the copy does not shift the end.
    stored.push_back(points.back());
  }
  return stored;
}

// Takes the count of given points, not of stored ones, and has to stay in step with StoreBSpline.
std::size_t BSplineSegments(std::size_t n, bool unit) {
  if (unit) {
    return n >= 1 ? n + 1 : 0;
  }
  return n >= 4 ? n - 3 : 0;
}

// Hands its argument back so that the check can run inside the constructor's initializer, before
// the points are stored.
const std::vector<CurveControlPoint>& CheckedBSplinePoints(const std::vector<CurveControlPoint>& points, bool unit) {
  if (!unit && points.size() < 4) {
    RaiseInternalError(kMotionFileId, kBSplinePointsLine);
  }
  return points;
}

}  // namespace

CCurveMoveAction::CCurveMoveAction(Curve curve, std::uint32_t time, bool relative,
                                   std::vector<CurveControlPoint> points, std::size_t segments, bool uniform,
                                   EasingCurve easing)
    : CMotionAction(1, time, easing),
      curve_(curve),
      relative_(relative),
      uniform_(uniform),
      points_(std::move(points)),
      segments_(segments) {}

int CCurveMoveAction::GetTypeCode() const {
  switch (curve_) {
    case Curve::kBezier:
      return uniform_ ? kActionMoveBezierUniform : kActionMoveBezier;
    case Curve::kHermite:
      return uniform_ ? kActionMoveHermiteUniform : kActionMoveHermite;
    case Curve::kBSpline:
      break;
  }
  return uniform_ ? kActionMoveBSplineUniform : kActionMoveBSpline;
}

std::string CCurveMoveAction::DescribeFields() const {
  std::string text;
  for (const CurveControlPoint& point : points_) {
    text += "(" + std::to_string(point.x) + "," + std::to_string(point.y) + ")";
  }
  return text + (relative_ ? " relative" : "") + " " + DescribeProgress();
}

bool CCurveMoveAction::Evaluate(double c, CPoint2& point, CPoint2& tangent) const {
  if (segments_ == 0) {
    return false;
  }
  // With three segments, c = 0.5 gives d = 1.5, which is segment 1 at t = 0.5.
  const double d = c * static_cast<double>(segments_);
  // Progress stays within 0..1; the clamp keeps a curve that overshoots on its segments.
  std::size_t k = d <= 0.0 ? 0 : static_cast<std::size_t>(std::min(d, static_cast<double>(segments_)));
  double t = d - static_cast<double>(k);
  if (curve_ == Curve::kBSpline) {
    // Its last segment is made of equal points.
    k = std::min(k, segments_);
  } else if (k >= segments_) {
    // At c = 1 three segments give k = 3, past the last one; this turns it into segment 2 at t =
    // 1.
    k = segments_ - 1;
    t = d - static_cast<double>(k);
  }
  switch (curve_) {
    case Curve::kBezier: {
      const CurveControlPoint* p = &points_[3 * k];
      point = BezierPoint(p[0], p[1], p[2], p[3], t);
      tangent = BezierTangent(p[0], p[1], p[2], p[3], t);
      break;
    }
    case Curve::kHermite: {
      const CurveControlPoint* p = &points_[2 * k];
      point = HermitePoint(p[0], p[1], p[2], p[3], t);
      tangent = HermiteTangent(p[0], p[1], p[2], p[3], t);
      break;
    }
    case Curve::kBSpline: {
      const CurveControlPoint* p = &points_[k];
      point = BSplinePoint(p[0], p[1], p[2], p[3], t);
      tangent = BSplineTangent(p[0], p[1], p[2], p[3], t);
      break;
    }
  }
  return true;
}

bool CCurveMoveAction::Begin(CNodeBase& node) {
  offsetX_ = relative_ ? node.GetPosX() : 0.0;
  offsetY_ = relative_ ? node.GetPosY() : 0.0;
  if (!uniform_ || segments_ == 0) {
    return true;
  }
  samples_.resize(kSampleCount);
  CPoint2 tangent;
  for (std::size_t i = 0; i < kSampleCount; ++i) {
    // The result needs no check because segments_ is not 0 here. The index runs to 1000, so both
    // ends of the curve are sampled.
    Evaluate(static_cast<double>(i) * 0.001, samples_[i], tangent);
    samples_[i].x += offsetX_;
    samples_[i].y += offsetY_;
  }
  totalLength_ = 0.0;
  for (std::size_t i = 1; i < kSampleCount; ++i) {
    // Adds the chords in the same order as the walk in StepAlongLength, so full progress reaches
    // the last sample.
    totalLength_ += std::hypot(samples_[i].x - samples_[i - 1].x, samples_[i].y - samples_[i - 1].y);
  }
  walkIndex_ = 0;
  walked_ = 0.0;
  return true;
}

void CCurveMoveAction::Step(CNodeBase& node, std::uint32_t ms) {
  // Comes before the segment check so that time also passes for a curve that only stands on a
  // point.
  progress_.AddElapsed(ms);
  if (segments_ == 0) {
    if (!points_.empty()) {
      node.SetPosition(offsetX_ + points_.front().x, offsetY_ + points_.front().y);
    }
    return;
  }
  if (uniform_) {
    StepAlongLength(node);
  } else {
    StepAlongParameter(node);
  }
}

void CCurveMoveAction::StepAlongParameter(CNodeBase& node) {
  CPoint2 point;
  CPoint2 tangent;
  Evaluate(progress_.GetProgress(), point, tangent);
  // Evaluate leaves the offset out, so it is added here; the samples of the length walk already
  // contain it.
  node.SetPosition(offsetX_ + point.x, offsetY_ + point.y);
  SetDirection(node, tangent.x, tangent.y);
}

void CCurveMoveAction::StepAlongLength(CNodeBase& node) {
  const double target = progress_.GetProgress() * totalLength_;
  // The walk never goes back: a curve eased past its end and back stays where it got to.
  while (walkIndex_ + 1 < samples_.size()) {
    const CPoint2& from = samples_[walkIndex_];
    const CPoint2& to = samples_[walkIndex_ + 1];
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    const double length = std::hypot(dx, dy);
    if (target < walked_ + length) {
      // Chords of 2 and 3 at progress 0.6 give target 3: the first is passed, and the second
      // yields 1 - (5 - 3) / 3, a third of the way. The guard prevents a division by zero on
      // coinciding samples.
      const double part = length > 0.0 ? 1.0 - (walked_ + length - target) / length : 0.0;
      node.SetPosition(from.x + part * dx, from.y + part * dy);
      SetDirection(node, dx, dy);
      return;
    }
    walked_ += length;
    ++walkIndex_;
  }
  // Reached once the target is no longer below the summed length. Later steps then skip the loop
  // and land here too, until Begin resets the walk.
  const CPoint2& last = samples_.back();
  const CPoint2& before = samples_[samples_.size() - 2];
  node.SetPosition(last.x, last.y);
  SetDirection(node, last.x - before.x, last.y - before.y);
}

CMoveBezierAction::CMoveBezierAction(std::uint32_t time, bool relative, const std::vector<CurveControlPoint>& points,
                                     EasingCurve easing, bool uniform)
    : CCurveMoveAction(Curve::kBezier, time, relative, points, BezierSegments(points.size()), uniform, easing) {}

CMoveHermiteAction::CMoveHermiteAction(std::uint32_t time, bool relative, const std::vector<CurveControlPoint>& points,
                                       EasingCurve easing, bool uniform)
    : CCurveMoveAction(Curve::kHermite, time, relative, points, HermiteSegments(points.size()), uniform, easing) {}

CMoveBSplineAction::CMoveBSplineAction(std::uint32_t time, bool relative, const std::vector<CurveControlPoint>& points,
                                       EasingCurve easing, bool uniform, bool unit)
    : CCurveMoveAction(Curve::kBSpline, time, relative, StoreBSpline(CheckedBSplinePoints(points, unit), unit),
                       BSplineSegments(points.size(), unit), uniform, easing) {}
