#pragma once

#include <cstdint>
#include <span>
#include <vector>

class CPixelBuffer;

// JPEG files through libjpeg (the 6b interface of libjpeg-turbo) with the library's default decoding settings.
// Colour and greyscale pictures are read (alpha 0, HasAlpha false); CMYK pictures and other component counts are
// refused. Data that ends early meets an inserted end-of-image marker instead of an error from the source; what the
// library makes of the missing data is its own affair. Any picture up to 4096 x 4096 may code in next to nothing
// (arithmetic-coded flat pictures do) and is read whatever the file's size; past that the file's bytes pay for its
// pixels and coefficients, and a Huffman-coded picture, which spends at least a byte on 256 pixels, is refused
// (kJpegLibraryError) when its file is far too short for it, before its buffer is made, or as soon as its data ends
// with millions of pixels still missing. A failed read leaves the buffer empty.

enum : int {
  kJpegOk = 0,
  kJpegLibraryError = 2,  // the library's error, a CMYK picture, a size the file cannot pay for, or (header read) a
                          // size the buffer refuses
  kJpegNoMemory = 3,      // no row buffer, or a size the pixel buffer refuses
};

int DecodeJpeg(std::span<const std::uint8_t> file, CPixelBuffer& buffer);
int ReadJpegSize(std::span<const std::uint8_t> file, int& width, int& height);

// Baseline JPEG of the buffer's B, G, R bytes at `quality` (0..100). kJpegLibraryError when the library fails or
// the buffer has no pixels.
int EncodeJpeg(const CPixelBuffer& buffer, int quality, std::vector<std::uint8_t>& out);
