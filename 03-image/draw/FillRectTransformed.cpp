/*
 * Fills a transformed rectangle with one colour by choosing a fill kernel; no pixel is touched
 * here directly. FillRectTransformed drops ineffective colours, then picks a handler by draw kind
 * and mode. Each handler has PlaceFill turn transform, colour and size into a FillPlacement, and
 * returns without drawing when that fails. The placement then decides the kernel: rectangle or
 * quad, and opaque or weighted by the strength e. Handlers report their pick to RecordDrawChoice
 * before calling the kernel, or pass their name to a member runner.
 */
#include "03-image/draw/FillRectTransformed.h"

#include <string_view>

#include "03-image/blend/BlendMode.h"
#include "03-image/blend/BlendOperatorSet.h"
#include "03-image/blend/ColorLoops.h"
#include "03-image/blend/TransformedDrawSetup.h"
#include "03-image/core/PixelBuffer.h"
#include "03-image/core/QuadScan.h"
#include "03-image/core/Transform2D.h"
#include "03-image/draw/DrawChoiceTrace.h"
#include "03-image/draw/DrawGeometry.h"
#include "03-image/draw/ModeFillKernels.h"
#include "03-image/kernels/ColourFillKernels.h"

namespace {

// Where and how strongly one fill lands: e as the colour's alpha byte, and either the rounded mapped rectangle or
// the four mapped corners.
struct FillPlacement {
  std::uint32_t colour = 0;  // the colour's B, G, R with alpha e
  int alpha = 0;             // e
  bool quad = false;
  CRect rect;
  QuadPoint corners[4];

  // Only meaningful when quad is true: PlaceFill writes the corners on the quad road alone, and
  // rect on the other.
  QuadDrawParams Params(CPixelBuffer& dst, const CRect* clip) const {
    return MakeQuadParams(dst, corners[0], corners[1], corners[2], corners[3], clip);
  }
  std::string_view Geometry() const { return quad ? "quad" : "rect"; }
};

// The quad corners are 16.16 values; a local side beyond this many pixels cannot be expressed.
constexpr int kMaxQuadSide = 32767;

// Returns false when nothing is to be drawn; out may then be partly written, so callers must not
// use it. On success alpha is 1..255 and either rect or corners is filled, as quad tells.
bool PlaceFill(const CTransform2D& transform, std::uint32_t color, int width, int height, FillPlacement& out) {
  if (!transform.IsVisible() || width <= 0 || height <= 0) {
    return false;
  }
  const int e = transform.ApplyOpacity(static_cast<int>(color >> 24));
  // The cap keeps the shift below correct: 256 << 24 would leave 32 bits and turn the strongest
  // fill into alpha 0.
  out.alpha = e > 255 ? 255 : e;
  if (out.alpha <= 0) {
    return false;
  }
  // The colour's own alpha is replaced by e, so the opacity is already inside the colour and must
  // not be applied again by a kernel or operator.
  out.colour = (color & 0x00FFFFFFu) | (static_cast<std::uint32_t>(out.alpha) << 24);
  out.quad = transform.IsRotated();
  if (out.quad) {
    // 32767 * 65536 = 2147418112 still fits an int, while 32768 * 65536 is 2^31 and would
    // overflow. A larger side drops the whole fill, but only when rotated; the rectangle road has
    // no such limit.
    if (width > kMaxQuadSide || height > kMaxQuadSide) {
      return false;
    }
    TransformQuadCorners(transform, 0.0, 0.0, width * 65536, height * 65536, out.corners);
    return true;
  }
  out.rect = CRect{0, 0, width, height};
  // The rectangle is mapped in place. Rounding can leave a very small one empty, hence the test
  // after it.
  transform.TransformRect(out.rect);
  return !out.rect.IsEmpty();
}

void RunFill(std::string_view handler, const FillPlacement& place, const ModeFillKernels& kernels, CPixelBuffer& dst,
             const CRect* clip) {
  // Opaque is judged by e, not by the colour given: alpha 255 at opacity 0.5 gives e = floor(127.5
  // + 0.5) = 128 and takes the weighted member.
  const bool opaque = place.alpha == 255;
  if (place.quad) {
    RunQuadFillMember(handler, opaque ? kernels.quadOpaque : kernels.quadAlpha, place.Params(dst, clip), place.colour,
                      place.alpha);
  } else {
    RunRectFillMember(handler, opaque ? kernels.rectOpaque : kernels.rectAlpha, place.rect, clip, dst, place.colour,
                      place.alpha);
  }
}

// Add, Sub, Multiply and Screen: an opaque colour whose result ignores the destination becomes a Normal fill.
void FillCoveringOrMode(int mode, std::uint32_t covering, std::string_view handler, CPixelBuffer& dst,
                        const CTransform2D& transform, std::uint32_t color, int width, int height, const CRect* clip,
                        bool kind2) {
  FillPlacement place;
  if (!PlaceFill(transform, color, width, height, place)) {
    return;
  }
  // The test needs the final strength, so it comes after PlaceFill: a covering colour under a
  // half-transparent transform still depends on the destination and stays with the mode's kernels.
  if (place.alpha == 255 && IsBlendColorCovering(mode, place.colour)) {
    // The Normal fill places the rectangle anew from the same transform. Since covering has alpha
    // 255 and e was 255, it arrives at 255 again. The recorded handler is then
    // FillTransformedNormal, not this mode's.
    FillTransformedNormal(dst, transform, covering, width, height, clip, kind2);
    return;
  }
  // The lookup result is dereferenced untested, so mode must be one that has fill kernels.
  RunFill(handler, place, *FindModeFillKernels(mode), dst, clip);
}

// For modes without a covering shortcut: the mode's own kernels run at every strength, 255
// included.
void FillOfMode(int mode, std::string_view handler, CPixelBuffer& dst, const CTransform2D& transform,
                std::uint32_t color, int width, int height, const CRect* clip) {
  FillPlacement place;
  if (PlaceFill(transform, color, width, height, place)) {
    RunFill(handler, place, *FindModeFillKernels(mode), dst, clip);
  }
}

// Black darkens by one shift per channel at these alphas.
int ShiftForBlackAlpha(int alpha) {
  // Black adds nothing, so only the destination's share is left: 192 leaves 64/256 = 1/4, a shift
  // by 2 (200 becomes 50), and 254 leaves 2/256 = 1/128, a shift by 7.
  switch (alpha) {
    case 192:
      return 2;
    case 224:
      return 3;
    case 240:
      return 4;
    case 248:
      return 5;
    case 252:
      return 6;
    case 254:
      return 7;
    // 0 means that no shift fits. 128 also ends here, because the caller handles it earlier with
    // HalveRect.
    default:
      return 0;
  }
}

}  // namespace

void FillTransformedNormal(CPixelBuffer& dst, const CTransform2D& transform, std::uint32_t color, int width, int height,
                           const CRect* clip, bool kind2) {
  constexpr std::string_view kHandler = "FillTransformedNormal";
  FillPlacement place;
  if (!PlaceFill(transform, color, width, height, place)) {
    return;
  }
  const int e = place.alpha;
  if (place.quad) {
    const QuadDrawParams params = place.Params(dst, clip);
    // Kind 2 takes the blending member even at e = 255, as it has to keep the destination's alpha
    // byte.
    if (e == 255 && !kind2) {
      RecordDrawChoice(kHandler, "quad", "FillQuad", e);
      FillQuad(params, place.colour);
    } else {
      RecordDrawChoice(kHandler, "quad", "BlendFillQuad", e);
      BlendFillQuad(params, place.colour);
    }
    return;
  }
  const bool black = (place.colour & 0x00FFFFFFu) == 0;
  if (kind2) {
    // With black, blending reduces to scaling the destination by what e leaves: e = 100 gives the
    // factor 155. The value recorded is that factor, not e.
    if (black) {
      RecordDrawChoice(kHandler, "rect", "ScaleRect", 255 - e);
      ScaleRect(place.rect, clip, dst, 255 - e);
    } else {
      RecordDrawChoice(kHandler, "rect", "BlendFillRect", e);
      BlendFillRect(place.rect, clip, dst, place.colour);
    }
    return;
  }
  // The order of these tests matters. Opaque black must be caught here before the black branches,
  // and the special black strengths must come before the general ScaleRect, which would otherwise
  // take them all.
  if (e == 255) {
    RecordDrawChoice(kHandler, "rect", "FillRect", e);
    FillRect(place.rect, clip, dst, place.colour);
  } else if (black && e == 128) {
    RecordDrawChoice(kHandler, "rect", "HalveRect");
    HalveRect(place.rect, clip, dst);
  } else if (const int shift = ShiftForBlackAlpha(e); black && shift != 0) {
    // The shift is recorded in place of e: black at e = 224 records 3, and a channel of 200 drops
    // to 25.
    RecordDrawChoice(kHandler, "rect", "ShiftRect", shift);
    ShiftRect(place.rect, clip, dst, shift);
  } else if (black) {
    RecordDrawChoice(kHandler, "rect", "ScaleRect", 255 - e);
    ScaleRect(place.rect, clip, dst, 255 - e);
  } else if (e == 128) {
    RecordDrawChoice(kHandler, "rect", "HalfBlendFillRect", e);
    HalfBlendFillRect(place.rect, clip, dst, place.colour);
  } else {
    RecordDrawChoice(kHandler, "rect", "BlendFillRect", e);
    BlendFillRect(place.rect, clip, dst, place.colour);
  }
}

// Adding 255 saturates a channel whatever it held, so the covering result is opaque white.
void FillTransformedAdd(CPixelBuffer& dst, const CTransform2D& transform, std::uint32_t color, int width, int height,
                        const CRect* clip, bool kind2) {
  FillCoveringOrMode(kBlendAdd, 0xFFFFFFFFu, "FillTransformedAdd", dst, transform, color, width, height, clip, kind2);
}

// Taking 255 from a channel leaves 0 whatever it held, so a covering colour becomes opaque black.
void FillTransformedSub(CPixelBuffer& dst, const CTransform2D& transform, std::uint32_t color, int width, int height,
                        const CRect* clip, bool kind2) {
  FillCoveringOrMode(kBlendSub, 0xFF000000u, "FillTransformedSub", dst, transform, color, width, height, clip, kind2);
}

// Multiplying by 0 gives 0, so the covering result is black, with alpha 255 to keep the Normal
// fill opaque.
void FillTransformedMultiply(CPixelBuffer& dst, const CTransform2D& transform, std::uint32_t color, int width,
                             int height, const CRect* clip, bool kind2) {
  FillCoveringOrMode(kBlendMultiply, 0xFF000000u, "FillTransformedMultiply", dst, transform, color, width, height, clip,
                     kind2);
}

// Screen with 255 gives 255 over any destination, so the covering result is white, as for Add.
void FillTransformedScreen(CPixelBuffer& dst, const CTransform2D& transform, std::uint32_t color, int width, int height,
                           const CRect* clip, bool kind2) {
  FillCoveringOrMode(kBlendScreen, 0xFFFFFFFFu, "FillTransformedScreen", dst, transform, color, width, height, clip,
                     kind2);
}

void FillTransformedOverlay(CPixelBuffer& dst, const CTransform2D& transform, std::uint32_t color, int width,
                            int height, const CRect* clip) {
  FillPlacement place;
  if (!PlaceFill(transform, color, width, height, place)) {
    return;
  }
  // The quad road has no opaque Overlay member here: e = 255 goes to the weighted one.
  ModeFillKernels kernels = *FindModeFillKernels(kBlendOverlay);
  // Changes a local copy, so the shared table keeps its entry. The rectangle road still uses its
  // opaque member at e = 255.
  kernels.quadOpaque = kernels.quadAlpha;
  RunFill("FillTransformedOverlay", place, kernels, dst, clip);
}

void FillTransformedDarken(CPixelBuffer& dst, const CTransform2D& transform, std::uint32_t color, int width, int height,
                           const CRect* clip) {
  FillOfMode(kBlendDarken, "FillTransformedDarken", dst, transform, color, width, height, clip);
}

void FillTransformedLighten(CPixelBuffer& dst, const CTransform2D& transform, std::uint32_t color, int width,
                            int height, const CRect* clip) {
  FillOfMode(kBlendLighten, "FillTransformedLighten", dst, transform, color, width, height, clip);
}

void FillTransformedLayer(CPixelBuffer& dst, const CTransform2D& transform, std::uint32_t color, int width, int height,
                          const CRect* clip) {
  FillPlacement place;
  if (PlaceFill(transform, color, width, height, place)) {
    RunFill("FillTransformedLayer", place, GetLayerFillKernels(), dst, clip);
  }
}

// op gets no separate strength; it finds e in the alpha byte of place.colour.
void FillTransformedWithOperator(const CBlendOperator& op, CPixelBuffer& dst, const CTransform2D& transform,
                                 std::uint32_t color, int width, int height, const CRect* clip) {
  constexpr std::string_view kHandler = "FillTransformedWithOperator";
  FillPlacement place;
  if (!PlaceFill(transform, color, width, height, place)) {
    return;
  }
  RecordDrawChoice(kHandler, place.Geometry(), place.quad ? "FillQuadOp" : "FillRectOp", place.alpha);
  if (place.quad) {
    FillQuadOp(place.Params(dst, clip), place.colour, op);
  } else {
    FillRectOp(dst, clip, place.rect, place.colour, op);
  }
}

void FillRectTransformed(CPixelBuffer& dst, const CTransform2D& transform, std::uint32_t color, int width, int height,
                         int mode, int kind, const CRect* clip) {
  // Tests the colour as given, before the opacity is applied. A fill that only the opacity brings
  // to nothing is stopped later, in PlaceFill.
  if (!IsBlendColorEffective(mode, color)) {
    return;
  }
  switch (kind) {
    case kDrawKindKernels:
    case kDrawKindOperators: {
      // Kinds 1 and 2 share their handlers. The flag matters to Normal and to the modes that can
      // turn into Normal; Overlay, Darken and Lighten draw the same for both.
      const bool kind2 = kind == kDrawKindOperators;
      switch (mode) {
        case kBlendNormal:
          return FillTransformedNormal(dst, transform, color, width, height, clip, kind2);
        case kBlendAdd:
          return FillTransformedAdd(dst, transform, color, width, height, clip, kind2);
        case kBlendSub:
          return FillTransformedSub(dst, transform, color, width, height, clip, kind2);
        case kBlendMultiply:
          return FillTransformedMultiply(dst, transform, color, width, height, clip, kind2);
        case kBlendScreen:
          return FillTransformedScreen(dst, transform, color, width, height, clip, kind2);
        case kBlendOverlay:
          return FillTransformedOverlay(dst, transform, color, width, height, clip);
        case kBlendDarken:
          return FillTransformedDarken(dst, transform, color, width, height, clip);
        case kBlendLighten:
          return FillTransformedLighten(dst, transform, color, width, height, clip);
        default:
          // Modes without a case above go through the generic loops, and here the kind does count,
          // since it takes part in choosing the operator.
          return FillTransformedWithOperator(GetBlendOperatorForTarget(kind, mode), dst, transform, color, width,
                                             height, clip);
      }
    }
    // The mode is not looked at for this kind: whatever passed the test at the top is drawn as
    // source-over.
    case kDrawKindOver:
      return FillTransformedLayer(dst, transform, color, width, height, clip);
    case kDrawKindTarget:
      // Unlike the kind above, this one honours the mode; only Normal can use the layer kernels.
      if (mode == kBlendNormal) {
        return FillTransformedLayer(dst, transform, color, width, height, clip);
      }
      return FillTransformedWithOperator(GetBlendOperatorForTarget(kind, mode), dst, transform, color, width, height,
                                         clip);
    default:
      return;
  }
}
