/*
 * Moves a node in a straight line to a target that is worked out when the move begins. The
 * script's position values are checked first by the two Parse functions; Begin then has
 * ResolveEnds read the node, its reference frame and its extent and turn each axis into a start
 * and an end coordinate. Step advances the shared progress and places the node between those ends.
 * Both axes go through the same code, told apart by a flag and an Axis record.
 */
#include "10-action/decor/CMoveAction.h"

#include <string_view>

#include "02-base/errors/ErrorReport.h"
#include "02-base/math/CRect.h"
#include "10-action/decor/MotionErrors.h"

namespace {

// The node's origin = frame weight x frame size + its distance from the node's edge - node weight x node size -
// the frame's origin.
struct PositionKeyword {
  std::string_view horizontal;
  std::string_view vertical;
  double frameWeight;
  double nodeWeight;
};

// With a frame 800 wide, a node 100 wide and both origins at their left edges, the horizontal
// words give: OutLeft -100, InLeft 0, Center 350, InRight 700, OutRight 800, OnLeft -50, OnRight
// 750.
constexpr PositionKeyword kKeywords[] = {
    {"OutLeft", "OutTop", 0.0, 1.0},   {"InLeft", "InTop", 0.0, 0.0},       {"Center", "Middle", 0.5, 0.5},
    {"InRight", "InBottom", 1.0, 1.0}, {"OutRight", "OutBottom", 1.0, 0.0}, {"OnLeft", "OnTop", 0.0, 0.5},
    {"OnRight", "OnBottom", 1.0, 0.5},
};

constexpr std::string_view kIntact = "Intact";

// Matches only the words of the axis asked for, with exact case, so "Top"-style words are unknown
// horizontally. The result points into the static table, or is null.
const PositionKeyword* FindKeyword(std::string_view word, bool horizontal) {
  for (const PositionKeyword& keyword : kKeywords) {
    if ((horizontal ? keyword.horizontal : keyword.vertical) == word) {
      return &keyword;
    }
  }
  return nullptr;
}

// Lets through just the kinds and words that ResolveAxis can handle; there, anything else counts
// as an internal error, not a script error.
void CheckPosition(const CScriptValue& value, bool horizontal) {
  switch (value.GetKind()) {
    case kKindInt:
    case kKindFloat:
    case kKindPercent:
      return;
    case kKindString:
      if (value.GetString() == kIntact || FindKeyword(value.GetString(), horizontal) != nullptr) {
        return;
      }
      break;
    default:
      break;
  }
  RaiseSintaxError(kMotionFileId, kPositionCheckLine);
}

// What one axis of the move needs to resolve its target.
struct Axis {
  double start;
  double frameSize;     // W or H
  double frameOrigin;   // PX or PY
  double nodeSize;      // w or h
  double edgeDistance;  // ax or ay
};

// The relative flag matters only for numbers and percents; keywords and "Intact" ignore it.
double ResolveAxis(const CScriptValue& value, bool relative, bool horizontal, std::int32_t level, const Axis& axis) {
  switch (value.GetKind()) {
    case kKindInt:
      return (relative ? axis.start : 0.0) + value.GetInt();
    case kKindFloat:
      return (relative ? axis.start : 0.0) + value.GetFloat();
    case kKindPercent: {
      // From level 600 an absolute percent counts from the frame's edge, below that from its
      // origin. For a frame 400 wide with frameOrigin 200, 50 percent gives -200 + 200 = 0 at
      // level 600 and 200 before it.
      const double base = relative ? axis.start : (level >= 600 ? -axis.frameOrigin : 0.0);
      return base + value.GetFloat() * axis.frameSize * 0.01;
    }
    case kKindString: {
      if (value.GetString() == kIntact) {
        return axis.start;
      }
      const PositionKeyword* keyword = FindKeyword(value.GetString(), horizontal);
      if (keyword == nullptr) {
        RaiseInternalError(kMotionFileId, kMoveKeywordLine);
      }
      // The edge distance makes up for a node whose origin is not at its edge. A node 100 wide
      // with its origin in the middle has distance 50, so "Center" in an 800 frame gives 400 + 50
      // - 50 = 400.
      return keyword->frameWeight * axis.frameSize + axis.edgeDistance - keyword->nodeWeight * axis.nodeSize -
             axis.frameOrigin;
    }
    default:
      RaiseInternalError(kMotionFileId, kMoveValueLine);
  }
}

// The oldest scripts measure against the parent; the others against the nearest ancestor whose children follow
// it in every way.
const CNodeBase* FindReferenceFrame(const CNodeBase& node) {
  if (node.GetLanguageLevel() == 100) {
    return node.GetParent();
  }
  // The search starts at the parent, so the node is never its own frame. Null makes ResolveEnds
  // keep its 800 x 600 defaults.
  for (const CNodeBase* ancestor = node.GetParent(); ancestor != nullptr; ancestor = ancestor->GetParent()) {
    if (ancestor->IsAllPropagation()) {
      return ancestor;
    }
  }
  return nullptr;
}

}  // namespace

void ParseHorizontalPosition(const CScriptValue& value) { CheckPosition(value, true); }

void ParseVerticalPosition(const CScriptValue& value) { CheckPosition(value, false); }

CMoveAction::CMoveAction(std::uint32_t time, CScriptValue x, CScriptValue y, bool relativeX, bool relativeY,
                         std::int32_t pitch, bool useTreeBounds, EasingCurve curve)
    : CMotionAction(pitch, time, curve),
      x_(std::move(x)),
      y_(std::move(y)),
      relativeX_(relativeX),
      relativeY_(relativeY),
      useTreeBounds_(useTreeBounds) {}

std::string CMoveAction::DescribeFields() const {
  return "x=" + x_.ToDebugString() + " y=" + y_.ToDebugString() + (relativeX_ ? " relative-x" : "") +
         (relativeY_ ? " relative-y" : "") + (useTreeBounds_ ? " all" : "") + " " + DescribeProgress();
}

void CMoveAction::ResolveEnds(CNodeBase& node) {
  double frameW = 800.0;
  double frameH = 600.0;
  double frameX = 0.0;
  double frameY = 0.0;
  // The size query is not const; the frame is only read.
  if (auto* frame = const_cast<CNodeBase*>(FindReferenceFrame(node))) {
    std::int32_t w = 0;
    std::int32_t h = 0;
    frame->GetSize(&w, &h);
    frameW = w;
    frameH = h;
    frameX = -frame->GetOriginTranslationX();
    frameY = -frame->GetOriginTranslationY();
  }
  // The start must be read before the axes are resolved, because relative values and "Intact" are
  // based on it.
  startX_ = node.GetPosX();
  startY_ = node.GetPosY();

  CRect extent;
  double edgeX = 0.0;
  double edgeY = 0.0;
  const std::int32_t level = node.GetLanguageLevel();
  // Both branches yield the node's extent and how far its origin lies from the left and top edges.
  // The subtree bounds are already relative to the position, so negating their corner is enough;
  // the other branch must also take in the origin translation.
  if (useTreeBounds_) {
    // Measured around the node's position.
    node.GetSubtreeBounds(&extent);
    edgeX = -extent.left;
    edgeY = -extent.top;
  } else {
    if (level >= 600) {
      node.GetLocalRect(&extent);
    } else {
      node.GetSize(&extent.right, &extent.bottom);
    }
    edgeX = -node.GetOriginTranslationX() - extent.left;
    edgeY = -node.GetOriginTranslationY() - extent.top;
  }
  const double nodeW = static_cast<double>(extent.right) - extent.left;
  const double nodeH = static_cast<double>(extent.bottom) - extent.top;
  endX_ = ResolveAxis(x_, relativeX_, true, level, Axis{startX_, frameW, frameX, nodeW, edgeX});
  endY_ = ResolveAxis(y_, relativeY_, false, level, Axis{startY_, frameH, frameY, nodeH, edgeY});
}

// The ends are resolved here because they depend on where the node is and how large it is at this
// moment. The direction is set only while the action still has time to run.
bool CMoveAction::Begin(CNodeBase& node) {
  ResolveEnds(node);
  if (IsRunning()) {
    SetDirection(node, endX_ - startX_, endY_ - startY_);
  }
  return true;
}

void CMoveAction::Step(CNodeBase& node, std::uint32_t ms) {
  // Time is added before the tween is read, so the node is placed for the end of this step.
  progress_.AddElapsed(ms);
  node.SetPosition(TweenX(), TweenY());
}
