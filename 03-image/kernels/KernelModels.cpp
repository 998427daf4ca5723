/*
 * Computes span and fill kernels one pixel at a time, as the reference the SIMD code must match.
 * ModelSpanKernel looks up the pixel function for the operation and picks a loop by geometry: rows
 * of a clipped blit, nearest or bilinear stretch, or the quad driver. Each stretch loop first asks
 * its setup function for the clipped area and 16.16 fixed-point steps, and draws nothing if that
 * fails. The pixel function receives the old destination pixel, the source sample and the
 * parameters, and its result is stored in place.
 */
#include <cstdint>

#include "03-image/core/BlitSetup.h"
#include "03-image/core/PixelBuffer.h"
#include "03-image/kernels/KernelDrivers.h"
#include "03-image/kernels/KernelGeometry.h"
#include "03-image/kernels/QuadDrivers.h"
#include "03-image/kernels/ops/PixelMath.h"

namespace kernels {

namespace {

void ModelNearest(PixelModelFn model, const OpParams& params, const SpanKernelArgs& args) {
  StretchSetup st;
  if (!SetupStretchNearest(args.dstRectF, args.srcRect, *args.dst, *args.src, args.clip, st)) {
    return;
  }
  const int srcWidth = args.src->GetWidth();
  const int srcHeight = args.src->GetHeight();
  for (int j = 0; j < st.dstRect.bottom - st.dstRect.top; ++j) {
    // Each position is computed afresh from the start in 64 bits, so the product cannot overflow
    // an int on long stretches. Shifting by 16 drops the fraction: a step of 32768 visits each
    // source row twice.
    const int srcY = HoldInside((st.startY + std::int64_t{j} * st.stepY) >> 16, srcHeight);
    const std::uint32_t* srcRow = args.src->Row(srcY);
    std::uint32_t* dstRow = args.dst->Row(st.dstRect.top + j) + st.dstRect.left;
    for (int i = 0; i < st.dstRect.right - st.dstRect.left; ++i) {
      const int srcX = HoldInside(st.srcRect.left + ((st.startX + std::int64_t{i} * st.stepX) >> 16), srcWidth);
      dstRow[i] = model(dstRow[i], srcRow[srcX], params);
    }
  }
}

// Blends two channel values with w in 0..255, truncating. For p 10, q 20 and w 128 the result is
// 3840 >> 8 = 15. As w never reaches 256, q is never taken in full.
int Interpolate(int p, int q, int w) { return (p * (256 - w) + q * w) >> 8; }

// The filtered sample at one coordinate, piece by piece as the plain or the MMX path computes it.
std::uint32_t BilinearSample(const CPixelBuffer& src, const BilinearClamp& c, std::int64_t fx, std::int64_t fy,
                             bool mmx) {
  const std::int64_t x = fx >> 16;
  const std::int64_t y = fy >> 16;
  // Only the top 8 of the 16 fraction bits become the weight, so a fraction of 0x8000 gives 128.
  const int wx = static_cast<int>((fx >> 8) & 255);
  const int wy = static_cast<int>((fy >> 8) & 255);
  // The last row counts as an edge because it has no neighbour below it inside the clamp. The same
  // holds for the last column.
  const bool edgeRow = y < c.minY || y >= c.maxY;
  const bool edgeColumn = x < c.minX || x >= c.maxX;
  const int column = x < c.minX ? c.minX : x >= c.maxX ? c.maxX : static_cast<int>(x);
  const int row = y < c.minY ? c.minY : y >= c.maxY ? c.maxY : static_cast<int>(y);
  const std::uint32_t* r0 = src.Row(row);
  // At a corner both neighbours coincide on each axis, so the pixel is returned unfiltered.
  if (edgeRow && edgeColumn) {
    return r0[column];
  }
  if (edgeRow) {
    return pixel::MapAll(r0[column], r0[column + 1], [&](int p, int q) { return Interpolate(p, q, wx); });
  }
  // Fetched only after the edge rows have returned, so row + 1 is at most maxY.
  const std::uint32_t* r1 = src.Row(row + 1);
  if (edgeColumn) {
    return pixel::MapAll(r0[column], r1[column], [&](int p, int q) { return Interpolate(p, q, wy); });
  }
  std::uint32_t out = 0;
  for (int i = 0; i < 4; ++i) {
    const int p00 = pixel::Channel(r0[column], i);
    const int p01 = pixel::Channel(r0[column + 1], i);
    const int p10 = pixel::Channel(r1[column], i);
    const int p11 = pixel::Channel(r1[column + 1], i);
    int v;
    if (mmx) {
      // Truncates after each pass, so it can come out lower than the plain formula. With top row 0
      // and 1, bottom row 1 and 2 and both weights 128, the passes give 0 and 1, then 0, where the
      // plain path gives 65536 >> 16 = 1.
      v = Interpolate(Interpolate(p00, p01, wx), Interpolate(p10, p11, wx), wy);
    } else {
      v = ((p00 * (256 - wx) + p01 * wx) * (256 - wy) + (p10 * (256 - wx) + p11 * wx) * wy) >> 16;
    }
    // The weights on each axis add up to 256, so v stays within 0..255 and cannot spill into the
    // next channel.
    out |= static_cast<std::uint32_t>(v) << (8 * i);
  }
  return out;
}

void ModelBilinear(PixelModelFn model, bool mmx, const OpParams& params, const SpanKernelArgs& args) {
  StretchSetup st;
  if (!SetupStretchBilinear(args.dstRectF, args.srcRect, *args.dst, *args.src, args.clip, st)) {
    return;
  }
  const BilinearClamp clamp = GetBilinearClamp(*args.src, args.srcRect);
  for (int j = 0; j < st.dstRect.bottom - st.dstRect.top; ++j) {
    const std::int64_t fy = st.startY + std::int64_t{j} * st.stepY;
    std::uint32_t* dstRow = args.dst->Row(st.dstRect.top + j) + st.dstRect.left;
    for (int i = 0; i < st.dstRect.right - st.dstRect.left; ++i) {
      const std::int64_t fx = st.startX + std::int64_t{i} * st.stepX;
      dstRow[i] = model(dstRow[i], BilinearSample(*args.src, clamp, fx, fy, mmx), params);
    }
  }
}

}  // namespace

void ModelSpanKernel(Geometry geometry, SpanOp op, KernelPath path, const OpParams& params,
                     const SpanKernelArgs& args) {
  const PixelModelFn model = GetPixelModel(op);
  switch (geometry) {
    case Geometry::kTranslation:
      ForEachBlitRow(args, [&](std::uint32_t* d, const std::uint32_t* s, int n) {
        for (int i = 0; i < n; ++i) {
          d[i] = model(d[i], s[i], params);
        }
      });
      break;
    case Geometry::kNearest:
      ModelNearest(model, params, args);
      break;
    case Geometry::kBilinear:
      // Every path other than plain filters in the MMX manner, the SSE path included.
      ModelBilinear(model, path != KernelPath::kPlain, params, args);
      break;
    case Geometry::kQuad:
    case Geometry::kQuadBilinear:
      ModelQuadKernel(geometry, op, path, params, args);
      break;
  }
}

// Runs the span operations with one constant source value in place of sampled pixels.
void ModelFillKernel(const FillKernelInfo& kernel, SpanOp op, const OpParams& params, std::uint32_t source,
                     const FillKernelArgs& args) {
  const PixelModelFn model = GetPixelModel(op);
  ForEachFillRun(kernel, args, [&](std::uint32_t* d, int n) {
    for (int i = 0; i < n; ++i) {
      d[i] = model(d[i], source, params);
    }
  });
}

}  // namespace kernels
