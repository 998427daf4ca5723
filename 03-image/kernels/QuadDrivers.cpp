#include "03-image/kernels/QuadDrivers.h"

#include <algorithm>
#include <cstdint>

#include "03-image/core/PixelBuffer.h"
#include "03-image/core/QuadScan.h"
#include "03-image/kernels/KernelGeometry.h"
#include "03-image/kernels/ops/PixelMath.h"
#include "03-image/kernels/simd/SimdKernelSet.h"

namespace kernels {

namespace {

// Destination pixels per call of a span function.
constexpr int kQuadDriversChunk = 256;

// The bilinear walk starts half a texel (less one unit) up and left, so that the integer part is the top-left
// texel of the four that are blended.
constexpr std::int32_t kHalfTexel = 0x7FFF;

// runFn(destination pixels, count, u, v, du, dv) for each row span of the quad inside the clip and the
// destination; u and v belong to the first pixel's centre.
template <class RunFn>
void ForEachQuadSpan(const SpanKernelArgs& args, RunFn runFn) {
  const TexturedQuadDrawParams* q = args.quad;
  if (q == nullptr || q->destination == nullptr || q->source == nullptr || q->p0 == nullptr || q->p1 == nullptr ||
      q->p2 == nullptr || q->p3 == nullptr || q->q0 == nullptr || q->q1 == nullptr || q->q2 == nullptr ||
      q->q3 == nullptr || q->destination->GetPixels() == nullptr || q->source->GetPixels() == nullptr) {
    return;
  }
  CRect area = q->destination->GetBounds();
  if (q->clip != nullptr && !CRect::Intersect(area, *q->clip, area)) {
    return;
  }
  int firstRow = 0;
  int lastRow = -1;
  ScanQuadUV(firstRow, lastRow, area, *q->p0, *q->p1, *q->p2, *q->p3, *q->q0, *q->q1, *q->q2, *q->q3);
  for (int row = firstRow; row <= lastRow; ++row) {
    ScanSpan span;
    if (GetSpanUV(row, area, span)) {
      runFn(q->destination->Row(row) + span.x0, span.count, std::int64_t{span.u}, std::int64_t{span.v},
            std::int64_t{span.du}, std::int64_t{span.dv});
    }
  }
}

// The texel at 16.16 (u, v), its coordinates held inside the source.
std::uint32_t NearestTexel(const CPixelBuffer& src, std::int64_t u, std::int64_t v) {
  return src.Row(HoldInside(v >> 16, src.GetHeight()))[HoldInside(u >> 16, src.GetWidth())];
}

// The filtered texel at the 16.16 top-left coordinate (u, v): one truncation on the plain path, one after each
// pass on the MMX path. Neighbours outside the image repeat its edge texels.
std::uint32_t FilteredTexel(const CPixelBuffer& src, std::int64_t u, std::int64_t v, bool mmx) {
  const std::int64_t x = u >> 16;
  const std::int64_t y = v >> 16;
  const int fx = static_cast<int>((u >> 8) & 255);
  const int fy = static_cast<int>((v >> 8) & 255);
  const int w = src.GetWidth();
  const int h = src.GetHeight();
  const int x0 = HoldInside(x, w);
  const int x1 = HoldInside(x + 1, w);
  const std::uint32_t* r0 = src.Row(HoldInside(y, h));
  const std::uint32_t* r1 = src.Row(HoldInside(y + 1, h));
  const std::uint32_t p00 = r0[x0];
  const std::uint32_t p10 = r0[x1];
  const std::uint32_t p01 = r1[x0];
  const std::uint32_t p11 = r1[x1];
  std::uint32_t out = 0;
  for (int i = 0; i < 4; ++i) {
    const int top = pixel::Channel(p00, i) * (256 - fx) + pixel::Channel(p10, i) * fx;
    const int bottom = pixel::Channel(p01, i) * (256 - fx) + pixel::Channel(p11, i) * fx;
    const int t = mmx ? ((top >> 8) * (256 - fy) + (bottom >> 8) * fy) >> 8 : (top * (256 - fy) + bottom * fy) >> 16;
    out |= static_cast<std::uint32_t>(t) << (8 * i);
  }
  return out;
}

bool InsideAtBothEnds(const CPixelBuffer& src, std::int64_t u, std::int64_t v, std::int64_t du, std::int64_t dv,
                      int count) {
  const std::int64_t w = std::int64_t{src.GetWidth()} << 16;
  const std::int64_t h = std::int64_t{src.GetHeight()} << 16;
  const std::int64_t lastU = u + du * (count - 1);
  const std::int64_t lastV = v + dv * (count - 1);
  return u >= 0 && u < w && v >= 0 && v < h && lastU >= 0 && lastU < w && lastV >= 0 && lastV < h;
}

// The four texel offsets and two weights of each pixel of a chunk, for the SIMD filter.
struct TexelArrays {
  std::int32_t i00[kQuadDriversChunk];
  std::int32_t i10[kQuadDriversChunk];
  std::int32_t i01[kQuadDriversChunk];
  std::int32_t i11[kQuadDriversChunk];
  std::int32_t fx[kQuadDriversChunk];
  std::int32_t fy[kQuadDriversChunk];
};

void FindTexels(const CPixelBuffer& src, std::int64_t u, std::int64_t v, TexelArrays& t, int i) {
  const int w = src.GetWidth();
  const int h = src.GetHeight();
  const std::int64_t x = u >> 16;
  const std::int64_t y = v >> 16;
  const int x0 = HoldInside(x, w);
  const int x1 = HoldInside(x + 1, w);
  const int row0 = HoldInside(y, h) * w;
  const int row1 = HoldInside(y + 1, h) * w;
  t.i00[i] = row0 + x0;
  t.i10[i] = row0 + x1;
  t.i01[i] = row1 + x0;
  t.i11[i] = row1 + x1;
  t.fx[i] = static_cast<std::int32_t>((u >> 8) & 255);
  t.fy[i] = static_cast<std::int32_t>((v >> 8) & 255);
}

void CopyTexels(TexelArrays& t, int from, int to) {
  t.i00[to] = t.i00[from];
  t.i10[to] = t.i10[from];
  t.i01[to] = t.i01[from];
  t.i11[to] = t.i11[from];
  t.fx[to] = t.fx[from];
  t.fy[to] = t.fy[from];
}

bool IsBilinear(Geometry geometry) { return geometry == Geometry::kQuadBilinear; }

}  // namespace

void ModelQuadKernel(Geometry geometry, SpanOp op, KernelPath path, const OpParams& params,
                     const SpanKernelArgs& args) {
  const PixelModelFn model = GetPixelModel(op);
  if (args.quad == nullptr || args.quad->source == nullptr) {
    return;
  }
  const CPixelBuffer& src = *args.quad->source;
  const bool bilinear = IsBilinear(geometry);
  const bool mmx = path != KernelPath::kPlain;
  ForEachQuadSpan(args, [&](std::uint32_t* d, int n, std::int64_t u, std::int64_t v, std::int64_t du, std::int64_t dv) {
    if (bilinear) {
      u -= kHalfTexel;
      v -= kHalfTexel;
    }
    for (int i = 0; i < n; ++i) {
      const std::uint32_t texel = bilinear ? FilteredTexel(src, u, v, mmx) : NearestTexel(src, u, v);
      d[i] = model(d[i], texel, params);
      u += du;
      v += dv;
    }
  });
}

void SimdQuadKernel(const SimdKernelSet& set, Geometry geometry, SpanOp op, KernelPath path, const OpParams& params,
                    const SpanKernelArgs& args) {
  const SpanFn span = set.spans[static_cast<int>(op)];
  if (args.quad == nullptr || args.quad->source == nullptr) {
    return;
  }
  const CPixelBuffer& src = *args.quad->source;
  const bool bilinear = IsBilinear(geometry);
  const bool mmx = path != KernelPath::kPlain;
  std::uint32_t samples[kQuadDriversChunk];
  TexelArrays texels;
  const QuadTexels texelTable{texels.i00, texels.i10, texels.i01, texels.i11, texels.fx, texels.fy};
  ForEachQuadSpan(args, [&](std::uint32_t* d, int n, std::int64_t u, std::int64_t v, std::int64_t du, std::int64_t dv) {
    if (bilinear) {
      u -= kHalfTexel;
      v -= kHalfTexel;
    }
    for (int c0 = 0; c0 < n; c0 += kQuadDriversChunk) {
      const int count = std::min(kQuadDriversChunk, n - c0);
      // Nearest copies go straight to the destination; the filter writes whole registers, so into the samples.
      const bool direct = op == SpanOp::kCopy && !bilinear;
      std::uint32_t* out = direct ? d + c0 : samples;
      if (bilinear) {
        // The padding repeats the last pixel's texels; its samples are never used.
        const int padded = (count + set.pixelsPerVector - 1) / set.pixelsPerVector * set.pixelsPerVector;
        for (int i = 0; i < padded; ++i) {
          if (i < count) {
            FindTexels(src, u, v, texels, i);
            u += du;
            v += dv;
          } else {
            CopyTexels(texels, count - 1, i);
          }
        }
        (mmx ? set.filterMmx : set.filterPlain)(out, src.GetPixels(), texelTable, padded);
      } else if (InsideAtBothEnds(src, u, v, du, dv, count)) {
        // The coordinates move linearly, so every texel between two inside the image is inside too.
        const std::uint32_t* pixels = src.GetPixels();
        const std::int64_t w = src.GetWidth();
        for (int i = 0; i < count; ++i, u += du, v += dv) {
          out[i] = pixels[(v >> 16) * w + (u >> 16)];
        }
      } else {
        for (int i = 0; i < count; ++i, u += du, v += dv) {
          out[i] = NearestTexel(src, u, v);
        }
      }
      if (op == SpanOp::kCopy) {
        if (!direct) {
          std::copy_n(samples, count, d + c0);
        }
      } else {
        span(d + c0, samples, count, params);
      }
    }
  });
}

}  // namespace kernels
