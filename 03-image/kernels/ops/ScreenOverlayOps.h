#pragma once

#include <cstdint>

#include "03-image/kernels/ops/OpParams.h"
#include "03-image/kernels/ops/PixelMath.h"
#include "03-image/kernels/ops/VectorMath.h"

// Pixel operations of the Screen and Overlay kernels. The plain paths write the colour and clear the alpha byte;
// the MMX paths run the alpha lane through the same arithmetic, with an opacity weight of 0 where the member
// takes an opacity (which leaves or resets the alpha as each rule states).
namespace kernels::ops {

// How the source value is weighted before the rule.
enum class SourceWeight {
  kWhole,         // s
  kHalf,          // s >> 1 (Overlay: the pull toward grey by 128)
  kOpacity,       // by o
  kAlpha,         // by sa
  kAlphaOpacity,  // by o, then by sa (Overlay MMX: by sa, then by o)
};

// Whether the alpha byte becomes 0 or takes part, with the opacity weight of its lane 0.
enum class AlphaLane { kZero, kLane };

namespace screen_detail {

// Screen with t the weighted source: 255 − (((kBase − t) × (255 − d)) >> 8).
inline int Screen(int d, int t, int base) { return 255 - (((base - t) * (255 - d)) >> 8); }

}  // namespace screen_detail

template <SourceWeight kWeight, int kBase, AlphaLane kAlpha>
struct ScreenOf {
  static int Source(int s, int sa, int o) {
    switch (kWeight) {
      case SourceWeight::kWhole:
        return s;
      case SourceWeight::kHalf:
        return s >> 1;
      case SourceWeight::kOpacity:
        return (s * o) >> 8;
      case SourceWeight::kAlpha:
        return (s * sa) >> 8;
      case SourceWeight::kAlphaOpacity:
        return (((s * o) >> 8) * sa) >> 8;
    }
    return s;
  }
  static std::uint32_t Pixel(std::uint32_t d, std::uint32_t s, const OpParams& p) {
    const int sa = pixel::Alpha(s);
    std::uint32_t out = 0;
    for (int i = 0; i < (kAlpha == AlphaLane::kZero ? 3 : 4); ++i) {
      // The alpha lane's opacity weight is 0.
      const int o = i == 3 ? 0 : p.opacity;
      const int t = Source(pixel::Channel(s, i), sa, o);
      out |= static_cast<std::uint32_t>(screen_detail::Screen(pixel::Channel(d, i), t, kBase)) << (8 * i);
    }
    return out;
  }
  template <class V, class R = typename V::R>
  static R Vector(R d, R s, const OpParams& p) {
    const int op = p.opacity;
    const R o = V::Pattern16(op, op, op, 0);
    const R white = V::Splat16(255);
    const R base = V::Splat16(kBase);
    const R result = vec::Map16<V>(d, s, [&](R d16, R s16) {
      R t = s16;
      if constexpr (kWeight == SourceWeight::kHalf) {
        t = V::Shr16(s16, 1);
      } else if constexpr (kWeight == SourceWeight::kOpacity) {
        t = vec::Scale16<V>(s16, o);
      } else if constexpr (kWeight == SourceWeight::kAlpha) {
        t = vec::Scale16<V>(s16, V::Alpha16(s16));
      } else if constexpr (kWeight == SourceWeight::kAlphaOpacity) {
        t = vec::Scale16<V>(vec::Scale16<V>(s16, o), V::Alpha16(s16));
      }
      return V::Sub16(white, V::Shr16(V::Mul16(V::Sub16(base, t), V::Sub16(white, d16)), 8));
    });
    return kAlpha == AlphaLane::kZero ? vec::ClearAlpha<V>(result) : result;
  }
};

using ScreenA0 = ScreenOf<SourceWeight::kWhole, 255, AlphaLane::kZero>;
using ScreenAll = ScreenOf<SourceWeight::kWhole, 255, AlphaLane::kLane>;
using ScreenHalfA0 = ScreenOf<SourceWeight::kHalf, 255, AlphaLane::kZero>;
using ScreenHalfAll = ScreenOf<SourceWeight::kHalf, 255, AlphaLane::kLane>;
using ScreenOpacityA0 = ScreenOf<SourceWeight::kOpacity, 256, AlphaLane::kZero>;
using ScreenOpacityMmx = ScreenOf<SourceWeight::kOpacity, 255, AlphaLane::kLane>;
using ScreenAlphaA0 = ScreenOf<SourceWeight::kAlpha, 256, AlphaLane::kZero>;
using ScreenAlphaAll = ScreenOf<SourceWeight::kAlpha, 255, AlphaLane::kLane>;
using ScreenAlphaOpacityA0 = ScreenOf<SourceWeight::kAlphaOpacity, 256, AlphaLane::kZero>;
using ScreenAlphaOpacityMmx = ScreenOf<SourceWeight::kAlphaOpacity, 255, AlphaLane::kLane>;

namespace overlay_detail {

// x × w / 256 truncated toward zero (kFloor false) or floored (kFloor true); w 256 leaves x.
inline int Scale(int x, int w, bool floor) {
  const int product = x * w;
  if (floor || product >= 0) {
    return product >> 8;
  }
  return -((-product) >> 8);
}

// Vector form for |x| <= 128 and w <= 255: the floor shifts the product moved up by 32768; the truncation
// scales |x| and gives the sign back.
template <class V, class R = typename V::R>
R Scale16(R x, R w, bool floor) {
  if (floor) {
    return V::Sub16(V::Shr16(V::Add16(V::Mul16(x, w), V::Splat16(0x8000)), 8), V::Splat16(128));
  }
  const R negative = V::Gt16(V::Zero(), x);
  const R magnitude = V::Max16(x, V::Sub16(V::Zero(), x));
  const R scaled = V::Shr16(V::Mul16(magnitude, w), 8);
  return V::Select(negative, V::Sub16(V::Zero(), scaled), scaled);
}

}  // namespace overlay_detail

// Overlay: the destination picks the branch. Low (d <= 128 on the plain path, d < 128 on the MMX path):
// (s' × d) >> 7 with s' = 128 − W(128 − s); high: 255 − (((128 − W(s − 128)) × (255 − d)) >> 7), where W is the
// member's weighting; the whole source takes s' = s and 255 − (((255 − s) × (255 − d)) >> 7). kMmx floors the weights
// and takes d = 128 as high; its half member averages in the low branch as (128 + s) >> 1.
template <SourceWeight kWeight, bool kMmx, AlphaLane kAlpha>
struct OverlayBlendOf {
  // The weights in the order they apply; 256 is none.
  static void Weights(int sa, int o, int& first, int& second) {
    first = 256;
    second = 256;
    switch (kWeight) {
      case SourceWeight::kWhole:
        break;
      case SourceWeight::kHalf:
        first = 128;
        break;
      case SourceWeight::kOpacity:
        first = o;
        break;
      case SourceWeight::kAlpha:
        first = sa;
        break;
      case SourceWeight::kAlphaOpacity:
        first = kMmx ? sa : o;
        second = kMmx ? o : sa;
        break;
    }
  }
  static int Channel(int d, int s, int first, int second) {
    // The half member of the plain path shifts arithmetically, which is the floor.
    const bool floor = kMmx || kWeight == SourceWeight::kHalf;
    auto weigh = [&](int x) { return overlay_detail::Scale(overlay_detail::Scale(x, first, floor), second, floor); };
    const bool low = kMmx ? d < 128 : d <= 128;
    if (low) {
      const int sp = kMmx && kWeight == SourceWeight::kHalf ? (128 + s) >> 1 : 128 - weigh(128 - s);
      return (sp * d) >> 7;
    }
    // The whole source uses 255 − s where a weighted one has 128 − q.
    const int factor = kWeight == SourceWeight::kWhole ? 255 - s : 128 - weigh(s - 128);
    return 255 - ((factor * (255 - d)) >> 7);
  }
  static std::uint32_t Pixel(std::uint32_t d, std::uint32_t s, const OpParams& p) {
    const int sa = pixel::Alpha(s);
    std::uint32_t out = 0;
    for (int i = 0; i < (kAlpha == AlphaLane::kZero ? 3 : 4); ++i) {
      int first = 0;
      int second = 0;
      Weights(sa, i == 3 ? 0 : p.opacity, first, second);
      out |= static_cast<std::uint32_t>(Channel(pixel::Channel(d, i), pixel::Channel(s, i), first, second)) << (8 * i);
    }
    return out;
  }
  template <class V, class R = typename V::R>
  static R Vector(R d, R s, const OpParams& p) {
    const int op = p.opacity;
    const R o = V::Pattern16(op, op, op, 0);
    const R white = V::Splat16(255);
    const R grey = V::Splat16(128);
    constexpr bool kFloor = kMmx || kWeight == SourceWeight::kHalf;
    const R result = vec::Map16<V>(d, s, [&](R d16, R s16) {
      auto weigh = [&](R x) {
        if constexpr (kWeight == SourceWeight::kWhole) {
          return x;
        } else if constexpr (kWeight == SourceWeight::kHalf) {
          return overlay_detail::Scale16<V>(x, grey, true);
        } else if constexpr (kWeight == SourceWeight::kOpacity) {
          return overlay_detail::Scale16<V>(x, o, kFloor);
        } else if constexpr (kWeight == SourceWeight::kAlpha) {
          return overlay_detail::Scale16<V>(x, V::Alpha16(s16), kFloor);
        } else {
          const R sa = V::Alpha16(s16);
          return kMmx ? overlay_detail::Scale16<V>(overlay_detail::Scale16<V>(x, sa, true), o, true)
                      : overlay_detail::Scale16<V>(overlay_detail::Scale16<V>(x, o, false), sa, false);
        }
      };
      R sp;
      if constexpr (kMmx && kWeight == SourceWeight::kHalf) {
        sp = V::Shr16(V::Add16(grey, s16), 1);
      } else {
        sp = V::Sub16(grey, weigh(V::Sub16(grey, s16)));
      }
      const R lowValue = V::Shr16(V::Mul16(sp, d16), 7);
      const R factor =
          kWeight == SourceWeight::kWhole ? V::Sub16(white, s16) : V::Sub16(grey, weigh(V::Sub16(s16, grey)));
      const R highValue = V::Sub16(white, V::Shr16(V::Mul16(factor, V::Sub16(white, d16)), 7));
      const R high = kMmx ? V::Gt16(d16, V::Splat16(127)) : V::Gt16(d16, grey);
      return V::Select(high, highValue, lowValue);
    });
    return kAlpha == AlphaLane::kZero ? vec::ClearAlpha<V>(result) : result;
  }
};

using OverlayA0 = OverlayBlendOf<SourceWeight::kWhole, false, AlphaLane::kZero>;
using OverlayAll = OverlayBlendOf<SourceWeight::kWhole, true, AlphaLane::kLane>;
using OverlayHalfA0 = OverlayBlendOf<SourceWeight::kHalf, false, AlphaLane::kZero>;
using OverlayHalfAll = OverlayBlendOf<SourceWeight::kHalf, true, AlphaLane::kLane>;
using OverlayOpacityA0 = OverlayBlendOf<SourceWeight::kOpacity, false, AlphaLane::kZero>;
using OverlayOpacityMmx = OverlayBlendOf<SourceWeight::kOpacity, true, AlphaLane::kLane>;
using OverlayAlphaA0 = OverlayBlendOf<SourceWeight::kAlpha, false, AlphaLane::kZero>;
using OverlayAlphaAll = OverlayBlendOf<SourceWeight::kAlpha, true, AlphaLane::kLane>;
using OverlayAlphaOpacityA0 = OverlayBlendOf<SourceWeight::kAlphaOpacity, false, AlphaLane::kZero>;
using OverlayAlphaOpacityMmx = OverlayBlendOf<SourceWeight::kAlphaOpacity, true, AlphaLane::kLane>;

}  // namespace kernels::ops
