#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "06-text/raster/RasterFontWriter.h"

// Raster fonts made for the tests. Glyph art: one string per row, '#' ink (or a hex digit for 4-bit coverage),
// '.' none.
inline RasterGlyphPixels GlyphFromArt(const std::vector<std::string>& rows, int size, float ratio = 0.0f) {
  RasterGlyphPixels glyph;
  glyph.width = rows.empty() ? 0 : static_cast<int>(rows[0].size());
  glyph.widthRatio = ratio;
  for (int row = 0; row < size; ++row) {
    for (int column = 0; column < glyph.width; ++column) {
      const char c = row < static_cast<int>(rows.size())
                         ? rows[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)]
                         : '.';
      std::uint8_t v = 0;
      if (c == '#') {
        v = 1;
      } else if (c >= '0' && c <= '9') {
        v = static_cast<std::uint8_t>(c - '0');
      } else if (c >= 'A' && c <= 'F') {
        v = static_cast<std::uint8_t>(c - 'A' + 10);
      }
      glyph.values.push_back(v);
    }
  }
  return glyph;
}

// Fixed-width metrics of a size: half advance size / 2, full advance size, ascent 7/8 and descent 1/8 of it.
inline CRasterMetrics FixedMetrics(int size) {
  CRasterMetrics m;
  m.halfAdvance = static_cast<std::uint16_t>(size / 2);
  m.fullAdvance = static_cast<std::uint16_t>(size);
  m.ascent = static_cast<std::uint16_t>(size * 7 / 8);
  m.descent = static_cast<std::uint16_t>(size - size * 7 / 8);
  m.advanceRatio = 0.5f;
  m.ascentRatio = 0.875f;
  m.descentRatio = 0.125f;
  return m;
}

// A 1-bit fixed-width font of size 8 holding "A" (0x41) and "あ" (0x82A0); code 0x42 has no glyph.
inline RasterFontData SmallFixedFont() {
  RasterFontData font;
  font.bitsPerPixel = 1;
  font.texts = {"Test", "Face", "", "v1"};
  RasterSizeData size;
  size.size = 8;
  size.metrics.fill(FixedMetrics(8));
  size.glyphs[0x41] = GlyphFromArt({".##.", "#..#", "#..#", "####", "#..#", "#..#", "#..#", "...."}, 8);
  size.glyphs[0x82A0] =
      GlyphFromArt({"########", "#......#", "#......#", "#..##..#", "#..##..#", "#......#", "#......#", "########"}, 8);
  font.sizes.push_back(size);
  return font;
}
