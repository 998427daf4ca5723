/*
 * Measures and draws single characters of raster fonts. Both entry points resolve the face to its
 * cached font, take the stored size that FindRasterSize picks and, where glyph data is needed,
 * open the file and walk forward to the glyph. Drawing goes on reading from that position: it
 * loads the packed bitmap, expands it to 32-bit pixels and either writes them straight into the
 * target or stretches them through a temporary buffer. The loaded bitmap sits in one static buffer
 * shared by the calls without a lock, so glyphs must be drawn one at a time.
 */
#include "06-text/raster/RasterGlyph.h"

#include <vector>

#include "02-base/errors/ErrorReport.h"
#include "02-base/fs/CFile.h"
#include "02-base/math/NumberConversion.h"
#include "03-image/core/PixelBuffer.h"
#include "03-image/kernels/BilinearKernels.h"
#include "03-image/kernels/NormalKernels.h"
#include "06-text/fonts/FontList.h"
#include "06-text/raster/RasterFileReader.h"
#include "06-text/raster/RasterFont.h"

namespace {

constexpr int kRasterGlyphFileId = 40105;
constexpr int kNotDrawn = 100;

// The bitmap of the glyph being drawn; grows to the largest read so far.
std::vector<std::uint8_t>& Scratch() {
  static std::vector<std::uint8_t> bytes;
  return bytes;
}

CRasterFont& CustomFont(const std::string& face) {
  const CFontEntry* entry = FindFont(face);
  // The dereference below relies on the raise not returning.
  if (entry == nullptr || !entry->custom) {
    RaiseInternalError(kRasterGlyphFileId, __LINE__);
  }
  return GetRasterFont(entry->path);
}

void OpenFontFile(const CRasterFont& font, CFile& file) {
  const int result = file.Open("rb", font.path, false);
  if (result != 0) {
    RaiseLoadError(kRasterGlyphFileId, __LINE__, static_cast<std::uint32_t>(result));
  }
}

// The failures are kept apart because the callers treat them differently: measuring returns a code
// for each, while drawing takes a missing tag as fatal and a missing glyph as an ordinary result.
enum class TableWalk { kFound, kNoCharTable, kNoGlyph, kNoRasterData };

// From the size's "CHARTABL" tag to the code's glyph: the reader stops at the glyph's first byte.
TableWalk WalkToGlyph(CRasterFileReader& in, const CRasterFontSize& size, std::uint16_t code) {
  if (!in.SeekTo(size.charTablePosition) || !in.Tag(kCharTableTag)) {
    return TableWalk::kNoCharTable;
  }
  const int index = RasterGlyphIndex(code);
  // A code without a slot, a failed read and a stored -1 all end as kNoGlyph.
  std::int32_t offset = -1;
  if (index < 0 || !in.Skip(4 * static_cast<std::int64_t>(index)) || !in.I32(offset) || offset < 0) {
    return TableWalk::kNoGlyph;
  }
  // Passes over the rest of the table to reach the data tag. For code 0x41 the walk skips 260
  // bytes, reads 4 and skips 62200, together the 62464 bytes of 15616 entries.
  if (!in.Skip(4 * static_cast<std::int64_t>(kRasterGlyphSlots - 1 - index)) || !in.Tag(kRasterDataTag)) {
    return TableWalk::kNoRasterData;
  }
  return in.Skip(offset) ? TableWalk::kFound : TableWalk::kNoGlyph;
}

std::int32_t FixedAdvance(const CRasterMetrics& metrics, std::uint16_t code) {
  return IsTwoByteRasterCode(code) ? metrics.fullAdvance : metrics.halfAdvance;
}

// The advance of a fixed-width character at a size other than the stored one.
std::int32_t ScaledFixedAdvance(const CRasterMetrics& metrics, std::int32_t size, std::uint16_t code) {
  // The ratio belongs to the half advance, which is rounded before doubling, so a two-byte
  // character is exactly two one-byte ones wide: size 25 at ratio 0.5 gives 13 and 26, not 25. The
  // 64-bit type keeps the doubling from overflowing before the clamp.
  const std::int64_t advance = RoundRasterValue(static_cast<double>(size) * metrics.advanceRatio);
  return ClampToInt32(IsTwoByteRasterCode(code) ? 2 * advance : advance);
}

}  // namespace

int MeasureRasterGlyph(const std::string& face, std::int32_t size, std::uint16_t code, RasterGlyphMetrics& metrics) {
  // Cleared first, so each early return below leaves zeros.
  metrics = {};
  const CRasterFont& font = CustomFont(face);
  const CRasterFontSize* stored = FindRasterSize(font, size);
  if (stored == nullptr) {
    return kRasterNoSize;
  }
  const CRasterMetrics& m = SelectMetricsClass(*stored, code);
  const bool native = size == stored->size;
  std::int32_t advance = 0;
  // Only a proportional font needs the file here, since its widths are stored with the glyphs. A
  // fixed-width font is measured from the loaded metrics alone, so a character without a glyph
  // still gets an advance.
  if (font.IsProportional()) {
    CFile file;
    OpenFontFile(font, file);
    CRasterFileReader in(file);
    switch (WalkToGlyph(in, *stored, code)) {
      case TableWalk::kNoCharTable:
        return kRasterNoCharTable;
      case TableWalk::kNoGlyph:
        return kRasterNoGlyph;
      case TableWalk::kNoRasterData:
        return kRasterNoRasterData;
      case TableWalk::kFound:
        break;
    }
    std::uint16_t width = 0;
    float ratio = 0.0f;
    if (!in.U16(width) || !in.F32(ratio)) {
      return kRasterNoGlyph;
    }
    advance = native ? width : RoundRasterValue(static_cast<double>(size) * ratio);
  } else {
    advance = native ? FixedAdvance(m, code) : ScaledFixedAdvance(m, size, code);
  }
  metrics.advance = advance;
  // At the stored size the integer metrics are used as they are; at another size the ratios are
  // scaled by the request.
  metrics.ascent = native ? m.ascent : RoundRasterValue(static_cast<double>(size) * m.ascentRatio);
  metrics.descent = native ? m.descent : RoundRasterValue(static_cast<double>(size) * m.descentRatio);
  return kRasterMeasured;
}

int DrawRasterGlyph(const std::string& face, CPixelBuffer& target, int x, int y, std::uint32_t colour,
                    std::int32_t size, std::uint16_t code) {
  const CRasterFont& font = CustomFont(face);
  const CRasterFontSize* stored = FindRasterSize(font, size);
  if (stored == nullptr || stored->size <= 0) {
    return kRasterDrawNoSize;
  }
  CFile file;
  OpenFontFile(font, file);
  CRasterFileReader in(file);
  switch (WalkToGlyph(in, *stored, code)) {
    case TableWalk::kNoCharTable:
    // A missing tag means the file breaks its format. This case has no return of its own and
    // relies on the raise not coming back.
    case TableWalk::kNoRasterData:
      RaiseInternalError(kRasterGlyphFileId, __LINE__);
    case TableWalk::kNoGlyph:
      return kRasterDrawNoGlyph;
    case TableWalk::kFound:
      break;
  }
  const bool native = size == stored->size;
  int width = 0;
  int drawnWidth = 0;
  // Reading the width and ratio also moves the reader to the bitmap's first byte, where the blit
  // expects it. A fixed-width glyph begins with its bitmap, so there the reader already stands
  // right.
  if (font.IsProportional()) {
    std::uint16_t glyphWidth = 0;
    float ratio = 0.0f;
    if (!in.U16(glyphWidth) || !in.F32(ratio)) {
      return kRasterDrawNoGlyph;
    }
    width = glyphWidth;
    drawnWidth = native ? width : RoundRasterValue(static_cast<double>(size) * ratio);
  } else {
    const CRasterMetrics& m = SelectMetricsClass(*stored, code);
    width = FixedAdvance(m, code);
    drawnWidth = native ? width : ScaledFixedAdvance(m, size, code);
  }
  // The blit's result is not passed on: a glyph whose box does not fit the target still reports
  // kRasterDrawn.
  BlitRasterGlyph(target, x, y, colour, in, font.bitsPerPixel, width, stored->size, drawnWidth, size);
  return kRasterDrawn;
}

int BlitRasterGlyph(CPixelBuffer& target, int x, int y, std::uint32_t colour, CRasterFileReader& in, int bitsPerPixel,
                    int width, int height, int drawnWidth, int drawnHeight) {
  if (bitsPerPixel != 1 && bitsPerPixel != 4 && bitsPerPixel != 8) {
    RaiseInternalError(kRasterGlyphFileId, __LINE__);
  }
  // A target without pixels counts as 0 x 0, so the bounds test below turns it away.
  const std::int64_t targetWidth = target.GetPixels() != nullptr ? target.GetWidth() : 0;
  const std::int64_t targetHeight = target.GetPixels() != nullptr ? target.GetHeight() : 0;
  // The box is not clipped: it fits whole or nothing is drawn. The sums are 64-bit so that a large
  // position cannot wrap around and pass.
  if (x < 0 || y < 0 || drawnWidth <= 0 || drawnHeight <= 0 || width <= 0 || height <= 0 ||
      static_cast<std::int64_t>(x) + drawnWidth > targetWidth ||
      static_cast<std::int64_t>(y) + drawnHeight > targetHeight) {
    return kNotDrawn;
  }
  // Compared with what is left of the file before the buffer grows, so a wrong width cannot cause
  // a huge allocation. A 13 x 24 glyph at 4 bits needs 7 x 24 = 168 bytes.
  const std::int64_t bytes = RasterRowBytes(width, bitsPerPixel) * height;
  if (bytes > in.Remaining()) {
    return kNotDrawn;
  }
  std::vector<std::uint8_t>& scratch = Scratch();
  if (scratch.size() < static_cast<std::size_t>(bytes)) {
    scratch.resize(static_cast<std::size_t>(bytes));
  }
  if (!in.Bytes(scratch.data(), static_cast<std::size_t>(bytes))) {
    return kNotDrawn;
  }
  // With equal sizes the pixels go directly into the target, whose width serves as the row pitch.
  if (drawnWidth == width && drawnHeight == height) {
    ExpandGlyphBits(colour, target.Row(y) + x, target.GetWidth(), scratch.data(), width, height, bitsPerPixel);
    return 0;
  }
  CPixelBuffer glyph;
  if (!CPixelBuffer::IsAllowedSize(width, height) || glyph.Create(width, height) != CPixelBuffer::kCreateOk) {
    return kNotDrawn;
  }
  // Expanded at the stored size first, with rows packed tightly, so that the stretch works on
  // finished pixels.
  ExpandGlyphBits(colour, glyph.GetPixels(), width, scratch.data(), width, height, bitsPerPixel);
  const CRectF box{static_cast<double>(x), static_cast<double>(y), static_cast<double>(x) + drawnWidth,
                   static_cast<double>(y) + drawnHeight};
  // Nearest sampling picks existing pixels, so a 1-bit glyph keeps its two alpha values; bilinear
  // suits the graded coverage of the other depths.
  if (bitsPerPixel == 1) {
    StretchBlitNearest(target, &box, glyph, nullptr, nullptr);
  } else {
    StretchBlitBilinear(target, &box, glyph, nullptr, nullptr);
  }
  return 0;
}

void ExpandGlyphBits(std::uint32_t colour, std::uint32_t* destination, int pitch, const std::uint8_t* source, int width,
                     int height, int bitsPerPixel) {
  // Uncovered pixels keep the RGB too, so pixels blended in a later stretch differ in alpha only.
  const std::uint32_t rgb = colour & 0x00FFFFFFu;
  const std::uint32_t alpha = colour >> 24;
  const std::int64_t rowBytes = RasterRowBytes(width, bitsPerPixel);
  for (int row = 0; row < height; ++row) {
    const std::uint8_t* bits = source + row * rowBytes;
    std::uint32_t* out = destination + static_cast<std::ptrdiff_t>(row) * pitch;
    for (int column = 0; column < width; ++column) {
      if (bitsPerPixel == 1) {
        out[column] = (bits[column >> 3] & (0x80 >> (column & 7))) != 0 ? colour : rgb;
        continue;
      }
      const std::uint32_t v =
          bitsPerPixel == 4 ? ((bits[column >> 1] >> ((column & 1) != 0 ? 0 : 4)) & 0x0F) * 17u : bits[column];
      // Adding 1 lets full coverage reach the colour's alpha exactly: at alpha 128, v 255 gives
      // 128 and v 0 gives 0. For alpha 255 the formula would also yield v, so that branch only
      // saves the arithmetic.
      const std::uint32_t a = alpha == 255 ? v : ((v + 1) * alpha) >> 8;
      out[column] = a << 24 | rgb;
    }
  }
}
