#include "08-media/movie/YuvToPixels.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "03-image/core/PixelBuffer.h"

#if defined(__x86_64__) && !defined(MQ_NO_SIMD)
#include <immintrin.h>
#define MQ_YUV_AVX2 1
#else
#define MQ_YUV_AVX2 0
#endif

namespace {

// The terms of the conversion, each product computed once in double precision:
//   red   = clamp (trunc (1.164 (Y - 16) + 1.596 (V - 128)))
//   blue  = clamp (trunc (1.164 (Y - 16) + 2.018 (U - 128)))
//   green = clamp ((((Y - 16) x 1192) >> 10) + trunc (-0.391 (U - 128) - 0.813 (V - 128)))
// Summing the stored products gives exactly the sums of the formulas, so four small tables stand for the three
// 256 x 256 ones and stay in the first-level cache.
struct ColorTables {
  std::array<double, 256> luma;
  std::array<double, 256> redOfV;
  std::array<double, 256> blueOfU;
  std::array<double, 256> greenOfU;
  std::array<double, 256> greenOfV;
  std::array<int, 256> greenLuma;
};

int ClampByte(int value) { return std::clamp(value, 0, 255); }

const ColorTables& Tables() {
  static const ColorTables tables = [] {
    ColorTables t;
    for (int i = 0; i < 256; ++i) {
      t.luma[i] = 1.164 * (i - 16);
      t.redOfV[i] = 1.596 * (i - 128);
      t.blueOfU[i] = 2.018 * (i - 128);
      t.greenOfU[i] = -0.391 * (i - 128);
      t.greenOfV[i] = 0.813 * (i - 128);
      t.greenLuma[i] = ((i - 16) * 1192) >> 10;
    }
    return t;
  }();
  return tables;
}

// The chroma terms of one chroma sample.
struct Chroma {
  double red;
  double blue;
  int green;
};

inline Chroma ChromaOf(const ColorTables& t, int u, int v) {
  return {t.redOfV[v], t.blueOfU[u], static_cast<int>(t.greenOfU[u] - t.greenOfV[v])};
}

inline std::uint32_t Pixel(const ColorTables& t, const Chroma& c, int y) {
  const int r = ClampByte(static_cast<int>(t.luma[y] + c.red));
  const int g = ClampByte(t.greenLuma[y] + c.green);
  const int b = ClampByte(static_cast<int>(t.luma[y] + c.blue));
  return (static_cast<std::uint32_t>(r) << 16) | (static_cast<std::uint32_t>(g) << 8) | static_cast<std::uint32_t>(b);
}

#if MQ_YUV_AVX2
bool YuvProcessorHasAvx2() {
  static const bool has = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
  }();
  return has;
}

// One channel of eight pixels: chroma sample k serves pixels 2k and 2k + 1.
__attribute__((target("avx2"), always_inline)) inline __m256i YuvChannel(__m256d lumaLow, __m256d lumaHigh,
                                                                         __m256d chroma) {
  const __m128i low = _mm256_cvttpd_epi32(_mm256_add_pd(lumaLow, _mm256_permute4x64_pd(chroma, 0x50)));
  const __m128i high = _mm256_cvttpd_epi32(_mm256_add_pd(lumaHigh, _mm256_permute4x64_pd(chroma, 0xFA)));
  return _mm256_inserti128_si256(_mm256_castsi128_si256(low), high, 1);
}

__attribute__((target("avx2"), always_inline)) inline __m256i ClampYuvBytes(__m256i value) {
  return _mm256_min_epi32(_mm256_max_epi32(value, _mm256_setzero_si256()), _mm256_set1_epi32(255));
}

// Eight pixels of a row from eight luma and four chroma samples, the same operations as the tables' in the same
// order: each product is one correctly rounded double multiplication of the converted integer, each sum one double
// addition, each trunc a truncating conversion, so the pixels equal the scalar ones bit for bit.
__attribute__((target("avx2"))) void ConvertEightYuvPixels(const std::uint8_t* luma, const std::uint8_t* us,
                                                           const std::uint8_t* vs, std::uint32_t* out) {
  std::int64_t lumaBytes;
  std::memcpy(&lumaBytes, luma, sizeof lumaBytes);
  const __m256i y = _mm256_sub_epi32(_mm256_cvtepu8_epi32(_mm_cvtsi64_si128(lumaBytes)), _mm256_set1_epi32(16));
  std::int32_t uBytes;
  std::int32_t vBytes;
  std::memcpy(&uBytes, us, sizeof uBytes);
  std::memcpy(&vBytes, vs, sizeof vBytes);
  const __m128i u = _mm_sub_epi32(_mm_cvtepu8_epi32(_mm_cvtsi32_si128(uBytes)), _mm_set1_epi32(128));
  const __m128i v = _mm_sub_epi32(_mm_cvtepu8_epi32(_mm_cvtsi32_si128(vBytes)), _mm_set1_epi32(128));

  const __m256d lumaLow = _mm256_mul_pd(_mm256_set1_pd(1.164), _mm256_cvtepi32_pd(_mm256_castsi256_si128(y)));
  const __m256d lumaHigh = _mm256_mul_pd(_mm256_set1_pd(1.164), _mm256_cvtepi32_pd(_mm256_extracti128_si256(y, 1)));
  const __m256d uDouble = _mm256_cvtepi32_pd(u);
  const __m256d vDouble = _mm256_cvtepi32_pd(v);
  const __m256d red = _mm256_mul_pd(_mm256_set1_pd(1.596), vDouble);
  const __m256d blue = _mm256_mul_pd(_mm256_set1_pd(2.018), uDouble);
  const __m128i greenChroma = _mm256_cvttpd_epi32(
      _mm256_sub_pd(_mm256_mul_pd(_mm256_set1_pd(-0.391), uDouble), _mm256_mul_pd(_mm256_set1_pd(0.813), vDouble)));

  const __m256i greenLuma = _mm256_srai_epi32(_mm256_mullo_epi32(y, _mm256_set1_epi32(1192)), 10);
  const __m256i green = _mm256_add_epi32(
      greenLuma,
      _mm256_permutevar8x32_epi32(_mm256_castsi128_si256(greenChroma), _mm256_setr_epi32(0, 0, 1, 1, 2, 2, 3, 3)));
  const __m256i pixels =
      _mm256_or_si256(_mm256_or_si256(_mm256_slli_epi32(ClampYuvBytes(YuvChannel(lumaLow, lumaHigh, red)), 16),
                                      _mm256_slli_epi32(ClampYuvBytes(green), 8)),
                      ClampYuvBytes(YuvChannel(lumaLow, lumaHigh, blue)));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), pixels);
}
#endif

}  // namespace

std::uint32_t YuvToPixel(int y, int u, int v) {
  const ColorTables& t = Tables();
  return Pixel(t, ChromaOf(t, u & 0xFF, v & 0xFF), y & 0xFF);
}

void ConvertYuvToPixels(const YuvPicture& picture, CPixelBuffer& target, int x, int y, YuvRoad road) {
  if (target.GetPixels() == nullptr || picture.y.data == nullptr || picture.u.data == nullptr ||
      picture.v.data == nullptr) {
    return;
  }
  const ColorTables& t = Tables();
  const CRect placed{x, y, x + picture.y.width, y + picture.y.height};
  CRect area;
  if (!CRect::Intersect(target.GetBounds(), placed, area) || area.IsEmpty()) {
    return;
  }
  // Chroma reads stay inside their planes whatever sizes a damaged stream claims.
  const int chromaRows = std::min(picture.u.height, picture.v.height);
  const int chromaColumns = std::min(picture.u.width, picture.v.width);
  for (int row = area.top; row < area.bottom; ++row) {
    const int sourceRow = row - y;
    const int chromaRow = std::min(sourceRow / 2, chromaRows - 1);
    if (chromaRow < 0) {
      return;
    }
    const std::uint8_t* ys = picture.y.data + static_cast<std::ptrdiff_t>(sourceRow) * picture.y.stride;
    const std::uint8_t* us = picture.u.data + static_cast<std::ptrdiff_t>(chromaRow) * picture.u.stride;
    const std::uint8_t* vs = picture.v.data + static_cast<std::ptrdiff_t>(chromaRow) * picture.v.stride;
    std::uint32_t* out = target.Row(row);
    const std::uint8_t* luma = ys - x;
    int chroma = (area.left - x) / 2;
    int column = area.left;
    const auto chromaAt = [&](int index) {
      const int c = std::min(index, chromaColumns - 1);
      return ChromaOf(t, us[c], vs[c]);
    };
    // The chroma sample moves on after every odd column: an odd first column has one of its own.
    if ((column & 1) != 0) {
      out[column] = Pixel(t, chromaAt(chroma++), luma[column]);
      ++column;
    }
#if MQ_YUV_AVX2
    if (road == YuvRoad::kFastest && YuvProcessorHasAvx2()) {
      for (; column + 8 <= area.right && chroma + 4 <= chromaColumns; column += 8, chroma += 4) {
        ConvertEightYuvPixels(luma + column, us + chroma, vs + chroma, out + column);
      }
    }
#endif
    for (; column + 1 < area.right; column += 2) {
      const Chroma c = chromaAt(chroma++);
      out[column] = Pixel(t, c, luma[column]);
      out[column + 1] = Pixel(t, c, luma[column + 1]);
    }
    if (column < area.right) {
      out[column] = Pixel(t, chromaAt(chroma), luma[column]);
    }
  }
}
