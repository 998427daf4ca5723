/*
 * Turns a member's record and a call's arguments into one drawing run. The wrappers at the end
 * pack the public argument orders into an args struct, ChoosePath picks a path unless one is
 * forced, and the runners look up the operation, build its parameters and hand over to the active
 * SIMD set or, without one, to the scalar models. The path decides which pixel arithmetic applies,
 * not which implementation computes it, so a plain path can also run in SIMD code.
 */
#include "03-image/kernels/KernelDispatch.h"

#include <algorithm>

#include "02-base/math/MathTables.h"
#include "03-image/core/PixelBuffer.h"
#include "03-image/core/QuadScan.h"
#include "03-image/kernels/KernelDrivers.h"

namespace kernels {

namespace {

// Relies on the KernelPath values matching the column order of the paths arrays: plain, MMX, SSE.
int PathIndex(KernelPath path) { return static_cast<int>(path); }

// The caller's opacity counts only for kTaken members; the other two kinds replace it with a
// constant. The tint travels in low whatever the member.
OpParams ParamsFor(const SpanKernelInfo& kernel, int opacity, std::uint32_t tint) {
  OpParams params;
  params.low = tint;
  switch (kernel.opacity) {
    case OpacityUse::kFull:
      params.opacity = 255;
      break;
    case OpacityUse::kTaken:
      // Out-of-range arguments are held to the byte range: −5 becomes 0 and 300 becomes 255.
      params.opacity = std::clamp(opacity, 0, 255);
      break;
    case OpacityUse::kHalf:
      params.opacity = 128;
      break;
  }
  return params;
}

}  // namespace

bool HasPath(const SpanOp (&paths)[3], KernelPath path) { return paths[PathIndex(path)] != SpanOp::kNone; }

KernelPath ChoosePath(const SpanOp (&paths)[3]) {
  return ChooseKernelPath(HasPath(paths, KernelPath::kMmx), HasPath(paths, KernelPath::kSse));
}

void RunSpanKernel(const SpanKernelInfo& kernel, const SpanKernelArgs& args) {
  RunSpanKernel(kernel, ChoosePath(kernel.paths), args);
}

void RunSpanKernel(const SpanKernelInfo& kernel, KernelPath path, const SpanKernelArgs& args) {
  const SpanOp op = kernel.paths[PathIndex(path)];
  // A forced path without an operation ends here too, so set.spans is not indexed with kNone.
  if (op == SpanOp::kNone || args.dst == nullptr || args.src == nullptr || args.dst->GetPixels() == nullptr ||
      args.src->GetPixels() == nullptr) {
    return;
  }
  InitReciprocalTable();
  const OpParams params = ParamsFor(kernel, args.opacity, args.tint);
  if (const SimdKernelSet* set = GetActiveSimdSet()) {
    SimdSpanKernel(*set, kernel.geometry, op, path, params, args);
  } else {
    ModelSpanKernel(kernel.geometry, op, path, params, args);
  }
}

void RunFillKernel(const FillKernelInfo& kernel, const FillKernelArgs& args) {
  RunFillKernel(kernel, ChoosePath(kernel.paths), args);
}

void RunFillKernel(const FillKernelInfo& kernel, KernelPath path, const FillKernelArgs& args) {
  const SpanOp op = kernel.paths[PathIndex(path)];
  if (op == SpanOp::kNone) {
    return;
  }
  std::uint32_t source = 0;
  OpParams params;
  // prepare receives the path because the source pixel and parameters may differ between paths for
  // the same value.
  if (!kernel.prepare(args.value, path, source, params)) {
    return;
  }
  InitReciprocalTable();
  if (const SimdKernelSet* set = GetActiveSimdSet()) {
    SimdFillKernel(*set, kernel, op, params, source, args);
  } else {
    ModelFillKernel(kernel, op, params, source, args);
  }
}

void RunTranslation(const SpanKernelInfo& kernel, const CPixelBuffer& src, const CRect* srcRect, CPixelBuffer& dst,
                    int x, int y, int opacity, const CRect* clip) {
  // Positional initialisation: the order must follow the fields of SpanKernelArgs. The quad and
  // tint, left out at the end, keep their defaults.
  RunSpanKernel(kernel, SpanKernelArgs{&dst, &src, srcRect, clip, x, y, nullptr, opacity});
}

void RunStretch(const SpanKernelInfo& kernel, CPixelBuffer& dst, const CRectF* dstRectF, const CPixelBuffer& src,
                const CRect* srcRect, int opacity, const CRect* clip) {
  RunSpanKernel(kernel, SpanKernelArgs{&dst, &src, srcRect, clip, 0, 0, dstRectF, opacity});
}

void RunQuad(const SpanKernelInfo& kernel, const TexturedQuadDrawParams& quad, int opacity, std::uint32_t tint) {
  SpanKernelArgs args;
  args.dst = quad.destination;
  // Taking both images from the record lets the null checks in RunSpanKernel cover quads as well.
  args.src = quad.source;
  args.opacity = opacity;
  args.quad = &quad;
  args.tint = tint;
  RunSpanKernel(kernel, args);
}

void RunRectFill(const FillKernelInfo& kernel, const CRect& rect, const CRect* clip, CPixelBuffer& dst,
                 std::uint32_t value) {
  RunFillKernel(kernel, FillKernelArgs{&dst, &rect, clip, nullptr, value});
}

void RunQuadFill(const FillKernelInfo& kernel, const QuadDrawParams& quad, std::uint32_t value) {
  // Destination, rectangle and clip stay null since a quad fill finds them in its record.
  RunFillKernel(kernel, FillKernelArgs{nullptr, nullptr, nullptr, &quad, value});
}

}  // namespace kernels
