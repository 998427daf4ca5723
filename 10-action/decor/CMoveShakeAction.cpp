/*
 * Lays random offsets over the straight path of CMoveAction. Begin clears the jitter and lets the
 * base class resolve the ends; Step then tweens the path, redraws the offsets when an interval has
 * passed and adds them to the path point. The offsets are never fed back into the path, so the
 * jitter does not build up.
 */
#include "10-action/decor/CMoveShakeAction.h"

#include "02-base/errors/ErrorReport.h"
#include "10-action/decor/MotionErrors.h"
#include "10-action/decor/ShakeOffset.h"

namespace {

// From -amplitude to amplitude.
std::int32_t DrawSymmetric(std::int32_t amplitude, std::int32_t previous) {
  if (amplitude == 0) {
    return 0;
  }
  // An amplitude of 3 spans 7 values, -3 to 3. The span is computed in 64 bits because doubling a
  // large amplitude would overflow 32.
  return DrawShakeOffset(2 * std::int64_t{amplitude} + 1, amplitude, previous);
}

}  // namespace

CMoveShakeAction::CMoveShakeAction(std::uint32_t time, CScriptValue x, CScriptValue y, bool relativeX, bool relativeY,
                                   std::int32_t interval, std::int32_t wBegin, std::int32_t wEnd, std::int32_t hBegin,
                                   std::int32_t hEnd, bool save, EasingCurve curve)
    : CMoveAction(time, std::move(x), std::move(y), relativeX, relativeY, 1, false, curve),
      interval_(interval),
      wBegin_(wBegin),
      wEnd_(wEnd),
      hBegin_(hBegin),
      hEnd_(hEnd),
      save_(save) {
  if (interval < 1) {
    RaiseInternalError(kMotionFileId, kShakeIntervalLine);
  }
  if (wBegin < 0 || wEnd < 0 || hBegin < 0 || hEnd < 0) {
    RaiseInternalError(kMotionFileId, kShakeAmplitudeLine);
  }
}

std::string CMoveShakeAction::DescribeFields() const {
  return CMoveAction::DescribeFields() + " interval=" + std::to_string(interval_) + " w=" + std::to_string(wBegin_) +
         ".." + std::to_string(wEnd_) + " h=" + std::to_string(hBegin_) + ".." + std::to_string(hEnd_) +
         (save_ ? " save" : "");
}

bool CMoveShakeAction::Begin(CNodeBase& node) {
  // The first step draws new offsets.
  timeInInterval_ = static_cast<std::uint32_t>(interval_);
  offsetX_ = 0;
  offsetY_ = 0;
  return CMoveAction::Begin(node);
}

void CMoveShakeAction::Step(CNodeBase& node, std::uint32_t ms) {
  // The progress is advanced here and not through CMoveAction::Step, which would also set the
  // unshaken position.
  progress_.AddElapsed(ms);
  const double baseX = TweenX();
  const double baseY = TweenY();
  // The last step leaves the offsets out, so the node lands on the target itself.
  if (progress_.IsOver()) {
    node.SetPosition(baseX, baseY);
    return;
  }
  // Between draws the old offsets stay in use while the base point keeps moving.
  if (AdvanceShakeInterval(timeInInterval_, ms, interval_)) {
    offsetX_ = DrawSymmetric(progress_.TweenInt(wEnd_, wBegin_), offsetX_);
    offsetY_ = DrawSymmetric(progress_.TweenInt(hEnd_, hBegin_), offsetY_);
  }
  node.SetPosition(baseX + offsetX_, baseY + offsetY_);
}

void CMoveShakeAction::Finish(CNodeBase& node) {
  // Drops the current offset by placing the node on the path at the progress reached so far.
  if (save_) {
    node.SetPosition(TweenX(), TweenY());
  }
  CMoveAction::Finish(node);
}
