#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "06-text/raster/RasterFont.h"

// One glyph to store: width x (stored size) pixel values at the file's depth (0 or 1; 0..15; 0..255 for 8 bits),
// rows top first. A proportional font also stores the width ratio (width / size).
struct RasterGlyphPixels {
  int width = 0;
  std::vector<std::uint8_t> values;
  float widthRatio = 0.0f;
};

struct RasterSizeData {
  std::int32_t size = 0;
  std::array<CRasterMetrics, kRasterClassCount> metrics{};
  std::map<std::uint16_t, RasterGlyphPixels> glyphs;  // by character code
};

struct RasterFontData {
  bool proportional = false;
  std::uint8_t bitsPerPixel = 1;
  std::array<std::uint16_t, 2> numbers{};
  std::array<std::string, 4> texts;
  std::vector<RasterSizeData> sizes;
  std::int32_t version = kRasterFontVersion;
};

// The bytes of a raster font file holding the data; codes without a table slot are left out.
std::vector<std::uint8_t> WriteRasterFont(const RasterFontData& font);
