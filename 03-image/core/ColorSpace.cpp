/*
 * Converts colours in integer arithmetic, with no state and with results passed back through
 * references. The HSV pair divides the circle into 256 hue steps and the HLS functions into 255,
 * so a hue from one family does not fit the other. RgbToHueChromaLuma splits a colour, and
 * HueChromaLumaToRgb builds one from such parts: HueToChannel gives the pure hue, which is then
 * scaled to the chroma and shifted to the luma.
 */
#include "03-image/core/ColorSpace.h"

#include <algorithm>
#include <cstdint>

namespace {

// The three weights add up to 65536, so a grey has its own value as luma.
constexpr int kLumaR = 19595;
constexpr int kLumaG = 38470;
constexpr int kLumaB = 7471;

int Luma(int r, int g, int b) { return (kLumaR * r + kLumaG * g + kLumaB * b) >> 16; }

int Wrap32(std::int64_t x) { return static_cast<int>(static_cast<std::uint32_t>(x)); }

}  // namespace

void RgbToHsv(int r, int g, int b, int& h, int& s, int& v) {
  const int max = std::max({r, g, b});
  const int min = std::min({r, g, b});
  const int d = max - min;
  v = max;
  s = max == 0 ? 0 : d * 255 / max;
  // With channels in 0..255, s is 0 only when d is 0, so this return also protects the divisions
  // by d below.
  if (s == 0) {
    h = 0;
    return;
  }
  const int rc = (max - r) * 255 / d;
  const int gc = (max - g) * 255 / d;
  const int bc = (max - b) * 255 / d;
  int h6;
  if (r == max) {
    // A sixth of the circle is 256 units of h6: (255, 128, 0) has gc = 127 and bc = 255, so h6 =
    // 128 and h = 21.
    h6 = bc - gc;
  } else if (g == max) {
    h6 = rc - bc + 512;
  } else {
    h6 = gc - rc + 1024;
  }
  h = h6 / 6;
  if (h < 0) {
    h += 256;
  }
}

void HsvToRgb(int h, int s, int v, int& r, int& g, int& b) {
  if (s == 0) {
    r = g = b = v;
    return;
  }
  // Products wrap modulo 2^32 as 32-bit arithmetic does, so that values outside 0..255 give a defined result.
  const int x = Wrap32(std::int64_t{h} * 6);
  const int sector = x >> 8;
  // The outputs keep their old values here, so the caller must have set them.
  if (sector < 0 || sector > 5) {
    return;
  }
  const int f = x & 255;
  const int p = Wrap32((255 - std::int64_t{s}) * v) >> 8;
  const int q = Wrap32((255 - std::int64_t{Wrap32(std::int64_t{f} * s) >> 8}) * v) >> 8;
  const int t = Wrap32((255 - std::int64_t{Wrap32(std::int64_t{255 - f} * s) >> 8}) * v) >> 8;
  switch (sector) {
    case 0:
      r = v, g = t, b = p;
      break;
    case 1:
      r = q, g = v, b = p;
      break;
    case 2:
      r = p, g = v, b = t;
      break;
    case 3:
      r = p, g = q, b = v;
      break;
    case 4:
      r = t, g = p, b = v;
      break;
    default:
      r = v, g = p, b = q;
      break;
  }
}

void RgbToHls(int r, int g, int b, int& h, int& l, int& s) {
  // The family works on the channels as bytes.
  const int rb = static_cast<std::uint8_t>(r);
  const int gb = static_cast<std::uint8_t>(g);
  const int bb = static_cast<std::uint8_t>(b);
  const int max = std::max({rb, gb, bb});
  const int min = std::min({rb, gb, bb});
  const int sum = max + min;
  l = (sum + 1) * 255 / 510;
  if (max == min) {
    s = 0;
    h = kGreyHue;
    return;
  }
  // k is the largest max - min possible at this sum; it is above 0 because max and min differ.
  const int k = l > 127 ? 510 - sum : sum;
  const int d = max - min;
  s = (d * 255 + k / 2) / k;
  const int half = d / 2;
  const int rc = ((max - rb) * 42 + half) / d;
  const int gc = ((max - gb) * 42 + half) / d;
  const int bc = ((max - bb) * 42 + half) / d;
  if (rb == max) {
    h = bc - gc;
  } else if (gb == max) {
    h = rc - bc + 85;
  } else {
    h = gc - rc + 170;
  }
  if (h < 0) {
    h += 255;
  }
  if (h > 255) {
    h -= 255;
  }
}

void RgbToHueChromaLuma(int r, int g, int b, int& hue, int& chroma, int& luma) {
  int l = 0;
  int s = 0;
  RgbToHls(r, g, b, hue, l, s);
  chroma = std::max({r, g, b}) - std::min({r, g, b});
  luma = Luma(r, g, b);
}

int HueToChannel(int x, int m1, int m2) {
  int u = static_cast<std::uint16_t>(x);
  if (u > 1530) {
    // A negative x arrives as a large value: -510 becomes 65026, then 63496, and falls through to
    // m1, which is right for that part of the circle.
    u = static_cast<std::uint16_t>(u - 1530);
  }
  if (u < 255) {
    return m1 + (m2 - m1) * u / 255;
  }
  if (u < 765) {
    return m2;
  }
  if (u < 1020) {
    return m1 + (m2 - m1) * (1020 - u) / 255;
  }
  return m1;
}

void HueChromaLumaToRgb(int hue, int chroma, int luma, int& r, int& g, int& b) {
  if (hue == kGreyHue) {
    r = g = b = 128;
  } else {
    const int h6 = hue * 6;
    r = HueToChannel(h6 + 510, 1, 255);
    g = HueToChannel(h6, 1, 255);
    b = HueToChannel(h6 - 510, 1, 255);
  }
  // The largest chroma that still fits the wanted luma.
  const int y = Luma(r, g, b);
  // For hues 0..255 y stays within 29..226, and it is 128 for grey, so neither divisor is 0.
  const int k = luma > y ? (255 - luma) * 255 / (255 - y) : luma * 255 / y;
  int c = std::min(chroma, k);
  if (c < 0) {
    c = 0;
  }
  r = r * c / 255;
  g = g * c / 255;
  b = b * c / 255;
  // One shift for all three channels keeps their differences. Hue 0, chroma 255, luma 100: y = 76,
  // c = 220, the scaled colour is (220, 0, 0), delta = 34 and the result (254, 34, 34).
  const int delta = ((luma << 16) - kLumaR * r - kLumaG * g - kLumaB * b) >> 16;
  r = std::clamp(r + delta, 0, 255);
  g = std::clamp(g + delta, 0, 255);
  b = std::clamp(b + delta, 0, 255);
}
