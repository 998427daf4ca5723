/*
 * Provides the ordinary copy, opacity, half and alpha drawing functions, for translation and for
 * nearest stretching. A call goes straight from a public function to RunTranslation or RunStretch,
 * carrying a constant description that tells the runner the geometry, how opacity is used and
 * which operation each processor path has. The paths often name different operations for one
 * kernel, so the result in a pixel can depend on the path taken. NormalSpanKernels offers the same
 * descriptions for enumeration.
 */
#include "image/kernels/NormalKernels.h"

#include "image/kernels/KernelDispatch.h"
#include "image/kernels/KernelFamilies.h"

namespace {

using kernels::Geometry;
using kernels::OpacityUse;
using kernels::SpanKernelInfo;
using Op = kernels::SpanOp;
// Marks a path without an operation; kBlitCopy and kBlitHalf are the two kernels here that fill
// all three slots.
constexpr Op kNo = Op::kNone;

// Paths: plain, MMX, SSE.
constexpr SpanKernelInfo kBlitCopy{"BlitCopy", Geometry::kTranslation, OpacityUse::kFull,
                                   {Op::kCopy, Op::kCopy, Op::kCopy}};
// The plain and MMX operations are separate entries in the operation list, each with its own pixel
// model, so neither can be replaced by the other on the assumption of equal output.
constexpr SpanKernelInfo kBlitOpacity{"BlitOpacity", Geometry::kTranslation, OpacityUse::kTaken,
                                      {Op::kOpacityA0, Op::kOpacityKeepA, kNo}};
// Three paths, three distinct half operations. Tests or callers that compare exact pixels have to
// know which path ran.
constexpr SpanKernelInfo kBlitHalf{"BlitHalf", Geometry::kTranslation, OpacityUse::kHalf,
                                   {Op::kHalfA0, Op::kHalfTruncA0, Op::kHalfRoundAll}};
constexpr SpanKernelInfo kBlitAlpha{"BlitAlpha", Geometry::kTranslation, OpacityUse::kFull,
                                    {Op::kAlphaPlain, Op::kAlphaMmx, kNo}};
constexpr SpanKernelInfo kBlitAlphaOpacity{"BlitAlphaOpacity", Geometry::kTranslation, OpacityUse::kTaken,
                                           {Op::kAlphaOpacityPlain, Op::kAlphaOpacityKeepA, kNo}};
// Copies like kBlitCopy on the plain and MMX paths, but names nothing for SSE.
constexpr SpanKernelInfo kStretchBlitNearest{"StretchBlitNearest", Geometry::kNearest, OpacityUse::kFull,
                                             {Op::kCopy, Op::kCopy, kNo}};
constexpr SpanKernelInfo kStretchBlitNearestOpacity{"StretchBlitNearestOpacity", Geometry::kNearest,
                                                    OpacityUse::kTaken, {Op::kOpacityA0, Op::kOpacityKeepA, kNo}};
constexpr SpanKernelInfo kStretchBlitNearestAlpha{"StretchBlitNearestAlpha", Geometry::kNearest, OpacityUse::kFull,
                                                  {Op::kAlphaPlain, Op::kAlphaMmx, kNo}};
constexpr SpanKernelInfo kStretchBlitNearestAlphaOpacity{"StretchBlitNearestAlphaOpacity", Geometry::kNearest,
                                                         OpacityUse::kTaken,
                                                         {Op::kAlphaOpacityPlain, Op::kAlphaOpacityKeepA, kNo}};

// Holds addresses, so the names and operations are stored once and the table cannot drift from
// what the functions below use. A description left out of it would still draw but would not be
// enumerated.
constexpr const SpanKernelInfo* kMembers[] = {
    &kBlitCopy,          &kBlitOpacity,         &kBlitHalf,
    &kBlitAlpha,         &kBlitAlphaOpacity,    &kStretchBlitNearest,
    &kStretchBlitNearestOpacity, &kStretchBlitNearestAlpha, &kStretchBlitNearestAlphaOpacity,
};

}  // namespace

// The array lives as long as the program, which makes the returned span usable at any later time.
std::span<const SpanKernelInfo* const> kernels::NormalSpanKernels() { return kMembers; }

void BlitCopy(const CPixelBuffer& src, const CRect* srcRect, CPixelBuffer& dst, int x, int y, const CRect* clip) {
  // No opacity parameter exists, so the constant 255 fills the runner's argument.
  kernels::RunTranslation(kBlitCopy, src, srcRect, dst, x, y, 255, clip);
}

void BlitOpacity(const CPixelBuffer& src, const CRect* srcRect, CPixelBuffer& dst, int x, int y, int opacity,
                 const CRect* clip) {
  kernels::RunTranslation(kBlitOpacity, src, srcRect, dst, x, y, opacity, clip);
}

void BlitHalf(const CPixelBuffer& src, const CRect* srcRect, CPixelBuffer& dst, int x, int y, const CRect* clip) {
  // The fixed 128 belongs to the kHalf declaration in kBlitHalf; BlitOpacity at 128 uses other
  // operations.
  kernels::RunTranslation(kBlitHalf, src, srcRect, dst, x, y, 128, clip);
}

void BlitAlpha(const CPixelBuffer& src, const CRect* srcRect, CPixelBuffer& dst, int x, int y, const CRect* clip) {
  kernels::RunTranslation(kBlitAlpha, src, srcRect, dst, x, y, 255, clip);
}

void BlitAlphaOpacity(const CPixelBuffer& src, const CRect* srcRect, CPixelBuffer& dst, int x, int y, int opacity,
                      const CRect* clip) {
  kernels::RunTranslation(kBlitAlphaOpacity, src, srcRect, dst, x, y, opacity, clip);
}

void StretchBlitNearest(CPixelBuffer& dst, const CRectF* dstRectF, const CPixelBuffer& src, const CRect* srcRect,
                        const CRect* clip) {
  // The argument order changes with the geometry: destination first here, source first for the
  // translated kernels.
  kernels::RunStretch(kStretchBlitNearest, dst, dstRectF, src, srcRect, 255, clip);
}

void StretchBlitNearestOpacity(CPixelBuffer& dst, const CRectF* dstRectF, const CPixelBuffer& src,
                               const CRect* srcRect, int opacity, const CRect* clip) {
  kernels::RunStretch(kStretchBlitNearestOpacity, dst, dstRectF, src, srcRect, opacity, clip);
}

void StretchBlitNearestAlpha(CPixelBuffer& dst, const CRectF* dstRectF, const CPixelBuffer& src, const CRect* srcRect,
                             const CRect* clip) {
  kernels::RunStretch(kStretchBlitNearestAlpha, dst, dstRectF, src, srcRect, 255, clip);
}

void StretchBlitNearestAlphaOpacity(CPixelBuffer& dst, const CRectF* dstRectF, const CPixelBuffer& src,
                                    const CRect* srcRect, int opacity, const CRect* clip) {
  // The opacity reaches the runner unmodified, as in BlitAlphaOpacity.
  kernels::RunStretch(kStretchBlitNearestAlphaOpacity, dst, dstRectF, src, srcRect, opacity, clip);
}
