/*
 * Combines a source rectangle with a destination buffer through the multiply operations, at an
 * offset or stretched, with variants for opacity, half strength and alpha. Each public function
 * pairs one constant description with one call to RunTranslation or RunStretch, and that
 * description decides which operation belongs to the plain and MMX paths. No kernel here names an
 * SSE operation. MultiplySpanKernels exposes the descriptions as a table, and nothing in the file
 * changes at run time, so the functions share only constants.
 */
#include "image/kernels/MultiplyKernels.h"

#include "image/kernels/KernelDispatch.h"
#include "image/kernels/KernelFamilies.h"

namespace {

using kernels::Geometry;
using kernels::OpacityUse;
using kernels::SpanKernelInfo;
using Op = kernels::SpanOp;
// Keeps the three-slot lists short; in this family it stands in the last slot, SSE, of every
// description.
constexpr Op kNo = Op::kNone;

// Paths: plain, MMX, SSE.
constexpr SpanKernelInfo kBlitMultiply{"BlitMultiply", Geometry::kTranslation, OpacityUse::kFull,
                                       {Op::kMultiplyKeepA, Op::kMultiplyAll, kNo}};
// The slots are positional: the first operation belongs to the plain path and the second to MMX.
// Swapping them would still compile, since both have the same type.
constexpr SpanKernelInfo kBlitMultiplyOpacity{"BlitMultiplyOpacity", Geometry::kTranslation, OpacityUse::kTaken,
                                              {Op::kMultiplyOpacityKeepA, Op::kMultiplyOpacityMmx, kNo}};
// Half strength has operations of its own instead of reusing the opacity ones, and it exists only
// for translation; the stretched kernels below have no half variant.
constexpr SpanKernelInfo kBlitMultiplyHalf{"BlitMultiplyHalf", Geometry::kTranslation, OpacityUse::kHalf,
                                           {Op::kMultiplyHalfKeepA, Op::kMultiplyHalfMmx, kNo}};
constexpr SpanKernelInfo kBlitMultiplyAlpha{"BlitMultiplyAlpha", Geometry::kTranslation, OpacityUse::kFull,
                                            {Op::kMultiplyAlphaKeepA, Op::kMultiplyAlphaMmx, kNo}};
constexpr SpanKernelInfo kBlitMultiplyAlphaOpacity{"BlitMultiplyAlphaOpacity", Geometry::kTranslation,
                                                   OpacityUse::kTaken,
                                                   {Op::kMultiplyAlphaOpacityKeepA, Op::kMultiplyAlphaOpacityMmx, kNo}};
// Names the same operations as kBlitMultiply and differs in geometry, so a change to
// kMultiplyKeepA or kMultiplyAll reaches both kernels.
constexpr SpanKernelInfo kStretchBlitNearestMultiply{"StretchBlitNearestMultiply", Geometry::kNearest,
                                                     OpacityUse::kFull, {Op::kMultiplyKeepA, Op::kMultiplyAll, kNo}};
constexpr SpanKernelInfo kStretchBlitNearestMultiplyOpacity{
    "StretchBlitNearestMultiplyOpacity", Geometry::kNearest, OpacityUse::kTaken,
    {Op::kMultiplyOpacityKeepA, Op::kMultiplyOpacityMmx, kNo}};
constexpr SpanKernelInfo kStretchBlitNearestMultiplyAlpha{"StretchBlitNearestMultiplyAlpha", Geometry::kNearest,
                                                          OpacityUse::kFull,
                                                          {Op::kMultiplyAlphaKeepA, Op::kMultiplyAlphaMmx, kNo}};
// Shares both operations with kBlitMultiplyAlphaOpacity; the source alpha and the caller's opacity
// are handled in one operation, not in two passes.
constexpr SpanKernelInfo kStretchBlitNearestMultiplyAlphaOpacity{
    "StretchBlitNearestMultiplyAlphaOpacity", Geometry::kNearest, OpacityUse::kTaken,
    {Op::kMultiplyAlphaOpacityKeepA, Op::kMultiplyAlphaOpacityMmx, kNo}};

// Lists every description above once. The array size follows from the initializer, so adding an
// entry needs no count to be updated.
constexpr const SpanKernelInfo* kMembers[] = {
    &kBlitMultiply,
    &kBlitMultiplyOpacity,
    &kBlitMultiplyHalf,
    &kBlitMultiplyAlpha,
    &kBlitMultiplyAlphaOpacity,
    &kStretchBlitNearestMultiply,
    &kStretchBlitNearestMultiplyOpacity,
    &kStretchBlitNearestMultiplyAlpha,
    &kStretchBlitNearestMultiplyAlphaOpacity,
};

}  // namespace

// Returns a view of the constant array without copying it; the order of the entries is the order
// written in kMembers.
std::span<const SpanKernelInfo* const> kernels::MultiplySpanKernels() { return kMembers; }

void BlitMultiply(const CPixelBuffer& src, const CRect* srcRect, CPixelBuffer& dst, int x, int y, const CRect* clip) {
  // The fixed 255 matches the kFull use declared in kBlitMultiply; the two must be changed
  // together.
  kernels::RunTranslation(kBlitMultiply, src, srcRect, dst, x, y, 255, clip);
}

void BlitMultiplyOpacity(const CPixelBuffer& src, const CRect* srcRect, CPixelBuffer& dst, int x, int y, int opacity,
                         const CRect* clip) {
  kernels::RunTranslation(kBlitMultiplyOpacity, src, srcRect, dst, x, y, opacity, clip);
}

void BlitMultiplyHalf(const CPixelBuffer& src, const CRect* srcRect, CPixelBuffer& dst, int x, int y,
                      const CRect* clip) {
  // 128 goes with OpacityUse::kHalf. Calling BlitMultiplyOpacity with 128 selects
  // kMultiplyOpacityKeepA or kMultiplyOpacityMmx instead of the half operations, so the pixels
  // need not be identical.
  kernels::RunTranslation(kBlitMultiplyHalf, src, srcRect, dst, x, y, 128, clip);
}

void BlitMultiplyAlpha(const CPixelBuffer& src, const CRect* srcRect, CPixelBuffer& dst, int x, int y,
                       const CRect* clip) {
  kernels::RunTranslation(kBlitMultiplyAlpha, src, srcRect, dst, x, y, 255, clip);
}

void BlitMultiplyAlphaOpacity(const CPixelBuffer& src, const CRect* srcRect, CPixelBuffer& dst, int x, int y,
                              int opacity, const CRect* clip) {
  // Passes the opacity through as given, because kBlitMultiplyAlphaOpacity declares it as kTaken.
  kernels::RunTranslation(kBlitMultiplyAlphaOpacity, src, srcRect, dst, x, y, opacity, clip);
}

void StretchBlitNearestMultiply(CPixelBuffer& dst, const CRectF* dstRectF, const CPixelBuffer& src,
                                const CRect* srcRect, const CRect* clip) {
  // The destination rectangle is floating point while the source rectangle and clip are integer;
  // all three are handed on as pointers, with no dereference here.
  kernels::RunStretch(kStretchBlitNearestMultiply, dst, dstRectF, src, srcRect, 255, clip);
}

void StretchBlitNearestMultiplyOpacity(CPixelBuffer& dst, const CRectF* dstRectF, const CPixelBuffer& src,
                                       const CRect* srcRect, int opacity, const CRect* clip) {
  kernels::RunStretch(kStretchBlitNearestMultiplyOpacity, dst, dstRectF, src, srcRect, opacity, clip);
}

void StretchBlitNearestMultiplyAlpha(CPixelBuffer& dst, const CRectF* dstRectF, const CPixelBuffer& src,
                                     const CRect* srcRect, const CRect* clip) {
  kernels::RunStretch(kStretchBlitNearestMultiplyAlpha, dst, dstRectF, src, srcRect, 255, clip);
}

void StretchBlitNearestMultiplyAlphaOpacity(CPixelBuffer& dst, const CRectF* dstRectF, const CPixelBuffer& src,
                                            const CRect* srcRect, int opacity, const CRect* clip) {
  kernels::RunStretch(kStretchBlitNearestMultiplyAlphaOpacity, dst, dstRectF, src, srcRect, opacity, clip);
}
