#pragma once

#include <cstdint>
#include <span>
#include <vector>

class CPixelBuffer;

// Windows bitmap files: every depth (1, 4, 8, 16, 24, 32 bits), RLE4, RLE8, bit fields, explicit palette sizes,
// core headers and top-down rows are read; uncompressed 24-bit files are written. Pixel data starts at the offset
// the file header gives. Only 32-bit pixels and 4-byte palette entries of 8-bit files with a full palette carry an
// alpha byte; every other picture gets alpha 0. HasAlpha stays false.

// Reader results.
enum : int {
  kBmpOk = 0,
  kBmpTooShort = 2,     // fewer than 26 bytes, or the headers, palette or pixel data run past the file's end, or
                        // run-length codes that reach far too little of a large picture
  kBmpNotBitmap = 3,    // the file does not start with "BM"
  kBmpCoreBadSize = 4,  // core header: a size of 0, or one the pixel buffer refuses
  kBmpBadSize = 5,      // other headers: a width of 0 or less, a height of 0, or a size the pixel buffer refuses
  kBmpBadFormat = 100,  // a depth, compression or bit-field layout that is not a valid bitmap
};

int DecodeBmp(std::span<const std::uint8_t> file, CPixelBuffer& buffer);

// Reads the size from the first bytes of a file (54 are enough): 0, kBmpTooShort (25 bytes or fewer, or a size
// the reader would refuse) or kBmpNotBitmap. A negative (top-down) height is reported as its magnitude.
int ReadBmpSize(std::span<const std::uint8_t> head, int& width, int& height);
inline constexpr std::size_t kBmpSizeHeadBytes = 54;

// A 24-bit bottom-up file: 54 bytes of headers, then rows of width * 3 + (width & 3) bytes. Empty when the buffer
// has no pixels.
std::vector<std::uint8_t> EncodeBmp(const CPixelBuffer& buffer);
