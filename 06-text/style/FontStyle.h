#pragma once

#include <cstdint>
#include <string>

// How one character looks: what the glyph layer needs to measure and draw it. Colours are 0xAARRGGBB.
struct CFontStyle {
  std::int32_t size = 16;  // the cell height in pixels
  std::uint32_t color = 0xFF000000;
  std::uint32_t shadow = 0;
  std::uint32_t rim = 0;
  std::string face = "M";  // a font-list name, a face letter ("M", "G", "C") or a Windows face name
  bool bold = false;
  bool italic = false;
  bool strike = false;
  bool under = false;
};

// A colour counts only with a non-zero alpha: a shadow or rim of alpha 0 is absent, whatever its RGB.
inline bool IsColorPresent(std::uint32_t color) { return color >= 0x01000000u; }

CFontStyle MakeFontStyle(std::int32_t size, std::uint32_t color, std::uint32_t shadow, std::uint32_t rim,
                         std::string face, bool bold, bool italic, bool strike, bool under);
