#pragma once

#include <cstdint>
#include <span>
#include <vector>

class CPixelBuffer;

// JPEG files through libjpeg (the 6b interface of libjpeg-turbo) with the library's default decoding settings.
// Colour and greyscale pictures are read (alpha 0, HasAlpha false); CMYK pictures are refused. Data that ends early
// meets an inserted end-of-image marker instead of an error from the source; what the library makes of the missing
// data is its own affair, as long as it is a few million pixels at most: a picture that is mostly missing (a
// damaged size over a short file, Huffman or arithmetic coded) is refused (kJpegLibraryError) before its buffer is
// made or as soon as the data ends, and a picture of several scans may keep coefficients only in proportion to the
// file. A failed read leaves the buffer empty.

enum : int {
  kJpegOk = 0,
  kJpegLibraryError = 2,  // the library's error, a CMYK picture, or (header read) a size the buffer refuses
  kJpegNoMemory = 3,      // no row buffer, or a size the pixel buffer refuses
};

int DecodeJpeg(std::span<const std::uint8_t> file, CPixelBuffer& buffer);
int ReadJpegSize(std::span<const std::uint8_t> file, int& width, int& height);

// Baseline JPEG of the buffer's B, G, R bytes at `quality` (0..100). kJpegLibraryError when the library fails or
// the buffer has no pixels.
int EncodeJpeg(const CPixelBuffer& buffer, int quality, std::vector<std::uint8_t>& out);
