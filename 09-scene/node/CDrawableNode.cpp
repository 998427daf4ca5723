/*
 * Adds a colour tween and the blend, sampling and colour settings to the plain node. Colour
 * actions end in the tween slot and all others go on to CNode, so the questions about running
 * actions join both answers. The setters change their fields through SetMarking.
 */
#include "09-scene/node/CDrawableNode.h"

#include <algorithm>

CDrawableNode::CDrawableNode(std::int32_t x, std::int32_t y, std::int32_t depth, int blendMode, std::uint8_t sampling)
    : CNode(x, y, depth), blendMode_(blendMode), sampling_(sampling) {}

CDrawableNode::CDrawableNode(const CDrawableNode& other)
    : CNode(other),
      blendMode_(other.blendMode_),
      sampling_(other.sampling_),
      dynamicColor_(other.dynamicColor_),
      dynamicBlend_(other.dynamicBlend_) {}

CDrawableNode::~CDrawableNode() {
  // A destructor cannot pass an error on; whatever a finishing action reports has been shown by then.
  try {
    // Stopped here because Stop takes this node, which is no longer whole once the base destructor
    // runs.
    colorTween_.Stop(*this);
  } catch (...) {
  }
}

void CDrawableNode::StopAllActions() {
  colorTween_.Stop(*this);
  CNode::StopAllActions();
}

void CDrawableNode::AddAction(CAction* action) {
  if (action != nullptr && action->GetCategory() == kActionCategoryColor) {
    // A colour action that is not a timed one is dropped, not handed to the plain node.
    if (const auto* tween = dynamic_cast<const CTimedAction*>(action)) {
      colorTween_.Take(*tween, *this);
    }
    return;
  }
  CNode::AddAction(action);
}

bool CDrawableNode::IsActing(std::int32_t kind) { return CNode::IsActing(kind) || colorTween_.IsActing(kind); }

bool CDrawableNode::TestActionFlag(std::int32_t kind) {
  return CNode::TestActionFlag(kind) || colorTween_.TestFlag(kind);
}

std::uint32_t CDrawableNode::GetRestActionTime(std::int32_t kind) {
  // Both run at once, so the longer rest counts: 300 and 120 ms give 300.
  return std::max(CNode::GetRestActionTime(kind), colorTween_.GetRestTime(kind));
}

void CDrawableNode::UpdateActions(std::uint32_t ms) {
  colorTween_.Advance(*this, ms, dynamicColor_);
  CNode::UpdateActions(ms);
}

void CDrawableNode::SetBlendMode(int mode) { SetMarking(blendMode_, mode); }

// Only the low byte is kept: 0x101 becomes 1.
void CDrawableNode::SetSampling(std::uint32_t mode) { SetMarking(sampling_, static_cast<std::uint8_t>(mode & 0xFFu)); }

void CDrawableNode::SetColor(std::uint32_t colour) { SetMarking(dynamicColor_, colour); }
