/*
 * Shows a chosen part of a picture, optionally mirrored, and lets a draw effect take over its
 * painting. The source values are kept as given, in pixels or percent, and UpdateSourceRect
 * resolves them against the picture's size into sourceRect_, which sizing, hit tests, cover tests
 * and drawing then read. Derived classes supply the picture through GetImage and GetImageSize, and
 * must call UpdateSourceRect when its size changes. Three coordinate systems meet here: picture
 * pixels, the same shifted to the source corner, and local ones, which are also mirrored.
 */
#include "09-scene/node/CImageNodeBase.h"

#include <algorithm>
#include <cmath>

#include "02-base/errors/ErrorReport.h"
#include "02-base/math/MathConstants.h"
#include "02-base/math/NumberConversion.h"
#include "03-image/core/PixelBuffer.h"
#include "03-image/draw/DrawImage.h"
#include "09-scene/node/AreaHitTest.h"
#include "09-scene/redraw/PaintedRect.h"
#include "09-scene/tasks/CFlipDirectionAction.h"
#include "09-scene/tasks/CSetChipAction.h"
#include "09-scene/tasks/CSetSourceAction.h"

namespace {

constexpr int kSourceFileId = 20087;
constexpr int kSourceXLine = 589;
constexpr int kSourceYLine = 597;
constexpr int kSourceWLine = 605;
constexpr int kSourceHLine = 613;
constexpr std::int32_t kImageNodeBaseCoverMinimum = 31;

// Pixels (an int, or a float truncated), or a percentage of the picture's side, truncated.
std::int32_t SourcePixels(const CScriptValue& value, std::int32_t side, int line) {
  switch (value.GetKind()) {
    case kKindInt:
      return value.GetInt();
    case kKindFloat:
      return SaturateToInt32(std::trunc(value.GetFloat()));
    case kKindPercent:
      // For example, 33 percent of a side of 150 is 49.5 and gives 49. Values beyond the int range
      // saturate.
      return SaturateToInt32(std::trunc(value.GetFloat() * side * 0.01));
    default:
      RaiseInternalError(kSourceFileId, line);
  }
}

// Source values come from scripts and may be huge, and signed overflow is undefined in C++. The
// sum is formed in 64 bits and clamped: 2147483647 + 10 stays 2147483647.
std::int32_t Sum(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{a} + b, INT32_MIN, INT32_MAX));
}

std::int32_t Difference(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{a} - b, INT32_MIN, INT32_MAX));
}

std::int32_t Product(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{a} * b, INT32_MIN, INT32_MAX));
}

}  // namespace

// The defaults, 0, 0, 100 and 100 percent, select the whole picture and keep doing so when a
// picture of another size arrives.
CImageNodeBase::CImageNodeBase(std::int32_t x, std::int32_t y, std::int32_t depth, int blendMode, std::uint8_t sampling)
    : CDrawableNode(x, y, depth, blendMode, sampling),
      sourceX_(MakePercentValue(0.0)),
      sourceY_(MakePercentValue(0.0)),
      sourceW_(MakePercentValue(100.0)),
      sourceH_(MakePercentValue(100.0)) {}

// The running effect and the flip action are not copied; flags and source selection are.
CImageNodeBase::CImageNodeBase(const CImageNodeBase& other)
    : CDrawableNode(other),
      sourceX_(other.sourceX_),
      sourceY_(other.sourceY_),
      sourceW_(other.sourceW_),
      sourceH_(other.sourceH_),
      flipH_(other.flipH_),
      flipV_(other.flipV_),
      noCover_(other.noCover_),
      sourceRect_(other.sourceRect_) {}

CImageNodeBase::~CImageNodeBase() {
  // A destructor cannot pass an error on; whatever a finishing action reports has been shown by then.
  try {
    // Stopped here because Stop works on the node, which must still be whole at this level.
    effect_.Stop(*this);
  } catch (...) {
  }
}

void CImageNodeBase::StopAllActions() {
  effect_.Stop(*this);
  flipDirection_.reset();
  CDrawableNode::StopAllActions();
}

void CImageNodeBase::Prepare(const CTransform2D& parentMatrix) {
  CDrawableNode::Prepare(parentMatrix);
  effect_.Prepare(*this, parentMatrix);
}

// Routes an action by category: draw effects go to effect_, source selections are handled below,
// and the rest goes to CDrawableNode. Null is ignored, and so is an action whose class does not
// match its type code.
void CImageNodeBase::AddAction(CAction* action) {
  if (action == nullptr) {
    return;
  }
  switch (action->GetCategory()) {
    case kActionCategoryDrawEffect:
      if (const auto* effect = dynamic_cast<const CDrawEffectAction*>(action)) {
        effect_.Take(*effect, *this);
      }
      return;
    case kActionCategoryImageSource:
      break;
    default:
      CDrawableNode::AddAction(action);
      return;
  }
  switch (action->GetTypeCode()) {
    case kActionSetSource:
      if (const auto* source = dynamic_cast<const CSetSourceAction*>(action)) {
        SetSourceRectValues(MakeIntValue(source->x), MakeIntValue(source->y), MakeIntValue(source->width),
                            MakeIntValue(source->height));
      }
      return;
    case kActionSetChip:
      if (const auto* chip = dynamic_cast<const CSetChipAction*>(action)) {
        // The cell (x, y) of a grid of cells of the current source size.
        const std::int32_t width = sourceRect_.right - sourceRect_.left;
        // The cell is counted from the picture's corner, not from the current source position.
        // With a source of 32 x 48, cell (2, 1) gives x = 64, y = 48 and the same size. The result
        // is stored in pixels, so percentages set before no longer follow the picture's size.
        const std::int32_t height = sourceRect_.bottom - sourceRect_.top;
        SetSourceRectValues(MakeIntValue(Product(width, chip->x)), MakeIntValue(Product(height, chip->y)),
                            MakeIntValue(width), MakeIntValue(height));
      }
      return;
    case kActionFlipDirection:
      if (dynamic_cast<const CFlipDirectionAction*>(action) != nullptr) {
        // The node keeps its own clone, replacing an earlier flip action. The selection is applied
        // at once here and again in UpdateActions.
        std::unique_ptr<CAction> copy = action->Clone();
        flipDirection_.reset(static_cast<CFlipDirectionAction*>(copy.release()));
        flipDirection_->ApplySourceSelection(*this);
      }
      return;
    default:
      return;
  }
}

void CImageNodeBase::SetSourceRectValues(const CScriptValue& x, const CScriptValue& y, const CScriptValue& w,
                                         const CScriptValue& h) {
  sourceX_ = x;
  sourceY_ = y;
  sourceW_ = w;
  sourceH_ = h;
  UpdateSourceRect();
}

void CImageNodeBase::UpdateSourceRect() {
  std::int32_t width = 0;
  std::int32_t height = 0;
  // Asks for the size alone, which CImageNode can answer without loading a deferred picture.
  GetImageSize(&width, &height);
  const std::int32_t left = SourcePixels(sourceX_, width, kSourceXLine);
  const std::int32_t top = SourcePixels(sourceY_, height, kSourceYLine);
  // Width and height are added to the resolved corner: on a picture 200 wide, x = 25 percent and w
  // = 50 percent give left 50 and right 150.
  const CRect rect{left, top, Sum(left, SourcePixels(sourceW_, width, kSourceWLine)),
                   Sum(top, SourcePixels(sourceH_, height, kSourceHLine))};
  SetMarking(sourceRect_, rect);
}

CRect CImageNodeBase::PictureToLocal(const CRect& picture) const {
  const std::int32_t width = sourceRect_.right - sourceRect_.left;
  const std::int32_t height = sourceRect_.bottom - sourceRect_.top;
  CRect local = PictureToSource(picture);
  // A mirrored picture shows its column c at width - 1 - c: the span [l, r) lands on [width - r, width - l).
  if (flipH_) {
    // With a source spanning columns 10 to 30, the picture span [12, 15) is [2, 5) from the source
    // corner and [15, 18) once mirrored.
    local = CRect{Difference(width, local.right), local.top, Difference(width, local.left), local.bottom};
  }
  if (flipV_) {
    local = CRect{local.left, Difference(height, local.bottom), local.right, Difference(height, local.top)};
  }
  return local;
}

CPoint2 CImageNodeBase::LocalToPicture(double x, double y) const {
  // Mirrored, the pixel column c shows the picture's column width - 1 - c.
  const double left = sourceRect_.left;
  const double top = sourceRect_.top;
  if (flipH_) {
    const double column = std::floor(x);
    // Only the whole column is mirrored; the fraction inside the pixel is kept. With a source from
    // 10 to 30, x = 2.25 becomes 17.25, and adding the left edge gives 27.25 in the picture.
    x = (sourceRect_.right - left - 1.0 - column) + (x - column);
  }
  if (flipV_) {
    const double row = std::floor(y);
    y = (sourceRect_.bottom - top - 1.0 - row) + (y - row);
  }
  return CPoint2{x + left, y + top};
}

// Gives the picture's limit in local coordinates, or null when there is none. The result points at
// shownLimit_, which the next call overwrites, so it should be used at once and not stored.
const CRect* CImageNodeBase::GetClipRect() {
  const CRect* limit = GetPictureLimit(GetSampling() == kSamplingBilinear);
  if (limit == nullptr) {
    return nullptr;
  }
  shownLimit_ = PictureToLocal(*limit);
  return &shownLimit_;
}

CRect CImageNodeBase::PictureToSource(const CRect& picture) const {
  return CRect{Difference(picture.left, sourceRect_.left), Difference(picture.top, sourceRect_.top),
               Difference(picture.right, sourceRect_.left), Difference(picture.bottom, sourceRect_.top)};
}

// Undoes PictureToSource, except where one of them had to clamp.
CRect CImageNodeBase::SourceToPicture(const CRect& shown) const {
  return CRect{Sum(shown.left, sourceRect_.left), Sum(shown.top, sourceRect_.top), Sum(shown.right, sourceRect_.left),
               Sum(shown.bottom, sourceRect_.top)};
}

void CImageNodeBase::GetSize(std::int32_t* width, std::int32_t* height) {
  *width = sourceRect_.right - sourceRect_.left;
  *height = sourceRect_.bottom - sourceRect_.top;
}

void CImageNodeBase::GetDrawRect(CRect* rect) {
  std::int32_t width = 0;
  std::int32_t height = 0;
  GetSize(&width, &height);
  const CRect* clip = GetClipRect();
  // An effect may paint outside the node's own rectangle, so its extent replaces the plain one. It
  // is handed the limit too, which is why the intersection below is skipped.
  if (CDrawEffectAction* effect = effect_.Get()) {
    effect->ExpandRect(*rect, width, height, clip);
    return;
  }
  *rect = CRect{0, 0, width, height};
  if (clip != nullptr) {
    CRect::Intersect(*rect, *clip, *rect);
  }
}

bool CImageNodeBase::IsVisibleUnder(const CTransform2D& parentMatrix) {
  if (!IsActive()) {
    return false;
  }
  const CTransform2D transform = PaintMatrix(parentMatrix);
  // An effect that does not keep the hit area makes the node count as not visible here, so
  // UpdateCurrentRect adds no rectangle for it. HitTestSelf refuses hits by the same test.
  if (CDrawEffectAction* effect = effect_.Get(); effect != nullptr && !effect->KeepsHitArea(transform)) {
    return false;
  }
  return transform.IsVisible();
}

// Tells whether this node hides what lies under its draw rectangle. It must answer false in doubt,
// since a wrong true would leave out something that still shows through.
bool CImageNodeBase::IsOpaqueUnder(const CTransform2D& parentMatrix) {
  if (noCover_ || !IsActive() || GetBlendMode() != 1) {
    return false;
  }
  CRect draw;
  GetDrawRect(&draw);
  // The picture first: asked every frame of every node, the cheap answers come before the matrix.
  const CPixelBuffer* picture = CoveringPicture(draw);
  return picture != nullptr && CoversUnder(*picture, PaintMatrix(parentMatrix));
}

// The same question for a caller that already has the draw rectangle and the paint matrix, so
// neither is computed again.
bool CImageNodeBase::IsOpaqueUnderPaint(const CTransform2D& /*parentMatrix*/, const CRect& draw,
                                        const CTransform2D& paint) {
  if (noCover_ || !IsActive() || GetBlendMode() != 1) {
    return false;
  }
  const CPixelBuffer* picture = CoveringPicture(draw);
  return picture != nullptr && CoversUnder(*picture, paint);
}

const CPixelBuffer* CImageNodeBase::CoveringPicture(const CRect& draw) {
  // An effect can spread the area from one end of the int range to the other: its extent needs 64 bits.
  if (std::int64_t{draw.right} - draw.left <= kImageNodeBaseCoverMinimum &&
      std::int64_t{draw.bottom} - draw.top <= kImageNodeBaseCoverMinimum) {
    return nullptr;
  }
  // Asked after the size test because GetImage may load a deferred picture. A node is passed over
  // when both sides are at most 31: 31 x 31 is, 32 x 1 is not.
  const CPixelBuffer* picture = GetImage();
  if (picture == nullptr || picture->HasAlpha()) {
    return nullptr;
  }
  // A source rectangle reaching past the picture leaves the rest of the draw rectangle unpainted.
  CRect inside;
  // The intersection equals the source rectangle only if that lies wholly inside: columns 0 to 120
  // of a picture 100 wide fail.
  if (!CRect::Intersect(sourceRect_, picture->GetBounds(), inside) || !(inside == sourceRect_)) {
    return nullptr;
  }
  return picture;
}

bool CImageNodeBase::CoversUnder(const CPixelBuffer& picture, const CTransform2D& paint) {
  // Rotation or an opacity other than 1 rules covering out; scaling alone does not. A running
  // effect has the last word.
  if ((!paint.translationOnly && paint.IsRotated()) || std::fabs(paint.opacity - 1.0) >= math::kNearZero) {
    return false;
  }
  CDrawEffectAction* effect = effect_.Get();
  return effect == nullptr || effect->KeepsOpaqueArea(picture, sourceRect_, paint);
}

bool CImageNodeBase::IsActing(std::int32_t kind) { return CDrawableNode::IsActing(kind) || effect_.IsActing(kind); }

bool CImageNodeBase::TestActionFlag(std::int32_t kind) {
  return CDrawableNode::TestActionFlag(kind) || effect_.TestFlag(kind);
}

std::uint32_t CImageNodeBase::GetRestActionTime(std::int32_t kind) {
  // The node's own actions and the effect run side by side, so the longer rest counts: 300 and 500
  // give 500.
  return std::max(CDrawableNode::GetRestActionTime(kind), effect_.GetRestTime(kind));
}

bool CImageNodeBase::HitTestSelf(double x, double y, const CTransform2D& parentMatrix, bool force) {
  CTransform2D transform;
  // From here on x and y are local to the node, and transform is the matrix used for the remaining
  // tests.
  if (!TakeLocalHitPoint(*this, parentMatrix, force, transform, x, y)) {
    return false;
  }
  if (CDrawEffectAction* effect = effect_.Get(); effect != nullptr && !effect->KeepsHitArea(transform)) {
    return false;
  }
  std::int32_t width = 0;
  std::int32_t height = 0;
  GetSize(&width, &height);
  const CRectF area{0.0, 0.0, static_cast<double>(width), static_cast<double>(height)};
  const AreaHit hit = TestAreaHit(GetHitMode(), force, area, x, y);
  // The picture is fetched only when the area test cannot decide by itself, so hits settled by the
  // rectangle do not load a deferred picture.
  if (hit != AreaHit::kAskPixel) {
    return hit == AreaHit::kHit;
  }
  const CPixelBuffer* picture = GetImage();
  if (picture == nullptr) {
    return false;
  }
  const CPoint2 at = LocalToPicture(x, y);
  return PixelHits(*picture, static_cast<std::int64_t>(at.x), static_cast<std::int64_t>(at.y), transform);
}

void CImageNodeBase::DrawSelf(CPixelBuffer& target, const CTransform2D& parentMatrix, const CRect& clip,
                              std::int32_t flags) {
  CPixelBuffer* picture = GetImage();
  if (picture == nullptr) {
    return;
  }
  const CTransform2D transform = PaintMatrix(parentMatrix);
  // A limit on the draw rectangle (a layer's content) limits the painting too, the effect's as the node's own: the
  // partial redraw repaints only the declared area, and the picture beyond it, though transparent, would still
  // round the pixels under it.
  CRect limit = clip;
  // GetClipRect is called just to learn whether a limit exists; GetDrawRect applies it. The
  // rectangle is then brought into target coordinates, where clip is given, and nothing is drawn
  // if the two do not meet.
  if (GetClipRect() != nullptr) {
    CRect draw;
    GetDrawRect(&draw);
    TransformRect(draw, transform);
    if (!CRect::Intersect(draw, clip, limit)) {
      return;
    }
  }
  if (CDrawEffectAction* effect = effect_.Get()) {
    // The effect draws the picture as the node shows it, mirrored, so that nothing jumps when it ends.
    const bool flips = ShowsFlips();
    effect->DrawEffect(target, CShownPicture{*picture, sourceRect_, flips && flipH_, flips && flipV_}, transform, limit,
                       GetBlendMode(), GetSampling() == kSamplingBilinear, GetColor(), GetDynamicBlend(), flags);
    return;
  }
  DrawImage(target, *picture, transform, &sourceRect_, GetBlendMode(), GetSampling() == kSamplingBilinear, flipH_,
            flipV_, GetColor(), GetDynamicBlend(), flags, &limit, nullptr);
}

void CImageNodeBase::UpdateActions(std::uint32_t ms) {
  // The effect advances first, then the flip action's source selection is repeated, so it holds
  // for this frame and not just from when the action arrived. The other actions follow.
  effect_.Advance(*this, ms);
  if (flipDirection_ != nullptr) {
    flipDirection_->ApplySourceSelection(*this);
  }
  CDrawableNode::UpdateActions(ms);
}

void CImageNodeBase::UpdateCurrentRect(const CTransform2D& parentMatrix, const CRect* /*clip*/) {
  if (IsVisibleUnder(parentMatrix)) {
    CTransform2D content;
    // The content matrix is used, not parentMatrix, which serves for the visibility test alone.
    UnitePaintedRect(*this, ComputeContentMatrix(content));
  }
}

// Mirroring happens inside the node's rectangle, so size and source rectangle stay as they are.
void CImageNodeBase::SetFlipH(bool flip) { SetMarking(flipH_, flip); }

void CImageNodeBase::SetFlipV(bool flip) { SetMarking(flipV_, flip); }
