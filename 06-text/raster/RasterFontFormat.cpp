/*
 * Maps a Shift-JIS code to its slot in the glyph table and to its metrics class, and gives the
 * byte length of a packed bitmap row. The writer and the drawing code both take slots and row
 * lengths from here, so a change alters what is stored and what is read together.
 */
#include "06-text/raster/RasterFontFormat.h"

int RasterGlyphIndex(std::uint16_t code) {
  if (code < 0x100) {
    return code;
  }
  // Only lead bytes start two-byte codes; any other high byte would alias another character's slot.
  if (!IsTwoByteRasterCode(code)) {
    return -1;
  }
  // The two lead-byte ranges join without a gap: 0x9FFF gives slot 0x1FFF and 0xE000 gives 0x2000.
  // The highest code, 0xFCFF, gives 15615, the last slot.
  const int index = code >= 0xE000 ? code - 0xC000 : code - 0x8000;
  return index < kRasterGlyphSlots ? index : -1;
}

RasterCharClass ClassifyRasterChar(std::uint16_t c) {
  const auto in = [c](unsigned low, unsigned high) { return c >= low && c <= high; };
  if (in(0xA1, 0xDF) || in(0x829F, 0x82F1) || in(0x8340, 0x8396)) {
    return kRasterKana;
  }
  if (in(0x889F, 0x9872) || in(0x989F, 0x9FFF) || in(0xE000, 0xEEFC) || in(0xFA40, 0xFC4B)) {
    return kRasterKanji;
  }
  if (in('0', '9') || in('A', 'Z') || in('a', 'z') || in(0x824F, 0x8258) || in(0x8260, 0x8279) || in(0x8281, 0x829A)) {
    return kRasterAlphanumeric;
  }
  return kRasterOther;
}

std::int64_t RasterRowBytes(std::int64_t width, int bitsPerPixel) {
  switch (bitsPerPixel) {
    case 1:
      // Rounds up to whole bytes: 9 pixels take 2 bytes at 1 bit and 5 bytes at 4 bits.
      return (width + 7) / 8;
    case 4:
      return (width + 1) / 2;
    case 8:
      return width;
    default:
      return 0;
  }
}
