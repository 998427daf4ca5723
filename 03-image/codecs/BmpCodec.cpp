#include "03-image/codecs/BmpCodec.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>

#include "03-image/core/ByteOrder.h"
#include "03-image/core/PixelBuffer.h"

namespace {

constexpr std::uint16_t kMagic = 0x4D42;  // "BM"
constexpr std::uint32_t kCoreHeaderSize = 12;
constexpr std::size_t kFileHeaderSize = 14;
constexpr std::size_t kMinFileSize = 26;
// Compression field values.
constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiRle8 = 1;
constexpr std::uint32_t kBiRle4 = 2;
constexpr std::uint32_t kBiBitFields = 3;
// Offset of the three bit-field masks: right after a 40-byte info header, or inside the later headers.
constexpr std::size_t kMaskOffset = 54;
// A run-length picture of at most this many pixels (64 MB to fill) may be blank beyond what its codes reach, as the
// end of the bitmap leaves it; a larger one must reach the rest (CodesReach).
constexpr std::uint64_t kBlankRlePixels = std::uint64_t{4096} * 4096;
// The most pixels a byte of run-length codes is taken to reach: an end of line skips the rest of its row in two
// bytes, so rows of up to 16384 pixels may be left blank that way, but no more, however far the moves reach.
constexpr std::uint64_t kRlePixelsPerCodeByte = 8192;

struct BmpHeader {
  bool core = false;
  std::int64_t width = 0;
  std::int64_t height = 0;  // magnitude
  bool topDown = false;
  int bitCount = 0;
  std::uint32_t compression = kBiRgb;
  std::uint32_t colorsUsed = 0;
  std::uint64_t paletteOffset = 0;
  std::uint64_t dataOffset = 0;
};

// Parses the file and info headers: 0 or a reader result.
int ParseHeader(std::span<const std::uint8_t> file, BmpHeader& header) {
  if (file.size() < kMinFileSize) {
    return kBmpTooShort;
  }
  const std::uint8_t* d = file.data();
  if (GetU16LE(d) != kMagic) {
    return kBmpNotBitmap;
  }
  header.dataOffset = GetU32LE(d + 10);
  const std::uint32_t infoSize = GetU32LE(d + 14);
  header.paletteOffset = kFileHeaderSize + std::uint64_t{infoSize};
  if (infoSize == kCoreHeaderSize) {
    header.core = true;
    header.width = GetU16LE(d + 18);
    header.height = GetU16LE(d + 20);
    header.bitCount = GetU16LE(d + 24);
    return kBmpOk;
  }
  header.width = GetI32LE(d + 18);
  const std::int64_t height = GetI32LE(d + 22);
  header.topDown = height < 0;
  header.height = std::abs(height);
  if (file.size() >= 50) {
    header.bitCount = GetU16LE(d + 28);
    header.compression = GetU32LE(d + 30);
    header.colorsUsed = GetU32LE(d + 46);
  }
  return kBmpOk;
}

bool IsUsableSize(const BmpHeader& header) { return CPixelBuffer::IsAllowedSize(header.width, header.height); }

// Bytes of one stored row: `bits` per pixel, padded to a multiple of 4 bytes.
std::uint64_t RowStride(std::int64_t width, int bits) {
  return (static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(bits) + 31) / 32 * 4;
}

// True when `rows` rows of `stride` bytes, the last one `lastRowBytes` long, lie inside the file from `offset`.
bool RowsFit(std::span<const std::uint8_t> file, std::uint64_t offset, std::uint64_t stride, std::int64_t rows,
             std::uint64_t lastRowBytes) {
  const std::uint64_t needed = offset + stride * static_cast<std::uint64_t>(rows - 1) + lastRowBytes;
  return needed <= file.size();
}

int BufferRow(const BmpHeader& header, std::int64_t fileRow) {
  return static_cast<int>(header.topDown ? fileRow : header.height - 1 - fileRow);
}

int SizeFailure(const BmpHeader& header) { return header.core ? kBmpCoreBadSize : kBmpBadSize; }

// Uncompressed rows of `stride` bytes from the data offset, `bits` per pixel, each pixel made by pixelOf (row, x).
// The last row needs no padding.
template <typename PixelOf>
int ConvertRows(std::span<const std::uint8_t> file, const BmpHeader& header, std::uint64_t stride, int bits,
                PixelOf pixelOf, CPixelBuffer& buffer) {
  const std::uint64_t lastRowBytes = (static_cast<std::uint64_t>(header.width) * bits + 7) / 8;
  if (!RowsFit(file, header.dataOffset, stride, header.height, lastRowBytes)) {
    return kBmpTooShort;
  }
  if (buffer.Create(static_cast<int>(header.width), static_cast<int>(header.height)) != 0) {
    return SizeFailure(header);
  }
  const std::uint8_t* src = file.data() + header.dataOffset;
  for (std::int64_t r = 0; r < header.height; ++r, src += stride) {
    std::uint32_t* dst = buffer.Row(BufferRow(header, r));
    for (std::int64_t x = 0; x < header.width; ++x) {
      dst[x] = pixelOf(src, x);
    }
  }
  return kBmpOk;
}

// Rows padded by (width & 3) bytes; each pixel's B, G, R, alpha 0.
int Convert24(std::span<const std::uint8_t> file, const BmpHeader& header, CPixelBuffer& buffer) {
  const std::uint64_t stride = static_cast<std::uint64_t>(header.width) * 3 + (header.width & 3);
  const auto pixelOf = [](const std::uint8_t* row, std::int64_t x) {
    const std::uint8_t* p = row + x * 3;
    return static_cast<std::uint32_t>(p[0] | (p[1] << 8) | (p[2] << 16));
  };
  return ConvertRows(file, header, stride, 24, pixelOf, buffer);
}

// 8-bit picture with a full palette of 256 entries of `entryBytes` bytes. A 4-byte entry is taken whole, its fourth
// byte landing in the alpha byte.
int Convert8(std::span<const std::uint8_t> file, const BmpHeader& header, int entryBytes, CPixelBuffer& buffer) {
  if (header.paletteOffset + 256u * entryBytes > file.size()) {
    return kBmpTooShort;
  }
  std::array<std::uint32_t, 256> palette{};
  for (int i = 0; i < 256; ++i) {
    const std::uint8_t* e = file.data() + header.paletteOffset + static_cast<std::size_t>(i) * entryBytes;
    palette[i] = entryBytes == 4 ? GetU32LE(e) : static_cast<std::uint32_t>(e[0] | (e[1] << 8) | (e[2] << 16));
  }
  const std::uint64_t stride = static_cast<std::uint64_t>(header.width) + (-header.width & 3);
  const auto pixelOf = [&palette](const std::uint8_t* row, std::int64_t x) { return palette[row[x]]; };
  return ConvertRows(file, header, stride, 8, pixelOf, buffer);
}

// One channel described by a bit-field mask, widened to 8 bits by repeating its bits.
struct ChannelMask {
  std::uint32_t mask = 0;
  int shift = 0;
  int bits = 0;

  bool Set(std::uint32_t m) {
    mask = m;
    if (m == 0) {
      return true;
    }
    shift = std::countr_zero(m);
    bits = std::popcount(m);
    // The bits of one channel must be contiguous.
    return std::countr_one(m >> shift) == bits;
  }

  std::uint32_t Extract(std::uint32_t pixel) const {
    if (bits == 0) {
      return 0;
    }
    const std::uint32_t value = (pixel & mask) >> shift;
    if (bits >= 8) {
      return value >> (bits - 8);
    }
    const std::uint32_t top = value << (8 - bits);
    std::uint32_t out = top;
    for (int filled = bits; filled < 8; filled += bits) {
      out |= top >> filled;
    }
    return out;
  }
};

// Decoding of the formats that have no dedicated conversion above: palettes of any stored size, 16 and 32-bit
// pixels with or without bit fields, and the two run-length encodings.
class CGeneralBmpDecoder {
 public:
  CGeneralBmpDecoder(std::span<const std::uint8_t> file, const BmpHeader& header) : file_(file), header_(header) {}

  int Decode(CPixelBuffer& buffer) {
    if (int result = Validate(); result != kBmpOk) {
      return result;
    }
    if (int result = ReadPalette(); result != kBmpOk) {
      return result;
    }
    if (int result = ReadMasks(); result != kBmpOk) {
      return result;
    }
    if (header_.compression != kBiRle8 && header_.compression != kBiRle4) {
      const auto pixelOf = [this](const std::uint8_t* row, std::int64_t x) { return PixelAt(row, x); };
      return ConvertRows(file_, header_, RowStride(header_.width, header_.bitCount), header_.bitCount, pixelOf, buffer);
    }
    if (header_.dataOffset > file_.size()) {
      return kBmpTooShort;
    }
    if (!CodesReach(file_.size() - header_.dataOffset, DecodeRle(nullptr))) {
      return kBmpTooShort;
    }
    if (buffer.Create(static_cast<int>(header_.width), static_cast<int>(header_.height)) != 0) {
      return SizeFailure(header_);
    }
    // Pixels the encoding skips stay 0.
    std::fill_n(buffer.GetPixels(), buffer.GetPixelCount(), 0u);
    DecodeRle(&buffer);
    return kBmpOk;
  }

 private:
  // Runs paint pixels, ends of lines and moves skip them, and what the codes leave after their last one (after the
  // end of the bitmap, or where the data stops) stays blank. The picture is as large as the codes reach (each byte
  // of them taken to reach at most kRlePixelsPerCodeByte pixels), or small: a damaged header over a few bytes of codes
  // fails at once instead of zero-filling a gigabyte, while a picture whose rows its codes walk through loads however
  // little they paint.
  bool CodesReach(std::uint64_t codeBytes, std::uint64_t reached) const {
    const auto pixels = static_cast<std::uint64_t>(header_.width) * static_cast<std::uint64_t>(header_.height);
    return pixels <= kBlankRlePixels + std::min(reached, codeBytes * kRlePixelsPerCodeByte);
  }

  int Validate() const {
    const int bits = header_.bitCount;
    if (header_.core) {
      return bits == 1 || bits == 4 ? kBmpOk : kBmpBadFormat;
    }
    switch (header_.compression) {
      case kBiRgb:
        return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 32 ? kBmpOk : kBmpBadFormat;
      case kBiRle8:
        return bits == 8 && !header_.topDown ? kBmpOk : kBmpBadFormat;
      case kBiRle4:
        return bits == 4 && !header_.topDown ? kBmpOk : kBmpBadFormat;
      case kBiBitFields:
        return bits == 16 || bits == 32 ? kBmpOk : kBmpBadFormat;
      default:
        return kBmpBadFormat;
    }
  }

  int ReadPalette() {
    if (header_.bitCount > 8) {
      return kBmpOk;
    }
    const std::uint32_t capacity = 1u << header_.bitCount;
    const std::uint32_t count =
        header_.colorsUsed == 0 ? capacity : std::min<std::uint32_t>(header_.colorsUsed, capacity);
    const int entryBytes = header_.core ? 3 : 4;
    if (header_.paletteOffset + std::uint64_t{count} * entryBytes > file_.size()) {
      return kBmpTooShort;
    }
    for (std::uint32_t i = 0; i < count; ++i) {
      const std::uint8_t* e = file_.data() + header_.paletteOffset + std::size_t{i} * entryBytes;
      palette_[i] = static_cast<std::uint32_t>(e[0] | (e[1] << 8) | (e[2] << 16));
    }
    return kBmpOk;
  }

  int ReadMasks() {
    std::uint32_t masks[3] = {0x7C00, 0x03E0, 0x001F};
    if (header_.bitCount == 32) {
      masks[0] = 0xFF0000;
      masks[1] = 0x00FF00;
      masks[2] = 0x0000FF;
    }
    if (header_.compression == kBiBitFields) {
      if (kMaskOffset + 12 > file_.size()) {
        return kBmpTooShort;
      }
      for (int i = 0; i < 3; ++i) {
        masks[i] = GetU32LE(file_.data() + kMaskOffset + 4 * i);
      }
    }
    for (int i = 0; i < 3; ++i) {
      if (!channels_[i].Set(masks[i])) {
        return kBmpBadFormat;
      }
    }
    return kBmpOk;
  }

  std::uint32_t FromFields(std::uint32_t value) const {
    return (channels_[0].Extract(value) << 16) | (channels_[1].Extract(value) << 8) | channels_[2].Extract(value);
  }

  std::uint32_t PixelAt(const std::uint8_t* row, std::int64_t x) const {
    switch (header_.bitCount) {
      case 32: {
        const std::uint32_t value = GetU32LE(row + x * 4);
        return FromFields(value) | (value & 0xFF000000u);
      }
      case 16:
        return FromFields(GetU16LE(row + x * 2));
      case 8:
        return palette_[row[x]];
      case 4:
        return palette_[(row[x / 2] >> ((x & 1) ? 0 : 4)) & 0x0F];
      default:
        return palette_[(row[x / 8] >> (7 - (x & 7))) & 1];
    }
  }

  void Put(CPixelBuffer& buffer, std::int64_t x, std::int64_t fileRow, std::uint32_t index) const {
    if (x >= 0 && x < header_.width && fileRow >= 0 && fileRow < header_.height) {
      buffer.Row(BufferRow(header_, fileRow))[x] = palette_[index & 0xFF];
    }
  }

  // How far through the picture, in pixels from its first (file) row, the codes reach at (x, row).
  std::uint64_t Reached(std::int64_t x, std::int64_t row) const {
    if (row >= header_.height) {
      return static_cast<std::uint64_t>(header_.width) * static_cast<std::uint64_t>(header_.height);
    }
    return static_cast<std::uint64_t>(row) * static_cast<std::uint64_t>(header_.width) +
           static_cast<std::uint64_t>(std::min(x, header_.width));
  }

  // Paints the codes into the buffer (none: only walks them): how far through the picture they reach.
  std::uint64_t DecodeRle(CPixelBuffer* buffer) const {
    const bool rle4 = header_.compression == kBiRle4;
    const std::uint8_t* d = file_.data();
    std::uint64_t pos = header_.dataOffset;
    const std::uint64_t end = file_.size();
    std::int64_t x = 0;
    std::int64_t row = 0;
    // Every step consumes at least two bytes, so the loop ends with the data.
    while (pos + 2 <= end && row < header_.height) {
      const std::uint32_t count = d[pos];
      const std::uint32_t value = d[pos + 1];
      pos += 2;
      if (count > 0) {
        for (std::uint32_t i = 0; buffer != nullptr && i < count; ++i) {
          Put(*buffer, x + i, row, rle4 ? ((i & 1) ? value & 0x0F : value >> 4) : value);
        }
        x += count;
        continue;
      }
      if (value == 0) {  // end of line
        x = 0;
        ++row;
      } else if (value == 1) {  // end of bitmap
        break;
      } else if (value == 2) {  // move by (dx, dy)
        if (pos + 2 > end) {
          break;
        }
        x += d[pos];
        row += d[pos + 1];
        pos += 2;
      } else {  // `value` literal pixels, padded to an even byte count
        const std::uint64_t bytes = rle4 ? (value + 1) / 2 : value;
        if (pos + bytes > end) {
          break;
        }
        for (std::uint32_t i = 0; buffer != nullptr && i < value; ++i) {
          const std::uint8_t b = d[pos + (rle4 ? i / 2 : i)];
          Put(*buffer, x + i, row, rle4 ? ((i & 1) ? b & 0x0F : b >> 4) : b);
        }
        x += value;
        pos += (bytes + 1) & ~std::uint64_t{1};
      }
    }
    return Reached(x, row);
  }

  std::span<const std::uint8_t> file_;
  const BmpHeader& header_;
  // Indices beyond the stored palette give 0.
  std::array<std::uint32_t, 256> palette_{};
  ChannelMask channels_[3];
};

}  // namespace

int DecodeBmp(std::span<const std::uint8_t> file, CPixelBuffer& buffer) {
  buffer.Destroy();
  BmpHeader header;
  if (int result = ParseHeader(file, header); result != kBmpOk) {
    return result;
  }
  if (header.core) {
    if (!IsUsableSize(header)) {
      return kBmpCoreBadSize;
    }
    if (header.bitCount == 24) {
      return Convert24(file, header, buffer);
    }
    if (header.bitCount == 8) {
      return Convert8(file, header, 3, buffer);
    }
    return CGeneralBmpDecoder(file, header).Decode(buffer);
  }
  if (file.size() < 50) {
    return kBmpTooShort;
  }
  if (!IsUsableSize(header)) {
    return kBmpBadSize;
  }
  if (header.compression == kBiRgb && header.bitCount == 24) {
    return Convert24(file, header, buffer);
  }
  if (header.compression == kBiRgb && header.bitCount == 8 && header.colorsUsed == 0) {
    return Convert8(file, header, 4, buffer);
  }
  return CGeneralBmpDecoder(file, header).Decode(buffer);
}

int ReadBmpSize(std::span<const std::uint8_t> head, int& width, int& height) {
  BmpHeader header;
  if (int result = ParseHeader(head, header); result != kBmpOk) {
    return result;
  }
  if (!IsUsableSize(header)) {
    return kBmpTooShort;
  }
  width = static_cast<int>(header.width);
  height = static_cast<int>(header.height);
  return kBmpOk;
}

std::vector<std::uint8_t> EncodeBmp(const CPixelBuffer& buffer) {
  std::vector<std::uint8_t> out;
  if (buffer.GetPixels() == nullptr) {
    return out;
  }
  const int width = buffer.GetWidth();
  const int height = buffer.GetHeight();
  const std::size_t stride = static_cast<std::size_t>(width) * 3 + (width & 3);
  const std::size_t imageSize = stride * static_cast<std::size_t>(height);
  out.reserve(54 + imageSize);
  AppendU16LE(out, kMagic);
  AppendU32LE(out, static_cast<std::uint32_t>(54 + imageSize));
  AppendU16LE(out, 0);
  AppendU16LE(out, 0);
  AppendU32LE(out, 54);
  AppendBitmapInfoHeader24(out, width, height, static_cast<std::uint32_t>(imageSize));
  for (int y = height - 1; y >= 0; --y) {
    const std::size_t rowStart = out.size();
    const std::uint32_t* row = buffer.Row(y);
    for (int x = 0; x < width; ++x) {
      out.push_back(static_cast<std::uint8_t>(row[x]));
      out.push_back(static_cast<std::uint8_t>(row[x] >> 8));
      out.push_back(static_cast<std::uint8_t>(row[x] >> 16));
    }
    out.resize(rowStart + stride, 0);
  }
  return out;
}
