/*
 * Routes an image draw to the code that writes its pixels: a kernel family where kind, mode and
 * smoothness have one, otherwise a loop driven by a blend operator. DrawImage settles the tint
 * first, then asks ChooseImageKernelRoute, and both roads build a TransformedPlacement before they
 * draw. DrawImagePiece turns a piece of a mirrored image into a shifted transform and a local
 * clip, then calls DrawImage. DrawImagePixel needs no placement and blends a single pixel
 * directly.
 */
#include "03-image/draw/DrawImage.h"

#include <string_view>

#include "02-base/math/NumberConversion.h"
#include "03-image/blend/BlendMode.h"
#include "03-image/blend/BlendOperatorSet.h"
#include "03-image/blend/CAlphaSource.h"
#include "03-image/blend/OperatorLoops.h"
#include "03-image/blend/WrapperOperators.h"
#include "03-image/core/PixelBuffer.h"
#include "03-image/core/Transform2D.h"
#include "03-image/draw/DrawChoiceTrace.h"
#include "03-image/draw/DrawGeometry.h"
#include "03-image/draw/ImageKernelFamilies.h"
#include "03-image/draw/TransformedPlacement.h"

namespace {

bool CanDraw(const CPixelBuffer& dst, const CPixelBuffer& src, const CTransform2D& transform) {
  return transform.IsVisible() && dst.IsCreated() && src.IsCreated();
}

// The frame every kernel handler shares: checks, geometry class, its setup, then the member.
void DrawImageThroughFamilies(const ModeKernelFamilies& families, bool smooth, std::string_view handler,
                              CPixelBuffer& dst, const CPixelBuffer& src, const CTransform2D& transform,
                              const CRect* srcRect, bool flipX, bool flipY, const CRect* clip, const CRect* localClip) {
  TransformedPlacement placement;
  // The order around || matters: Setup runs only after CanDraw has found both buffers created and
  // the transform visible.
  if (!CanDraw(dst, src, transform) ||
      !placement.Setup(smooth ? PlacementSampling::kBilinearUnlessWholePixel : PlacementSampling::kNearest, src,
                       transform, srcRect, localClip, clip, flipX, flipY)) {
    return;
  }
  const int opacity = placement.Opacity();
  const bool hasAlpha = src.HasAlpha();
  switch (placement.Geometry()) {
    case DrawGeometry::kTranslation:
      // A blit takes whole-number positions. A filtered translation lies between pixels, so it
      // falls through to the stretch, which takes the placement's rectangle instead.
      if (!placement.Filtered()) {
        // Only the unfiltered translations of the nearest families have Half members.
        const bool halfAllowed = !smooth && families.blit.half != nullptr;
        RunBlitMember(families.blit, ChooseKernelMember(hasAlpha, opacity, halfAllowed), handler, src, srcRect, dst,
                      placement.X(), placement.Y(), opacity, &placement.Clip());
        return;
      }
      [[fallthrough]];
    case DrawGeometry::kScaled:
      // The geometry name comes from the placement because both translations and scaled draws
      // arrive here.
      RunStretchMember(families.stretch, ChooseKernelMember(hasAlpha, opacity, false), handler,
                       placement.GeometryName(), dst, &placement.Rect(), src, srcRect, opacity, &placement.Clip());
      return;
    case DrawGeometry::kGeneral:
      RunQuadMember(families.quad, ChooseKernelMember(hasAlpha, opacity, false), handler, "general",
                    placement.QuadParams(dst, src), opacity);
      return;
  }
}

// The operator handlers' frame: smooth draws filter except at whole-pixel translations.
void DrawImageThroughOperator(const CBlendOperator& op, bool smooth, CPixelBuffer& dst, const CPixelBuffer& src,
                              const CTransform2D& transform, const CRect* srcRect, bool flipX, bool flipY,
                              const CRect* clip, const CRect* localClip) {
  TransformedPlacement placement;
  if (!CanDraw(dst, src, transform) ||
      !placement.Setup(smooth ? PlacementSampling::kBilinearUnlessWholePixel : PlacementSampling::kNearest, src,
                       transform, srcRect, localClip, clip, flipX, flipY)) {
    return;
  }
  // Run is given the placed draw whatever its geometry, so no switch is needed here. The opacity
  // is valid only after Setup, which is why the alpha source is chosen this late.
  placement.Run(smooth ? "DrawImageSmoothWithOperator" : "DrawImageWithOperator", dst, src,
                GetAlphaSource(0, placement.Opacity(), src.HasAlpha()), op);
}

}  // namespace

// A route with null families tells DrawImage to use the operator road. The handler name is meant
// for the draw record and does not affect the choice.
ImageKernelRoute ChooseImageKernelRoute(int mode, bool smooth, int kind) {
  switch (kind) {
    case kDrawKindKernels:
      if (smooth && mode == kBlendNormal) {
        return {GetSmoothKernelFamilies(mode), "DrawImageSmoothNormal"};
      }
      if (smooth && mode == kBlendAdd) {
        return {GetSmoothKernelFamilies(mode), "DrawImageSmoothAdd"};
      }
      // This must come before the switch below, whose families do not filter. A smooth multiply,
      // for example, leaves here with an empty route.
      if (smooth) {
        return {};
      }
      switch (mode) {
        case kBlendNormal:
          return {GetModeKernelFamilies(mode), "DrawImageNormal"};
        case kBlendAdd:
          return {GetModeKernelFamilies(mode), "DrawImageAdd"};
        case kBlendSub:
          return {GetModeKernelFamilies(mode), "DrawImageSub"};
        case kBlendMultiply:
          return {GetModeKernelFamilies(mode), "DrawImageMultiply"};
        case kBlendScreen:
          return {GetModeKernelFamilies(mode), "DrawImageScreen"};
        case kBlendOverlay:
          return {GetModeKernelFamilies(mode), "DrawImageOverlay"};
        case kBlendHardLight:
          return {GetModeKernelFamilies(mode), "DrawImageHardLight"};
        case kBlendDarken:
          return {GetModeKernelFamilies(mode), "DrawImageDarken"};
        case kBlendLighten:
          return {GetModeKernelFamilies(mode), "DrawImageLighten"};
        default:
          return {};
      }
    // This kind ignores the mode, so an unsmoothed draw gets the layer kernels in each of them.
    // The target kind below gets them in normal mode alone.
    case kDrawKindOver:
      return smooth ? ImageKernelRoute{} : ImageKernelRoute{&GetLayerKernelFamilies(), "DrawImageLayer"};
    case kDrawKindTarget:
      return !smooth && mode == kBlendNormal ? ImageKernelRoute{&GetLayerKernelFamilies(), "DrawImageLayer"}
                                             : ImageKernelRoute{};
    // A kind without a case here uses operators even for a plain normal draw.
    default:
      return {};
  }
}

void DrawImage(CPixelBuffer& dst, const CPixelBuffer& src, const CTransform2D& transform, const CRect* srcRect,
               int mode, bool smooth, bool flipX, bool flipY, std::uint32_t tintColor, int tintMode, int kind,
               const CRect* clip, const CRect* localClip) {
  // Checked ahead of both roads, so no operator or route is looked up for an unknown kind.
  if (kind < kDrawKindKernels || kind > kDrawKindTarget) {
    return;
  }
  // The tint has to be settled before the route is chosen, because the kernel road is given no
  // tint at all.
  if (IsBlendColorEffective(tintMode, tintColor)) {
    // A visible tint always takes the generic road; its operator is built here for this one draw.
    const TintedSourceOperator tinted(tintColor, GetBlendOperator(tintMode, 2), GetBlendOperatorForTarget(kind, mode));
    DrawImageThroughOperator(tinted, smooth, dst, src, transform, srcRect, flipX, flipY, clip, localClip);
    return;
  }
  const ImageKernelRoute route = ChooseImageKernelRoute(mode, smooth, kind);
  if (route.families != nullptr) {
    DrawImageThroughFamilies(*route.families, smooth, route.handler, dst, src, transform, srcRect, flipX, flipY, clip,
                             localClip);
    return;
  }
  DrawImageThroughOperator(GetBlendOperatorForTarget(kind, mode), smooth, dst, src, transform, srcRect, flipX, flipY,
                           clip, localClip);
}

CRect MirrorInArea(const CRect& rect, std::int64_t w, std::int64_t h, bool flipX, bool flipY) {
  CRect mirrored = rect;
  if (flipX) {
    mirrored.left = ClampToInt32(w - rect.right);
    mirrored.right = ClampToInt32(w - rect.left);
  }
  if (flipY) {
    mirrored.top = ClampToInt32(h - rect.bottom);
    mirrored.bottom = ClampToInt32(h - rect.top);
  }
  return mirrored;
}

void DrawImagePiece(CPixelBuffer& dst, const CPixelBuffer& src, const CTransform2D& transform, const CRect* srcRect,
                    const CRect* piece, int mode, bool smooth, bool flipX, bool flipY, std::uint32_t tintColor,
                    int tintMode, int kind, const CRect* clip) {
  // Without a flip the piece already is the local clip, and a null piece means no such clip, so
  // both go straight through.
  if ((!flipX && !flipY) || piece == nullptr) {
    DrawImage(dst, src, transform, srcRect, mode, smooth, flipX, flipY, tintColor, tintMode, kind, clip, piece);
    return;
  }
  if (piece->IsEmpty()) {
    return;
  }
  // The mirrored piece of the source, drawn mirrored within itself, moved to where the piece shows.
  const CRect source = srcRect != nullptr ? *srcRect : src.GetBounds();
  // The source size is widened before the subtraction, as right - left can overflow an int.
  const CRect mirrored = MirrorInArea(*piece, std::int64_t{source.right} - source.left,
                                      std::int64_t{source.bottom} - source.top, flipX, flipY);
  CTransform2D moved = transform;
  CTransform2D shift;
  // Moves the mirrored piece back to where it must show. In a 100 wide source flipped in x, the
  // piece 10..30 has its pixels at 70..90, so the shift is 10 - 70 = -60. Subtracting as doubles
  // avoids int overflow.
  shift.m20 = static_cast<double>(piece->left) - mirrored.left;
  shift.m21 = static_cast<double>(piece->top) - mirrored.top;
  // A centred piece such as 40..60 of 100 mirrors onto itself and needs no shift.
  if (shift.m20 != 0.0 || shift.m21 != 0.0) {
    moved.Compose(shift);
  }
  DrawImage(dst, src, moved, srcRect, mode, smooth, flipX, flipY, tintColor, tintMode, kind, clip, &mirrored);
}

void DrawImagePixel(CPixelBuffer& dst, int dx, int dy, const CPixelBuffer& src, int sx, int sy, int mode, int kind,
                    double opacity, std::uint32_t tintColor, int tintMode) {
  // Truncated, unlike the rounding of the transformed draws; held to a byte so that any double is safe.
  const double scaled = opacity * 255.0;
  // An opacity of 0.5 gives 127.5 and so 127. The range is tested before the cast, since
  // converting an out-of-range double to int is undefined; a NaN fails both tests and becomes 0.
  const int p = scaled >= 255.0 ? 255 : scaled > 0.0 ? static_cast<int>(scaled) : 0;
  // Shared by both branches below, as the tinted operator is a local that must live through the
  // blend. The choice is recorded even when p is 0.
  const auto draw = [&](const CBlendOperator& op) {
    RecordDrawChoice("DrawImagePixel", "pixel", "BlendImagePixel", p);
    BlendImagePixel(dst, dx, dy, src, sx, sy, GetAlphaSource(0, p, src.HasAlpha()), op);
  };
  if (IsBlendColorEffective(tintMode, tintColor)) {
    const TintedSourceOperator tinted(tintColor, GetBlendOperator(tintMode, 2), GetBlendOperatorForTarget(kind, mode));
    draw(tinted);
  } else {
    draw(GetBlendOperatorForTarget(kind, mode));
  }
}
