#pragma once

// The bilinear texel filter of the quad kernels, as templates on the vector traits V; included by SimdKernels.h
// (see the note there: only the SSE2 and AVX2 kernel files instantiate it).

#include <cstdint>

#include "03-image/kernels/ops/VectorMath.h"
#include "03-image/kernels/simd/SimdKernelSet.h"

namespace kernels::simd {

// Per 16-bit lane: (top × (256 − w) + bottom × w) >> 16 for top and bottom up to 65280, from the high and low
// halves of the two products; a carry out of the low halves adds one.
template <class V, class R = typename V::R>
R Vertical16(R top, R bottom, R w) {
  const R rest = V::Sub16(V::Splat16(256), w);
  const R loA = V::Mul16(top, rest);
  const R loB = V::Mul16(bottom, w);
  const R lo = V::Add16(loA, loB);
  const R bias = V::Splat16(0x8000);
  const R carry = V::Gt16(V::Xor(loA, bias), V::Xor(lo, bias));  // all ones where the low sum wrapped
  return V::Sub16(V::Add16(V::MulHi16(top, rest), V::MulHi16(bottom, w)), carry);
}

template <class V, bool kMmx>
void FilterTexels(std::uint32_t* out, const std::uint32_t* pixels, const QuadTexels& t, int n) {
  using R = typename V::R;
  const R full = V::Splat16(256);
  for (int i = 0; i < n; i += V::kPixels) {
    const R p00 = V::Gather(pixels, t.i00 + i);
    const R p10 = V::Gather(pixels, t.i10 + i);
    const R p01 = V::Gather(pixels, t.i01 + i);
    const R p11 = V::Gather(pixels, t.i11 + i);
    const R fx = V::Load(reinterpret_cast<const std::uint32_t*>(t.fx + i));
    const R fy = V::Load(reinterpret_cast<const std::uint32_t*>(t.fy + i));
    auto half = [&](R a, R b, R c, R d, R wx, R wy) {
      const R rest = V::Sub16(full, wx);
      const R top = V::Add16(V::Mul16(a, rest), V::Mul16(b, wx));
      const R bottom = V::Add16(V::Mul16(c, rest), V::Mul16(d, wx));
      if constexpr (kMmx) {
        return vec::Lerp16<V>(V::Shr16(bottom, 8), V::Shr16(top, 8), wy);
      } else {
        return Vertical16<V>(top, bottom, wy);
      }
    };
    const R lo = half(V::Lo16(p00), V::Lo16(p10), V::Lo16(p01), V::Lo16(p11), V::Lane0x16(V::Lo16(fx)),
                      V::Lane0x16(V::Lo16(fy)));
    const R hi = half(V::Hi16(p00), V::Hi16(p10), V::Hi16(p01), V::Hi16(p11), V::Lane0x16(V::Hi16(fx)),
                      V::Lane0x16(V::Hi16(fy)));
    V::Store(out + i, V::Pack16(lo, hi));
  }
}

}  // namespace kernels::simd
