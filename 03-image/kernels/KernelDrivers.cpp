/*
 * Walks the destination for the SIMD implementation and feeds runs of pixels to the span function
 * of the chosen operation. Translations and fills pass their clipped runs on directly, while
 * stretches first collect source samples in stack buffers, one chunk of columns at a time and all
 * rows within it. Quads are handed to their own driver.
 */
#include "03-image/kernels/KernelDrivers.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "03-image/core/BlitSetup.h"
#include "03-image/core/PixelBuffer.h"
#include "03-image/kernels/KernelGeometry.h"
#include "03-image/kernels/QuadDrivers.h"
#include "03-image/kernels/simd/SimdKernelSet.h"

namespace kernels {

namespace {

// Destination columns are handled in chunks of this many pixels (a multiple of every register width), so that
// the per-column work of the stretches is done once per chunk and its tables live on the stack.
constexpr int kChunk = 256;

// Rounds a count up to a multiple of k by integer division: n = 5, k = 4 gives 8 / 4 * 4 = 8, and
// n = 8 stays 8.
int RoundUp(int n, int k) { return (n + k - 1) / k * k; }

// Works out the source column of each destination pixel once per chunk, then reuses that table for
// every row: gather the samples, then blend them with span.
void SimdNearest(const SimdKernelSet& set, SpanOp op, const OpParams& params, const SpanKernelArgs& args) {
  StretchSetup st;
  if (!SetupStretchNearest(args.dstRectF, args.srcRect, *args.dst, *args.src, args.clip, st)) {
    return;
  }
  const int width = st.dstRect.right - st.dstRect.left;
  const int height = st.dstRect.bottom - st.dstRect.top;
  const int srcWidth = args.src->GetWidth();
  const int srcHeight = args.src->GetHeight();
  const SpanFn span = set.spans[static_cast<int>(op)];
  std::int32_t columns[kChunk];
  std::uint32_t samples[kChunk];
  for (int c0 = 0; c0 < width; c0 += kChunk) {
    const int n = std::min(kChunk, width - c0);
    for (int i = 0; i < n; ++i) {
      // Positions are 16.16 fixed point, with the product taken in 64 bits so that a wide offset
      // times the step cannot overflow an int. A step of 0x8000 from 0 gives columns 0, 0, 1, 1, a
      // twofold enlargement. The bound is the width of the image, not of srcRect.
      columns[i] = HoldInside(st.srcRect.left + ((st.startX + std::int64_t{c0 + i} * st.stepX) >> 16), srcWidth);
    }
    for (int j = 0; j < height; ++j) {
      const std::uint32_t* srcRow =
          args.src->Row(HoldInside((st.startY + std::int64_t{j} * st.stepY) >> 16, srcHeight));
      std::uint32_t* dst = args.dst->Row(st.dstRect.top + j) + st.dstRect.left + c0;
      // A plain copy needs no blending, so the samples go straight into the destination and span
      // is skipped.
      std::uint32_t* out = op == SpanOp::kCopy ? dst : samples;
      for (int i = 0; i < n; ++i) {
        out[i] = srcRow[columns[i]];
      }
      if (op != SpanOp::kCopy) {
        span(dst, samples, n, params);
      }
    }
  }
}

// Filters in two passes, horizontally into cached rows and then vertically into samples, before
// blending with span. The mmx flag selects the filter pair and is set for the SSE path as well.
void SimdBilinear(const SimdKernelSet& set, SpanOp op, bool mmx, const OpParams& params, const SpanKernelArgs& args) {
  StretchSetup st;
  if (!SetupStretchBilinear(args.dstRectF, args.srcRect, *args.dst, *args.src, args.clip, st)) {
    return;
  }
  const BilinearClamp clamp = GetBilinearClamp(*args.src, args.srcRect);
  const int width = st.dstRect.right - st.dstRect.left;
  const int height = st.dstRect.bottom - st.dstRect.top;
  const SpanFn span = set.spans[static_cast<int>(op)];
  const auto horizontal = mmx ? set.horizontalMmx : set.horizontalPlain;
  const auto vertical = mmx ? set.verticalMmx : set.verticalPlain;

  std::int32_t x0[kChunk];
  std::int32_t x1[kChunk];
  std::int32_t wx[kChunk];
  const BilinearColumns columns{x0, x1, wx};
  // Two horizontally filtered source rows (two words per pixel on the plain path), reused while the destination
  // rows keep sampling them.
  std::uint32_t filtered[2][2 * kChunk];
  std::uint32_t samples[kChunk];
  for (int c0 = 0; c0 < width; c0 += kChunk) {
    const int n = std::min(kChunk, width - c0);
    // The filters process whole registers. With n = 5 and four pixels per register, padded is 8
    // and columns 5 to 7 repeat column 4. As kChunk is a multiple of the register width, padded
    // never exceeds the buffers.
    const int padded = RoundUp(n, set.pixelsPerVector);
    for (int i = 0; i < padded; ++i) {
      // The padding repeats the last column; its samples are never written.
      const std::int64_t fx = st.startX + std::int64_t{c0 + std::min(i, n - 1)} * st.stepX;
      BilinearNeighbours(fx >> 16, clamp.minX, clamp.maxX, x0[i], x1[i]);
      // The weight is the top eight bits of the fraction: fx = 0x18000 lies at column 1 with
      // weight 128.
      wx[i] = static_cast<std::int32_t>((fx >> 8) & 255);
    }
    // INT_MIN marks an empty slot. The cache starts afresh for each chunk because the filtered
    // rows depend on its columns.
    int filteredRow[2] = {INT_MIN, INT_MIN};
    auto rowFiltered = [&](int y, int keep) -> const std::uint32_t* {
      for (int slot = 0; slot < 2; ++slot) {
        if (filteredRow[slot] == y) {
          return filtered[slot];
        }
      }
      // Spares the slot holding the other row of the pair, which the caller still needs. With rows
      // 4 and 5 cached, a step to 5 and 6 reuses 5 and overwrites 4.
      const int slot = filteredRow[0] == keep ? 1 : 0;
      horizontal(filtered[slot], args.src->Row(y), columns, padded);
      filteredRow[slot] = y;
      return filtered[slot];
    };
    for (int j = 0; j < height; ++j) {
      const std::int64_t fy = st.startY + std::int64_t{j} * st.stepY;
      int y0 = 0;
      int y1 = 0;
      BilinearNeighbours(fy >> 16, clamp.minY, clamp.maxY, y0, y1);
      const std::uint32_t* top = rowFiltered(y0, y1);
      const std::uint32_t* bottom = rowFiltered(y1, y0);
      vertical(samples, top, bottom, static_cast<int>((fy >> 8) & 255), padded);
      // Passes n rather than padded, so no destination pixel beyond the chunk is touched.
      span(args.dst->Row(st.dstRect.top + j) + st.dstRect.left + c0, samples, n, params);
    }
  }
}

}  // namespace

void SimdSpanKernel(const SimdKernelSet& set, Geometry geometry, SpanOp op, KernelPath path, const OpParams& params,
                    const SpanKernelArgs& args) {
  switch (geometry) {
    case Geometry::kTranslation: {
      const SpanFn span = set.spans[static_cast<int>(op)];
      ForEachBlitRow(args, [&](std::uint32_t* d, const std::uint32_t* s, int n) { span(d, s, n, params); });
      break;
    }
    case Geometry::kNearest:
      SimdNearest(set, op, params, args);
      break;
    case Geometry::kBilinear:
      // The operation is already fixed here; for this geometry the path only chooses between the
      // two filter pairs.
      SimdBilinear(set, op, path != KernelPath::kPlain, params, args);
      break;
    case Geometry::kQuad:
    case Geometry::kQuadBilinear:
      SimdQuadKernel(set, geometry, op, path, params, args);
      break;
  }
}

void SimdFillKernel(const SimdKernelSet& set, const FillKernelInfo& kernel, SpanOp op, const OpParams& params,
                    std::uint32_t source, const FillKernelArgs& args) {
  if (op == SpanOp::kCopy) {
    ForEachFillRun(kernel, args, [&](std::uint32_t* d, int n) { std::fill_n(d, n, source); });
    return;
  }
  const SpanFn span = set.spans[static_cast<int>(op)];
  std::uint32_t colour[kChunk];
  // Span functions expect a source row, so one constant row is filled once and shared by all runs.
  std::fill_n(colour, kChunk, source);
  ForEachFillRun(kernel, args, [&](std::uint32_t* d, int n) {
    // Runs longer than the constant row are cut up: 600 pixels go out as 256, 256 and 88.
    for (int i = 0; i < n; i += kChunk) {
      span(d + i, colour, std::min(kChunk, n - i), params);
    }
  });
}

}  // namespace kernels
