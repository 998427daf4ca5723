/*
 * Turns a transition request into geometry and draws parts of its picture, or of a plain tint
 * colour when it has none, at moved, scaled or stretched places. Begin or Prepare comes first:
 * they keep the request by pointer, so it must outlive the drawing, and derive the drawn area, its
 * visible part and the origin. The general road hands pieces to the image drawer or the rectangle
 * fill with a composed transform. Under a pure translation, pixels can go straight to the
 * destination, and blocks can be gathered in a shared scratch picture once CanBatchPieces has
 * agreed.
 */
#include "10-action/transition/CTransitionContext.h"

#include <algorithm>
#include <cmath>

#include "02-base/math/MathTables.h"
#include "02-base/math/NumberConversion.h"
#include "03-image/blend/BlendLines.h"
#include "03-image/blend/BlendMode.h"
#include "03-image/blend/BlendOperatorSet.h"
#include "03-image/blend/BlendTables.h"
#include "03-image/blend/CAlphaSource.h"
#include "03-image/blend/TransformedDrawSetup.h"
#include "03-image/blend/WrapperOperators.h"
#include "03-image/core/PixelBuffer.h"
#include "03-image/draw/DrawImage.h"
#include "03-image/draw/FillRectTransformed.h"
#include "03-image/draw/ImageKernelFamilies.h"

namespace {

// 4096 / 2 pi: radians to steps of the sine table.
constexpr double kStepsPerRadian = 651.8986469044033;
// Translations beyond this many pixels take the piecewise road: their sums stay exact in doubles and ints.
constexpr double kBatchReach = 0x1p28;

// The scratch picture of the batched roads; transitions draw on the main thread only.
CPixelBuffer& TransitionScratch() {
  // Built at the first call and kept for the life of the program, so one transition reuses the
  // memory of the last and no caller owns it.
  static CPixelBuffer scratch;
  return scratch;
}

}  // namespace

// Casting NaN or a double outside the 64-bit range is undefined in C++, so these cases are
// answered before the cast. 2^63 is already too large, while -2^63 is exactly INT64_MIN.
std::int64_t TruncToInt64(double v) {
  if (std::isnan(v)) {
    return 0;
  }
  if (v <= -0x1p63) {
    return INT64_MIN;
  }
  if (v >= 0x1p63) {
    return INT64_MAX;
  }
  return static_cast<std::int64_t>(v);
}

// The mask folds negative steps into 0..4095 too: a = 1.0 gives step 651, and a = -1.0 gives -651
// & 4095 = 3445, the same angle one turn on.
double TableSin(double a) { return SineOfStep(static_cast<int>(TruncToInt64(a * kStepsPerRadian) & 4095)); }

double TableCos(double a) { return CosineOfStep(static_cast<int>(TruncToInt64(a * kStepsPerRadian) & 4095)); }

double TableCosScaled(double a, double factor) {
  return CosineOfStep(static_cast<int>(TruncToInt64(a * factor) & 4095));
}

CRect MakePiece(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom) {
  return CRect{ClampToInt32(left), ClampToInt32(top), ClampToInt32(right), ClampToInt32(bottom)};
}

CRect InverseMapRect(const CTransform2D& transform, const CRect& rect) {
  if (transform.IsTranslationOnly()) {
    // Rounding outwards keeps partly covered pixels: with m20 = 10.5, the span 20..30 maps to
    // 9.5..19.5 and becomes 9..20.
    return CRect{SaturateToInt32(std::floor(rect.left - transform.m20)),
                 SaturateToInt32(std::floor(rect.top - transform.m21)),
                 SaturateToInt32(std::ceil(rect.right - transform.m20)),
                 SaturateToInt32(std::ceil(rect.bottom - transform.m21))};
  }
  const double xs[4] = {static_cast<double>(rect.left), static_cast<double>(rect.right), static_cast<double>(rect.left),
                        static_cast<double>(rect.right)};
  const double ys[4] = {static_cast<double>(rect.top), static_cast<double>(rect.top), static_cast<double>(rect.bottom),
                        static_cast<double>(rect.bottom)};
  // The box starts inside out so that the first corner replaces all four bounds. All corners are
  // needed, since under a rotation or mirroring any of them can be the outermost.
  CRectF bounds{INFINITY, INFINITY, -INFINITY, -INFINITY};
  for (int i = 0; i < 4; ++i) {
    double x = xs[i];
    double y = ys[i];
    InverseTransformPoint(transform, x, y);
    bounds.left = std::min(bounds.left, x);
    bounds.top = std::min(bounds.top, y);
    bounds.right = std::max(bounds.right, x);
    bounds.bottom = std::max(bounds.bottom, y);
  }
  return CRect{SaturateToInt32(std::floor(bounds.left)), SaturateToInt32(std::floor(bounds.top)),
               SaturateToInt32(std::ceil(bounds.right)), SaturateToInt32(std::ceil(bounds.bottom))};
}

bool CTransitionContext::Prepare(const CTransitionRequest& r) {
  request = &r;
  // The range test is negated so that a NaN progress is refused as well.
  if (!(r.progress >= 0.0 && r.progress <= 1.0) || r.destination == nullptr) {
    return false;
  }
  const double opacity = r.transform.opacity;
  // Rounded to the nearest byte: a picture at opacity 0.001 gives floor(0.755) = 0 and is not
  // drawn, while 0.002 gives floor(1.01) = 1. A fill scales the alpha byte of its tint: 128 at
  // opacity 0.5 gives floor(64.5) = 64.
  const double alpha = r.picture != nullptr ? std::floor(opacity * 255.0 + 0.5)
                                            : std::floor(static_cast<double>(r.tintColor >> 24) * opacity + 0.5);
  if (!(alpha >= 1.0)) {
    return false;
  }
  std::int64_t width = 0;
  std::int64_t height = 0;
  if (r.sourceRect != nullptr) {
    srcL = r.sourceRect->left;
    srcT = r.sourceRect->top;
    // Subtracted in 64 bits, because the distance between two extreme ints does not fit in an int.
    width = std::int64_t{r.sourceRect->right} - r.sourceRect->left;
    height = std::int64_t{r.sourceRect->bottom} - r.sourceRect->top;
  } else if (r.picture != nullptr) {
    srcL = 0;
    srcT = 0;
    width = r.picture->GetWidth();
    height = r.picture->GetHeight();
  } else {
    return false;
  }
  // Both limits are needed: 32767 x 600 passes the side limit, but its 19660200 pixels exceed the
  // area limit of 16777216.
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide || width * height > kMaxArea) {
    return false;
  }
  W = static_cast<int>(width);
  H = static_cast<int>(height);
  visL = 0;
  visT = 0;
  visR = W;
  visB = H;
  axisAligned = r.transform.IsTranslationOnly();
  // Under any other transform the whole area counts as visible. With W = 100, m20 = 50 and a clip
  // from 0 to 80, the clip maps to -50..30 and the visible columns are 0..29. A clip that misses
  // the area leaves visR at or below visL, or visB at or below visT.
  if (r.clip != nullptr && axisAligned) {
    const CRect c = InverseMapRect(r.transform, *r.clip);
    visL = std::max(0, c.left);
    visT = std::max(0, c.top);
    visR = std::min(W, c.right);
    visB = std::min(H, c.bottom);
  }
  if (axisAligned) {
    originX_ = TruncToInt64(std::floor(r.transform.m20));
    originY_ = TruncToInt64(std::floor(r.transform.m21));
    if (r.picture == nullptr) {
      // The cap at 255 keeps an opacity above 1 from overflowing the alpha byte.
      pixelColor_ = (r.tintColor & 0x00FFFFFFu) | (static_cast<std::uint32_t>(std::min(alpha, 255.0)) << 24);
    }
    // The operator depends on the modes of the request, so the one kept from the previous request
    // is dropped; DrawSourcePixel looks up a new one at first need.
    pixelOperator_ = nullptr;
  }
  return true;
}

bool CTransitionContext::Begin(const CTransitionRequest& r) {
  if (!Prepare(r)) {
    return false;
  }
  if (r.progress == 0.0) {
    DrawPiece(CRect{0, 0, W, H}, 0, 0);
    return false;
  }
  return true;
}

void CTransitionContext::SeedByProgress() {
  // The product is truncated, so nearby progress values share a pattern: with seed 7, both 0.2501
  // and 0.2509 seed with 257.
  random.Seed(static_cast<std::uint32_t>(seed + static_cast<std::int32_t>(1000.0 * request->progress)));
}

CTransform2D CTransitionContext::MovedBy(std::int64_t dx, std::int64_t dy) const {
  CTransform2D moved = request->transform;
  if (dx != 0 || dy != 0) {
    CTransform2D offset;
    offset.m20 = static_cast<double>(dx);
    offset.m21 = static_cast<double>(dy);
    moved.Compose(offset);
  }
  return moved;
}

CTransform2D CTransitionContext::ScaledTo(std::int64_t width, std::int64_t height, std::int64_t fromWidth,
                                          std::int64_t fromHeight, std::int64_t x, std::int64_t y) const {
  CTransform2D scaled;
  // The callers return early for an empty piece or source, which keeps these divisors above zero.
  // Widening 100 to 150 gives m00 = 1.5.
  scaled.m00 = static_cast<double>(width) / static_cast<double>(fromWidth);
  scaled.m11 = static_cast<double>(height) / static_cast<double>(fromHeight);
  scaled.m20 = static_cast<double>(x);
  scaled.m21 = static_cast<double>(y);
  // The matrix fields are written directly, so the flag has to be set by hand. Equal sizes divide
  // to exactly 1.0 and still count as a translation.
  scaled.translationOnly = scaled.m00 == 1.0 && scaled.m11 == 1.0;
  CTransform2D transform = request->transform;
  transform.Compose(scaled);
  return transform;
}

void CTransitionContext::Fill(const CTransform2D& transform, std::int64_t width, std::int64_t height) {
  if (width <= 0 || height <= 0) {
    return;
  }
  const CTransitionRequest& r = *request;
  FillRectTransformed(*r.destination, transform, r.tintColor, ClampToInt32(width), ClampToInt32(height), r.blendMode,
                      r.drawMode, r.clip);
}

void CTransitionContext::DrawPiece(const CRect& piece, std::int64_t dx, std::int64_t dy) {
  if (piece.IsEmpty()) {
    return;
  }
  const CTransitionRequest& r = *request;
  if (r.picture == nullptr) {
    // A fill starts at its own corner, so the corner of the piece is added to the move, whereas a
    // picture is moved whole and then cut. A piece with left 10 moved by 3 lands at 13 either way.
    Fill(MovedBy(piece.left + dx, piece.top + dy), std::int64_t{piece.right} - piece.left,
         std::int64_t{piece.bottom} - piece.top);
    return;
  }
  DrawImagePiece(*r.destination, *r.picture, MovedBy(dx, dy), r.sourceRect, &piece, r.blendMode, r.blendFlag, r.flipH,
                 r.flipV, r.tintColor, r.tintMode, r.drawMode, r.clip);
}

void CTransitionContext::DrawPieceScaled(std::int64_t width, std::int64_t height, const CRect& piece, std::int64_t x,
                                         std::int64_t y) {
  const std::int64_t pieceWidth = std::int64_t{piece.right} - piece.left;
  const std::int64_t pieceHeight = std::int64_t{piece.bottom} - piece.top;
  if (pieceWidth <= 0 || pieceHeight <= 0) {
    return;
  }
  const CTransitionRequest& r = *request;
  if (r.picture == nullptr) {
    Fill(MovedBy(x + piece.left, y + piece.top), width, height);
    return;
  }
  // The scale works from the origin of the drawn area, so the position of the piece is scaled too:
  // at double width, a piece with left 10 lands at x + 20.
  DrawImagePiece(*r.destination, *r.picture, ScaledTo(width, height, pieceWidth, pieceHeight, x, y), r.sourceRect,
                 &piece, r.blendMode, r.blendFlag, r.flipH, r.flipV, r.tintColor, r.tintMode, r.drawMode, r.clip);
}

void CTransitionContext::DrawRectStretched(const CRect& source, std::int64_t width, std::int64_t height, std::int64_t x,
                                           std::int64_t y) {
  const CTransitionRequest& r = *request;
  if (r.picture == nullptr) {
    Fill(MovedBy(x, y), width, height);
    return;
  }
  const std::int64_t sourceWidth = std::int64_t{source.right} - source.left;
  const std::int64_t sourceHeight = std::int64_t{source.bottom} - source.top;
  if (sourceWidth <= 0 || sourceHeight <= 0 || width <= 0 || height <= 0) {
    return;
  }
  // Mirrored, the rectangle the picture shows there, drawn mirrored.
  const CRect shown = MakePiece(std::int64_t{source.left} - srcL, std::int64_t{source.top} - srcT,
                                std::int64_t{source.right} - srcL, std::int64_t{source.bottom} - srcT);
  // Mirroring happens in drawn-area coordinates, hence the shift by srcL and srcT before and
  // after. With srcL = 10, W = 100 and flipH, source columns 10..30 become 0..20, then 80..100,
  // and 90..110 in the picture.
  const CRect mirrored = MirrorInArea(shown, W, H, r.flipH, r.flipV);
  const CRect pictureRect = MakePiece(std::int64_t{mirrored.left} + srcL, std::int64_t{mirrored.top} + srcT,
                                      std::int64_t{mirrored.right} + srcL, std::int64_t{mirrored.bottom} + srcT);
  DrawImage(*r.destination, *r.picture, ScaledTo(width, height, sourceWidth, sourceHeight, x, y), &pictureRect,
            r.blendMode, r.blendFlag, r.flipH, r.flipV, r.tintColor, r.tintMode, r.drawMode, r.clip, nullptr);
}

void CTransitionContext::DrawClippedPiece(std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h) {
  if (x < 0) {
    // The part left of the area is taken off the width: x = -3 with w = 10 becomes x = 0 with w =
    // 7.
    w += x;
    x = 0;
  }
  if (y < 0) {
    h += y;
    y = 0;
  }
  if (w <= 0 || h <= 0) {
    return;
  }
  // Limiting w to W - x keeps x + w from overflowing: with W = 100, x = 95 and w = 10 the right
  // edge is 100. When x lies beyond W the piece comes out inverted, and DrawPiece drops it as
  // empty.
  DrawPiece(MakePiece(x, y, x + std::min<std::int64_t>(w, W - x), y + std::min<std::int64_t>(h, H - y)), 0, 0);
}

void CTransitionContext::DrawKept(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom) {
  right = std::min<std::int64_t>(right, W);
  bottom = std::min<std::int64_t>(bottom, H);
  if (right > left && bottom > top) {
    DrawPiece(MakePiece(left, top, right, bottom), 0, 0);
  }
}

void CTransitionContext::DrawSourcePixel(int x, int y) {
  if (!axisAligned) {
    DrawPiece(CRect{x, y, x + 1, y + 1}, 0, 0);
    return;
  }
  const CTransitionRequest& r = *request;
  const std::int64_t dx = originX_ + x;
  const std::int64_t dy = originY_ + y;
  // Tested before the narrowing to int, since a wrapped coordinate could land inside the
  // destination.
  if (dx < INT32_MIN || dx > INT32_MAX || dy < INT32_MIN || dy > INT32_MAX) {
    return;
  }
  if (r.picture == nullptr) {
    if (pixelOperator_ == nullptr) {
      pixelOperator_ = &GetBlendOperatorForTarget(r.drawMode, r.blendMode);
    }
    BlendPixel(r.clip, *r.destination, *pixelOperator_, static_cast<int>(dx), static_cast<int>(dy), pixelColor_);
    return;
  }
  // DrawImagePixel is not given the clip, so the test is made here; BlendPixel above receives the
  // clip itself.
  if (r.clip != nullptr && !r.clip->ContainsPoint(static_cast<int>(dx), static_cast<int>(dy))) {
    return;
  }
  // The pixel that shows there.
  const int sx = srcL + (r.flipH ? W - 1 - x : x);
  const int sy = srcT + (r.flipV ? H - 1 - y : y);
  DrawImagePixel(*r.destination, static_cast<int>(dx), static_cast<int>(dy), *r.picture, sx, sy, r.blendMode,
                 r.drawMode, r.transform.opacity, r.tintColor, r.tintMode);
}

void CTransitionContext::DrawRowScaled(double f, int row) {
  const std::int64_t halfWidth = W / 2;
  // Half of the growth is taken off the left to keep the centre in place: with W = 100, f = 1.5
  // gives width 150 at x = -25, and f = 0.5 gives width 50 at x = 25. The height stays 1 to 1, so
  // the row keeps its line.
  DrawPieceScaled(TruncToInt64(W * f), 1, CRect{0, row, W, row + 1},
                  TruncToInt64((f - 1.0) * static_cast<double>(-halfWidth)), 0);
}

void CTransitionContext::DrawColumnScaled(double f, int column) {
  const std::int64_t halfHeight = H / 2;
  // The same about the middle row: with H = 80, f = 0.5 gives height 40 at y = 20.
  DrawPieceScaled(1, TruncToInt64(H * f), CRect{column, 0, column + 1, H}, 0,
                  TruncToInt64((f - 1.0) * static_cast<double>(-halfHeight)));
}

void CTransitionContext::DrawSourcePixels(int y, std::int64_t* columns, std::int64_t count) {
  const CTransitionRequest& r = *request;
  const int kind = r.drawMode;
  if (piecewise || !axisAligned || r.picture == nullptr || kind < kDrawKindKernels || kind > kDrawKindTarget ||
      r.flipH || r.flipV) {
    for (std::int64_t k = 0; k < count; ++k) {
      DrawSourcePixel(static_cast<int>(columns[k]), y);
    }
    return;
  }
  // The row's pixels that lie inside the destination, the clip and the picture, blended as one pixel draw does
  // (DrawImagePixel) with the operator and the alpha source chosen once.
  CPixelBuffer& dst = *r.destination;
  const CPixelBuffer& src = *r.picture;
  const std::int64_t dy = originY_ + y;
  const std::int64_t sy = std::int64_t{srcT} + y;
  // The row is fixed for the whole call, so one test settles the vertical limits and the loops
  // below deal with columns alone.
  if (count <= 0 || dst.GetPixels() == nullptr || src.GetPixels() == nullptr || dy < 0 || dy >= dst.GetHeight() ||
      sy < 0 || sy >= src.GetHeight() || (r.clip != nullptr && (dy < r.clip->top || dy >= r.clip->bottom))) {
    return;
  }
  // Drawn-area columns lo..hi - 1 reach the destination, the clip and the picture.
  std::int64_t lo = std::max(-originX_, -std::int64_t{srcL});
  std::int64_t hi = std::min(dst.GetWidth() - originX_, src.GetWidth() - std::int64_t{srcL});
  if (r.clip != nullptr) {
    lo = std::max(lo, r.clip->left - originX_);
    hi = std::min(hi, r.clip->right - originX_);
  }
  // Both searches need the columns in ascending order; otherwise columns outside lo..hi could stay
  // in the range and be blended beyond the row.
  std::int64_t* first = std::lower_bound(columns, columns + count, lo);
  std::int64_t* last = std::lower_bound(first, columns + count, hi);
  if (first >= last) {
    return;
  }
  // The row pointers below start at column lo, so the columns must count from there: with lo = 5,
  // columns 3, 7 and 9 leave 7 and 9, which become 2 and 4.
  for (std::int64_t* c = first; c < last; ++c) {
    *c -= lo;
  }
  const double scaled = r.transform.opacity * 255.0;
  // Truncated, not rounded as in Prepare: opacity 0.5 gives 127. NaN fails both comparisons and
  // ends as 0.
  const int opacity = scaled >= 255.0 ? 255 : scaled > 0.0 ? static_cast<int>(scaled) : 0;
  const CAlphaSource& alpha = GetAlphaSource(0, opacity, src.HasAlpha());
  // A named object, so that it lives until the function returns and covers the blend calls below.
  const ScopedDissolveOrigin origin(dst.GetPixels());
  std::uint32_t* out = dst.Row(static_cast<int>(dy)) + (originX_ + lo);
  const std::uint32_t* in = src.Row(static_cast<int>(sy)) + (srcL + lo);
  if (IsBlendColorEffective(r.tintMode, r.tintColor)) {
    const TintedSourceOperator tinted(r.tintColor, GetBlendOperator(r.tintMode, 2),
                                      GetBlendOperatorForTarget(kind, r.blendMode));
    tinted.BlendColumns(out, in, first, last - first, alpha);
  } else {
    GetBlendOperatorForTarget(kind, r.blendMode).BlendColumns(out, in, first, last - first, alpha);
  }
}

bool CTransitionContext::CanBatchPieces() {
  const CTransitionRequest& r = *request;
  const CTransform2D& t = r.transform;
  // Mirrored pictures take the piecewise road.
  if (piecewise || r.picture == nullptr || r.flipH || r.flipV || !t.translationOnly || t.m20 != std::floor(t.m20) ||
      t.m21 != std::floor(t.m21) || !(std::fabs(t.m20) < kBatchReach) || !(std::fabs(t.m21) < kBatchReach) ||
      r.drawMode < kDrawKindKernels || r.drawMode > kDrawKindTarget || IsBlendColorEffective(r.tintMode, r.tintColor)) {
    return false;
  }
  const ImageKernelRoute route = ChooseImageKernelRoute(r.blendMode, r.blendFlag, r.drawMode);
  const CPixelBuffer& picture = *r.picture;
  // A source rectangle that reaches outside the picture stays on the piecewise road. The sums are
  // made in 64 bits so that srcL + W cannot wrap.
  if (route.families == nullptr || !picture.IsCreated() || picture.GetPixels() == nullptr ||
      !r.destination->IsCreated() || r.destination->GetPixels() == nullptr || srcL < 0 || srcT < 0 ||
      std::int64_t{srcL} + W > picture.GetWidth() || std::int64_t{srcT} + H > picture.GetHeight()) {
    return false;
  }
  batchFamilies_ = route.families;
  batchHandler_ = route.handler;
  batchHalf_ = !r.blendFlag && route.families->blit.half != nullptr;
  batchOpacity_ = GetTransformOpacityByte(t);
  if (batchOpacity_ == 0 || !t.IsVisible()) {
    return false;
  }
  // Comes last, so that memory is claimed only for a request that passed the other tests. A failed
  // allocation sends the transition to the piecewise road instead of stopping it.
  return PrepareScratch();
}

bool CTransitionContext::PrepareScratch() {
  // Room for pieces displaced up to one block beyond the drawn area.
  CPixelBuffer& scratch = TransitionScratch();
  const int width = W + kScratchMargin;
  const int height = H + kScratchMargin;
  if (!scratch.IsCreated() || scratch.GetWidth() < width || scratch.GetHeight() < height) {
    // The scratch grows and does not shrink: at 500 x 300, a request that needs 304 x 400 makes it
    // 500 x 400.
    if (scratch.Create(std::max(width, scratch.GetWidth()), std::max(height, scratch.GetHeight())) != 0) {
      scratch.Destroy();
      return false;
    }
  }
  // The scratch is shared, so the flag of the previous picture must be replaced, as it steers the
  // choice of kernel member. The pixels are not cleared here: the caller has to write an area
  // before drawing it.
  scratch.SetHasAlpha(request->picture->HasAlpha());
  scratch_ = &scratch;
  return true;
}

void CTransitionContext::DrawScratchAsPieces(const CRect& area, int x, int y) {
  if (area.IsEmpty()) {
    return;
  }
  const CTransitionRequest& r = *request;
  RunBlitMember(batchFamilies_->blit, ChooseKernelMember(scratch_->HasAlpha(), batchOpacity_, batchHalf_),
                batchHandler_, *scratch_, &area, *r.destination, static_cast<int>(originX_ + x),
                static_cast<int>(originY_ + y), batchOpacity_, r.clip);
}

void CTransitionContext::DrawScratchAsStretched(const CRect& area, int x, int y) {
  const CTransitionRequest& r = *request;
  // A stretched draw without a clip draws nothing, and a filtered one samples its neighbours.
  if (area.IsEmpty() || r.clip == nullptr || r.blendFlag) {
    return;
  }
  // The target has the same size as the area, so the stretch runs at a scale of 1 and goes through
  // the stretch kernels just to blend as they do.
  const CRectF placed{static_cast<double>(originX_ + x), static_cast<double>(originY_ + y),
                      static_cast<double>(originX_ + x + area.right - area.left),
                      static_cast<double>(originY_ + y + area.bottom - area.top)};
  RunStretchMember(batchFamilies_->stretch, ChooseKernelMember(scratch_->HasAlpha(), batchOpacity_, false),
                   batchHandler_, "scaled", *r.destination, &placed, *scratch_, &area, batchOpacity_, r.clip);
}
