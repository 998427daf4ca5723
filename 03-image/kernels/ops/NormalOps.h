/*
 * Mixes a source pixel into a destination pixel by copying, weighting or averaging, or darkens the
 * destination by a shift. The structs hold no state: the weight comes from the opacity in
 * OpParams, the source alpha, or a product of both. Weighted blends go to 16-bit lanes through
 * vec::Map16, while the averages and shifts stay on bytes. Vector forms handle alpha by clearing
 * it, putting it back from d, or giving its lane weight 0, which makes the lerp return d exactly.
 */
#pragma once

#include <cstdint>

#include "03-image/kernels/ops/OpParams.h"
#include "03-image/kernels/ops/PixelMath.h"
#include "03-image/kernels/ops/VectorMath.h"

// Pixel operations of the Normal kernels and the fills built on them. Each operation gives the new destination
// pixel from the destination pixel d and the source pixel s: Pixel is the scalar model, Vector the same on a
// register of pixels, bit for bit. Names tell what happens to the destination alpha: KeepA keeps it, A0 clears
// it, All treats it like a colour channel.
namespace kernels::ops {

struct Copy {
  // The other operations in this header have no such member, so a template that reads it must
  // allow for its absence.
  static constexpr bool kIsCopy = true;
  static std::uint32_t Pixel(std::uint32_t, std::uint32_t s, const OpParams&) { return s; }
  template <class V, class R = typename V::R>
  static R Vector(R, R s, const OpParams&) {
    return s;
  }
};

// Colour s × o + d × (256 − o).
struct OpacityA0 {
  static std::uint32_t Pixel(std::uint32_t d, std::uint32_t s, const OpParams& p) {
    // The weights add up to 256: s = 200, d = 100, o = 128 gives (25600 + 12800) >> 8 = 150.
    // Opacity 255 is not a full copy, as s = 255 over d = 0 gives 254, and opacity 0 keeps the
    // colour but still clears the alpha.
    return pixel::MapColour(d, s, 0, [&](int dc, int sc) { return pixel::Lerp(sc, dc, p.opacity); });
  }
  template <class V, class R = typename V::R>
  static R Vector(R d, R s, const OpParams& p) {
    const R w = V::Splat16(p.opacity);
    return vec::ClearAlpha<V>(vec::Map16<V>(d, s, [&](R d16, R s16) { return vec::Lerp16<V>(s16, d16, w); }));
  }
};

struct OpacityKeepA {
  static std::uint32_t Pixel(std::uint32_t d, std::uint32_t s, const OpParams& p) {
    return pixel::MapColour(d, s, pixel::Alpha(d), [&](int dc, int sc) { return pixel::Lerp(sc, dc, p.opacity); });
  }
  template <class V, class R = typename V::R>
  static R Vector(R d, R s, const OpParams& p) {
    const int o = p.opacity;
    // Weight 0 in the alpha lane gives (d × 256) >> 8 = d, so the alpha survives without a
    // separate merge.
    const R w = V::Pattern16(o, o, o, 0);
    return vec::Map16<V>(d, s, [&](R d16, R s16) { return vec::Lerp16<V>(s16, d16, w); });
  }
};

struct OpacityAll {
  static std::uint32_t Pixel(std::uint32_t d, std::uint32_t s, const OpParams& p) {
    // Alpha is mixed too: source alpha 255 over 0 at opacity 128 gives 127.
    return pixel::MapAll(d, s, [&](int dc, int sc) { return pixel::Lerp(sc, dc, p.opacity); });
  }
  template <class V, class R = typename V::R>
  static R Vector(R d, R s, const OpParams& p) {
    const R w = V::Splat16(p.opacity);
    return vec::Map16<V>(d, s, [&](R d16, R s16) { return vec::Lerp16<V>(s16, d16, w); });
  }
};

// Colour (s + d) >> 1.
struct HalfA0 {
  static std::uint32_t Pixel(std::uint32_t d, std::uint32_t s, const OpParams&) {
    // The sum is taken at full width before the shift, so 255 and 254 give 254, and an odd sum
    // rounds down: 3 and 4 give 3.
    return pixel::MapColour(d, s, 0, [](int dc, int sc) { return (sc + dc) >> 1; });
  }
  template <class V, class R = typename V::R>
  static R Vector(R d, R s, const OpParams&) {
    return vec::ClearAlpha<V>(vec::HalfSum8<V>(d, s));
  }
};

struct HalfKeepA {
  static std::uint32_t Pixel(std::uint32_t d, std::uint32_t s, const OpParams&) {
    return pixel::MapColour(d, s, pixel::Alpha(d), [](int dc, int sc) { return (sc + dc) >> 1; });
  }
  template <class V, class R = typename V::R>
  static R Vector(R d, R s, const OpParams&) {
    // The byte average also touches alpha, so the original byte of d is put back afterwards.
    return vec::KeepAlpha<V>(vec::HalfSum8<V>(d, s), d);
  }
};

// Colour (s >> 1) + (d >> 1).
struct HalfTruncA0 {
  static std::uint32_t Pixel(std::uint32_t d, std::uint32_t s, const OpParams&) {
    // Each operand loses its low bit before the addition, so two odd values come out one lower
    // than in HalfA0: 3 and 5 give 1 + 2 = 3, not 4.
    return pixel::MapColour(d, s, 0, [](int dc, int sc) { return (sc >> 1) + (dc >> 1); });
  }
  template <class V, class R = typename V::R>
  static R Vector(R d, R s, const OpParams&) {
    // The byte addition cannot overflow, because each half is at most 127.
    return vec::ClearAlpha<V>(V::Add8(vec::ShiftBytes<V>(d, 1), vec::ShiftBytes<V>(s, 1)));
  }
};

// All four (s + d + 1) >> 1.
struct HalfRoundAll {
  static std::uint32_t Pixel(std::uint32_t d, std::uint32_t s, const OpParams&) {
    // Odd sums round up, so 3 and 4 give 4 where HalfA0 gives 3. This has to match the rounding of
    // V::Avg8.
    return pixel::MapAll(d, s, [](int dc, int sc) { return (sc + dc + 1) >> 1; });
  }
  template <class V, class R = typename V::R>
  static R Vector(R d, R s, const OpParams&) {
    return V::Avg8(d, s);
  }
};

// sa 0: unchanged; sa 255: copy; else colour lerp by sa, alpha 0.
struct AlphaPlain {
  static std::uint32_t Pixel(std::uint32_t d, std::uint32_t s, const OpParams&) {
    // The resulting alpha jumps: sa = 0 leaves the destination alpha, sa = 255 brings in 255 with
    // the copy, and anything between writes 0. Without the shortcuts a transparent source would
    // clear the alpha and an opaque one would lose a level, as 255 over 0 lerps to 254.
    return pixel::KeepOrCopyByAlpha(d, s, [&](int sa) {
      return pixel::MapColour(d, s, 0, [&](int dc, int sc) { return pixel::Lerp(sc, dc, sa); });
    });
  }
  template <class V, class R = typename V::R>
  static R Vector(R d, R s, const OpParams&) {
    // The callback takes no alpha here, since the pixels of a register can differ; the lerp reads
    // each pixel's weight from s16.
    return vec::KeepOrCopyByAlpha<V>(d, s, [&] {
      return vec::ClearAlpha<V>(
          vec::Map16<V>(d, s, [](R d16, R s16) { return vec::Lerp16<V>(s16, d16, V::Alpha16(s16)); }));
    });
  }
};

// sa 0: unchanged; sa 255: copy; else all four lerp by sa.
struct AlphaMmx {
  static std::uint32_t Pixel(std::uint32_t d, std::uint32_t s, const OpParams&) {
    // Alpha is weighted by itself: sa = 128 over a destination alpha of 0 gives (128 × 128) >> 8 =
    // 64. A lerp at sa = 0 would return d anyway, so only the copy at 255 sets this apart from
    // AlphaAll.
    return pixel::KeepOrCopyByAlpha(
        d, s, [&](int sa) { return pixel::MapAll(d, s, [&](int dc, int sc) { return pixel::Lerp(sc, dc, sa); }); });
  }
  template <class V, class R = typename V::R>
  static R Vector(R d, R s, const OpParams&) {
    return vec::KeepOrCopyByAlpha<V>(d, s, [&] {
      return vec::Map16<V>(d, s, [](R d16, R s16) { return vec::Lerp16<V>(s16, d16, V::Alpha16(s16)); });
    });
  }
};

// Colour lerp by sa, destination alpha kept; no shortcut.
struct AlphaKeepA {
  static std::uint32_t Pixel(std::uint32_t d, std::uint32_t s, const OpParams&) {
    const int sa = pixel::Alpha(s);
    return pixel::MapColour(d, s, pixel::Alpha(d), [&](int dc, int sc) { return pixel::Lerp(sc, dc, sa); });
  }
  template <class V, class R = typename V::R>
  static R Vector(R d, R s, const OpParams&) {
    const R colour = vec::ColourLanes16<V>();
    // Masking the weight, not the result, zeroes it in the alpha lane, where the lerp then returns
    // the destination alpha.
    return vec::Map16<V>(d, s, [&](R d16, R s16) { return vec::Lerp16<V>(s16, d16, V::And(V::Alpha16(s16), colour)); });
  }
};

// All four lerp by sa; no shortcut.
struct AlphaAll {
  static std::uint32_t Pixel(std::uint32_t d, std::uint32_t s, const OpParams&) {
    const int sa = pixel::Alpha(s);
    // An opaque source is not copied exactly: 255 over 0 gives 254.
    return pixel::MapAll(d, s, [&](int dc, int sc) { return pixel::Lerp(sc, dc, sa); });
  }
  template <class V, class R = typename V::R>
  static R Vector(R d, R s, const OpParams&) {
    return vec::Map16<V>(d, s, [](R d16, R s16) { return vec::Lerp16<V>(s16, d16, V::Alpha16(s16)); });
  }
};

// e = ((sa + 1) × o) >> 8; e 0: unchanged; else colour lerp by e, alpha 0.
struct AlphaOpacityPlain {
  static std::uint32_t Pixel(std::uint32_t d, std::uint32_t s, const OpParams& p) {
    // Adding 1 makes an opaque source yield exactly the opacity, (256 × o) >> 8 = o, and keeps e
    // within 255. With sa = 0 the product is at most 255, so e is 0.
    const int e = ((pixel::Alpha(s) + 1) * p.opacity) >> 8;
    if (e == 0) {
      return d;
    }
    // There is no copy case: even e = 255 lerps and writes alpha 0.
    return pixel::MapColour(d, s, 0, [&](int dc, int sc) { return pixel::Lerp(sc, dc, e); });
  }
  template <class V, class R = typename V::R>
  static R Vector(R d, R s, const OpParams& p) {
    const R o = V::Splat16(p.opacity);
    const R one = V::Splat16(1);
    const R colour = vec::ColourLanes16<V>();
    return vec::Map16<V>(d, s, [&](R d16, R s16) {
      const R e = vec::Scale16<V>(V::Add16(V::Alpha16(s16), one), o);
      // The mask goes on the blended value, not on e; a zero weight would keep the destination
      // alpha instead of clearing it.
      const R mixed = V::And(vec::Lerp16<V>(s16, d16, e), colour);
      // All four lanes of a pixel share the same e, so the selection takes whole pixels and e = 0
      // restores the alpha as well.
      return V::Select(V::Eq16(e, V::Zero()), d16, mixed);
    });
  }
};

// e = (sa × o) >> 8; colour lerp by e, destination alpha kept.
struct AlphaOpacityKeepA {
  static std::uint32_t Pixel(std::uint32_t d, std::uint32_t s, const OpParams& p) {
    // Without the added 1, full alpha and full opacity give (255 × 255) >> 8 = 254, so two parts
    // in 256 of the destination remain.
    const int e = (pixel::Alpha(s) * p.opacity) >> 8;
    return pixel::MapColour(d, s, pixel::Alpha(d), [&](int dc, int sc) { return pixel::Lerp(sc, dc, e); });
  }
  template <class V, class R = typename V::R>
  static R Vector(R d, R s, const OpParams& p) {
    const int o = p.opacity;
    // Opacity 0 in the last lane makes e zero there, so the lerp keeps the destination alpha.
    const R oColour = V::Pattern16(o, o, o, 0);
    return vec::Map16<V>(
        d, s, [&](R d16, R s16) { return vec::Lerp16<V>(s16, d16, vec::Scale16<V>(V::Alpha16(s16), oColour)); });
  }
};

// e = (sa × o) >> 8; all four lerp by e.
struct AlphaOpacityAll {
  static std::uint32_t Pixel(std::uint32_t d, std::uint32_t s, const OpParams& p) {
    // The same e weights the alpha: sa = 128 and o = 128 give e = 64, and over a destination alpha
    // of 0 the new alpha is (128 × 64) >> 8 = 32.
    const int e = (pixel::Alpha(s) * p.opacity) >> 8;
    return pixel::MapAll(d, s, [&](int dc, int sc) { return pixel::Lerp(sc, dc, e); });
  }
  template <class V, class R = typename V::R>
  static R Vector(R d, R s, const OpParams& p) {
    const R o = V::Splat16(p.opacity);
    return vec::Map16<V>(d, s,
                         [&](R d16, R s16) { return vec::Lerp16<V>(s16, d16, vec::Scale16<V>(V::Alpha16(s16), o)); });
  }
};

// Colour d >> n (the source is not read).
struct ShiftKeepA {
  static std::uint32_t Pixel(std::uint32_t d, std::uint32_t, const OpParams& p) {
    // The 0 stands in for the unused source. Shift 0 leaves the pixel as it is, and shift 8 turns
    // the colour black, since 255 >> 8 = 0.
    return pixel::MapColour(d, 0, pixel::Alpha(d), [&](int dc, int) { return dc >> p.shift; });
  }
  template <class V, class R = typename V::R>
  static R Vector(R d, R, const OpParams& p) {
    // The shift applies to the alpha byte too, so that byte is restored from the unshifted d.
    return vec::KeepAlpha<V>(vec::ShiftBytes<V>(d, p.shift), d);
  }
};

struct ShiftA0 {
  static std::uint32_t Pixel(std::uint32_t d, std::uint32_t, const OpParams& p) {
    // Even shift 0 changes the pixel here, because the alpha is still cleared.
    return pixel::MapColour(d, 0, 0, [&](int dc, int) { return dc >> p.shift; });
  }
  template <class V, class R = typename V::R>
  static R Vector(R d, R, const OpParams& p) {
    return vec::ClearAlpha<V>(vec::ShiftBytes<V>(d, p.shift));
  }
};

}  // namespace kernels::ops
