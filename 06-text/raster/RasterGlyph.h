#pragma once

#include <cstdint>
#include <string>

class CPixelBuffer;
class CRasterFileReader;

// Measuring and drawing the characters of "Custom" fonts (raster font files) at any size: a stored size is used as
// it is, other sizes scale from the nearest stored one (FindRasterSize). Each call reopens the font file from its
// folder's pack; a face that is not a Custom font of the font list, and a missing table tag while drawing, are fatal
// "Internal Error"s, a file that cannot be opened the fatal "Load Error".

struct RasterGlyphMetrics {
  std::int32_t advance = 0;
  std::int32_t ascent = 0;
  std::int32_t descent = 0;
};

enum : int {
  kRasterMeasured = 0,
  kRasterNoCharTable = 1,  // proportional fonts only
  kRasterNoGlyph = 2,
  kRasterNoRasterData = 3,  // proportional fonts only
  kRasterNoSize = 4,        // no stored size serves the request
};

// Advance, ascent and descent of the character at the requested size; all 0 unless the result is kRasterMeasured.
int MeasureRasterGlyph(const std::string& face, std::int32_t size, std::uint16_t code, RasterGlyphMetrics& metrics);

enum : int { kRasterDrawn = 0, kRasterDrawNoGlyph = 1, kRasterDrawNoSize = 2 };

// Draws the glyph's box with its top left at (x, y) in the colour (0xAARRGGBB), replacing the box's pixels.
int DrawRasterGlyph(const std::string& face, CPixelBuffer& target, int x, int y, std::uint32_t colour,
                    std::int32_t size, std::uint16_t code);

// Reads a width x height bitmap at the reader's position and writes it into the drawnWidth x drawnHeight box at
// (x, y), scaled (nearest for 1 bit per pixel, bilinear otherwise) when the sizes differ. A box not wholly inside
// the target, an empty one, or a bitmap the file does not hold draws nothing (result 100, else 0). A depth other
// than 1, 4 or 8 is a fatal "Internal Error".
int BlitRasterGlyph(CPixelBuffer& target, int x, int y, std::uint32_t colour, CRasterFileReader& in, int bitsPerPixel,
                    int width, int height, int drawnWidth, int drawnHeight);

// Writes every pixel of the width x height box (rows pitch pixels apart): 1 bit per pixel gives the colour or its RGB
// at alpha 0; with 4 and 8 the coverage v (nibble x 17, or the byte) gives the RGB at alpha v for an opaque colour,
// else ((v + 1) x alpha) >> 8.
void ExpandGlyphBits(std::uint32_t colour, std::uint32_t* destination, int pitch, const std::uint8_t* source, int width,
                     int height, int bitsPerPixel);
