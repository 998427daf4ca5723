/*
 * Binds the Normal, Layer, tint, Add and Multiply blends to quads, first with nearest texels and
 * then with bilinear ones. Each row names one op for the plain path, one for MMX and None for SSE.
 * The two tint members have bare rows, and their functions, written out below the table, check the
 * tint pointer before they run the row. A single constant array lists the rows for
 * QuadQuadKernels.
 */
#include "03-image/kernels/QuadKernels.h"

#include "03-image/kernels/KernelFamilies.h"
#include "03-image/kernels/KernelMembers.h"

// Paths: plain, MMX, SSE.
MQ_QUAD_MEMBER(QuadBlitCopy, Quad, Copy, Copy, None)
MQ_QUAD_OPACITY_MEMBER(QuadBlitOpacity, Quad, OpacityA0, OpacityKeepA, None)
MQ_QUAD_MEMBER(QuadBlitAlpha, Quad, AlphaPlain, AlphaMmx, None)
MQ_QUAD_OPACITY_MEMBER(QuadBlitAlphaOpacity, Quad, AlphaOpacityQuad, AlphaOpacityKeepA, None)
MQ_QUAD_MEMBER(QuadBlitLayer, Quad, LayerCopy, LayerCopy, None)
MQ_QUAD_OPACITY_MEMBER(QuadBlitLayerOpacity, Quad, LayerOpacity, LayerOpacityMmx, None)
MQ_QUAD_MEMBER(QuadBlitLayerAlpha, Quad, LayerAlpha, LayerAlphaMmx, None)
MQ_QUAD_OPACITY_MEMBER(QuadBlitLayerAlphaOpacity, Quad, LayerAlphaOpacity, LayerAlphaOpacityMmx, None)
MQ_KERNEL_ROW(QuadBlitModulate, Quad, Full, ModulateA0, ModulateAll, None);
// As with the row above, the public function is written out below, since its tint comes by pointer
// and may be null.
MQ_KERNEL_ROW(QuadBlitModulateAlpha, Quad, Full, ModulateAlphaA0, ModulateAlphaAll, None);
// Bilinear members do not always share the ops of their nearest namesakes: on MMX,
// QuadBlitAddAlphaOpacity runs AddAlphaOpacityKeepA, but QuadBlitBilinearAddAlphaOpacity runs
// AddQuadAlphaOpacityKeepA. Compare the rows before copying one.
MQ_QUAD_MEMBER(QuadBlitAdd, Quad, AddKeepA, AddAll, None)
MQ_QUAD_OPACITY_MEMBER(QuadBlitAddOpacity, Quad, AddOpacityKeepA, AddOpacityKeepA, None)
MQ_QUAD_MEMBER(QuadBlitAddAlpha, Quad, AddAlphaPlain, AddAlphaAll, None)
MQ_QUAD_OPACITY_MEMBER(QuadBlitAddAlphaOpacity, Quad, AddAlphaOpacityQuad, AddAlphaOpacityKeepA, None)
MQ_QUAD_MEMBER(QuadBlitMultiply, Quad, MultiplyKeepA, MultiplyAll, None)
MQ_QUAD_OPACITY_MEMBER(QuadBlitMultiplyOpacity, Quad, MultiplyOpacityKeepA, MultiplyOpacityMmx, None)
MQ_QUAD_MEMBER(QuadBlitMultiplyAlpha, Quad, MultiplyAlphaKeepA, MultiplyAlphaMmx, None)
MQ_QUAD_OPACITY_MEMBER(QuadBlitMultiplyAlphaOpacity, Quad, MultiplyAlphaOpacityKeepA, MultiplyAlphaOpacityMmx, None)
MQ_QUAD_MEMBER(QuadBlitBilinear, QuadBilinear, CopyColourA0, Copy, None)
MQ_QUAD_MEMBER(QuadBlitBilinearAlpha, QuadBilinear, FilteredAlphaA0, AlphaAll, None)
MQ_QUAD_OPACITY_MEMBER(QuadBlitBilinearOpacity, QuadBilinear, OpacityA0, OpacityKeepA, None)
MQ_QUAD_OPACITY_MEMBER(QuadBlitBilinearAlphaOpacity, QuadBilinear, FilteredAlphaOpacityA0, FilteredAlphaOpacityKeepA,
                       None)
MQ_QUAD_MEMBER(QuadBlitBilinearAdd, QuadBilinear, AddKeepA, AddAll, None)
MQ_QUAD_MEMBER(QuadBlitBilinearAddAlpha, QuadBilinear, AddAlphaPlain, AddAlphaAll, None)
MQ_QUAD_OPACITY_MEMBER(QuadBlitBilinearAddOpacity, QuadBilinear, AddOpacityKeepA, AddOpacityKeepA, None)
MQ_QUAD_OPACITY_MEMBER(QuadBlitBilinearAddAlphaOpacity, QuadBilinear, AddAlphaOpacityQuad, AddQuadAlphaOpacityKeepA,
                       None)

void QuadBlitModulate(const TexturedQuadDrawParams& params, const std::uint32_t* tint) {
  // Without a tint there is nothing to multiply by.
  if (tint != nullptr) {
    // The dereference relies on the check above. The fixed 255 takes the place of an opacity, for
    // which this member has no parameter.
    kernels::RunQuad(kQuadBlitModulate, params, 255, *tint);
  }
}

// Takes the same steps as QuadBlitModulate with the alpha row. A null tint leaves the destination
// untouched; it does not fall back to an untinted draw.
void QuadBlitModulateAlpha(const TexturedQuadDrawParams& params, const std::uint32_t* tint) {
  // Without a tint there is nothing to multiply by.
  if (tint != nullptr) {
    kernels::RunQuad(kQuadBlitModulateAlpha, params, 255, *tint);
  }
}

namespace {

// The tint rows are listed beside the others, so code that walks this list must supply a tint for
// them itself: the null checks sit in the public functions and not in the rows.
constexpr const kernels::SpanKernelInfo* kQuadKernelsQuadMembers[] = {
    &kQuadBlitCopy,
    &kQuadBlitOpacity,
    &kQuadBlitAlpha,
    &kQuadBlitAlphaOpacity,
    &kQuadBlitLayer,
    &kQuadBlitLayerOpacity,
    &kQuadBlitLayerAlpha,
    &kQuadBlitLayerAlphaOpacity,
    &kQuadBlitModulate,
    &kQuadBlitModulateAlpha,
    &kQuadBlitAdd,
    &kQuadBlitAddOpacity,
    &kQuadBlitAddAlpha,
    &kQuadBlitAddAlphaOpacity,
    &kQuadBlitMultiply,
    &kQuadBlitMultiplyOpacity,
    &kQuadBlitMultiplyAlpha,
    &kQuadBlitMultiplyAlphaOpacity,
    &kQuadBlitBilinear,
    &kQuadBlitBilinearAlpha,
    &kQuadBlitBilinearOpacity,
    &kQuadBlitBilinearAlphaOpacity,
    &kQuadBlitBilinearAdd,
    &kQuadBlitBilinearAddAlpha,
    &kQuadBlitBilinearAddOpacity,
    &kQuadBlitBilinearAddAlphaOpacity,
};

}  // namespace

// The span views a constant array of static lifetime, so it can be kept and needs no release.
std::span<const kernels::SpanKernelInfo* const> kernels::QuadQuadKernels() { return kQuadKernelsQuadMembers; }
