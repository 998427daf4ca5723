#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "09-scene/tasks/CDrawEffectAction.h"
#include "10-action/CEasingProgress.h"
#include "10-action/transition/CTransitionContext.h"
#include "10-action/transition/TransitionTable.h"

// Transform: wipes the node's own picture in or out with one of the named transitions. The value runs from begin
// to end (0 the picture unchanged, 1 the transition complete); an effect that ends above 0 stays on the node and
// keeps drawing its last state.
class CTransformAction final : public CDrawEffectAction {
 public:
  // begin and end in 0..1, and a name FindTransition knows; anything else is an internal error. The seed is the next
  // value of the run-time generator.
  CTransformAction(std::string name, std::uint32_t time, double begin, double end, EasingCurve curve);
  // A running copy: the same transition with a seed of its own, bound to no node.
  CTransformAction(const CTransformAction& other);

  int GetTypeCode() const override { return kActionTransform; }
  std::string DescribeFields() const override;

  // Finishes any earlier run on the node first, so its host hears that the node's effect ended.
  bool Begin(CNodeBase& node) override;
  void Step(CNodeBase& node, std::uint32_t ms) override;
  void Finish(CNodeBase& node) override;
  bool IsRunning() const override { return !progress_.IsOver(); }
  bool IsInProgress() const override { return progress_.IsInProgress(); }
  std::unique_ptr<CTimedAction> Copy() const override;
  std::uint32_t GetRestTime() const override { return progress_.GetRestTime(); }

  void Prepare(const CTransform2D&) override {}
  void Invalidate() override {}
  bool KeepsOpaqueArea(const CPixelBuffer& picture, const CRect& source, const CTransform2D& transform) override;
  bool KeepsHitArea(const CTransform2D&) override { return true; }
  bool IsDone() const override { return !IsRunning() && GetValue() == 0.0; }
  double GetValue() const override { return progress_.TweenReal(begin_, end_); }
  // With a limit, only where the transition can take the limit's pixels (its reach): the transitions that draw the
  // pixels in place keep them inside the limit.
  void ExpandRect(CRect& out, std::int32_t width, std::int32_t height, const CRect* limit) override;
  void GetSourceRect(CRect& out, const CPixelBuffer& picture, const CRect& source) override;
  // The transition works on the picture as it shows (mirrored): a left wipe of a mirrored picture still goes left.
  void DrawEffect(CPixelBuffer& target, const CShownPicture& shown, const CTransform2D& transform, const CRect& clip,
                  int blendMode, bool blendFlag, std::uint32_t tintColor, int tintMode, int drawMode) override;
  void DrawEffectFill(CPixelBuffer& target, std::uint32_t color, const CTransform2D& transform, std::int32_t width,
                      std::int32_t height, const CRect& clip, int blendMode, int drawMode) override;

  const std::string& GetName() const { return name_; }
  std::int32_t GetSeed() const { return context_.seed; }

 private:
  void Draw(CTransitionRequest& request);

  std::string name_;
  double begin_;
  double end_;
  CEasingProgress progress_;
  TransitionFunc function_;
  TransitionExtentFunction extent_ = nullptr;
  TransitionReach reach_ = TransitionReach::kInPlace;
  TransitionRedraw redraw_ = TransitionRedraw::kOnChange;
  CNodeBase* node_ = nullptr;
  CTransitionContext context_;
  double lastValue_ = -1.0;
};
