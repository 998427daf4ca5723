/*
 * Lays a text out in a child node, sizes a balloon around it and draws the balloon's body. Layout
 * works out shape, seed, size and text position from the settings and the text template;
 * BuildPicture turns these into regions and a picture, once until ReleaseBody clears them. Layout
 * must therefore run first, which Reset and Refresh see to. Drawing and the draw rectangle build a
 * missing body on demand, while hit tests use the regions as they stand. A draw-effect action sits
 * in a slot of its own and takes the place of the plain drawing.
 */
#include "11-textnodes/CBalloon.h"

#include <algorithm>
#include <cmath>

#include "02-base/errors/ErrorReport.h"
#include "02-base/system/CpuInfo.h"
#include "03-image/draw/DrawImage.h"
#include "06-text/balloon/BalloonPaddingTable.h"
#include "06-text/balloon/BalloonSettingNames.h"
#include "06-text/balloon/BalloonShapes.h"
#include "06-text/balloon/BalloonSizeRule.h"
#include "06-text/balloon/body/BalloonBody.h"
#include "09-scene/node/ReplayInProgress.h"
#include "09-scene/redraw/PaintedRect.h"
#include "09-scene/tasks/ActionCodes.h"
#include "09-scene/tasks/CDrawEffectAction.h"
#include "11-textnodes/CText.h"

namespace {

constexpr int kBalloonFileId = 40109;
constexpr const char* kTextChild = "Text";
// A balloon of this shape still gets its regions in BuildPicture, but no picture; it draws nothing
// and its draw rectangle stays empty.
constexpr std::int32_t kShapeNone = 1;
// Drawn seeds stay small, as the seed a script could give.
constexpr std::uint64_t kDrawnSeeds = 1000;

}  // namespace

CBalloon::CBalloon(std::int32_t depth, std::int32_t width, std::int32_t height, const CScriptCommand& shape, bool tail,
                   std::int32_t tailAngle, std::string text, std::int32_t rimEffect, std::uint32_t bodyColor,
                   std::uint32_t rimColor, int blendMode, std::uint8_t sampling, std::int32_t textTiming,
                   bool seedGiven, std::int32_t seed)
    : CDrawableNode(0, 0, depth, blendMode, sampling),
      template_(std::make_unique<CText>(0, 0, 1, 0, 0, std::move(text))),
      seed_(seed) {
  if (width < 0 || height < 0) {
    RaiseInternalError(kBalloonFileId, __LINE__);
  }
  settings_.shape = shape;
  settings_.fixedWidth = width;
  settings_.fixedHeight = height;
  settings_.tail = tail;
  settings_.tailAngle = tailAngle;
  settings_.rimEffect = rimEffect;
  settings_.bodyColor = bodyColor;
  settings_.rimColor = rimColor;
  settings_.seedGiven = seedGiven;
  settings_.seed = seed;
  settings_.textTiming = textTiming;
}

// The copy owns a text template of its own. Its seed comes from the settings and not from the seed
// the other balloon drew, so without a given seed the copy draws a new one in its Layout.
CBalloon::CBalloon(const CBalloon& other)
    : CDrawableNode(other),
      settings_(other.settings_),
      template_(std::make_unique<CText>(*other.template_)),
      seed_(other.settings_.seed) {}

CBalloon::~CBalloon() = default;

std::unique_ptr<CNodeBase> CBalloon::Clone() const { return std::make_unique<CBalloon>(*this); }

void CBalloon::SetPadding(std::int32_t left, std::int32_t right, std::int32_t top, std::int32_t bottom) {
  settings_.padLeft = left;
  settings_.padRight = right;
  settings_.padTop = top;
  settings_.padBottom = bottom;
}

void CBalloon::SetAutoSize(bool autoWidth, bool autoHeight) {
  settings_.autoWidth = autoWidth;
  settings_.autoHeight = autoHeight;
}

CText* CBalloon::FindTextChild() {
  CNodeBase* child = FindByPath(kTextChild);
  // The type code is checked before the cast, because a child of another type could bear the same
  // name.
  return child != nullptr && child->GetTypeCode() == CText::kTypeCode ? static_cast<CText*>(child) : nullptr;
}

// ---- Layout and body. ----

void CBalloon::Layout() {
  shapeId_ = BalloonShapeFromName(settings_.shape.GetName());
  // The seed is drawn here and not in BuildPicture, so a body that is released and built again
  // keeps its look, while a Refresh may change it. The remainder keeps it in 0 to 999.
  if (!settings_.seedGiven) {
    seed_ = static_cast<std::int32_t>(ReadTimeStampCounter() % kDrawnSeeds);
  }

  auto clone = std::make_unique<CText>(*template_);
  // The balloon takes its size from the text, so the text is measured without wrapping. The
  // template itself keeps its own setting.
  clone->GetSettings().layout.wrap = false;
  // A second layout (Refresh) replaces the child of the first.
  if (CNodeBase* old = FindByPath(kTextChild)) {
    EraseChild(old);
  }
  CText* child = clone.get();
  AddChildByPath(kTextChild, std::move(clone));
  // The content rectangle read below is that of the child after this Reset, so the order must
  // stay.
  child->Reset();

  const CRect& content = child->GetContentRect();
  // The difference of two 32-bit edges may not fit 32 bits, so it is taken in 64 bits and then
  // clamped.
  const auto tw = ClampToInt32(static_cast<std::int64_t>(content.right) - content.left);
  const auto th = ClampToInt32(static_cast<std::int64_t>(content.bottom) - content.top);
  CBalloonSizeInput input;
  input.shape = shapeId_;
  input.scriptVersion = GetLanguageLevel();
  input.tailMargin = settings_.tailMargin;
  input.autoWidth = settings_.autoWidth;
  input.autoHeight = settings_.autoHeight;
  input.fixedWidth = settings_.fixedWidth;
  input.fixedHeight = settings_.fixedHeight;
  input.padLeft = settings_.padLeft;
  input.padRight = settings_.padRight;
  input.padTop = settings_.padTop;
  input.padBottom = settings_.padBottom;
  // An unknown shape has no size class: its fault is reported when the outline is built.
  CBalloonFit fit;
  if (shapeId_ >= 1 && shapeId_ <= kBalloonShapeCount) {
    fit = FitBalloonToText(input, tw, th, GetBalloonPaddings());
  } else {
    fit = CBalloonFit{settings_.fixedWidth, settings_.fixedHeight, 0, 0};
  }
  width_ = fit.width;
  height_ = fit.height;
  // The text's content need not start at its origin: vertical columns lie left of it, and text aligned to the
  // middle or bottom without a box height above it. The content's corner goes to the text position.
  child->SetPosition(ClampToInt32(static_cast<std::int64_t>(fit.textX) - content.left),
                     ClampToInt32(static_cast<std::int64_t>(fit.textY) - content.top));
  SetChanged();
}

void CBalloon::BuildPicture() {
  if (pictureBuilt_) {
    return;
  }
  // Set before the early exits, so that an empty balloon or one without a picture is not tried
  // again at each draw.
  pictureBuilt_ = true;
  if (width_ <= 0 || height_ <= 0) {
    return;
  }
  // Seeded for each build, so that a body built again after StopAllActions looks the same.
  random_.Seed(static_cast<std::uint32_t>(seed_));
  CBalloonShapeInput input;
  input.shape = shapeId_;
  input.parameters = &settings_.shape;
  input.width = width_;
  input.height = height_;
  input.scriptVersion = GetLanguageLevel();
  input.tail = settings_.tail;
  input.tailAngle = settings_.tailAngle;
  input.tailMargin = settings_.tailMargin;
  // The regions come before the exit for the shape without a body, so they exist for it too. They
  // are handed the same generator as DrawBalloonBody after them; swapping the two calls would
  // change the look that belongs to a seed.
  regions_ = BuildBalloonRegions(input, settings_.rimEffect, random_);
  if (shapeId_ == kShapeNone) {
    picture_.Destroy();
    return;
  }
  if (picture_.CreateFilled(width_, height_, 0) != 0) {
    RaiseGraphicError(kBalloonFileId, __LINE__);
  }
  picture_.SetHasAlpha(true);
  CBalloonBodyInput body;
  body.bodyColor = settings_.bodyColor;
  body.rimColor = settings_.rimColor;
  body.rimEffect = settings_.rimEffect;
  body.shape = shapeId_;
  body.regions = &regions_;
  DrawBalloonBody(picture_, body, random_);
  SetChanged();
}

// Clearing the flag is what lets the next BuildPicture work again; size, shape and seed stay, so
// it needs no new Layout.
void CBalloon::ReleaseBody() {
  regions_ = CBalloonRegions{};
  picture_.Destroy();
  pictureBuilt_ = false;
}

std::int32_t CBalloon::Refresh() {
  // Marked here too, so that a Reset after a Refresh does not lay the balloon out a second time.
  laidOut_ = true;
  Layout();
  // The new size needs a new body.
  ReleaseBody();
  BuildPicture();
  return 0;
}

void CBalloon::Reset() {
  if (!laidOut_) {
    laidOut_ = true;
    Layout();
    // A replay runs ahead without drawing: the body waits for the first draw or draw-rectangle query.
    if (!IsReplayInProgress()) {
      BuildPicture();
    }
  }
  CDrawableNode::Reset();
}

void CBalloon::StopAllActions() {
  // The layout survives this: a later draw builds the body again from the same size and seed.
  ReleaseBody();
  effect_.Stop(*this);
  CDrawableNode::StopAllActions();
}

// ---- The text child. ----

void CBalloon::ShowText(std::int32_t ms) {
  CText* child = FindTextChild();
  // A text that is already started is left alone, so a repeated call does not begin its typing
  // again.
  if (child == nullptr || child->IsStarted()) {
    return;
  }
  child->SetStarted(true, false);
  child->StartTyping(ms);
}

void CBalloon::OnEnter(std::int32_t ms) {
  if (settings_.textTiming == kBalloonTextBefore) {
    ShowText(ms);
  }
}

void CBalloon::OnEntered(std::int32_t ms) {
  if (settings_.textTiming == kBalloonTextAfter) {
    ShowText(ms);
  }
}

void CBalloon::OnExited() {
  CText* child = FindTextChild();
  if (child != nullptr && child->IsStarted()) {
    child->SetStarted(false, false);
  }
}

// ---- Actions. ----

void CBalloon::AddAction(CAction* action) {
  // Draw effects go to the slot and not to the base class, even when the cast below fails.
  if (action != nullptr && action->GetCategory() == kActionCategoryDrawEffect) {
    if (const auto* effect = dynamic_cast<const CDrawEffectAction*>(action)) {
      effect_.Take(*effect, *this);
    }
    return;
  }
  CDrawableNode::AddAction(action);
}

void CBalloon::UpdateActions(std::uint32_t ms) {
  effect_.Advance(*this, ms);
  CDrawableNode::UpdateActions(ms);
}

bool CBalloon::IsActing(std::int32_t kind) { return CDrawableNode::IsActing(kind) || effect_.IsActing(kind); }

bool CBalloon::TestActionFlag(std::int32_t kind) {
  return CDrawableNode::TestActionFlag(kind) || effect_.TestFlag(kind);
}

std::uint32_t CBalloon::GetRestActionTime(std::int32_t kind) {
  return std::max(CDrawableNode::GetRestActionTime(kind), effect_.GetRestTime(kind));
}

// ---- Drawing and queries. ----

void CBalloon::Prepare(const CTransform2D& parentMatrix) {
  CDrawableNode::Prepare(parentMatrix);
  effect_.Prepare(*this, parentMatrix);
}

void CBalloon::DrawSelf(CPixelBuffer& target, const CTransform2D& parentMatrix, const CRect& clip, std::int32_t flags) {
  if (width_ <= 0 || height_ <= 0 || shapeId_ == kShapeNone) {
    return;
  }
  BuildPicture();
  if (!picture_.IsCreated()) {
    return;
  }
  const CTransform2D matrix = PaintMatrix(parentMatrix);
  const bool smooth = GetSampling() == kSamplingBilinear;
  const CRect whole = picture_.GetBounds();
  if (CDrawEffectAction* effect = effect_.Get()) {
    // The effect draws the picture itself, so the plain drawing below must not follow.
    effect->DrawEffect(target, CShownPicture{picture_, whole}, matrix, clip, GetBlendMode(), smooth, GetColor(),
                       GetDynamicBlend(), flags);
    return;
  }
  DrawImage(target, picture_, matrix, &whole, GetBlendMode(), smooth, false, false, GetColor(), GetDynamicBlend(),
            flags, &clip, nullptr);
}

void CBalloon::GetSize(std::int32_t* width, std::int32_t* height) {
  *width = width_;
  *height = height_;
}

void CBalloon::GetDrawRect(CRect* rect) {
  *rect = CRect{};
  if (shapeId_ == kShapeNone) {
    return;
  }
  BuildPicture();
  // The effect's rectangle comes first, since an effect may draw outside the body. Without one the
  // bounds of the regions are used when their mode asks for it, else the full size.
  if (CDrawEffectAction* effect = effect_.Get()) {
    effect->ExpandRect(*rect, width_, height_, nullptr);
  } else if (regions_.boundsMode == 1) {
    *rect = regions_.bounds;
  } else {
    *rect = CRect{0, 0, width_, height_};
  }
}

bool CBalloon::IsVisibleUnder(const CTransform2D& parentMatrix) {
  return IsActive() && PaintMatrix(parentMatrix).IsVisible();
}

void CBalloon::UpdateCurrentRect(const CTransform2D& parentMatrix, const CRect* /*clip*/) {
  if (IsVisibleUnder(parentMatrix)) {
    CTransform2D content;
    UnitePaintedRect(*this, ComputeContentMatrix(content));
  }
}

bool CBalloon::HitTestSelf(double x, double y, const CTransform2D& parentMatrix, bool force) {
  // force overrides the hit mode but not the other two conditions. The regions are empty until the
  // body is built, so a balloon whose body is missing cannot be hit.
  if ((!force && GetHitMode() == kHitNone) || !IsActive() || regions_.pixels.IsEmpty()) {
    return false;
  }
  const CTransform2D node = PaintMatrix(parentMatrix);
  if (!node.IsVisible()) {
    return false;
  }
  double px = x;
  double py = y;
  InverseTransformPoint(node, px, py);
  // Rounding down keeps points just outside from counting as the first pixel: -0.3 becomes -1,
  // where a plain cast would give 0.
  px = std::floor(px);
  py = std::floor(py);
  if (force || GetHitMode() == kHitDetail) {
    // Non-finite coordinates are refused before the conversion to whole numbers.
    return std::isfinite(px) && std::isfinite(py) && regions_.pixels.Contains(SaturateToInt32(px), SaturateToInt32(py));
  }
  if (GetHitMode() == kHitEllipse) {
    return PointInEllipse(px, py, CRectF{0.0, 0.0, static_cast<double>(width_), static_cast<double>(height_)});
  }
  return px >= 0.0 && py >= 0.0 && px < width_ && py < height_;
}
