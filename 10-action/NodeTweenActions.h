#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "10-action/CProgressAction.h"

// The three small tweens that script objects and sub-stages keep for themselves (the game layer's screens make
// them): the node takes a running copy, which begins from the node's present value and is stepped with the node's
// frame time (09-scene/node/CNodeTweenSlots). A node that is no tween target leaves them alone.

// 50010: eases the node's tween value from its present value to the end value.
class CNodeValueTweenAction final : public CProgressAction {
 public:
  CNodeValueTweenAction(double end, std::uint32_t time, EasingCurve curve)
      : CProgressAction(1, time, curve), end_(end) {}

  int GetCategory() const override { return kActionCategoryScreenLayer; }
  int GetTypeCode() const override { return kActionNodeValueTween; }
  int GetChannel() const override { return kChannelEffect; }
  std::unique_ptr<CTimedAction> Copy() const override { return std::make_unique<CNodeValueTweenAction>(*this); }
  bool Begin(CNodeBase& node) override;
  // Stores a changed value (the node then updates its transform).
  void Step(CNodeBase& node, std::uint32_t ms) override;
  std::string DescribeFields() const override;

 private:
  double start_ = 1.0;
  double end_;
};

// 50011: eases the node's linked value (1 when the node has none) to the end value; the nodes that follow it are
// refreshed on every change.
class CNodeLinkedValueTweenAction final : public CProgressAction {
 public:
  CNodeLinkedValueTweenAction(double end, std::uint32_t time, EasingCurve curve)
      : CProgressAction(1, time, curve), end_(end) {}

  int GetCategory() const override { return kActionCategoryScreenLayer; }
  int GetTypeCode() const override { return kActionNodeLinkedValueTween; }
  int GetChannel() const override { return kChannelEffect; }
  std::unique_ptr<CTimedAction> Copy() const override { return std::make_unique<CNodeLinkedValueTweenAction>(*this); }
  bool Begin(CNodeBase& node) override;
  void Step(CNodeBase& node, std::uint32_t ms) override;
  std::string DescribeFields() const override;

 private:
  double start_ = 1.0;
  double end_;
};

// 50012: after a delay in milliseconds the node's script context is set running (once). A delay of 0 fires as the
// node takes it in.
class CNodeDelayedResumeAction final : public CProgressAction {
 public:
  explicit CNodeDelayedResumeAction(std::uint32_t delay) : CProgressAction(1, delay, nullptr) {}

  int GetCategory() const override { return kActionCategoryScreenLayer; }
  int GetTypeCode() const override { return kActionNodeDelayedResume; }
  int GetChannel() const override { return kChannelEffect; }
  std::unique_ptr<CTimedAction> Copy() const override { return std::make_unique<CNodeDelayedResumeAction>(*this); }
  bool Begin(CNodeBase& node) override;
  void Step(CNodeBase& node, std::uint32_t ms) override;
  std::string DescribeFields() const override { return "delay=" + std::to_string(progress_.GetTotal()); }

  // Counts again from 0 towards the new delay, then adds ms (held at the delay); it fires at the next step that
  // finds the delay reached.
  void Rearm(std::uint32_t delay, std::uint32_t ms);

 private:
  bool fired_ = false;
};
