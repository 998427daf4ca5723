#pragma once

#include <cstdint>
#include <string>

#include "02-base/math/CRect.h"

class CPixelBuffer;
struct CFontStyle;

// Where a character's glyph sits in its box and how much room it takes.
struct GlyphMeasure {
  int originX = 0;  // where the glyph starts inside its box: (1, 1) with a rim
  int originY = 0;
  int advance = 0;
  int height = 0;
  int boxWidth = 0;  // advance and height plus the room of shadow (1) and rim (2)
  int boxHeight = 0;
  int ascent = 0;
  int descent = 0;
};

// Measures and draws single characters of a font style. The face decides the source: a "Custom" font of the font
// list takes its character image, else its raster font (bold, italic, strike and under do not apply); any other
// face goes through the GDI text object. Drawing comes at three levels: direct (X1), and supersampled at twice and
// four times the size (X2, X4) with the style's shadow and rim composited behind the glyph. The main glyph replaces
// the pixels of its cell. An empty cell draws nothing; a cell partly outside the target is drawn where it lies
// inside.
class CGlyphRasterizer {
 public:
  // version: the script version of the text (100 selects the first-version measuring rule); useCache: raster
  // glyphs may come from the glyph cache (while the machine has the memory for it).
  CGlyphRasterizer(std::int32_t version, bool useCache) : version_(version), useCache_(useCache) {}
  virtual ~CGlyphRasterizer() = default;

  // Width and height of the whole text (vertical text stacks the advances).
  void MeasureText(const CFontStyle& style, bool horizontal, const std::string& text, int& width, int& height);
  // One character (a one- or two-byte text).
  GlyphMeasure MeasureChar(const CFontStyle& style, const std::string& character, bool horizontal);

  void DrawGlyphX1(CPixelBuffer& target, const std::string& character, const CRect& cell, const CFontStyle& style,
                   bool horizontal);
  void DrawGlyphX2(CPixelBuffer& target, const std::string& character, const CRect& cell, const CFontStyle& style,
                   bool horizontal);
  void DrawGlyphX4(CPixelBuffer& target, const std::string& character, const CRect& cell, const CFontStyle& style,
                   bool horizontal);

 private:
  bool UsesCache() const;
  // The drawing at level 1, 2 or 4: the raster path or the GDI path by the style's face.
  void DrawGlyph(int level, CPixelBuffer& target, const std::string& character, const CRect& cell,
                 const CFontStyle& style, bool horizontal);
  // The advance, ascent and descent of a raster character without image.
  void MeasureRaster(const CFontStyle& style, std::uint16_t code, bool horizontal, int& advance, int& ascent,
                     int& descent);
  // The direct raster drawing at (x, y); false when the character had an image whose decorate is off.
  bool DrawRaster(CPixelBuffer& target, std::uint16_t code, int x, int y, const CRect& cell, const CFontStyle& style,
                  bool horizontal);
  void DrawRasterDecorated(CPixelBuffer& target, const std::string& character, const CRect& cell,
                           const CFontStyle& style, bool horizontal);
  void DrawGdiX1(CPixelBuffer& target, const std::string& character, const CRect& cell, const CFontStyle& style,
                 bool horizontal);
  void DrawGdiX2(CPixelBuffer& target, const std::string& character, const CRect& cell, const CFontStyle& style,
                 bool horizontal);
  void DrawGdiX4(CPixelBuffer& target, const std::string& character, const CRect& cell, const CFontStyle& style,
                 bool horizontal);

  std::int32_t version_;
  bool useCache_;
};
