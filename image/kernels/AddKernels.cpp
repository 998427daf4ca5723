/*
 * Additive drawing, where each function pairs a constant kernel record with the runner for its
 * geometry. A record names the geometry, the way opacity is used and one span operation for each
 * CPU path; the functions hold no pixel loop and only forward their arguments with their record.
 * Translation records go to kernels::RunTranslation and nearest-neighbour records to
 * kernels::RunStretch. The same records are also listed in kMembers and handed out by
 * kernels::AddSpanKernels, so a change to a record shows both in its function and in the list.
 */
#include "image/kernels/AddKernels.h"

#include "image/kernels/KernelDispatch.h"
#include "image/kernels/KernelFamilies.h"

namespace {

using kernels::Geometry;
using kernels::OpacityUse;
using kernels::SpanKernelInfo;
using Op = kernels::SpanOp;
// Fills the slot of a CPU path for which a record names no operation of its own.
constexpr Op kNo = Op::kNone;

// Paths: plain, MMX, SSE.
constexpr SpanKernelInfo kBlitAdd{"BlitAdd", Geometry::kTranslation, OpacityUse::kFull,
                                  {Op::kAddKeepA, Op::kAddAll, Op::kAddAll}};
// The plain and MMX slots share one operation here, unlike BlitAdd, whose two slots differ.
constexpr SpanKernelInfo kBlitAddOpacity{"BlitAddOpacity", Geometry::kTranslation, OpacityUse::kTaken,
                                         {Op::kAddOpacityKeepA, Op::kAddOpacityKeepA, kNo}};
// The SSE slot holds a different operation from the plain and MMX pair, so the three paths must
// not be taken as interchangeable.
constexpr SpanKernelInfo kBlitAddHalf{"BlitAddHalf", Geometry::kTranslation, OpacityUse::kHalf,
                                      {Op::kAddHalfKeepA, Op::kAddHalfKeepA, Op::kAddHalfRoundAll}};
// Plain and MMX name different operations; the nearest-neighbour alpha record further down repeats
// this same pair.
constexpr SpanKernelInfo kBlitAddAlpha{"BlitAddAlpha", Geometry::kTranslation, OpacityUse::kFull,
                                       {Op::kAddAlphaPlain, Op::kAddAlphaAll, kNo}};
constexpr SpanKernelInfo kBlitAddAlphaOpacity{"BlitAddAlphaOpacity", Geometry::kTranslation, OpacityUse::kTaken,
                                              {Op::kAddAlphaOpacityPlain, Op::kAddAlphaOpacityKeepA, kNo}};
// Same plain and MMX operations as BlitAdd, but without an SSE one.
constexpr SpanKernelInfo kStretchBlitNearestAdd{"StretchBlitNearestAdd", Geometry::kNearest, OpacityUse::kFull,
                                                {Op::kAddKeepA, Op::kAddAll, kNo}};
constexpr SpanKernelInfo kStretchBlitNearestAddOpacity{"StretchBlitNearestAddOpacity", Geometry::kNearest,
                                                       OpacityUse::kTaken,
                                                       {Op::kAddOpacityKeepA, Op::kAddOpacityKeepA, kNo}};
constexpr SpanKernelInfo kStretchBlitNearestAddAlpha{"StretchBlitNearestAddAlpha", Geometry::kNearest,
                                                     OpacityUse::kFull, {Op::kAddAlphaPlain, Op::kAddAlphaAll, kNo}};
constexpr SpanKernelInfo kStretchBlitNearestAddAlphaOpacity{
    "StretchBlitNearestAddAlphaOpacity", Geometry::kNearest, OpacityUse::kTaken,
    {Op::kAddAlphaOpacityPlain, Op::kAddAlphaOpacityKeepA, kNo}};

// A new record has to be added here by hand: its function would work without the entry, but
// AddSpanKernels would not report it.
constexpr const SpanKernelInfo* kMembers[] = {
    &kBlitAdd,
    &kBlitAddOpacity,
    &kBlitAddHalf,
    &kBlitAddAlpha,
    &kBlitAddAlphaOpacity,
    &kStretchBlitNearestAdd,
    &kStretchBlitNearestAddOpacity,
    &kStretchBlitNearestAddAlpha,
    &kStretchBlitNearestAddAlphaOpacity,
};

}  // namespace

// The span views a constant array with static storage, so it stays valid for the whole run and the
// caller frees nothing.
std::span<const SpanKernelInfo* const> kernels::AddSpanKernels() { return kMembers; }

void BlitAdd(const CPixelBuffer& src, const CRect* srcRect, CPixelBuffer& dst, int x, int y, const CRect* clip) {
  // The record is marked kFull, so the opacity argument is the constant 255.
  kernels::RunTranslation(kBlitAdd, src, srcRect, dst, x, y, 255, clip);
}

void BlitAddOpacity(const CPixelBuffer& src, const CRect* srcRect, CPixelBuffer& dst, int x, int y, int opacity,
                    const CRect* clip) {
  // The caller's opacity is handed on unchanged; no range check or early return for 0 happens at
  // this level.
  kernels::RunTranslation(kBlitAddOpacity, src, srcRect, dst, x, y, opacity, clip);
}

void BlitAddHalf(const CPixelBuffer& src, const CRect* srcRect, CPixelBuffer& dst, int x, int y, const CRect* clip) {
  // 128 accompanies OpacityUse::kHalf; the two belong together and should change together.
  kernels::RunTranslation(kBlitAddHalf, src, srcRect, dst, x, y, 128, clip);
}

void BlitAddAlpha(const CPixelBuffer& src, const CRect* srcRect, CPixelBuffer& dst, int x, int y, const CRect* clip) {
  kernels::RunTranslation(kBlitAddAlpha, src, srcRect, dst, x, y, 255, clip);
}

void BlitAddAlphaOpacity(const CPixelBuffer& src, const CRect* srcRect, CPixelBuffer& dst, int x, int y, int opacity,
                         const CRect* clip) {
  kernels::RunTranslation(kBlitAddAlphaOpacity, src, srcRect, dst, x, y, opacity, clip);
}

// The stretches take the destination first, while the translations above take the source first, so
// arguments cannot be carried over by position.
void StretchBlitNearestAdd(CPixelBuffer& dst, const CRectF* dstRectF, const CPixelBuffer& src, const CRect* srcRect,
                           const CRect* clip) {
  kernels::RunStretch(kStretchBlitNearestAdd, dst, dstRectF, src, srcRect, 255, clip);
}

void StretchBlitNearestAddOpacity(CPixelBuffer& dst, const CRectF* dstRectF, const CPixelBuffer& src,
                                  const CRect* srcRect, int opacity, const CRect* clip) {
  kernels::RunStretch(kStretchBlitNearestAddOpacity, dst, dstRectF, src, srcRect, opacity, clip);
}

void StretchBlitNearestAddAlpha(CPixelBuffer& dst, const CRectF* dstRectF, const CPixelBuffer& src,
                                const CRect* srcRect, const CRect* clip) {
  kernels::RunStretch(kStretchBlitNearestAddAlpha, dst, dstRectF, src, srcRect, 255, clip);
}

void StretchBlitNearestAddAlphaOpacity(CPixelBuffer& dst, const CRectF* dstRectF, const CPixelBuffer& src,
                                       const CRect* srcRect, int opacity, const CRect* clip) {
  kernels::RunStretch(kStretchBlitNearestAddAlphaOpacity, dst, dstRectF, src, srcRect, opacity, clip);
}
