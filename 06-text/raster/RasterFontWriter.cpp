/*
 * Serialises font data into the bytes of a raster font file, front to back in one growing buffer.
 * The size table stands before the blocks it points to, so its offsets are first written as 0 and
 * patched when each block begins. The glyph table likewise stands before the glyphs, so these are
 * collected in a second buffer while the table fills, and appended after it.
 */
#include "06-text/raster/RasterFontWriter.h"

#include <cstring>

namespace {

// Appends values to a byte vector. Integers are split by shifts, low byte first, so the output is
// little-endian whatever the byte order of the machine.
class ByteWriter {
 public:
  void Bytes(const void* data, std::size_t count) {
    const auto* p = static_cast<const std::uint8_t*>(data);
    out_.insert(out_.end(), p, p + count);
  }
  void Tag(std::string_view tag) { Bytes(tag.data(), tag.size()); }
  void U8(std::uint8_t v) { out_.push_back(v); }
  void U16(std::uint16_t v) {
    U8(static_cast<std::uint8_t>(v));
    U8(static_cast<std::uint8_t>(v >> 8));
  }
  void U32(std::uint32_t v) {
    U16(static_cast<std::uint16_t>(v));
    U16(static_cast<std::uint16_t>(v >> 16));
  }
  void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
  void F32(float v) {
    std::uint32_t bits = 0;
    // Copies the bit pattern without converting the value: 1.0f is stored as 00 00 80 3F.
    std::memcpy(&bits, &v, sizeof bits);
    U32(bits);
  }
  // Overwrites four bytes that were written earlier; nothing is appended, so the position must
  // come from Size() before a value of that width was written.
  void PatchI32(std::size_t at, std::int32_t v) {
    const auto bits = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i) {
      out_[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(bits >> (8 * i));
    }
  }
  std::size_t Size() const { return out_.size(); }
  // Moves the buffer out, so this is the last call on a writer.
  std::vector<std::uint8_t> Take() { return std::move(out_); }

 private:
  std::vector<std::uint8_t> out_;
};

// A proportional font has no advances here because each of its glyphs carries its own width and
// width ratio. The field order must match the file layout, as no field is tagged.
void WriteMetrics(ByteWriter& out, const CRasterMetrics& m, bool proportional) {
  if (!proportional) {
    out.U16(m.halfAdvance);
    out.U16(m.fullAdvance);
  }
  out.U16(m.ascent);
  out.U16(m.descent);
  if (!proportional) {
    out.F32(m.advanceRatio);
  }
  out.F32(m.ascentRatio);
  out.F32(m.descentRatio);
}

// The packed bitmap rows of a glyph.
std::vector<std::uint8_t> PackBitmap(const RasterGlyphPixels& glyph, int rows, int bitsPerPixel) {
  const std::int64_t rowBytes = RasterRowBytes(glyph.width, bitsPerPixel);
  // Starts at zero because the 1-bit and 4-bit branches OR their pixels into shared bytes.
  std::vector<std::uint8_t> packed(static_cast<std::size_t>(rowBytes * rows), 0);
  for (int row = 0; row < rows; ++row) {
    for (int column = 0; column < glyph.width; ++column) {
      const std::size_t at =
          static_cast<std::size_t>(row) * static_cast<std::size_t>(glyph.width) + static_cast<std::size_t>(column);
      // Missing pixel values count as 0, so a short list still yields a bitmap of full length.
      const std::uint8_t v = at < glyph.values.size() ? glyph.values[at] : 0;
      std::uint8_t* line = packed.data() + row * rowBytes;
      if (bitsPerPixel == 1) {
        // The leftmost pixel is the highest bit: column 10 sets 0x20 in byte 1.
        line[column >> 3] |= v != 0 ? static_cast<std::uint8_t>(0x80 >> (column & 7)) : 0;
      } else if (bitsPerPixel == 4) {
        // Even columns fill the high nibble and odd ones the low nibble; column 5 goes to the low
        // nibble of byte 2.
        line[column >> 1] |= static_cast<std::uint8_t>((v & 0x0F) << ((column & 1) != 0 ? 0 : 4));
      } else {
        line[column] = v;
      }
    }
  }
  return packed;
}

}  // namespace

std::vector<std::uint8_t> WriteRasterFont(const RasterFontData& font) {
  ByteWriter out;
  out.Tag(kRasterFontTag);
  out.I32(font.version);
  out.Tag(kFontInfoTag);
  out.U8(font.proportional ? kRasterProportionalFlag : 0);
  out.U8(font.bitsPerPixel);
  out.U16(font.numbers[0]);
  out.U16(font.numbers[1]);
  for (const std::string& text : font.texts) {
    out.U16(static_cast<std::uint16_t>(text.size()));
    out.Bytes(text.data(), text.size());
  }
  out.Tag(kSizeTableTag);
  out.U32(static_cast<std::uint32_t>(font.sizes.size()));
  std::vector<std::size_t> offsetFields;
  for (const RasterSizeData& size : font.sizes) {
    out.I32(size.size);
    // Remembers where the offset field lies, then holds its place with 0 until the block's start
    // is known.
    offsetFields.push_back(out.Size());
    out.I32(0);
  }
  // Offsets count from here, so the first block gets 0 and the second the byte length of the
  // first.
  const std::size_t blocks = out.Size();
  for (std::size_t s = 0; s < font.sizes.size(); ++s) {
    const RasterSizeData& size = font.sizes[s];
    out.PatchI32(offsetFields[s], static_cast<std::int32_t>(out.Size() - blocks));
    out.Tag(kMetricsTag);
    for (const CRasterMetrics& metrics : size.metrics) {
      WriteMetrics(out, metrics, font.proportional);
    }
    ByteWriter data;
    // Slots that no glyph fills keep -1, which the reader takes as no glyph.
    std::vector<std::int32_t> table(kRasterGlyphSlots, -1);
    for (const auto& [code, glyph] : size.glyphs) {
      const int index = RasterGlyphIndex(code);
      if (index < 0) {
        continue;
      }
      // Taken before the width and ratio are written, so the offset leads to them first and the
      // bitmap follows.
      table[static_cast<std::size_t>(index)] = static_cast<std::int32_t>(data.Size());
      if (font.proportional) {
        data.U16(static_cast<std::uint16_t>(glyph.width));
        data.F32(glyph.widthRatio);
      }
      // The row count is the stored size and is not written per glyph; the reader uses the same
      // size as the bitmap height.
      const std::vector<std::uint8_t> bitmap = PackBitmap(glyph, size.size, font.bitsPerPixel);
      data.Bytes(bitmap.data(), bitmap.size());
    }
    out.Tag(kCharTableTag);
    for (std::int32_t offset : table) {
      out.I32(offset);
    }
    out.Tag(kRasterDataTag);
    const std::vector<std::uint8_t> bytes = data.Take();
    out.Bytes(bytes.data(), bytes.size());
  }
  return out.Take();
}
