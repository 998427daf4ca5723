#pragma once

// The AVX2 vector traits of the pixel kernels: eight pixels per register. Byte and 16-bit lane operations work
// within each 128-bit half, so Lo16 / Hi16 and Pack16 pair up exactly as in SSE2. Included by the AVX2 kernel file
// only; the unnamed namespace keeps every template instantiated with these traits inside that file.

#include <immintrin.h>

#include <cstdint>

namespace {

struct VectorAvx2 {
  using R = __m256i;
  static constexpr int kPixels = 8;

  static R Load(const std::uint32_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
  static void Store(std::uint32_t* p, R v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }
  // The lanes below n (0 to 8) set: the pixels LoadFirst reads (the others read as zero) and StoreFirst writes (the
  // others are left alone in memory). Neither touches memory past the set lanes.
  static R FirstLanes(int n) {
    return _mm256_cmpgt_epi32(_mm256_set1_epi32(n), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
  }
  static R LoadFirst(const std::uint32_t* p, R lanes) {
    return _mm256_maskload_epi32(reinterpret_cast<const int*>(p), lanes);
  }
  static void StoreFirst(std::uint32_t* p, R lanes, R v) {
    _mm256_maskstore_epi32(reinterpret_cast<int*>(p), lanes, v);
  }
  static R Gather(const std::uint32_t* base, const std::int32_t* index) {
    return _mm256_i32gather_epi32(reinterpret_cast<const int*>(base),
                                  _mm256_loadu_si256(reinterpret_cast<const __m256i*>(index)), 4);
  }
  static R Zero() { return _mm256_setzero_si256(); }
  static R Splat32(std::uint32_t v) { return _mm256_set1_epi32(static_cast<int>(v)); }
  static R Splat16(int v) { return _mm256_set1_epi16(static_cast<short>(v)); }
  static R Pattern16(int b, int g, int r, int a) {
    const std::uint64_t lanes = static_cast<std::uint64_t>(b & 0xFFFF) | static_cast<std::uint64_t>(g & 0xFFFF) << 16 |
                                static_cast<std::uint64_t>(r & 0xFFFF) << 32 |
                                static_cast<std::uint64_t>(a & 0xFFFF) << 48;
    return _mm256_set1_epi64x(static_cast<long long>(lanes));
  }

  static R And(R a, R b) { return _mm256_and_si256(a, b); }
  static R Or(R a, R b) { return _mm256_or_si256(a, b); }
  static R Xor(R a, R b) { return _mm256_xor_si256(a, b); }
  static R AndNot(R a, R b) { return _mm256_andnot_si256(a, b); }
  static R Select(R mask, R a, R b) { return _mm256_blendv_epi8(b, a, mask); }

  static R Add8(R a, R b) { return _mm256_add_epi8(a, b); }
  static R Sub8(R a, R b) { return _mm256_sub_epi8(a, b); }
  static R AddSat8(R a, R b) { return _mm256_adds_epu8(a, b); }
  static R SubSat8(R a, R b) { return _mm256_subs_epu8(a, b); }
  static R Avg8(R a, R b) { return _mm256_avg_epu8(a, b); }
  static R Min8(R a, R b) { return _mm256_min_epu8(a, b); }
  static R Max8(R a, R b) { return _mm256_max_epu8(a, b); }

  static R Lo16(R v) { return _mm256_unpacklo_epi8(v, _mm256_setzero_si256()); }
  static R Hi16(R v) { return _mm256_unpackhi_epi8(v, _mm256_setzero_si256()); }
  static R Pack16(R lo, R hi) { return _mm256_packus_epi16(lo, hi); }
  static R Add16(R a, R b) { return _mm256_add_epi16(a, b); }
  static R Sub16(R a, R b) { return _mm256_sub_epi16(a, b); }
  static R Mul16(R a, R b) { return _mm256_mullo_epi16(a, b); }
  static R MulHi16(R a, R b) { return _mm256_mulhi_epu16(a, b); }
  static R Shr16(R v, int n) { return _mm256_srli_epi16(v, n); }
  static R Shl16(R v, int n) { return _mm256_slli_epi16(v, n); }
  static R Min16(R a, R b) { return _mm256_min_epi16(a, b); }
  static R Max16(R a, R b) { return _mm256_max_epi16(a, b); }
  static R Eq16(R a, R b) { return _mm256_cmpeq_epi16(a, b); }
  static R Gt16(R a, R b) { return _mm256_cmpgt_epi16(a, b); }
  static R Alpha16(R v) { return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(v, 0xFF), 0xFF); }
  static R Lane0x16(R v) { return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(v, 0x00), 0x00); }
  static R Unpack16Lo(R a, R b) { return _mm256_unpacklo_epi16(a, b); }
  static R Unpack16Hi(R a, R b) { return _mm256_unpackhi_epi16(a, b); }
  static R MulAdd16(R a, R b) { return _mm256_madd_epi16(a, b); }
  static R Pack32(R a, R b) { return _mm256_packs_epi32(a, b); }

  static R Add32(R a, R b) { return _mm256_add_epi32(a, b); }
  static R Shr32(R v, int n) { return _mm256_srli_epi32(v, n); }
  static R Shl32(R v, int n) { return _mm256_slli_epi32(v, n); }
  static R Eq32(R a, R b) { return _mm256_cmpeq_epi32(a, b); }
  static R Reciprocal32(R n) {
    return _mm256_cvttps_epi32(_mm256_div_ps(_mm256_set1_ps(65536.0f), _mm256_cvtepi32_ps(n)));
  }

  static bool IsZero(R v) { return _mm256_testz_si256(v, v) != 0; }
  static bool IsEqual(R a, R b) { return _mm256_movemask_epi8(_mm256_cmpeq_epi8(a, b)) == -1; }
};

}  // namespace
