/*
 * Carries out three small timed actions on nodes that offer the INodeTweenTarget interface. The
 * two value tweens read their start in Begin, then each Step adds the frame time and writes the
 * interpolated value. The delayed resume uses the same progress purely as a countdown.
 */
#include "10-action/NodeTweenActions.h"

#include "02-base/text/SjisString.h"
#include "09-scene/node/CNotifyingValue.h"
#include "09-scene/node/INodeTweenTarget.h"

namespace {

INodeTweenTarget* TargetOf(CNodeBase& node) { return dynamic_cast<INodeTweenTarget*>(&node); }

}  // namespace

bool CNodeValueTweenAction::Begin(CNodeBase& node) {
  if (const INodeTweenTarget* target = TargetOf(node)) {
    start_ = target->GetTweenValue();
  }
  return true;
}

void CNodeValueTweenAction::Step(CNodeBase& node, std::uint32_t ms) {
  // Time is added before the target is checked, so the action also comes to its end on a node that
  // is no tween target.
  progress_.AddElapsed(ms);
  INodeTweenTarget* target = TargetOf(node);
  if (target == nullptr) {
    return;
  }
  const double value = progress_.TweenReal(start_, end_);
  // Compared with the node's present value, not the last one written here, so a change made
  // elsewhere during the tween is overwritten.
  if (value != target->GetTweenValue()) {
    target->SetTweenValue(value);
  }
}

std::string CNodeValueTweenAction::DescribeFields() const {
  return "end=" + FormatString("%g", end_) + " " + DescribeProgress();
}

bool CNodeLinkedValueTweenAction::Begin(CNodeBase& node) {
  INodeTweenTarget* target = TargetOf(node);
  const CNotifyingValue* linked = target != nullptr ? target->GetLinkedValue() : nullptr;
  start_ = linked != nullptr ? linked->Get() : 1.0;
  return true;
}

void CNodeLinkedValueTweenAction::Step(CNodeBase& node, std::uint32_t ms) {
  progress_.AddElapsed(ms);
  INodeTweenTarget* target = TargetOf(node);
  // Looked up at every step instead of kept from Begin, so no pointer to the linked value is held
  // between frames.
  if (CNotifyingValue* linked = target != nullptr ? target->GetLinkedValue() : nullptr) {
    linked->Set(progress_.TweenReal(start_, end_));
  }
}

std::string CNodeLinkedValueTweenAction::DescribeFields() const {
  return "end=" + FormatString("%g", end_) + " " + DescribeProgress();
}

bool CNodeDelayedResumeAction::Begin(CNodeBase& /*node*/) {
  fired_ = false;
  return true;
}

void CNodeDelayedResumeAction::Step(CNodeBase& node, std::uint32_t ms) {
  progress_.AddElapsed(ms);
  if (fired_ || !progress_.IsOver()) {
    return;
  }
  // Set before the context is looked up: a node without one uses up the single firing too.
  fired_ = true;
  INodeTweenTarget* target = TargetOf(node);
  if (CScriptContext* context = target != nullptr ? target->GetTweenContext() : nullptr) {
    context->SetActive(true);
  }
}

void CNodeDelayedResumeAction::Rearm(std::uint32_t delay, std::uint32_t ms) {
  // Reinit sets the elapsed time to 0, so ms must be added after it. With delay 50 and ms 80 the
  // progress is over at once, but the context is resumed only in Step.
  progress_.Reinit(1, delay, nullptr);
  progress_.AddElapsed(ms);
  fired_ = false;
}
