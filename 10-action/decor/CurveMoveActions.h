#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "02-base/math/CMatrix3.h"
#include "02-base/math/Curves.h"
#include "10-action/decor/CMotionAction.h"

// The moves along cubic curves through given points: Bezier (3m + 1 points, a segment per four), Hermite (point,
// tangent pairs, a segment per two pairs) and uniform B-spline. The node follows the curve by the eased progress,
// or, uniform, by equal lengths of its path for equal progress; its direction follows the curve's tangent.
// "relative" adds the node's position at the start. A curve of a single point or pair has no segment: the node
// stands on that point.
class CCurveMoveAction : public CMotionAction {
 public:
  enum class Curve { kBezier, kHermite, kBSpline };

  int GetTypeCode() const override;
  std::string DescribeFields() const override;

  bool Begin(CNodeBase& node) override;
  void Step(CNodeBase& node, std::uint32_t ms) override;

  // The point and tangent at parameter c of 0..1 (offset not added); false without segments.
  bool Evaluate(double c, CPoint2& point, CPoint2& tangent) const;
  std::size_t GetSegmentCount() const { return segments_; }

 protected:
  // points as stored for the curve (the B-spline's repeated ends included).
  CCurveMoveAction(Curve curve, std::uint32_t time, bool relative, std::vector<CurveControlPoint> points,
                   std::size_t segments, bool uniform, EasingCurve easing);

 private:
  void StepAlongParameter(CNodeBase& node);
  void StepAlongLength(CNodeBase& node);

  Curve curve_;
  bool relative_;
  bool uniform_;
  std::vector<CurveControlPoint> points_;
  std::size_t segments_;
  double offsetX_ = 0.0;
  double offsetY_ = 0.0;
  // Uniform: the curve at 1001 parameters (offset included), its length and the walk along it: the sample the
  // node has passed and the length up to that sample.
  std::vector<CPoint2> samples_;
  double totalLength_ = 0.0;
  std::size_t walkIndex_ = 0;
  double walked_ = 0.0;
};

// MoveBezier (40006; uniform 40010). The count of points is checked by the compiler.
class CMoveBezierAction final : public CCurveMoveAction {
 public:
  CMoveBezierAction(std::uint32_t time, bool relative, const std::vector<CurveControlPoint>& points, EasingCurve easing,
                    bool uniform);
  std::unique_ptr<CTimedAction> Copy() const override { return std::make_unique<CMoveBezierAction>(*this); }
};

// MoveHermite (40007; uniform 40011): point, tangent, point, tangent ...; tangents are used unscaled.
class CMoveHermiteAction final : public CCurveMoveAction {
 public:
  CMoveHermiteAction(std::uint32_t time, bool relative, const std::vector<CurveControlPoint>& points,
                     EasingCurve easing, bool uniform);
  std::unique_ptr<CTimedAction> Copy() const override { return std::make_unique<CMoveHermiteAction>(*this); }
};

// MoveBSpline (40008; uniform 40012). With unit the curve starts and ends on the first and last points (each is
// repeated three times more); without, it needs at least 4 points (else an internal error) and runs between them.
class CMoveBSplineAction final : public CCurveMoveAction {
 public:
  CMoveBSplineAction(std::uint32_t time, bool relative, const std::vector<CurveControlPoint>& points,
                     EasingCurve easing, bool uniform, bool unit);
  std::unique_ptr<CTimedAction> Copy() const override { return std::make_unique<CMoveBSplineAction>(*this); }
};
