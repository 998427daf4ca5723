#pragma once

// The span and bilinear row functions of one instruction set, as templates on its vector traits V. Only the SSE2
// and AVX2 kernel files include this, after defining V in an unnamed namespace: every instantiation then stays
// inside its file, so no function compiled for AVX2 can be picked by the linker for another caller. For the same
// reason nothing here calls an inline function that is not a template on V.

#include <cstdint>
#include <cstring>

#include "03-image/kernels/ops/SpanOps.h"
#include "03-image/kernels/ops/VectorMath.h"
#include "03-image/kernels/simd/QuadFilter.h"
#include "03-image/kernels/simd/SimdKernelSet.h"

namespace kernels::simd {

// Every helper of an operation is inlined into the loop that runs it: a call per register would cost more than
// the arithmetic.
#define MQ_SIMD_LOOP [[gnu::flatten]]

template <class V, class Op>
MQ_SIMD_LOOP void RunSpan(std::uint32_t* dst, const std::uint32_t* src, int n, const OpParams& params) {
  constexpr int k = V::kPixels;
  if constexpr (requires { Op::kIsCopy; }) {
    std::memcpy(dst, src, static_cast<std::size_t>(n) * 4);
  } else {
    int i = 0;
    for (; i + k <= n; i += k) {
      V::Store(dst + i, Op::template Vector<V>(V::Load(dst + i), V::Load(src + i), params));
    }
    const int rest = n - i;
    if (rest <= 0) {
      return;
    }
    if constexpr (requires { V::FirstLanes(rest); }) {
      // The last few pixels through masked loads and stores: the copies through the stack below stall (small
      // writes read back as one register) on every row of a run whose width is not a multiple of the register.
      const typename V::R lanes = V::FirstLanes(rest);
      V::StoreFirst(dst + i, lanes,
                    Op::template Vector<V>(V::LoadFirst(dst + i, lanes), V::LoadFirst(src + i, lanes), params));
    } else {
      // The last few pixels go through one full register on the stack.
      std::uint32_t d[k] = {};
      std::uint32_t s[k] = {};
      std::memcpy(d, dst + i, static_cast<std::size_t>(rest) * 4);
      std::memcpy(s, src + i, static_cast<std::size_t>(rest) * 4);
      V::Store(d, Op::template Vector<V>(V::Load(d), V::Load(s), params));
      std::memcpy(dst + i, d, static_cast<std::size_t>(rest) * 4);
    }
  }
}

// Three inputs; the last few pixels as in RunSpan.
template <class V, class Op>
void RunTransition(std::uint32_t* dst, const std::uint32_t* a, const std::uint32_t* b, int n,
                   const TransitionParams& params) {
  constexpr int k = V::kPixels;
  int i = 0;
  for (; i + k <= n; i += k) {
    V::Store(dst + i, Op::template Vector<V>(V::Load(dst + i), V::Load(a + i), V::Load(b + i), params));
  }
  const int rest = n - i;
  if (rest <= 0) {
    return;
  }
  if constexpr (requires { V::FirstLanes(rest); }) {
    // Masked as in RunSpan, for the same stall.
    const typename V::R lanes = V::FirstLanes(rest);
    V::StoreFirst(dst + i, lanes,
                  Op::template Vector<V>(V::LoadFirst(dst + i, lanes), V::LoadFirst(a + i, lanes),
                                         V::LoadFirst(b + i, lanes), params));
  } else {
    std::uint32_t d[k] = {};
    std::uint32_t sa[k] = {};
    std::uint32_t sb[k] = {};
    std::memcpy(d, dst + i, static_cast<std::size_t>(rest) * 4);
    std::memcpy(sa, a + i, static_cast<std::size_t>(rest) * 4);
    std::memcpy(sb, b + i, static_cast<std::size_t>(rest) * 4);
    V::Store(d, Op::template Vector<V>(V::Load(d), V::Load(sa), V::Load(sb), params));
    std::memcpy(dst + i, d, static_cast<std::size_t>(rest) * 4);
  }
}

template <class V, class R = typename V::R>
void Horizontal16(const std::uint32_t* row, const BilinearColumns& c, int i, R& lo, R& hi) {
  const R p0 = V::Gather(row, c.x0 + i);
  const R p1 = V::Gather(row, c.x1 + i);
  const R w = V::Load(reinterpret_cast<const std::uint32_t*>(c.wx + i));
  const R wLo = V::Lane0x16(V::Lo16(w));
  const R wHi = V::Lane0x16(V::Hi16(w));
  const R full = V::Splat16(256);
  lo = V::Add16(V::Mul16(V::Lo16(p0), V::Sub16(full, wLo)), V::Mul16(V::Lo16(p1), wLo));
  hi = V::Add16(V::Mul16(V::Hi16(p0), V::Sub16(full, wHi)), V::Mul16(V::Hi16(p1), wHi));
}

template <class V>
MQ_SIMD_LOOP void HorizontalPlain(std::uint32_t* out, const std::uint32_t* row, const BilinearColumns& c, int n) {
  constexpr int k = V::kPixels;
  for (int i = 0; i < n; i += k) {
    typename V::R lo, hi;
    Horizontal16<V>(row, c, i, lo, hi);
    V::Store(out + 2 * i, lo);
    V::Store(out + 2 * i + k, hi);
  }
}

template <class V>
MQ_SIMD_LOOP void HorizontalMmx(std::uint32_t* out, const std::uint32_t* row, const BilinearColumns& c, int n) {
  for (int i = 0; i < n; i += V::kPixels) {
    typename V::R lo, hi;
    Horizontal16<V>(row, c, i, lo, hi);
    V::Store(out + i, V::Pack16(V::Shr16(lo, 8), V::Shr16(hi, 8)));
  }
}

// (top × (256 − wy) + bottom × wy) >> 16 on 16-bit lanes holding up to 65280. The multiply-add is signed, so
// both sides are moved down by 32768 first and 32768 × 256 is added back.
template <class V, class R = typename V::R>
R VerticalHalf(R top, R bottom, R weights) {
  const R bias = V::Splat16(0x8000);
  const R back = V::Splat32(0x800000u);
  const R a = V::Xor(top, bias);
  const R b = V::Xor(bottom, bias);
  const R first = V::Shr32(V::Add32(V::MulAdd16(V::Unpack16Lo(a, b), weights), back), 16);
  const R second = V::Shr32(V::Add32(V::MulAdd16(V::Unpack16Hi(a, b), weights), back), 16);
  return V::Pack32(first, second);
}

template <class V>
MQ_SIMD_LOOP void VerticalPlain(std::uint32_t* out, const std::uint32_t* top, const std::uint32_t* bottom, int wy,
                                int n) {
  constexpr int k = V::kPixels;
  const typename V::R weights =
      V::Splat32((static_cast<std::uint32_t>(wy) << 16) | static_cast<std::uint32_t>(256 - wy));
  for (int i = 0; i < n; i += k) {
    const typename V::R lo = VerticalHalf<V>(V::Load(top + 2 * i), V::Load(bottom + 2 * i), weights);
    const typename V::R hi = VerticalHalf<V>(V::Load(top + 2 * i + k), V::Load(bottom + 2 * i + k), weights);
    V::Store(out + i, V::Pack16(lo, hi));
  }
}

template <class V>
MQ_SIMD_LOOP void VerticalMmx(std::uint32_t* out, const std::uint32_t* top, const std::uint32_t* bottom, int wy,
                              int n) {
  using R = typename V::R;
  const R w = V::Splat16(wy);
  for (int i = 0; i < n; i += V::kPixels) {
    V::Store(out + i, vec::Map16<V>(V::Load(top + i), V::Load(bottom + i),
                                    [&](R t16, R b16) { return vec::Lerp16<V>(b16, t16, w); }));
  }
}

template <class V>
constexpr SimdKernelSet MakeKernelSet(const char* name) {
  SimdKernelSet set;
  set.name = name;
  set.pixelsPerVector = V::kPixels;
  int i = 1;
#define MQ_SPAN_OP_ENTRY(op) set.spans[i++] = &RunSpan<V, ops::op>;
  MQ_SPAN_OPS(MQ_SPAN_OP_ENTRY)
#undef MQ_SPAN_OP_ENTRY
  int t = 1;
#define MQ_TRANSITION_OP_ENTRY(op) set.transitions[t++] = &RunTransition<V, ops::op>;
  MQ_TRANSITION_OPS(MQ_TRANSITION_OP_ENTRY)
#undef MQ_TRANSITION_OP_ENTRY
  set.horizontalPlain = &HorizontalPlain<V>;
  set.horizontalMmx = &HorizontalMmx<V>;
  set.verticalPlain = &VerticalPlain<V>;
  set.verticalMmx = &VerticalMmx<V>;
  set.filterPlain = &FilterTexels<V, false>;
  set.filterMmx = &FilterTexels<V, true>;
  return set;
}

#undef MQ_SIMD_LOOP

}  // namespace kernels::simd
