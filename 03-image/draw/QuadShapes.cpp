/*
 * Draws four-cornered shapes into a pixel buffer, filled with one colour, shaded between four
 * corner colours, or textured from a source picture with nearest or bilinear sampling. Most entry
 * points choose between two routes: a dedicated kernel, when the draw kind and mode have one, and
 * otherwise a general loop driven by the blend operator of that kind and mode. The shaded draws
 * and the tinted bilinear one go straight to the general loop. Corners and texel coordinates are
 * 16.16 fixed point, and the parameter blocks refer to the caller's points by pointer, so those
 * must outlive the draw.
 */
#include "03-image/draw/QuadShapes.h"

#include <algorithm>
#include <string_view>

#include "03-image/blend/BlendMode.h"
#include "03-image/blend/BlendOperatorSet.h"
#include "03-image/blend/CAlphaSource.h"
#include "03-image/blend/ColorLoops.h"
#include "03-image/blend/OperatorLoops.h"
#include "03-image/core/PixelBuffer.h"
#include "03-image/draw/DrawChoiceTrace.h"
#include "03-image/draw/DrawGeometry.h"
#include "03-image/draw/ImageKernelFamilies.h"
#include "03-image/draw/ModeFillKernels.h"
#include "03-image/kernels/QuadKernels.h"

namespace {

// A range test, so it relies on the kinds being numbered consecutively, with the kernel kind
// lowest and the target kind highest.
bool IsDrawKind(int kind) { return kind >= kDrawKindKernels && kind <= kDrawKindTarget; }

// The member pointers let one test serve both x/y and u/v points. Corners must run top left, top
// right, bottom right, bottom left, and edges must match to the last fixed-point unit. (0,0)
// (10,0) (10,5) (0,5) passes; its mirror image starting at (10,0) fails because x must not shrink
// from a to b. A quad of zero width or height still passes.
template <class Point>
bool IsUpright(const Point& a, const Point& b, const Point& c, const Point& d, std::int32_t Point::*x,
               std::int32_t Point::*y) {
  return a.*y == b.*y && d.*y == c.*y && a.*x == d.*x && b.*x == c.*x && a.*x <= b.*x && d.*x <= c.*x && a.*y <= d.*y &&
         b.*y <= c.*y;
}

// The kernels of the nearest image quads: the mode's own for kind 1 (HardLight has none here), the layer ones for
// kind 3 and for kind 4 with Normal; null where the operator loops draw.
const ModeKernelFamilies* ImageQuadFamilies(int mode, int kind) {
  if (kind == kDrawKindKernels) {
    return mode == kBlendHardLight ? nullptr : GetModeKernelFamilies(mode);
  }
  if (kind == kDrawKindOver || (kind == kDrawKindTarget && mode == kBlendNormal)) {
    return &GetLayerKernelFamilies();
  }
  // Reached by the draw kind not named above and by kind 4 with a mode other than Normal.
  return nullptr;
}

// Per destination pixel of the quad: the texel times the tint, mixed into the destination by the tint's alpha (and
// the texel's, for a source with alpha); the destination's alpha byte stays.
void DrawTintedQuadTranslucent(const TexturedQuadDrawParams& params, std::uint32_t tint) {
  CPixelBuffer& dst = *params.destination;
  const CPixelBuffer& src = *params.source;
  CRect area = dst.GetBounds();
  if (params.clip != nullptr) {
    CRect::Intersect(area, *params.clip, area);
  }
  int top = 0;
  // Starts as an empty range, so the row loop does nothing unless the scan sets real rows.
  int bottom = -1;
  // GetSpanUV below is given no quad: it reads what this scan left behind. The scan must therefore
  // come first, and no other quad may be scanned before the row loop ends.
  ScanQuadUV(top, bottom, area, *params.p0, *params.p1, *params.p2, *params.p3, *params.q0, *params.q1, *params.q2,
             *params.q3);
  const int tintAlpha = static_cast<int>(tint >> 24);
  const bool sourceAlpha = src.HasAlpha();
  const int lastColumn = src.GetWidth() - 1;
  const int lastRow = src.GetHeight() - 1;
  for (int y = top; y <= bottom; ++y) {
    ScanSpan span;
    if (!GetSpanUV(y, area, span)) {
      continue;
    }
    std::uint32_t* out = dst.Row(y) + span.x0;
    std::int32_t u = span.u;
    std::int32_t v = span.v;
    for (int i = 0; i < span.count; ++i, ++out, u += span.du, v += span.dv) {
      // Texel coordinates come from the caller's corners: hold them inside the source.
      const int tx = std::clamp(u >> 16, 0, lastColumn);
      const int ty = std::clamp(v >> 16, 0, lastRow);
      const std::uint32_t texel = src.Row(ty)[tx];
      // The + 1 lets texel alpha 255 keep the full tint alpha: 256 * 200 >> 8 is 200. Texel alpha
      // 128 gives 129 * 200 >> 8 = 100, and 0 gives 0.
      const int a = sourceAlpha ? ((static_cast<int>(texel >> 24) + 1) * tintAlpha) >> 8 : tintAlpha;
      std::uint32_t result = *out & 0xFF000000u;
      for (int shift = 0; shift < 24; shift += 8) {
        const int s = static_cast<int>((texel >> shift) & 0xFF);
        const int t = static_cast<int>((tint >> shift) & 0xFF);
        const int d = static_cast<int>((*out >> shift) & 0xFF);
        // Dividing by 256 rather than 255 means a full texel under a full tint gives 254.
        const int m = (s * t) >> 8;
        // The weights add up to 256, so the sum stays within a byte and needs no mask before the
        // shift. With d = 100, m = 200 and a = 128 the channel becomes 38400 >> 8 = 150; with a =
        // 0 it stays d.
        result |= static_cast<std::uint32_t>((d * (256 - a) + m * a) >> 8) << shift;
      }
      *out = result;
    }
  }
}

}  // namespace

// Tells DrawShapeImageA when the destination corners describe a plain rectangle, which can be
// stretched instead of scanned as a quad.
bool IsUprightQuad(const QuadPoint& p0, const QuadPoint& p1, const QuadPoint& p2, const QuadPoint& p3) {
  return IsUpright(p0, p1, p2, p3, &QuadPoint::x, &QuadPoint::y);
}

// The same test on texel coordinates; a mirrored or turned texture fails it and so takes the quad
// route.
bool IsUprightQuad(const TexturePoint& q0, const TexturePoint& q1, const TexturePoint& q2, const TexturePoint& q3) {
  return IsUpright(q0, q1, q2, q3, &TexturePoint::u, &TexturePoint::v);
}

void FillShapeBlended(int mode, std::uint32_t color, int kind, CPixelBuffer& dst, const QuadPoint& p0,
                      const QuadPoint& p1, const QuadPoint& p2, const QuadPoint& p3, const CRect* clip) {
  constexpr std::string_view kHandler = "FillShapeBlended";
  if (!IsBlendColorEffective(mode, color) || !IsDrawKind(kind)) {
    return;
  }
  const QuadDrawParams params = MakeQuadParams(dst, p0, p1, p2, p3, clip);
  const int alpha = static_cast<int>(color >> 24);
  // Stays null where no dedicated fill exists, either because of the kind or because
  // FindModeFillKernels has no entry for the mode; the operator loop then draws.
  const ModeFillKernels* kernels = nullptr;
  if (kind == kDrawKindKernels) {
    kernels = FindModeFillKernels(mode);
  } else if (kind == kDrawKindOver || (kind == kDrawKindTarget && mode == kBlendNormal)) {
    kernels = &GetLayerFillKernels();
  }
  if (kernels != nullptr) {
    // Only a colour alpha of exactly 255 may use the opaque member; every lower value has to be
    // weighted.
    RunQuadFillMember(kHandler, alpha == 255 ? kernels->quadOpaque : kernels->quadAlpha, params, color, alpha);
    return;
  }
  RecordDrawChoice(kHandler, "quad", "FillQuadOp", alpha);
  FillQuadOp(params, color, GetBlendOperatorForTarget(kind, mode));
}

void RasterizeSpansBlended(CPixelBuffer& dst, const QuadPoint& p0, const QuadPoint& p1, const QuadPoint& p2,
                           const QuadPoint& p3, const CRect* clip, std::uint32_t c0, std::uint32_t c1, std::uint32_t c2,
                           std::uint32_t c3, int opacity, int mode, int kind) {
  // One test can rule out the draw only when all four corners share a colour. With differing
  // corners the draw goes ahead even if some of them would have no effect.
  if (c0 == c1 && c0 == c2 && c0 == c3 && !IsBlendColorEffective(mode, c0)) {
    return;
  }
  const std::uint32_t colours[4] = {c0, c1, c2, c3};
  const CBlendOperator& op = GetBlendOperatorForTarget(kind, mode);
  RecordDrawChoice("RasterizeSpansBlended", "quad", "FillQuadOpShaded", opacity);
  FillQuadOpShaded(MakeQuadParams(dst, p0, p1, p2, p3, clip), colours, opacity, op);
}

void DrawShapeImageA(CPixelBuffer& dst, const QuadPoint& p0, const QuadPoint& p1, const QuadPoint& p2,
                     const QuadPoint& p3, const CRect* clip, const CPixelBuffer& src, const TexturePoint& q0,
                     const TexturePoint& q1, const TexturePoint& q2, const TexturePoint& q3, int opacity, int mode,
                     int kind) {
  constexpr std::string_view kHandler = "DrawShapeImageA";
  // Opacity 0 would still clear alpha bytes in some kernel paths; it draws nothing.
  if (!IsDrawKind(kind) || opacity <= 0 || !dst.IsCreated() || !src.IsCreated()) {
    return;
  }
  // The member choice compares with exactly 255, so a larger opacity such as 300 must be cut down
  // first to count as opaque.
  opacity = std::min(opacity, 255);
  const bool hasAlpha = src.HasAlpha();
  // Half members are not allowed here, so opacity 128 without source alpha takes the Opacity
  // member.
  const KernelMember member = ChooseKernelMember(hasAlpha, opacity, false);
  const ModeKernelFamilies* families = ImageQuadFamilies(mode, kind);
  // Both quads must be upright, because a stretch maps one rectangle onto another and cannot
  // express a turn, a mirror or a slant.
  if (IsUprightQuad(p0, p1, p2, p3) && IsUprightQuad(q0, q1, q2, q3)) {
    const CRectF dstRect{p0.x / 65536.0, p0.y / 65536.0, p2.x / 65536.0, p2.y / 65536.0};
    // The last texel corner is inclusive while the rectangle's right and bottom are exclusive,
    // hence the + 1: q0.u = 0 and q2.u = 63 * 65536 give columns 0 to 63, right = 64. The
    // destination above keeps its fractions, so 98304 becomes 1.5.
    const CRect srcRect{q0.u / 65536, q0.v / 65536, q2.u / 65536 + 1, q2.v / 65536 + 1};
    if (families != nullptr) {
      RunStretchMember(families->stretch, member, kHandler, "rect", dst, &dstRect, src, &srcRect, opacity, clip);
      return;
    }
    const CBlendOperator& op = GetBlendOperatorForTarget(kind, mode);
    RecordDrawChoice(kHandler, "rect", "StretchBlitNearestOp", opacity);
    StretchBlitNearestOp(dst, clip, &dstRect, src, &srcRect, GetAlphaSource(0, opacity, hasAlpha), op);
    return;
  }
  const TexturedQuadDrawParams params = MakeTexturedQuadParams(dst, p0, p1, p2, p3, clip, src, q0, q1, q2, q3);
  if (families != nullptr) {
    RunQuadMember(families->quad, member, kHandler, "quad", params, opacity);
    return;
  }
  const CBlendOperator& op = GetBlendOperatorForTarget(kind, mode);
  RecordDrawChoice(kHandler, "quad", "QuadBlitOp", opacity);
  QuadBlitOp(params, GetAlphaSource(0, opacity, hasAlpha), op);
}

void DrawShapeImageB(CPixelBuffer& dst, const QuadPoint& p0, const QuadPoint& p1, const QuadPoint& p2,
                     const QuadPoint& p3, const CRect* clip, const CPixelBuffer& src, const TexturePoint& q0,
                     const TexturePoint& q1, const TexturePoint& q2, const TexturePoint& q3, std::uint32_t tint,
                     int mode, int kind) {
  constexpr std::string_view kHandler = "DrawShapeImageB";
  if (!IsDrawKind(kind)) {
    return;
  }
  const TexturedQuadDrawParams params = MakeTexturedQuadParams(dst, p0, p1, p2, p3, clip, src, q0, q1, q2, q3);
  // Normal with the kernel kind has its own tinted drawing, split by tint alpha: at 255 a modulate
  // kernel chosen by source alpha, below that the translucent loop above. Every other pairing goes
  // to the operator loop.
  if (kind == kDrawKindKernels && mode == kBlendNormal) {
    if (!dst.IsCreated() || !src.IsCreated()) {
      return;
    }
    const int tintAlpha = static_cast<int>(tint >> 24);
    if (tintAlpha == 255) {
      const bool hasAlpha = src.HasAlpha();
      RecordDrawChoice(kHandler, "quad", hasAlpha ? "QuadBlitModulateAlpha" : "QuadBlitModulate");
      (hasAlpha ? QuadBlitModulateAlpha : QuadBlitModulate)(params, &tint);
    } else {
      RecordDrawChoice(kHandler, "quad", "TintedQuad", tintAlpha);
      DrawTintedQuadTranslucent(params, tint);
    }
    return;
  }
  const CBlendOperator& op = GetBlendOperatorForTarget(kind, mode);
  RecordDrawChoice(kHandler, "quad", "QuadBlitOpTinted", static_cast<int>(tint >> 24));
  // This draw has no opacity parameter, so the alpha source gets 255 and the tint is handed over
  // whole, its alpha byte included.
  QuadBlitOpTinted(params, tint, GetAlphaSource(0, 255, src.HasAlpha()), op);
}

void DrawShapeImageC(CPixelBuffer& dst, const QuadPoint& p0, const QuadPoint& p1, const QuadPoint& p2,
                     const QuadPoint& p3, const CRect* clip, const CPixelBuffer& src, const TexturePoint& q0,
                     const TexturePoint& q1, const TexturePoint& q2, const TexturePoint& q3, std::uint32_t c0,
                     std::uint32_t c1, std::uint32_t c2, std::uint32_t c3, int opacity, int mode, int kind) {
  // The order matters: colours[i] belongs to corner p0 to p3 of the same index.
  const std::uint32_t colours[4] = {c0, c1, c2, c3};
  const CBlendOperator& op = GetBlendOperatorForTarget(kind, mode);
  RecordDrawChoice("DrawShapeImageC", "quad", "QuadBlitOpShaded", opacity);
  // Opacity is held to 0..255 only for the alpha source; the trace entry above shows the value as
  // passed in.
  QuadBlitOpShaded(MakeTexturedQuadParams(dst, p0, p1, p2, p3, clip, src, q0, q1, q2, q3), colours,
                   GetAlphaSource(0, std::clamp(opacity, 0, 255), src.HasAlpha()), op);
}

void DrawShapeImageD(CPixelBuffer& dst, const QuadPoint& p0, const QuadPoint& p1, const QuadPoint& p2,
                     const QuadPoint& p3, const CRect* clip, const CPixelBuffer& src, const TexturePoint& q0,
                     const TexturePoint& q1, const TexturePoint& q2, const TexturePoint& q3, int opacity, int mode,
                     int kind) {
  constexpr std::string_view kHandler = "DrawShapeImageD";
  if (!IsDrawKind(kind) || opacity <= 0 || !dst.IsCreated() || !src.IsCreated()) {
    return;
  }
  opacity = std::min(opacity, 255);
  const bool hasAlpha = src.HasAlpha();
  const TexturedQuadDrawParams params = MakeTexturedQuadParams(dst, p0, p1, p2, p3, clip, src, q0, q1, q2, q3);
  // Filtered kernels exist just for Normal and Add, so other modes, and every kind but the kernel
  // one, fall through to the bilinear operator loop. Unlike DrawShapeImageA, upright quads get no
  // rectangle shortcut here.
  const ModeKernelFamilies* families = kind == kDrawKindKernels ? GetSmoothKernelFamilies(mode) : nullptr;
  if (families != nullptr) {
    RunQuadMember(families->quad, ChooseKernelMember(hasAlpha, opacity, false), kHandler, "quad", params, opacity);
    return;
  }
  const CBlendOperator& op = GetBlendOperatorForTarget(kind, mode);
  RecordDrawChoice(kHandler, "quad", "QuadBlitBilinearOp", opacity);
  QuadBlitBilinearOp(params, nullptr, GetAlphaSource(0, opacity, hasAlpha), op);
}

// The bilinear counterpart of DrawShapeImageB, without its special route for Normal: each mode and
// kind uses the operator loop, with strength coming from the tint rather than an opacity.
void DrawShapeImageE(CPixelBuffer& dst, const QuadPoint& p0, const QuadPoint& p1, const QuadPoint& p2,
                     const QuadPoint& p3, const CRect* clip, const CPixelBuffer& src, const TexturePoint& q0,
                     const TexturePoint& q1, const TexturePoint& q2, const TexturePoint& q3, std::uint32_t tint,
                     int mode, int kind) {
  const CBlendOperator& op = GetBlendOperatorForTarget(kind, mode);
  RecordDrawChoice("DrawShapeImageE", "quad", "QuadBlitBilinearOpTinted", static_cast<int>(tint >> 24));
  QuadBlitBilinearOpTinted(MakeTexturedQuadParams(dst, p0, p1, p2, p3, clip, src, q0, q1, q2, q3), nullptr, tint,
                           GetAlphaSource(0, 255, src.HasAlpha()), op);
}
