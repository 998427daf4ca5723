/*
 * Paints a solid rectangle and answers what the scene asks about it: whether it shows, whether it
 * hides what lies below, whether a point hits it and how much it paints. A draw effect and a
 * colour tween sit in two slots beside those of the plain node, so each question about running
 * actions joins three answers. A running effect takes over the drawing and the draw rectangle, and
 * it can veto visibility, covering and hits. color_ feeds all of these paths, so its alpha counts
 * wherever the opacity of the node does.
 */
#include "09-scene/node/CColorNode.h"

#include <algorithm>
#include <cmath>

#include "02-base/math/MathConstants.h"
#include "03-image/blend/BlendMode.h"
#include "03-image/core/PixelBuffer.h"
#include "03-image/draw/FillRectTransformed.h"
#include "09-scene/node/AreaHitTest.h"
#include "09-scene/redraw/PaintedRect.h"

namespace {

// The limit itself is too small, and one long side is enough: 32 x 1 passes MayCover, 31 x 31 does
// not.
constexpr std::int32_t kCoverMinimum = 31;

// The alpha is the top byte: 0xFF gives exactly 1.0, 0x80 gives 128 / 255, about 0.502.
double AlphaFraction(std::uint32_t colour) { return static_cast<double>(colour >> 24) / 255.0; }

}  // namespace

CColorNode::CColorNode(std::int32_t x, std::int32_t y, std::int32_t depth, std::int32_t width, std::int32_t height,
                       std::uint32_t colour, int blendMode)
    : CNode(x, y, depth), color_(colour), blendMode_(blendMode), width_(width), height_(height) {}

CColorNode::CColorNode(const CColorNode& other)
    : CNode(other), color_(other.color_), blendMode_(other.blendMode_), width_(other.width_), height_(other.height_) {}

CColorNode::~CColorNode() {
  // A destructor cannot pass an error on; whatever a finishing action reports has been shown by then.
  try {
    effect_.Stop(*this);
    colorTween_.Stop(*this);
  } catch (...) {
  }
}

std::unique_ptr<CNodeBase> CColorNode::Clone() const { return std::make_unique<CColorNode>(*this); }

void CColorNode::StopAllActions() {
  effect_.Stop(*this);
  colorTween_.Stop(*this);
  CNode::StopAllActions();
}

void CColorNode::Prepare(const CTransform2D& parentMatrix) {
  CNode::Prepare(parentMatrix);
  effect_.Prepare(*this, parentMatrix);
}

void CColorNode::AddAction(CAction* action) {
  if (action == nullptr) {
    return;
  }
  switch (action->GetCategory()) {
    case kActionCategoryDrawEffect:
      // An action of this category with another class is dropped; it does not fall through to the
      // plain node. The colour case below does the same.
      if (const auto* effect = dynamic_cast<const CDrawEffectAction*>(action)) {
        effect_.Take(*effect, *this);
      }
      return;
    case kActionCategoryColor:
      if (const auto* tween = dynamic_cast<const CTimedAction*>(action)) {
        colorTween_.Take(*tween, *this);
      }
      return;
    default:
      CNode::AddAction(action);
  }
}

void CColorNode::GetSize(std::int32_t* width, std::int32_t* height) {
  *width = width_;
  *height = height_;
}

void CColorNode::GetDrawRect(CRect* rect) {
  // A running effect is asked for the area in place of the plain rectangle, since it also does the
  // painting.
  if (CDrawEffectAction* effect = effect_.Get()) {
    effect->ExpandRect(*rect, width_, height_, nullptr);
    return;
  }
  *rect = CRect{0, 0, width_, height_};
}

bool CColorNode::IsVisibleUnder(const CTransform2D& parentMatrix) {
  if (!IsActive()) {
    return false;
  }
  CTransform2D transform = PaintMatrix(parentMatrix);
  // Folding the alpha of the colour into the opacity lets one test judge both: opacity 0.5 with
  // alpha 0x80 gives about 0.25, and alpha 0 gives 0 whatever the node's opacity is.
  transform.opacity *= AlphaFraction(color_);
  if (CDrawEffectAction* effect = effect_.Get(); effect != nullptr && !effect->KeepsHitArea(transform)) {
    return false;
  }
  return transform.IsVisible();
}

bool CColorNode::IsOpaqueUnder(const CTransform2D& parentMatrix) {
  // The cheap answers before the matrix: asked every frame of every node.
  return MayCover() && IsOpaqueUnderPaint(parentMatrix, CRect{}, PaintMatrix(parentMatrix));
}

bool CColorNode::MayCover() const {
  return IsActive() && (width_ > kCoverMinimum || height_ > kCoverMinimum) && IsValidBlendMode(blendMode_);
}

bool CColorNode::IsOpaqueUnderPaint(const CTransform2D& /*parentMatrix*/, const CRect& /*draw*/,
                                    const CTransform2D& transform) {
  // IsOpaqueUnder has already made this test, but a caller that holds the paint matrix can come
  // here directly.
  if (!MayCover()) {
    return false;
  }
  // The product of both opacities must be 1 within kNearZero, and fabs refuses a deviation to
  // either side. A matrix marked translationOnly skips the rotation test.
  if ((!transform.translationOnly && transform.IsRotated()) ||
      std::fabs(transform.opacity * AlphaFraction(color_) - 1.0) >= math::kNearZero) {
    return false;
  }
  if (CDrawEffectAction* effect = effect_.Get()) {
    // The effect expects a picture and a colour has none, so every colour node passes this one
    // empty picture, built on first use.
    static const CPixelBuffer kNoPicture;
    if (!effect->KeepsOpaqueArea(kNoPicture, CRect{0, 0, width_, height_}, transform)) {
      return false;
    }
  }
  return IsBlendColorCovering(blendMode_, color_);
}

bool CColorNode::IsActing(std::int32_t kind) {
  return CNode::IsActing(kind) || effect_.IsActing(kind) || colorTween_.IsActing(kind);
}

bool CColorNode::TestActionFlag(std::int32_t kind) {
  return CNode::TestActionFlag(kind) || effect_.TestFlag(kind) || colorTween_.TestFlag(kind);
}

std::uint32_t CColorNode::GetRestActionTime(std::int32_t kind) {
  // The slots run side by side, so the longest rest counts: 200, 500 and 0 ms give 500.
  return std::max({CNode::GetRestActionTime(kind), effect_.GetRestTime(kind), colorTween_.GetRestTime(kind)});
}

bool CColorNode::HitTestSelf(double x, double y, const CTransform2D& parentMatrix, bool force) {
  CTransform2D transform;
  // From here on x and y are compared with a rectangle in node space, and transform is the one the
  // effect is asked about. A colour with alpha 0 is missed even with force set.
  if (!TakeLocalHitPoint(*this, parentMatrix, force, transform, x, y) || (color_ >> 24) == 0) {
    return false;
  }
  if (CDrawEffectAction* effect = effect_.Get(); effect != nullptr && !effect->KeepsHitArea(transform)) {
    return false;
  }
  // A colour is solid: where the detail test would ask the pixel, it hits.
  const CRectF area{0.0, 0.0, static_cast<double>(width_), static_cast<double>(height_)};
  return TestAreaHit(GetHitMode(), force, area, x, y) != AreaHit::kMiss;
}

void CColorNode::DrawSelf(CPixelBuffer& target, const CTransform2D& parentMatrix, const CRect& clip,
                          std::int32_t flags) {
  const CTransform2D transform = PaintMatrix(parentMatrix);
  if (CDrawEffectAction* effect = effect_.Get()) {
    effect->DrawEffectFill(target, color_, transform, width_, height_, clip, blendMode_, flags);
    return;
  }
  FillRectTransformed(target, transform, color_, width_, height_, blendMode_, flags, &clip);
}

void CColorNode::UpdateActions(std::uint32_t ms) {
  CNode::UpdateActions(ms);
  effect_.Advance(*this, ms);
  colorTween_.Advance(*this, ms, color_);
}

void CColorNode::UpdateCurrentRect(const CTransform2D& parentMatrix, const CRect* /*clip*/) {
  // parentMatrix only decides whether the node shows; the rectangle itself is placed with the
  // content matrix. A node that does not show adds nothing.
  if (IsVisibleUnder(parentMatrix)) {
    CTransform2D content;
    UnitePaintedRect(*this, ComputeContentMatrix(content));
  }
}

void CColorNode::SetBlendMode(int mode) { SetMarking(blendMode_, mode); }

void CColorNode::SetColor(std::uint32_t colour) { SetMarking(color_, colour); }

void CColorNode::SetSize(std::int32_t width, std::int32_t height) {
  SetMarking(width_, width);
  SetMarking(height_, height);
}
