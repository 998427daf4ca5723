#pragma once

#include <cstdint>

#include "03-image/kernels/ops/OpParams.h"

// Channel arithmetic of the scalar models. A pixel is 0xAARRGGBB; channel 0 is blue, 1 green, 2 red, 3 alpha.
namespace kernels::pixel {

inline int Channel(std::uint32_t p, int i) { return static_cast<int>((p >> (8 * i)) & 0xFFu); }
inline int Alpha(std::uint32_t p) { return static_cast<int>(p >> 24); }
inline std::uint32_t WithAlpha(std::uint32_t p, int a) {
  return (p & 0x00FFFFFFu) | (static_cast<std::uint32_t>(a) << 24);
}

// B, G and R from f(destination channel, source channel); the alpha byte is `a`.
template <class F>
std::uint32_t MapColour(std::uint32_t d, std::uint32_t s, int a, F f) {
  std::uint32_t out = static_cast<std::uint32_t>(a) << 24;
  for (int i = 0; i < 3; ++i) {
    out |= static_cast<std::uint32_t>(f(Channel(d, i), Channel(s, i))) << (8 * i);
  }
  return out;
}

// All four channels from f(destination channel, source channel).
template <class F>
std::uint32_t MapAll(std::uint32_t d, std::uint32_t s, F f) {
  std::uint32_t out = 0;
  for (int i = 0; i < 4; ++i) {
    out |= static_cast<std::uint32_t>(f(Channel(d, i), Channel(s, i))) << (8 * i);
  }
  return out;
}

// Source alpha 0 keeps d, 255 takes s, anything else takes mixed(sa).
template <class F>
std::uint32_t KeepOrCopyByAlpha(std::uint32_t d, std::uint32_t s, F mixed) {
  const int sa = Alpha(s);
  return sa == 0 ? d : sa == 255 ? s : mixed(sa);
}

// s weighted w of 256 over d.
inline int Lerp(int s, int d, int w) { return (s * w + d * (256 - w)) >> 8; }
inline int AddSat(int d, int v) { return d + v > 255 ? 255 : d + v; }
// v pulled toward white with weight w of 256.
inline int PullWhite(int v, int w) { return 255 - (((255 - v) * w) >> 8); }

}  // namespace kernels::pixel
