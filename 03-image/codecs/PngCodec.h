#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

class CPixelBuffer;

// PNG files through libpng. Every colour type is read into B, G, R, A pixels: palettes and grey below 8 bits are
// expanded (a palette's transparency lands in the alpha bytes), grey becomes RGB, 16-bit channels are reduced to 8
// bits, and pictures without an alpha channel get the filler byte 8 in every alpha byte. HasAlpha is true for RGBA
// and grey-with-alpha pictures only.

enum : int {
  kPngOk = 0,
  kPngNoReadStruct = 2,
  kPngNoInfoStruct = 3,
  kPngLibraryError = 4,  // anything libpng refuses, a short file (also a file far too short to hold its rows), or
                         // a size the pixel buffer refuses (header read)
  kPngBadSignature = 5,
  kPngCreateFailed = 6,  // the pixel buffer refuses the size
};

int DecodePng(std::span<const std::uint8_t> file, CPixelBuffer& buffer);

// Reads up to `size` bytes into `out`; returns the number read (fewer at the end of the data).
using ByteReader = std::function<std::size_t(std::uint8_t* out, std::size_t size)>;

// Reads `data` front to back.
ByteReader MemoryByteReader(std::span<const std::uint8_t> data);

// Width and height from the signature and the header chunk, read piecewise through `read`.
int ReadPngSize(const ByteReader& read, int& width, int& height);

// Writer results.
enum : int {
  kPngWriteOk = 0,
  kPngWriteNoPixels = 3,
  kPngWriteNoWriteStruct = 6,
  kPngWriteNoInfoStruct = 7,
  kPngWriteLibraryError = 8,
};

// Compression level 9, no interlace, no ancillary chunks: RGBA when the buffer has alpha, else RGB (the alpha bytes
// are dropped).
int EncodePng(const CPixelBuffer& buffer, std::vector<std::uint8_t>& out);
