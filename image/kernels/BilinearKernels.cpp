/*
 * Bilinear stretches in copy, opacity, alpha and additive variants, all built from constant
 * records that share one geometry and differ in span operation and opacity use. Each public
 * function hands its record and arguments to kernels::RunStretch, which receives 255 where the
 * record is marked kFull and the caller's value where it is marked kTaken. The records are also
 * collected in kMembers and exposed through kernels::BilinearSpanKernels. No record names an SSE
 * operation.
 */
#include "image/kernels/BilinearKernels.h"

#include "image/kernels/KernelDispatch.h"
#include "image/kernels/KernelFamilies.h"

namespace {

using kernels::Geometry;
using kernels::OpacityUse;
using kernels::SpanKernelInfo;
using Op = kernels::SpanOp;
constexpr Op kNo = Op::kNone;
// Shared by all the records below, so the geometry cannot differ between members of this family.
constexpr Geometry kBilinear = Geometry::kBilinear;

// Paths: plain, MMX, SSE.
constexpr SpanKernelInfo kStretchBlitBilinear{"StretchBlitBilinear", kBilinear, OpacityUse::kFull,
                                              {Op::kCopy, Op::kCopy, kNo}};
// From here on the plain slot holds a KeepA operation and the MMX slot its All counterpart; only
// the plain copy above uses one operation for both.
constexpr SpanKernelInfo kStretchBlitBilinearOpacity{"StretchBlitBilinearOpacity", kBilinear, OpacityUse::kTaken,
                                                     {Op::kOpacityKeepA, Op::kOpacityAll, kNo}};
constexpr SpanKernelInfo kStretchBlitBilinearAlpha{"StretchBlitBilinearAlpha", kBilinear, OpacityUse::kFull,
                                                   {Op::kAlphaKeepA, Op::kAlphaAll, kNo}};
constexpr SpanKernelInfo kStretchBlitBilinearAlphaOpacity{"StretchBlitBilinearAlphaOpacity", kBilinear,
                                                          OpacityUse::kTaken,
                                                          {Op::kAlphaOpacityKeepA, Op::kAlphaOpacityAll, kNo}};
// The same plain and MMX pair as StretchBlitNearestAdd; only the geometry differs.
constexpr SpanKernelInfo kStretchBlitBilinearAdd{"StretchBlitBilinearAdd", kBilinear, OpacityUse::kFull,
                                                 {Op::kAddKeepA, Op::kAddAll, kNo}};
// MMX uses kAddOpacityAll here, whereas the nearest-neighbour version uses kAddOpacityKeepA on
// both paths, so the two records are not copies of each other with another geometry.
constexpr SpanKernelInfo kStretchBlitBilinearAddOpacity{"StretchBlitBilinearAddOpacity", kBilinear,
                                                        OpacityUse::kTaken,
                                                        {Op::kAddOpacityKeepA, Op::kAddOpacityAll, kNo}};
// The plain slot is kAddAlphaKeepA, not the kAddAlphaPlain of the translated and nearest-neighbour
// versions.
constexpr SpanKernelInfo kStretchBlitBilinearAddAlpha{"StretchBlitBilinearAddAlpha", kBilinear, OpacityUse::kFull,
                                                      {Op::kAddAlphaKeepA, Op::kAddAlphaAll, kNo}};
constexpr SpanKernelInfo kStretchBlitBilinearAddAlphaOpacity{
    "StretchBlitBilinearAddAlphaOpacity", kBilinear, OpacityUse::kTaken,
    {Op::kAddAlphaOpacityKeepA, Op::kAddAlphaOpacityAll, kNo}};

// Holds pointers to the records, not copies, so the list and the functions cannot drift apart; a
// new record still needs its own entry.
constexpr const SpanKernelInfo* kMembers[] = {
    &kStretchBlitBilinear,    &kStretchBlitBilinearOpacity,    &kStretchBlitBilinearAlpha,
    &kStretchBlitBilinearAlphaOpacity, &kStretchBlitBilinearAdd, &kStretchBlitBilinearAddOpacity,
    &kStretchBlitBilinearAddAlpha,     &kStretchBlitBilinearAddAlphaOpacity,
};

}  // namespace

// Views static constant data, so the result may be kept for as long as the program runs.
std::span<const SpanKernelInfo* const> kernels::BilinearSpanKernels() { return kMembers; }

void StretchBlitBilinear(CPixelBuffer& dst, const CRectF* dstRectF, const CPixelBuffer& src, const CRect* srcRect,
                         const CRect* clip) {
  // 255 goes with the record's kFull; the variants marked kTaken pass the caller's opacity
  // instead.
  kernels::RunStretch(kStretchBlitBilinear, dst, dstRectF, src, srcRect, 255, clip);
}

void StretchBlitBilinearOpacity(CPixelBuffer& dst, const CRectF* dstRectF, const CPixelBuffer& src,
                                const CRect* srcRect, int opacity, const CRect* clip) {
  // Opacity reaches the runner as given, with no clamping here.
  kernels::RunStretch(kStretchBlitBilinearOpacity, dst, dstRectF, src, srcRect, opacity, clip);
}

void StretchBlitBilinearAlpha(CPixelBuffer& dst, const CRectF* dstRectF, const CPixelBuffer& src,
                              const CRect* srcRect, const CRect* clip) {
  kernels::RunStretch(kStretchBlitBilinearAlpha, dst, dstRectF, src, srcRect, 255, clip);
}

void StretchBlitBilinearAlphaOpacity(CPixelBuffer& dst, const CRectF* dstRectF, const CPixelBuffer& src,
                                     const CRect* srcRect, int opacity, const CRect* clip) {
  // Two weights apply in this variant: the record's operation uses source alpha, and the opacity
  // argument comes on top of it.
  kernels::RunStretch(kStretchBlitBilinearAlphaOpacity, dst, dstRectF, src, srcRect, opacity, clip);
}

void StretchBlitBilinearAdd(CPixelBuffer& dst, const CRectF* dstRectF, const CPixelBuffer& src, const CRect* srcRect,
                            const CRect* clip) {
  kernels::RunStretch(kStretchBlitBilinearAdd, dst, dstRectF, src, srcRect, 255, clip);
}

void StretchBlitBilinearAddOpacity(CPixelBuffer& dst, const CRectF* dstRectF, const CPixelBuffer& src,
                                   const CRect* srcRect, int opacity, const CRect* clip) {
  kernels::RunStretch(kStretchBlitBilinearAddOpacity, dst, dstRectF, src, srcRect, opacity, clip);
}

void StretchBlitBilinearAddAlpha(CPixelBuffer& dst, const CRectF* dstRectF, const CPixelBuffer& src,
                                 const CRect* srcRect, const CRect* clip) {
  kernels::RunStretch(kStretchBlitBilinearAddAlpha, dst, dstRectF, src, srcRect, 255, clip);
}

void StretchBlitBilinearAddAlphaOpacity(CPixelBuffer& dst, const CRectF* dstRectF, const CPixelBuffer& src,
                                        const CRect* srcRect, int opacity, const CRect* clip) {
  // As in the other stretches, dstRectF, srcRect and clip are pointers passed straight through, so
  // what null means is decided by the runner.
  kernels::RunStretch(kStretchBlitBilinearAddAlphaOpacity, dst, dstRectF, src, srcRect, opacity, clip);
}
