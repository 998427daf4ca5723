/*
 * Applies one setting to the target node when a statement runs. Most actions pass a stored value
 * on, straight to the node or through an optional interface that is asked for first. The origin
 * action does the most work: it picks a reference rectangle by the node's language level, resolves
 * each axis against it and can shift the position to match. Depth and sibling placement also
 * depend on the state the node and its parent have at that moment.
 */
#include "10-action/lifecycle/NodeSettingActions.h"

#include <algorithm>
#include <cstdint>

#include "02-base/errors/ErrorReport.h"
#include "02-base/math/CRect.h"
#include "09-scene/node/CNodeBase.h"
#include "09-scene/node/IBlendMode.h"
#include "09-scene/node/IImage.h"
#include "09-scene/node/ISampling.h"
#include "10-action/lifecycle/LifecycleErrors.h"

namespace {

// Nodes of older scripts align against (0, 0, width, height) rather than their local rectangle.
constexpr std::int32_t kLocalRectLevel = 600;

// One axis of the reference rectangle: its start and its size.
struct Span {
  double start;
  double size;
};

// One table per axis lets both share the resolver. Words are compared exactly, so "Left" given for
// the vertical axis ends in the keyword error.
struct AxisKeywords {
  const char* start;
  const char* center;
  const char* evenCenter;
  const char* end;
};

constexpr AxisKeywords kHorizontal{"Left", "Center", "EvenCenter", "Right"};
constexpr AxisKeywords kVertical{"Top", "Middle", "EvenMiddle", "Bottom"};

// Turns one axis value into an origin coordinate. Plain numbers are taken as they are, and a
// percent is a share of the size without the start added: with start 10 and size 100, 50 percent
// gives 50 while the centre keyword gives 60.
double ResolveOrigin(const CScriptValue& value, const Span& span, double current, const AxisKeywords& keywords) {
  switch (value.GetKind()) {
    case kKindInt:
      return value.GetInt();
    case kKindFloat:
      return value.GetFloat();
    case kKindPercent:
      return value.GetFloat() * span.size * 0.01;
    case kKindString:
      break;
    default:
      RaiseInternalError(kLifecycleFileId, kOriginKindLine);
  }
  const std::string& word = value.GetString();
  if (word == keywords.start) {
    return span.start;
  }
  if (word == keywords.center) {
    return span.start + span.size * 0.5;
  }
  if (word == keywords.evenCenter) {
    // The whole-number half keeps the origin off half pixels: size 5 gives an offset of 2, where
    // the plain centre gives 2.5.
    return span.start + static_cast<double>(static_cast<std::int64_t>(span.size) / 2);
  }
  if (word == keywords.end) {
    // The end is the last pixel inside the span, so start 0 and size 100 give 99. An empty span
    // stays at its start instead of landing one before it.
    return span.size != 0.0 ? span.start + span.size - 1.0 : span.start;
  }
  if (word == "Intact") {
    return current;
  }
  RaiseInternalError(kLifecycleFileId, kOriginKeywordLine);
}

}  // namespace

void CSetHitModeAction::Execute(CNodeBase& node) const { node.SetHitMode(mode_); }

void CLockAction::Execute(CNodeBase& node) const { node.Lock(); }

void CUnlockAction::Execute(CNodeBase& node) const { node.Unlock(); }

void CSetOriginAction::Execute(CNodeBase& node) const {
  CRect rect;
  if (node.GetLanguageLevel() >= kLocalRectLevel) {
    node.GetLocalRect(&rect);
  } else {
    std::int32_t width = 0;
    std::int32_t height = 0;
    node.GetSize(&width, &height);
    rect = CRect{0, 0, width, height};
  }
  // The node's translation is the negated origin, so the sign is turned back to get the current
  // origin.
  const double currentX = -node.GetOriginTranslationX();
  const double currentY = -node.GetOriginTranslationY();
  // One edge is widened to double before the subtraction, so a very wide rectangle cannot overflow
  // the 32-bit range.
  const Span horizontal{static_cast<double>(rect.left), static_cast<double>(rect.right) - rect.left};
  const Span vertical{static_cast<double>(rect.top), static_cast<double>(rect.bottom) - rect.top};
  const double x = ResolveOrigin(x_, horizontal, currentX, kHorizontal);
  const double y = ResolveOrigin(y_, vertical, currentY, kVertical);
  if (keepPosition_) {
    // The position moves by the change of the origin: going from origin 0 to 50 takes position 100
    // to 150.
    node.SetPosition(x + node.GetPosX() - currentX, y + node.GetPosY() - currentY);
  }
  node.SetOrigin(x, y);
}

std::string CSetOriginAction::DescribeFields() const {
  return x_.ToDebugString() + " " + y_.ToDebugString() + (keepPosition_ ? " save" : "");
}

void CSetDepthAction::Execute(CNodeBase& node) const {
  // The sum is formed in 64 bits, so INT32_MAX plus 1 exists long enough to be clamped back to
  // INT32_MAX.
  std::int64_t depth = depth_;
  if (relative_) {
    // An offset past the int range stops at its end.
    depth = std::clamp<std::int64_t>(std::int64_t{node.GetDepth()} + depth_, INT32_MIN, INT32_MAX);
  }
  node.SetDepth(static_cast<std::int32_t>(depth));
}

std::string CSetDepthAction::DescribeFields() const { return std::to_string(depth_) + (relative_ ? " relative" : ""); }

void CNamedDecorAction::Execute(CNodeBase& node) const {
  CNodeBase* parent = node.GetParent();
  if (parent == nullptr) {
    return;
  }
  CNodeBase* sibling = parent->FindByPath(siblingPath_);
  // The path may select no node, the node itself or one under another parent; in these cases the
  // order stays as it is.
  if (sibling != nullptr && sibling != &node && sibling->GetParent() == parent) {
    parent->PlaceBelowSibling(&node, sibling);
  }
}

void CSetBlendAction::Execute(CNodeBase& node) const {
  if (IBlendMode* blend = node.GetBlendInterface()) {
    blend->SetBlendMode(mode_);
  }
}

void CSetSamplingAction::Execute(CNodeBase& node) const {
  if (ISampling* sampling = node.GetSamplingInterface()) {
    sampling->SetSampling(sampling_);
  }
}

void CSetFlipAction::Execute(CNodeBase& node) const {
  IImage* image = node.GetImageInterface();
  if (image == nullptr) {
    return;
  }
  // The separate flags tell an axis set to false from one that was not given.
  if (hasHorizontal_) {
    image->SetFlipH(horizontal_);
  }
  if (hasVertical_) {
    image->SetFlipV(vertical_);
  }
}

std::string CSetFlipAction::DescribeFields() const {
  const auto axis = [](bool given, bool flip) { return given ? (flip ? "true" : "false") : "Intact"; };
  // The first part is made a std::string because two plain character pointers cannot be joined
  // with +.
  return std::string(axis(hasHorizontal_, horizontal_)) + " " + axis(hasVertical_, vertical_);
}
