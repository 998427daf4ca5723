#pragma once

#include <cstdint>
#include <span>

class CPixelBuffer;

// Truevision TGA files of types 1 (8-bit indices into a 256-entry B, G, R colour map), 2 (16, 24 or 32-bit true
// colour) and 3 (8-bit grey). Pixel data is taken at offset 18 (a type 1 file keeps its colour map there and the
// indices after it); the image-ID, colour-map description and descriptor fields are not read, and rows are
// always taken bottom-up. Only 32-bit pictures have alpha (HasAlpha true); all others get alpha 0.

enum : int {
  kTgaOk = 0,
  kTgaBadData = 2,         // no 18-byte header, a size of 0 or one the pixel buffer refuses, or data too short
  kTgaNoImage = 100,       // type 0
  kTgaBadMapDepth = 101,   // type 1 with a depth other than 8
  kTgaBadDepth = 102,      // type 2 with a depth other than 16, 24 or 32
  kTgaBadGreyDepth = 103,  // type 3 with a depth other than 8
  kTgaUnsupportedType = 200,
};

int DecodeTga(std::span<const std::uint8_t> file, CPixelBuffer& buffer);

// Width and height from the header: 0, or kTgaBadData when the header is shorter than 18 bytes.
int ReadTgaSize(std::span<const std::uint8_t> file, int& width, int& height);
