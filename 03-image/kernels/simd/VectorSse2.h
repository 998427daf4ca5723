/*
 * Wraps SSE2 intrinsics as stateless functions on one 128-bit register, so the kernel templates
 * can be written once against V. Pixels are typically loaded, widened by Lo16 and Hi16 into two
 * registers of 16-bit lanes, computed there and narrowed by Pack16. Comparisons give lanes of all
 * ones or all zeros, which Select takes as its mask. FirstLanes is absent, so RunSpan and
 * RunTransition finish a row through their stack buffers.
 */
#pragma once

// The SSE2 vector traits of the pixel kernels: four pixels per register. Included by the SSE2 kernel file only;
// the unnamed namespace keeps every template instantiated with these traits inside that file.

#include <emmintrin.h>

#include <cstdint>

namespace {

struct VectorSse2 {
  using R = __m128i;
  static constexpr int kPixels = 4;

  static R Load(const std::uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
  static void Store(std::uint32_t* p, R v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
  // SSE2 has no gather instruction, so this does four scalar reads. Indices count pixels, not
  // bytes, and all four must be valid.
  static R Gather(const std::uint32_t* base, const std::int32_t* index) {
    return _mm_setr_epi32(static_cast<int>(base[index[0]]), static_cast<int>(base[index[1]]),
                          static_cast<int>(base[index[2]]), static_cast<int>(base[index[3]]));
  }
  static R Zero() { return _mm_setzero_si128(); }
  static R Splat32(std::uint32_t v) { return _mm_set1_epi32(static_cast<int>(v)); }
  static R Splat16(int v) { return _mm_set1_epi16(static_cast<short>(v)); }
  static R Pattern16(int b, int g, int r, int a) {
    return _mm_setr_epi16(static_cast<short>(b), static_cast<short>(g), static_cast<short>(r), static_cast<short>(a),
                          static_cast<short>(b), static_cast<short>(g), static_cast<short>(r), static_cast<short>(a));
  }

  static R And(R a, R b) { return _mm_and_si128(a, b); }
  static R Or(R a, R b) { return _mm_or_si128(a, b); }
  static R Xor(R a, R b) { return _mm_xor_si128(a, b); }
  static R AndNot(R a, R b) { return _mm_andnot_si128(a, b); }
  // Works bit by bit, so a mask lane that is neither all ones nor all zeros would mix bits of a
  // and b.
  static R Select(R mask, R a, R b) { return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b)); }

  static R Add8(R a, R b) { return _mm_add_epi8(a, b); }
  static R Sub8(R a, R b) { return _mm_sub_epi8(a, b); }
  static R AddSat8(R a, R b) { return _mm_adds_epu8(a, b); }
  static R SubSat8(R a, R b) { return _mm_subs_epu8(a, b); }
  static R Avg8(R a, R b) { return _mm_avg_epu8(a, b); }
  static R Min8(R a, R b) { return _mm_min_epu8(a, b); }
  static R Max8(R a, R b) { return _mm_max_epu8(a, b); }

  static R Lo16(R v) { return _mm_unpacklo_epi8(v, _mm_setzero_si128()); }
  static R Hi16(R v) { return _mm_unpackhi_epi8(v, _mm_setzero_si128()); }
  // Lanes are read as signed: 300 saturates to 255, but 0x8000 and above counts as negative and
  // becomes 0.
  static R Pack16(R lo, R hi) { return _mm_packus_epi16(lo, hi); }
  static R Add16(R a, R b) { return _mm_add_epi16(a, b); }
  static R Sub16(R a, R b) { return _mm_sub_epi16(a, b); }
  static R Mul16(R a, R b) { return _mm_mullo_epi16(a, b); }
  static R MulHi16(R a, R b) { return _mm_mulhi_epu16(a, b); }
  static R Shr16(R v, int n) { return _mm_srli_epi16(v, n); }
  static R Shl16(R v, int n) { return _mm_slli_epi16(v, n); }
  // Min16, Max16 and Gt16 compare as signed; lanes that may reach 32768 need their top bit flipped
  // first, as Vertical16 does.
  static R Min16(R a, R b) { return _mm_min_epi16(a, b); }
  static R Max16(R a, R b) { return _mm_max_epi16(a, b); }
  static R Eq16(R a, R b) { return _mm_cmpeq_epi16(a, b); }
  static R Gt16(R a, R b) { return _mm_cmpgt_epi16(a, b); }
  // Selector 0xFF copies lane 3 over its group of four, giving each widened pixel its own alpha in
  // every channel.
  static R Alpha16(R v) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, 0xFF), 0xFF); }
  static R Lane0x16(R v) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, 0x00), 0x00); }
  static R Unpack16Lo(R a, R b) { return _mm_unpacklo_epi16(a, b); }
  static R Unpack16Hi(R a, R b) { return _mm_unpackhi_epi16(a, b); }
  static R MulAdd16(R a, R b) { return _mm_madd_epi16(a, b); }
  static R Pack32(R a, R b) { return _mm_packs_epi32(a, b); }

  static R Add32(R a, R b) { return _mm_add_epi32(a, b); }
  static R Shr32(R v, int n) { return _mm_srli_epi32(v, n); }
  static R Shl32(R v, int n) { return _mm_slli_epi32(v, n); }
  static R Eq32(R a, R b) { return _mm_cmpeq_epi32(a, b); }
  // Truncated 65536 / n per lane: 3 gives 21845. A zero lane divides to infinity, which converts
  // to 0x80000000.
  static R Reciprocal32(R n) { return _mm_cvttps_epi32(_mm_div_ps(_mm_set1_ps(65536.0f), _mm_cvtepi32_ps(n))); }

  static bool IsZero(R v) { return _mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_setzero_si128())) == 0xFFFF; }
  static bool IsEqual(R a, R b) { return _mm_movemask_epi8(_mm_cmpeq_epi8(a, b)) == 0xFFFF; }
};

}  // namespace
