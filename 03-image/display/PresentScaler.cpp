#include "03-image/display/PresentScaler.h"

#include <cstdint>
#include <vector>

#include "03-image/core/BlitSetup.h"
#include "03-image/core/PixelBuffer.h"
#include "03-image/kernels/KernelImplementation.h"

#if defined(__x86_64__) && !defined(MQ_NO_SIMD)
#include <immintrin.h>
#define MQ_PRESENT_SCALER_SIMD 1
#else
#define MQ_PRESENT_SCALER_SIMD 0
#endif

namespace present_scaler {

void StretchNearest(CPixelBuffer& dst, const CRectF& dstRect, const CPixelBuffer& src, const CRect& clip) {
  StretchSetup s;
  if (!SetupStretchNearest(&dstRect, nullptr, dst, src, &clip, s)) {
    return;
  }
  std::int32_t fy = s.startY;
  for (int y = s.dstRect.top; y < s.dstRect.bottom; ++y, fy += s.stepY) {
    const std::uint32_t* p = src.Row(fy >> 16) + s.srcRect.left;
    std::uint32_t* out = dst.Row(y) + s.dstRect.left;
    std::uint32_t f = static_cast<std::uint32_t>(s.startX);
    for (int x = s.dstRect.left; x < s.dstRect.right; ++x) {
      *out++ = *p;
      f += static_cast<std::uint32_t>(s.stepX);
      p += f >> 16;
      f &= 0xFFFFu;
    }
  }
}

// One destination column of the bilinear scale: the source pixels x0 and x1 and their weights (summing to 256). A
// column outside the clamp range takes its edge pixel whole.
struct Column {
  int x0, x1;
  std::uint16_t w0, w1;
};

// The row passes of the bilinear scale; every implementation gives the plain path's sums and pixels exactly.
// Horizontal: per column and channel h = p0 x w0 + p1 x w1 (at most 255 x 256: 16 bits). Vertical between a row pair
// with weight wy: (h0 x (256 - wy) + h1 x wy) >> 16; on an edge row h >> 8.
class RowPasses {
 public:
  RowPasses(const std::vector<Column>& columns, int sourceWidth);

  void Sums(const std::uint32_t* row, std::uint16_t* h) const;
  void Blend(const std::uint16_t* h0, const std::uint16_t* h1, std::uint32_t wy, std::uint8_t* out) const;
  void Edge(const std::uint16_t* h, std::uint8_t* out) const;

 private:
  void SumsPlain(const std::uint32_t* row, std::uint16_t* h) const;
#if MQ_PRESENT_SCALER_SIMD
  void SumsSse2(const std::uint32_t* row, std::uint16_t* h) const;
  __m128i Weights(std::size_t column) const {
    return _mm_load_si128(reinterpret_cast<const __m128i*>(weights_[column].lanes));
  }
  static void BlendSse2(const std::uint16_t* h0, const std::uint16_t* h1, std::uint32_t wy, std::uint8_t* out,
                        std::size_t count);
  __attribute__((target("avx2"))) static void BlendAvx2(const std::uint16_t* h0, const std::uint16_t* h1,
                                                        std::uint32_t wy, std::uint8_t* out, std::size_t count);
  static void EdgeSse2(const std::uint16_t* h, std::uint8_t* out, std::size_t count);
#endif
  static void BlendPlain(const std::uint16_t* h0, const std::uint16_t* h1, std::uint32_t wy, std::uint8_t* out,
                         std::size_t from, std::size_t count);
  static void EdgePlain(const std::uint16_t* h, std::uint8_t* out, std::size_t from, std::size_t count);

  const std::vector<Column>& columns_;
  std::size_t channels_;
  KernelImplementation implementation_;
#if MQ_PRESENT_SCALER_SIMD
  // The vector path reads each column's pair at `pair` and `pair + 1`, inside the row: an edge column reads the
  // pair beside its edge pixel with the whole weight on that pixel. Weights as eight 16-bit lanes, w0 x 4, w1 x 4.
  struct alignas(16) PairWeights {
    std::int16_t lanes[8];
  };
  std::vector<std::int32_t> pairs_;
  std::vector<PairWeights> weights_;
#endif
};

RowPasses::RowPasses(const std::vector<Column>& columns, int sourceWidth)
    : columns_(columns), channels_(columns.size() * 4), implementation_(GetKernelImplementation()) {
  // A source of one column has no pair to read: the plain path serves it.
  if (sourceWidth < 2) {
    implementation_ = KernelImplementation::kScalar;
  }
#if MQ_PRESENT_SCALER_SIMD
  if (implementation_ == KernelImplementation::kScalar) {
    return;
  }
  pairs_.reserve(columns.size());
  weights_.reserve(columns.size());
  for (const Column& c : columns) {
    std::int32_t pair = c.x0;
    std::uint16_t w0 = c.w0;
    std::uint16_t w1 = c.w1;
    if (c.x0 == c.x1 && c.x0 == sourceWidth - 1) {
      pair = c.x0 - 1;
      w0 = 0;
      w1 = 256;
    }
    pairs_.push_back(pair);
    const auto a = static_cast<std::int16_t>(w0);
    const auto b = static_cast<std::int16_t>(w1);
    weights_.push_back(PairWeights{{a, a, a, a, b, b, b, b}});
  }
#endif
}

void RowPasses::Sums(const std::uint32_t* row, std::uint16_t* h) const {
#if MQ_PRESENT_SCALER_SIMD
  if (implementation_ != KernelImplementation::kScalar) {
    SumsSse2(row, h);
    return;
  }
#endif
  SumsPlain(row, h);
}

void RowPasses::Blend(const std::uint16_t* h0, const std::uint16_t* h1, std::uint32_t wy, std::uint8_t* out) const {
#if MQ_PRESENT_SCALER_SIMD
  if (implementation_ == KernelImplementation::kAvx2) {
    BlendAvx2(h0, h1, wy, out, channels_);
    return;
  }
  if (implementation_ == KernelImplementation::kSse2) {
    BlendSse2(h0, h1, wy, out, channels_);
    return;
  }
#endif
  BlendPlain(h0, h1, wy, out, 0, channels_);
}

void RowPasses::Edge(const std::uint16_t* h, std::uint8_t* out) const {
#if MQ_PRESENT_SCALER_SIMD
  if (implementation_ != KernelImplementation::kScalar) {
    EdgeSse2(h, out, channels_);
    return;
  }
#endif
  EdgePlain(h, out, 0, channels_);
}

void RowPasses::SumsPlain(const std::uint32_t* row, std::uint16_t* h) const {
  const auto* p = reinterpret_cast<const std::uint8_t*>(row);
  for (const Column& c : columns_) {
    const std::uint8_t* a = p + static_cast<std::ptrdiff_t>(c.x0) * 4;
    const std::uint8_t* b = p + static_cast<std::ptrdiff_t>(c.x1) * 4;
    for (int k = 0; k < 4; ++k) {
      *h++ = static_cast<std::uint16_t>(a[k] * c.w0 + b[k] * c.w1);
    }
  }
}

void RowPasses::BlendPlain(const std::uint16_t* h0, const std::uint16_t* h1, std::uint32_t wy, std::uint8_t* out,
                           std::size_t from, std::size_t count) {
  for (std::size_t i = from; i < count; ++i) {
    out[i] = static_cast<std::uint8_t>((h0[i] * (256 - wy) + h1[i] * wy) >> 16);
  }
}

void RowPasses::EdgePlain(const std::uint16_t* h, std::uint8_t* out, std::size_t from, std::size_t count) {
  for (std::size_t i = from; i < count; ++i) {
    out[i] = static_cast<std::uint8_t>(h[i] >> 8);
  }
}

#if MQ_PRESENT_SCALER_SIMD

// p0 and p1 side by side as 16-bit lanes, times (w0 x 4, w1 x 4); the two halves added give the four sums (no sum
// passes 16 bits, so the low halves of the products are exact).
void RowPasses::SumsSse2(const std::uint32_t* row, std::uint16_t* h) const {
  const __m128i zero = _mm_setzero_si128();
  const std::size_t count = pairs_.size();
  std::size_t i = 0;
  for (; i + 2 <= count; i += 2) {
    const __m128i a = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + pairs_[i]));
    const __m128i b = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + pairs_[i + 1]));
    const __m128i ma = _mm_mullo_epi16(_mm_unpacklo_epi8(a, zero), Weights(i));
    const __m128i mb = _mm_mullo_epi16(_mm_unpacklo_epi8(b, zero), Weights(i + 1));
    const __m128i sums = _mm_add_epi16(_mm_unpacklo_epi64(ma, mb), _mm_unpackhi_epi64(ma, mb));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(h + i * 4), sums);
  }
  for (; i < count; ++i) {
    const __m128i a = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(row + pairs_[i]));
    const __m128i ma = _mm_mullo_epi16(_mm_unpacklo_epi8(a, zero), Weights(i));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(h + i * 4), _mm_add_epi16(ma, _mm_srli_si128(ma, 8)));
  }
}

// The vertical sum needs 24 bits: with both sums shifted into signed 16-bit lanes (h - 32768) one multiply-add gives
// h0 x (256 - wy) + h1 x wy - 2^23 per channel, exactly.
void RowPasses::BlendSse2(const std::uint16_t* h0, const std::uint16_t* h1, std::uint32_t wy, std::uint8_t* out,
                          std::size_t count) {
  const __m128i bias = _mm_set1_epi16(static_cast<short>(0x8000));
  const __m128i weights = _mm_set1_epi32(static_cast<int>((256 - wy) | (wy << 16)));
  const __m128i offset = _mm_set1_epi32(1 << 23);
  const auto eight = [&](std::size_t at) {
    const __m128i a = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(h0 + at)), bias);
    const __m128i b = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(h1 + at)), bias);
    const __m128i lo = _mm_add_epi32(_mm_madd_epi16(_mm_unpacklo_epi16(a, b), weights), offset);
    const __m128i hi = _mm_add_epi32(_mm_madd_epi16(_mm_unpackhi_epi16(a, b), weights), offset);
    return _mm_packs_epi32(_mm_srli_epi32(lo, 16), _mm_srli_epi32(hi, 16));
  };
  std::size_t i = 0;
  for (; i + 16 <= count; i += 16) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(eight(i), eight(i + 8)));
  }
  BlendPlain(h0, h1, wy, out, i, count);
}

// Sixteen channels of the vertical blend, as in BlendSse2.
__attribute__((target("avx2"))) __m256i BlendSixteenAvx2(const std::uint16_t* h0, const std::uint16_t* h1,
                                                         __m256i weights) {
  const __m256i bias = _mm256_set1_epi16(static_cast<short>(0x8000));
  const __m256i offset = _mm256_set1_epi32(1 << 23);
  const __m256i a = _mm256_xor_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(h0)), bias);
  const __m256i b = _mm256_xor_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(h1)), bias);
  const __m256i lo = _mm256_add_epi32(_mm256_madd_epi16(_mm256_unpacklo_epi16(a, b), weights), offset);
  const __m256i hi = _mm256_add_epi32(_mm256_madd_epi16(_mm256_unpackhi_epi16(a, b), weights), offset);
  return _mm256_packs_epi32(_mm256_srli_epi32(lo, 16), _mm256_srli_epi32(hi, 16));
}

__attribute__((target("avx2"))) void RowPasses::BlendAvx2(const std::uint16_t* h0, const std::uint16_t* h1,
                                                          std::uint32_t wy, std::uint8_t* out, std::size_t count) {
  const __m256i weights = _mm256_set1_epi32(static_cast<int>((256 - wy) | (wy << 16)));
  std::size_t i = 0;
  for (; i + 32 <= count; i += 32) {
    // The packs work within each 128-bit half: the quarters come back in order by one permutation.
    const __m256i bytes = _mm256_packus_epi16(BlendSixteenAvx2(h0 + i, h1 + i, weights),
                                              BlendSixteenAvx2(h0 + i + 16, h1 + i + 16, weights));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_permute4x64_epi64(bytes, 0xD8));
  }
  BlendPlain(h0, h1, wy, out, i, count);
}

void RowPasses::EdgeSse2(const std::uint16_t* h, std::uint8_t* out, std::size_t count) {
  std::size_t i = 0;
  for (; i + 16 <= count; i += 16) {
    const __m128i a = _mm_srli_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(h + i)), 8);
    const __m128i b = _mm_srli_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(h + i + 8)), 8);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(a, b));
  }
  EdgePlain(h, out, i, count);
}

#endif

// Bilinear in two passes with the one-truncation result of the plain path: each source row in use is first
// interpolated horizontally into 16-bit sums per channel, then each destination row blends its row pair. Source
// rows are shared by neighbouring destination rows, so each is summed once.
void StretchBilinear(CPixelBuffer& dst, const CRectF& dstRect, const CPixelBuffer& src, const CRect& clip) {
  StretchSetup s;
  if (!SetupStretchBilinear(&dstRect, nullptr, dst, src, &clip, s)) {
    return;
  }
  const int maxX = src.GetWidth() - 1;
  const int maxY = src.GetHeight() - 1;
  const int width = s.dstRect.right - s.dstRect.left;
  std::vector<Column> columns(static_cast<std::size_t>(width));
  std::int32_t fx = s.startX;
  for (Column& c : columns) {
    const int sx = fx >> 16;
    const std::uint16_t wx = static_cast<std::uint16_t>((fx >> 8) & 0xFF);
    if (sx >= 0 && sx < maxX) {
      c = Column{sx, sx + 1, static_cast<std::uint16_t>(256 - wx), wx};
    } else {
      const int edge = sx < 0 ? 0 : maxX;
      c = Column{edge, edge, 256, 0};
    }
    fx += s.stepX;
  }
  const RowPasses passes(columns, src.GetWidth());

  const std::size_t channels = static_cast<std::size_t>(width) * 4;
  std::vector<std::uint16_t> sums(channels * 2);
  std::uint16_t* slot[2] = {sums.data(), sums.data() + channels};
  int slotRow[2] = {-1, -1};
  auto rowSums = [&](int row) -> const std::uint16_t* {
    for (int i = 0; i < 2; ++i) {
      if (slotRow[i] == row) {
        return slot[i];
      }
    }
    // Reuse the slot holding the upper row of the older pair.
    const int i = slotRow[0] < slotRow[1] ? 0 : 1;
    slotRow[i] = row;
    passes.Sums(src.Row(row), slot[i]);
    return slot[i];
  };

  std::int32_t fy = s.startY;
  for (int y = s.dstRect.top; y < s.dstRect.bottom; ++y, fy += s.stepY) {
    const int sy = fy >> 16;
    auto* out = reinterpret_cast<std::uint8_t*>(dst.Row(y) + s.dstRect.left);
    if (sy < 0 || sy >= maxY) {
      passes.Edge(rowSums(sy < 0 ? 0 : maxY), out);
      continue;
    }
    const std::uint32_t wy = static_cast<std::uint32_t>(fy >> 8) & 0xFFu;
    const std::uint16_t* h0 = rowSums(sy);
    const std::uint16_t* h1 = rowSums(sy + 1);
    passes.Blend(h0, h1, wy, out);
  }
}

}  // namespace present_scaler

void StretchForPresentation(CPixelBuffer& dst, const CRectF& dstRect, const CPixelBuffer& src, const CRect& clip,
                            bool smooth) {
  if (!dst.IsCreated() || !src.IsCreated()) {
    return;
  }
  if (smooth) {
    present_scaler::StretchBilinear(dst, dstRect, src, clip);
  } else {
    present_scaler::StretchNearest(dst, dstRect, src, clip);
  }
}
