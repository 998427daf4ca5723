/*
 * Tweens node properties from the value found at the start to a target, and turns nodes toward
 * their direction of movement. For the tweened properties, Begin reads the node's value and
 * resolves percents, relative amounts and "Intact" into plain end values, so it has to run before
 * Step. Step then adds the elapsed time and writes the tweened value to the node. The directive
 * rotation has no end value: it reads its target anew at each step and carries leftover
 * milliseconds over. The free functions check script values for their kind before an action is
 * started.
 */
#include "10-action/decor/PropertyActions.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "02-base/errors/ErrorReport.h"
#include "09-scene/node/IColor.h"
#include "10-action/decor/MotionErrors.h"

namespace {

constexpr const char* kPropertyActionsIntact = "Intact";

bool IsIntact(const CScriptValue& value) { return IsWord(value, kPropertyActionsIntact); }

bool IsNumber(const CScriptValue& value) { return value.GetKind() == kKindInt || value.GetKind() == kKindFloat; }

// The double of an int or real value.
double NumberOf(const CScriptValue& value) {
  return value.GetKind() == kKindInt ? static_cast<double>(value.GetInt()) : value.GetFloat();
}

// Accepts the same kinds that the Begin methods of rotation and zoom can resolve; a kind added
// here needs a branch there as well.
void CheckNumberPercentOrIntact(const CScriptValue& value) {
  if (!IsNumber(value) && value.GetKind() != kKindPercent && !IsIntact(value)) {
    RaiseSintaxError(kPropertyFileId, kPropertyCheckLine);
  }
}

}  // namespace

void ParseOpacityValue(const CScriptValue& value) {
  if (value.GetKind() != kKindPercent && !IsIntact(value)) {
    RaiseSintaxError(kPropertyFileId, kPropertyCheckLine);
  }
}

void CheckRotateValue(const CScriptValue& value) { CheckNumberPercentOrIntact(value); }
void CheckZoomValueX(const CScriptValue& value) { CheckNumberPercentOrIntact(value); }
void CheckZoomValueY(const CScriptValue& value) { CheckNumberPercentOrIntact(value); }

// ---- Opaque. ----

COpaqueAction::COpaqueAction(std::uint32_t time, EasingCurve curve, CScriptValue alpha, bool relative)
    : CProgressAction(1, time, curve), alpha_(std::move(alpha)), relative_(relative) {}

// An opacity of 0.5 is stored as 50 percent, which Begin scales back to 0.5, so both constructors
// share one path.
COpaqueAction::COpaqueAction(std::uint32_t time, EasingCurve curve, double opacity, bool relative)
    : COpaqueAction(time, curve, MakePercentValue(opacity * 100.0), relative) {}

std::string COpaqueAction::DescribeFields() const {
  return "alpha=" + alpha_.ToDebugString() + (relative_ ? " relative " : " ") + DescribeProgress();
}

bool COpaqueAction::Begin(CNodeBase& node) {
  start_ = node.GetOpacity();
  if (IsIntact(alpha_)) {
    end_ = start_;
  } else if (alpha_.GetKind() == kKindPercent) {
    // A relative percent is added, not multiplied: from 0.5, a relative 25 percent ends at 0.75.
    // Plain numbers are refused, unlike for rotation and zoom.
    end_ = (relative_ ? start_ : 0.0) + alpha_.GetFloat() * 0.01;
  } else {
    RaiseInternalError(kPropertyFileId, kPropertyValueLine);
  }
  return true;
}

void COpaqueAction::Step(CNodeBase& node, std::uint32_t ms) {
  progress_.AddElapsed(ms);
  node.SetOpacity(progress_.TweenReal(start_, end_));
}

// ---- Rotate. ----

CRotateAction::CRotateAction(std::uint32_t time, CScriptValue angle, bool relative, EasingCurve curve)
    : CProgressAction(1, time, curve), angle_(std::move(angle)), relative_(relative) {}

std::string CRotateAction::DescribeFields() const {
  return "angle=" + angle_.ToDebugString() + (relative_ ? " relative " : " ") + DescribeProgress();
}

bool CRotateAction::Begin(CNodeBase& node) {
  start_ = node.GetAngle();
  const double base = relative_ ? start_ : 0.0;
  if (IsIntact(angle_)) {
    // Ends where it starts even when relative. Step still writes that angle, so the action holds
    // it while it is stepped.
    end_ = start_;
  } else if (IsNumber(angle_)) {
    end_ = base + NumberOf(angle_);
  } else if (angle_.GetKind() == kKindPercent) {
    // A full turn is 100 percent, so 25 percent is 90 degrees. The sum is not wrapped: 350 plus a
    // relative 20 ends at 370, and the tween goes on through 360 instead of back to 10.
    end_ = base + angle_.GetFloat() * 3.6;
  } else {
    RaiseInternalError(kPropertyFileId, kPropertyValueLine);
  }
  return true;
}

void CRotateAction::Step(CNodeBase& node, std::uint32_t ms) {
  progress_.AddElapsed(ms);
  node.SetAngle(progress_.TweenReal(start_, end_));
}

// ---- RotateDirective. ----

std::string CRotateDirectiveAction::DescribeFields() const {
  return "offset=" + std::to_string(offset_) + (instant_ ? " instant" : " turn=" + std::to_string(turn_));
}

bool CRotateDirectiveAction::Begin(CNodeBase& /*node*/) {
  carried_ = 0;
  return true;
}

void CRotateDirectiveAction::Step(CNodeBase& node, std::uint32_t ms) {
  constexpr std::uint32_t kTickMs = 10;
  // Read once per step, so the ticks made up within one step share the same target.
  const double target = node.GetMoveDirection() + offset_;
  if (instant_) {
    node.SetAngle(target);
    return;
  }
  // A turn of zero could not bring the angle closer, so the node is left as it is.
  if (std::fabs(turn_) < std::numeric_limits<double>::epsilon()) {
    return;
  }
  carried_ += ms;
  double angle = node.GetAngle();
  // The comparison is strict, so exactly 10 ms stay carried until more time arrives. A step of 25
  // ms from zero makes two ticks and carries 5.
  while (carried_ > kTickMs) {
    carried_ -= kTickMs;
    // fmod keeps the sign of its first argument, so 360 is added and the remainder taken again: a
    // difference of -30 becomes a gap of 330.
    const double gap = std::fmod(std::fmod(target - angle, 360.0) + 360.0, 360.0);
    // Catches a target within one turn on either side; with a turn of 5, gaps of 3 and 357 both
    // snap. Without it the angle would swing around the target.
    if (gap <= turn_ || 360.0 - turn_ <= gap) {
      angle = target;
    } else if (gap > 180.0) {
      angle -= turn_;
    } else {
      angle += turn_;
    }
  }
  node.SetAngle(angle);
}

// ---- Zoom. ----

CZoomAction::CZoomAction(std::uint32_t time, CScriptValue sx, CScriptValue sy, bool relativeX, bool relativeY,
                         EasingCurve curve)
    : CProgressAction(1, time, curve),
      sx_(std::move(sx)),
      sy_(std::move(sy)),
      relativeX_(relativeX),
      relativeY_(relativeY) {}

std::string CZoomAction::DescribeFields() const {
  return "sx=" + sx_.ToDebugString() + " sy=" + sy_.ToDebugString() + (relativeX_ ? " relative-x" : "") +
         (relativeY_ ? " relative-y " : " ") + DescribeProgress();
}

namespace {

// A size in pixels over the node's size (none: the start), a percent factor, or "Intact".
double ZoomEnd(const CScriptValue& value, bool relative, double start, std::int32_t size) {
  const double base = relative ? start : 0.0;
  if (IsIntact(value)) {
    return start;
  }
  if (IsNumber(value)) {
    // For a size of 200, 50 pixels give 0.25, or 1.25 when relative to a scale of 1. NumberOf
    // returns a double, so integer sizes do not truncate the factor.
    return size == 0 ? start : base + NumberOf(value) / size;
  }
  if (value.GetKind() == kKindPercent) {
    return base + value.GetFloat() * 0.01;
  }
  RaiseInternalError(kPropertyFileId, kPropertyValueLine);
}

}  // namespace

bool CZoomAction::Begin(CNodeBase& node) {
  startX_ = node.GetScaleX();
  startY_ = node.GetScaleY();
  // Starting at 0 leads to the keep-the-scale case of ZoomEnd if no size is filled in.
  std::int32_t w = 0;
  std::int32_t h = 0;
  node.GetSize(&w, &h);
  endX_ = ZoomEnd(sx_, relativeX_, startX_, w);
  endY_ = ZoomEnd(sy_, relativeY_, startY_, h);
  return true;
}

void CZoomAction::Step(CNodeBase& node, std::uint32_t ms) {
  progress_.AddElapsed(ms);
  // Both axes are written together, so an axis set to "Intact" is put back to its starting scale
  // at each step.
  node.SetScale(progress_.TweenReal(startX_, endX_), progress_.TweenReal(startY_, endY_));
}

// ---- Tempo. ----

CTempoAction::CTempoAction(std::uint32_t time, EasingCurve curve, bool relative, double tempo)
    : CProgressAction(1, time, curve), relative_(relative), tempo_(tempo) {}

std::string CTempoAction::DescribeFields() const {
  return "tempo=" + std::to_string(tempo_) + (relative_ ? " relative " : " ") + DescribeProgress();
}

bool CTempoAction::Begin(CNodeBase& node) {
  start_ = node.GetTempo();
  end_ = relative_ ? start_ + tempo_ : tempo_;
  return true;
}

void CTempoAction::Step(CNodeBase& node, std::uint32_t ms) {
  progress_.AddElapsed(ms);
  const double tempo = progress_.TweenReal(start_, end_);
  // Limited here and not in Begin, so the pace of the tween is kept: from 1 with a relative -2 the
  // end is -1, and a linear curve reaches 0 halfway and stays there.
  node.SetTempo(tempo < 0.0 ? 0.0 : tempo);
}

// ---- Color. ----

CColorAction::CColorAction(std::uint32_t time, EasingCurve curve, std::uint32_t colour)
    : CProgressAction(1, time, curve), target_(colour) {}

std::string CColorAction::DescribeFields() const {
  return "color=" + MakeColorValue(target_).ToDebugString() + " " + DescribeProgress();
}

bool CColorAction::Begin(CNodeBase& node) {
  if (const IColor* colour = node.GetColorInterface()) {
    start_ = colour->GetColor();
  }
  return true;
}

void CColorAction::Step(CNodeBase& node, std::uint32_t ms) {
  // Counted before the interface is looked up, so the action also uses up its time on a node
  // without colour.
  progress_.AddElapsed(ms);
  IColor* colour = node.GetColorInterface();
  if (colour == nullptr) {
    return;
  }
  std::uint32_t mixed = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    // Channels are signed so that the tween can run downward and below 0 before it is clamped.
    const auto end = static_cast<std::int32_t>((target_ >> shift) & 0xFFu);
    const auto start = static_cast<std::int32_t>((start_ >> shift) & 0xFFu);
    // Curves that overshoot stay within the channel.
    const std::int32_t channel = std::clamp(progress_.TweenInt(end, start), 0, 255);
    mixed |= static_cast<std::uint32_t>(channel) << shift;
  }
  colour->SetColor(mixed);
}
