#pragma once

#include <cstdint>

// Building blocks of the SIMD pixel operations, written once against a vector traits class V that the SSE2 and
// AVX2 kernel files supply (V::kPixels pixels in one register V::R). Everything here is a template on V, so each
// instruction set gets its own copy inside its own file.
//
// V offers: Load, Store, Zero, Splat32, Splat16, Pattern16 (b, g, r, a repeated per pixel); And, Or, Xor, AndNot
// (~a & b), Select (mask ? a : b); on bytes Add8, Sub8, AddSat8, SubSat8, Avg8 (rounded up), Min8, Max8; Lo16 and
// Hi16 (bytes to 16-bit lanes) and Pack16 (back, saturating to 0..255); on 16-bit lanes Add16, Sub16, Mul16 (low
// half), MulHi16 (unsigned high half), Shr16, Shl16, Min16, Max16, Eq16, Gt16 (signed), Alpha16 and Lane0x16 (lane
// 3 or lane 0 of each pixel repeated over its four lanes), Unpack16Lo/Hi (interleave), MulAdd16 (pairwise signed
// multiply-add to 32 bits), Pack32 (signed saturating to 16 bits); on 32-bit lanes Add32, Shr32, Shl32, Eq32 and
// Reciprocal32 (floor(65536 / n) for n in 1..256); IsZero and IsEqual over the whole register.
namespace kernels::vec {

template <class V>
using Reg = typename V::R;

template <class V>
Reg<V> AlphaMask() {
  return V::Splat32(0xFF000000u);
}
template <class V>
Reg<V> ColourMask() {
  return V::Splat32(0x00FFFFFFu);
}
// In 16-bit lanes: all ones in the alpha lane of each pixel.
template <class V>
Reg<V> AlphaLane16() {
  return V::Pattern16(0, 0, 0, 0xFFFF);
}
template <class V>
Reg<V> ColourLanes16() {
  return V::Pattern16(0xFFFF, 0xFFFF, 0xFFFF, 0);
}

// Result bytes B, G, R with d's alpha byte, or with alpha 0.
template <class V>
Reg<V> KeepAlpha(Reg<V> result, Reg<V> d) {
  return V::Select(AlphaMask<V>(), d, result);
}
template <class V>
Reg<V> ClearAlpha(Reg<V> result) {
  return V::And(result, ColourMask<V>());
}

// Per pixel: all ones where the pixel's alpha byte is 0 (255).
template <class V>
Reg<V> AlphaIsZero(Reg<V> s) {
  return V::Eq32(V::And(s, AlphaMask<V>()), V::Zero());
}
template <class V>
Reg<V> AlphaIsFull(Reg<V> s) {
  return V::Eq32(V::And(s, AlphaMask<V>()), AlphaMask<V>());
}
template <class V>
bool AllAlphaZero(Reg<V> s) {
  return V::IsZero(V::And(s, AlphaMask<V>()));
}
template <class V>
bool AllAlphaFull(Reg<V> s) {
  return V::IsEqual(V::And(s, AlphaMask<V>()), AlphaMask<V>());
}

// Pixels with source alpha 0 keep d, those with 255 take s, the others take mixed() (computed only when some
// pixel needs it).
template <class V, class F>
Reg<V> KeepOrCopyByAlpha(Reg<V> d, Reg<V> s, F mixed) {
  if (AllAlphaZero<V>(s)) {
    return d;
  }
  if (AllAlphaFull<V>(s)) {
    return s;
  }
  return V::Select(AlphaIsZero<V>(s), d, V::Select(AlphaIsFull<V>(s), s, mixed()));
}

// Runs f on the 16-bit lanes of the low and the high half of d and s and packs the two results.
template <class V, class F>
Reg<V> Map16(Reg<V> d, Reg<V> s, F f) {
  return V::Pack16(f(V::Lo16(d), V::Lo16(s)), f(V::Hi16(d), V::Hi16(s)));
}

// 16-bit lanes: (s × w + d × (256 − w)) >> 8, w in 0..256.
template <class V>
Reg<V> Lerp16(Reg<V> s, Reg<V> d, Reg<V> w) {
  return V::Shr16(V::Add16(V::Mul16(s, w), V::Mul16(d, V::Sub16(V::Splat16(256), w))), 8);
}
// 16-bit lanes: (v × w) >> 8.
template <class V>
Reg<V> Scale16(Reg<V> v, Reg<V> w) {
  return V::Shr16(V::Mul16(v, w), 8);
}
// 16-bit lanes: 255 − (((255 − v) × w) >> 8).
template <class V>
Reg<V> PullWhite16(Reg<V> v, Reg<V> w) {
  const Reg<V> white = V::Splat16(255);
  return V::Sub16(white, Scale16<V>(V::Sub16(white, v), w));
}
// Bytes: v >> n in each byte.
template <class V>
Reg<V> ShiftBytes(Reg<V> v, int n) {
  return V::And(V::Shr16(v, n), V::Splat16((0xFF >> n) * 0x101));
}
// Bytes: (a + b) >> 1, rounded down.
template <class V>
Reg<V> HalfSum8(Reg<V> a, Reg<V> b) {
  return V::Sub8(V::Avg8(a, b), V::And(V::Xor(a, b), V::Splat16(0x0101)));
}

}  // namespace kernels::vec
