#pragma once

#include <cstdint>
#include <string_view>

// The raster font file: pre-rendered Shift-JIS glyphs at one or more sizes. Little-endian; tags are 8 ASCII bytes.
//   "RASTFONT", int32 version 101, "FONTINFO", uint8 flags (2: proportional), uint8 bits per pixel (1 or 4),
//   2 x uint16 (kept), 4 x (uint16 length, bytes) texts (kept), "SIZETABL", uint32 count,
//   count x (int32 size, int32 offset from the first byte after the table).
// At each offset: "TEXTMTRC", 4 metrics records (class order; 20 bytes each in a fixed-width font: uint16 half
// advance, uint16 full advance, uint16 ascent, uint16 descent, float32 advance ratio, float32 ascent ratio, float32
// descent ratio; 12 bytes in a proportional one: uint16 ascent, uint16 descent, float32 ascent ratio, float32
// descent ratio), "CHARTABL", 15616 x int32 glyph offsets (-1: none), "RASTDATA", the glyphs at their offsets from
// the first byte after that tag. A fixed-width glyph is its bitmap (advance x size); a proportional one a uint16
// width, a float32 width ratio and the bitmap (width x size). Rows top first, each filling whole bytes; 1 bit per
// pixel from the highest bit (set = ink), 4 bits per pixel from the high nibble (coverage 0..15).

inline constexpr std::string_view kRasterFontTag = "RASTFONT";
inline constexpr std::string_view kFontInfoTag = "FONTINFO";
inline constexpr std::string_view kSizeTableTag = "SIZETABL";
inline constexpr std::string_view kMetricsTag = "TEXTMTRC";
inline constexpr std::string_view kCharTableTag = "CHARTABL";
inline constexpr std::string_view kRasterDataTag = "RASTDATA";
inline constexpr std::int32_t kRasterFontVersion = 101;
inline constexpr std::uint8_t kRasterProportionalFlag = 2;
inline constexpr int kRasterGlyphSlots = 15616;
inline constexpr int kRasterClassCount = 4;

// Character classes, which keep their own metrics.
enum RasterCharClass : int { kRasterAlphanumeric = 0, kRasterOther = 1, kRasterKana = 2, kRasterKanji = 3 };

// Glyph table slot of a character code: a one-byte code itself, a two-byte code minus 0x8000 (lead bytes 0x81-0x9F)
// or minus 0xC000 (lead bytes 0xE0-0xFC); -1 for any other code (no Shift-JIS character has one).
int RasterGlyphIndex(std::uint16_t code);

// The class of a code: kana (half-width katakana, hiragana, katakana), kanji, alphanumeric (ASCII and full-width
// digits and letters), else other, tested in that order.
RasterCharClass ClassifyRasterChar(std::uint16_t code);

// Bytes of one bitmap row of width pixels at the depth (1, 4 or 8 bits per pixel); 0 for another depth.
std::int64_t RasterRowBytes(std::int64_t width, int bitsPerPixel);

// Whether the code's high byte is a Shift-JIS lead byte: a two-byte character takes the full advance.
inline bool IsTwoByteRasterCode(std::uint16_t code) {
  const unsigned lead = code >> 8;
  return (lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC);
}
