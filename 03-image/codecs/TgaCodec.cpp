/*
 * Turns the bytes of a TGA file into 32-bit pixels. DecodeTga takes the size through ReadTgaSize,
 * has CheckDepth vet type and depth, and compares the file's length with what the rows need before
 * it creates the buffer. ReadPixel then converts one pixel at a time and checks nothing itself, so
 * it depends on those steps having run first.
 */
#include "03-image/codecs/TgaCodec.h"

#include "03-image/core/ByteOrder.h"
#include "03-image/core/PixelBuffer.h"

namespace {

constexpr std::size_t kHeaderSize = 18;
constexpr std::size_t kColourMapBytes = 256 * 3;

// Depth allowed for each readable type, or the type's depth error.
int CheckDepth(int type, int depth) {
  switch (type) {
    case 0:
      return kTgaNoImage;
    case 1:
      return depth == 8 ? kTgaOk : kTgaBadMapDepth;
    case 2:
      return depth == 16 || depth == 24 || depth == 32 ? kTgaOk : kTgaBadDepth;
    case 3:
      return depth == 8 ? kTgaOk : kTgaBadGreyDepth;
    default:
      return kTgaUnsupportedType;
  }
}

// A 5-bit channel widened by repeating its top bits.
std::uint32_t Widen5(std::uint32_t c) { return c * 8 + c / 4; }

std::uint32_t ReadPixel(int type, int depth, const std::uint8_t* p, const std::uint8_t* colourMap) {
  if (type == 1) {
    // An index is at most 255, so the entry ends at byte 767 of the 768-byte map.
    const std::uint8_t* e = colourMap + p[0] * 3;
    return static_cast<std::uint32_t>(e[0] | (e[1] << 8) | (e[2] << 16));
  }
  if (type == 3) {
    return p[0] * 0x010101u;
  }
  switch (depth) {
    case 16: {
      const std::uint32_t v = GetU16LE(p);
      // Full red, 0x7C00, gives 31 * 8 + 31 / 4 = 255 and so 0xFF0000; the top bit of v is
      // ignored.
      return (Widen5((v >> 10) & 31) << 16) | (Widen5((v >> 5) & 31) << 8) | Widen5(v & 31);
    }
    case 24:
      return static_cast<std::uint32_t>(p[0] | (p[1] << 8) | (p[2] << 16));
    default:
      // Only 32 gets here, as CheckDepth has refused other depths; the fourth byte becomes the
      // alpha.
      return GetU32LE(p);
  }
}

}  // namespace

int DecodeTga(std::span<const std::uint8_t> file, CPixelBuffer& buffer) {
  buffer.Destroy();
  int width = 0;
  int height = 0;
  if (ReadTgaSize(file, width, height) != kTgaOk || !CPixelBuffer::IsAllowedSize(width, height)) {
    return kTgaBadData;
  }
  // ReadTgaSize has succeeded, so at least 18 bytes exist and both header reads are in range.
  const int type = file[2];
  const int depth = file[16];
  if (int result = CheckDepth(type, depth); result != kTgaOk) {
    return result;
  }
  const std::size_t pixelBytes = static_cast<std::size_t>(depth) / 8;
  const std::size_t rowBytes = pixelBytes * static_cast<std::size_t>(width);
  const std::size_t dataOffset = kHeaderSize + (type == 1 ? kColourMapBytes : 0);
  // Rows are packed without padding: 2 x 2 at 24 bits needs 18 + 12 = 30 bytes, while a type 1
  // picture of that size needs 18 + 768 + 4 = 790. Surplus bytes at the end are accepted.
  if (dataOffset + rowBytes * static_cast<std::size_t>(height) > file.size()) {
    return kTgaBadData;
  }
  if (buffer.Create(width, height) != 0) {
    return kTgaBadData;
  }
  // Meaningful for type 1 only; for the other types it points at pixel data and ReadPixel leaves
  // it alone.
  const std::uint8_t* colourMap = file.data() + kHeaderSize;
  const std::uint8_t* src = file.data() + dataOffset;
  for (int y = height - 1; y >= 0; --y, src += rowBytes) {
    std::uint32_t* dst = buffer.Row(y);
    for (int x = 0; x < width; ++x) {
      dst[x] = ReadPixel(type, depth, src + static_cast<std::size_t>(x) * pixelBytes, colourMap);
    }
  }
  buffer.SetHasAlpha(type == 2 && depth == 32);
  return kTgaOk;
}

int ReadTgaSize(std::span<const std::uint8_t> file, int& width, int& height) {
  if (file.size() < kHeaderSize) {
    return kTgaBadData;
  }
  // Two unsigned bytes give 0 to 65535; a zero is passed on for the caller to judge.
  width = GetU16LE(file.data() + 12);
  height = GetU16LE(file.data() + 14);
  return kTgaOk;
}
