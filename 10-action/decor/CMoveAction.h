#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "05-script/CScriptValue.h"
#include "10-action/decor/CMotionAction.h"

// Move: a straight line from the node's position to a target given per axis as pixels, a percent of the reference
// frame, a position keyword ("OutLeft", "Center", "OnBottom", ...) or "Intact". Numbers and percents may be
// relative to the start. The reference frame is the nearest ancestor that all children follow (the parent for
// the oldest scripts), else the 800 x 600 screen. With "all" the keywords measure the node with its subtree.
class CMoveAction : public CMotionAction {
 public:
  CMoveAction(std::uint32_t time, CScriptValue x, CScriptValue y, bool relativeX, bool relativeY, std::int32_t pitch,
              bool useTreeBounds, EasingCurve curve);

  int GetTypeCode() const override { return kActionMove; }
  std::string DescribeFields() const override;
  std::unique_ptr<CTimedAction> Copy() const override { return std::make_unique<CMoveAction>(*this); }

  bool Begin(CNodeBase& node) override;
  void Step(CNodeBase& node, std::uint32_t ms) override;

 protected:
  // Start and end from the node; no direction.
  void ResolveEnds(CNodeBase& node);
  double TweenX() const { return progress_.TweenReal(startX_, endX_); }
  double TweenY() const { return progress_.TweenReal(startY_, endY_); }

 private:
  CScriptValue x_;
  CScriptValue y_;
  bool relativeX_;
  bool relativeY_;
  bool useTreeBounds_;
  double startX_ = 0.0;
  double startY_ = 0.0;
  double endX_ = 0.0;
  double endY_ = 0.0;
};

// Compile-time checks of a Move or Create position: an int, real or percent, or a keyword of its axis; anything
// else is a syntax error.
void ParseHorizontalPosition(const CScriptValue& value);
void ParseVerticalPosition(const CScriptValue& value);
