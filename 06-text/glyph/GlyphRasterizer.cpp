/*
 * Measures and draws single characters in a font style, with optional rim and shadow. RasterEntry
 * picks the route: a Custom font uses its character images or raster glyphs, the latter possibly
 * through the glyph cache, and other faces go through CGdiText. DrawGlyph takes a level of 1, 2 or
 * 4, which on the GDI route is the factor by which the canvas exceeds the cell. The enlarged
 * canvases serve as masks that are reduced into the target, text first, then rim, then shadow.
 * MeasureChar reserves the room that these offsets need, so the two must change together.
 */
#include "06-text/glyph/GlyphRasterizer.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "01-platform/CodePage.h"
#include "02-base/math/NumberConversion.h"
#include "02-base/system/SystemInfo.h"
#include "02-base/text/SjisString.h"
#include "03-image/core/PixelBuffer.h"
#include "03-image/effects/MaskOperations.h"
#include "03-image/kernels/BilinearKernels.h"
#include "03-image/kernels/NormalKernels.h"
#include "06-text/fonts/FontList.h"
#include "06-text/gdi/GdiText.h"
#include "06-text/glyph/GlyphCache.h"
#include "06-text/raster/RasterGlyph.h"
#include "06-text/style/FontStyle.h"

namespace {

constexpr std::uint32_t kGlyphRasterizerRgbMask = 0x00FFFFFFu;

const std::string& RasterMinchoFace() {
  static const std::string face = platform::Utf8ToCp932("ＭＳ 明朝");
  return face;
}

// The vertical "@" names do not match.
bool IsMinchoFace(const std::string& face) { return face == RasterMinchoFace() || face == "M"; }

// The Custom entry of the style's face, or null for the GDI path.
CFontEntry* RasterEntry(const CFontStyle& style) {
  CFontEntry* entry = FindFont(style.face);
  return entry != nullptr && entry->custom ? entry : nullptr;
}

// The entry's image for the code when it has one that decodes.
CCharImage* UsableImage(CFontEntry& entry, std::uint16_t code) {
  // Null sends the caller on to the font's own glyph. A non-null result has a picture with pixels,
  // which the divisions by its height rely on.
  CCharImage* image = FindCharImage(entry, code);
  return image != nullptr && image->GetImage() != nullptr ? image : nullptr;
}

std::uint16_t CodeOf(const std::string& character) {
  std::uint16_t code = 0;
  ReadCharCode(character, 0, code);
  return code;
}

// The measured size of a character image: scaled to the style's size or as it is.
struct ImageSize {
  int width = 0;
  int height = 0;
  int descent = 0;
};

// Takes images from UsableImage only, as it reads the picture unchecked and divides by its height.
// With scaling, a 40 x 20 picture with descent 4 at size 30 becomes 60 x 30 with descent 6;
// without it, the size plays no part.
ImageSize SizeOfImage(CCharImage& image, std::int32_t size) {
  const CPixelBuffer& picture = *image.GetImage();
  const std::int64_t w = picture.GetWidth();
  const std::int64_t h = picture.GetHeight();
  if (!image.scale) {
    return {static_cast<int>(w), static_cast<int>(h), image.descent};
  }
  return {ClampToInt32(size * w / h), size, ClampToInt32(static_cast<std::int64_t>(image.descent) * size / h)};
}

// The shadow needs one pixel on the far side, the rim one on both sides: 1, 2, or 3 together.
int DecorationRoom(const CFontStyle& style) {
  return (IsColorPresent(style.shadow) ? 1 : 0) + (IsColorPresent(style.rim) ? 2 : 0);
}

// A cleared picture of the cell's size times k; false when it cannot be made.
bool MakeCanvas(CPixelBuffer& canvas, const CRect& cell, int k) {
  // Computed in 64 bits so that IsAllowedSize sees the true product and the casts below come after
  // the check.
  const std::int64_t w = (static_cast<std::int64_t>(cell.right) - cell.left) * k;
  const std::int64_t h = (static_cast<std::int64_t>(cell.bottom) - cell.top) * k;
  return CPixelBuffer::IsAllowedSize(w, h) &&
         canvas.CreateFilled(static_cast<int>(w), static_cast<int>(h), 0) == CPixelBuffer::kCreateOk;
}

// A colour's alpha as the text colour of a mask pass: in the blue channel of a COLORREF.
std::uint32_t MaskColorRef(std::uint32_t colour) { return (colour >> 24) << 16; }

}  // namespace

// Both conditions must hold; otherwise glyphs are measured and drawn directly each time.
bool CGlyphRasterizer::UsesCache() const { return useCache_ && IsLargeMemory(); }

void CGlyphRasterizer::MeasureRaster(const CFontStyle& style, std::uint16_t code, bool horizontal, int& advance,
                                     int& ascent, int& descent) {
  if (UsesCache()) {
    const CGlyphCacheEntry& entry =
        GetGlyphCache().Find(style.face, horizontal, style.size, style.color, code, version_);
    advance = entry.advance;
    ascent = entry.ascent;
    descent = entry.descent;
    return;
  }
  RasterGlyphMetrics metrics;
  MeasureRasterGlyph(style.face, style.size, code, metrics);
  advance = metrics.advance;
  ascent = metrics.ascent;
  descent = metrics.descent;
}

// Fills in the bare size first and then widens it to a box with room for the decoration. The
// origin tells where in that box the character starts.
GlyphMeasure CGlyphRasterizer::MeasureChar(const CFontStyle& style, const std::string& character, bool horizontal) {
  GlyphMeasure m;
  bool decorated = true;
  if (CFontEntry* entry = RasterEntry(style)) {
    const std::uint16_t code = CodeOf(character);
    if (CCharImage* image = UsableImage(*entry, code)) {
      const ImageSize size = SizeOfImage(*image, style.size);
      m.advance = size.width;
      m.height = size.height;
      m.descent = size.descent;
      // Keeps ascent plus descent equal to the height.
      m.ascent = ClampToInt32(static_cast<std::int64_t>(size.height) - size.descent);
      // Only a character image can switch the decoration off; glyphs and GDI text keep the initial
      // true.
      decorated = image->decorate;
    } else {
      m.height = style.size;
      MeasureRaster(style, code, horizontal, m.advance, m.ascent, m.descent);
    }
  } else {
    CGdiText gdi(version_);
    gdi.ApplyStyle(style, character, 1, horizontal);
    int cx = 0;
    int cy = 0;
    // The result can be ignored: a failure leaves both values 0, and the box then holds just the
    // decoration.
    gdi.GetExtent(cx, cy);
    // Advance and height are the box's horizontal and vertical sides, so vertical text swaps the
    // extents: 12 along the line and 24 across give advance 24 and height 12.
    m.advance = horizontal ? cx : cy;
    m.height = horizontal ? cy : cx;
    platform::FontMetrics metrics;
    if (gdi.GetMetrics(metrics) == 0) {
      m.ascent = metrics.ascent;
      m.descent = metrics.descent;
    }
  }
  // A 10 x 16 character with shadow and rim gets a 13 x 19 box and the origin (1, 1).
  std::int64_t boxWidth = m.advance;
  std::int64_t boxHeight = m.height;
  if (decorated) {
    if (IsColorPresent(style.shadow)) {
      ++boxWidth;
      ++boxHeight;
    }
    if (IsColorPresent(style.rim)) {
      m.originX = 1;
      m.originY = 1;
      boxWidth += 2;
      boxHeight += 2;
    }
  }
  m.boxWidth = ClampToInt32(boxWidth);
  m.boxHeight = ClampToInt32(boxHeight);
  return m;
}

// Adds the characters up along the text direction and keeps the largest extent across it. The
// decoration's room is counted for each character, as each is drawn in its own box. An empty text
// gives 0 x 0.
void CGlyphRasterizer::MeasureText(const CFontStyle& style, bool horizontal, const std::string& text, int& width,
                                   int& height) {
  std::int64_t along = 0;
  std::int64_t across = 0;
  const int room = DecorationRoom(style);
  const auto add = [&](std::int64_t w, std::int64_t h) {
    along += w;
    across = std::max(across, h);
  };
  if (CFontEntry* entry = RasterEntry(style)) {
    for (int pos = 0; pos < static_cast<int>(text.size());) {
      std::uint16_t code = 0;
      pos = ReadCharCode(text, pos, code);
      if (CCharImage* image = UsableImage(*entry, code)) {
        const ImageSize size = SizeOfImage(*image, style.size);
        const int extra = image->decorate ? room : 0;
        add(static_cast<std::int64_t>(size.width) + extra, static_cast<std::int64_t>(size.height) + extra);
        continue;
      }
      int advance = 0;
      int ascent = 0;
      int descent = 0;
      MeasureRaster(style, code, horizontal, advance, ascent, descent);
      add(static_cast<std::int64_t>(advance) + room, static_cast<std::int64_t>(style.size) + room);
    }
  } else {
    CGdiText gdi(version_);
    gdi.height = style.size;
    gdi.lineHeight = style.size;
    gdi.textColor = 0;
    gdi.SetFace(style.face);
    gdi.weight = style.bold ? 700 : 400;
    for (int pos = 0; pos < static_cast<int>(text.size());) {
      // Room for a double-byte character and its terminator.
      char character[3];
      pos = ReadChar(text, pos, character);
      gdi.text = character;
      int w = 0;
      int h = 0;
      gdi.GetExtent(w, h);
      add(static_cast<std::int64_t>(w) + room, static_cast<std::int64_t>(h) + room);
    }
  }
  // The running direction is the width of horizontal text and the height of vertical text.
  width = ClampToInt32(horizontal ? along : across);
  height = ClampToInt32(horizontal ? across : along);
}

// The style must name a Custom font, since the entry is dereferenced unchecked. Returns whether
// rim and shadow may be added: an image's own flag, or true for a glyph.
bool CGlyphRasterizer::DrawRaster(CPixelBuffer& target, std::uint16_t code, int x, int y, const CRect& cell,
                                  const CFontStyle& style, bool horizontal) {
  CFontEntry& entry = *RasterEntry(style);
  if (CCharImage* image = UsableImage(entry, code)) {
    const CPixelBuffer& picture = *image->GetImage();
    if (image->scale) {
      // Keeps the picture's proportions, as SizeOfImage does, but without rounding to whole
      // pixels.
      const double width = static_cast<double>(style.size) * picture.GetWidth() / picture.GetHeight();
      const CRectF box{static_cast<double>(x), static_cast<double>(y), x + width, static_cast<double>(y) + style.size};
      StretchBlitBilinear(target, &box, picture, nullptr, nullptr);
    } else {
      BlitCopy(picture, nullptr, target, x, y, nullptr);
    }
    if (image->tint) {
      // Recolours the whole cell, not just the picture's area; the alpha left in place still
      // carries the shape.
      FillRectKeepAlpha(&cell, style.color, target);
    }
    return image->decorate;
  }
  if (UsesCache()) {
    const CPixelBuffer& glyph =
        GetGlyphCache().GetGlyphImage(style.face, horizontal, style.size, style.color, code, version_);
    // The cache returns a picture without pixels for a glyph that has no area.
    if (glyph.GetPixels() != nullptr) {
      BlitCopy(glyph, nullptr, target, x, y, nullptr);
    }
  } else {
    DrawRasterGlyph(style.face, target, x, y, style.color, style.size, code);
  }
  return true;
}

void CGlyphRasterizer::DrawGlyphX1(CPixelBuffer& target, const std::string& character, const CRect& cell,
                                   const CFontStyle& style, bool horizontal) {
  DrawGlyph(1, target, character, cell, style, horizontal);
}

void CGlyphRasterizer::DrawGlyphX2(CPixelBuffer& target, const std::string& character, const CRect& cell,
                                   const CFontStyle& style, bool horizontal) {
  DrawGlyph(2, target, character, cell, style, horizontal);
}

void CGlyphRasterizer::DrawGlyphX4(CPixelBuffer& target, const std::string& character, const CRect& cell,
                                   const CFontStyle& style, bool horizontal) {
  DrawGlyph(4, target, character, cell, style, horizontal);
}

void CGlyphRasterizer::DrawGlyph(int level, CPixelBuffer& target, const std::string& character, const CRect& cell,
                                 const CFontStyle& style, bool horizontal) {
  if (cell.IsEmpty()) {
    return;
  }
  if (RasterEntry(style) != nullptr) {
    if (level == 1) {
      // Level 1 draws no rim or shadow on either route, so the returned flag is of no use here.
      DrawRaster(target, CodeOf(character), cell.left, cell.top, cell, style, horizontal);
    } else {
      // Raster fonts make no difference between levels 2 and 4.
      DrawRasterDecorated(target, character, cell, style, horizontal);
    }
  } else if (level == 1) {
    DrawGdiX1(target, character, cell, style, horizontal);
  } else if (level == 2) {
    DrawGdiX2(target, character, cell, style, horizontal);
  } else {
    DrawGdiX4(target, character, cell, style, horizontal);
  }
}

// Draws the character into the target, copies the finished cell, and stamps that copy at small
// offsets in the rim and shadow colours.
void CGlyphRasterizer::DrawRasterDecorated(CPixelBuffer& target, const std::string& character, const CRect& cell,
                                           const CFontStyle& style, bool horizontal) {
  const bool rim = IsColorPresent(style.rim);
  const bool shadow = IsColorPresent(style.shadow);
  CRect inside;
  const bool visible = CRect::Intersect(cell, target.GetBounds(), inside);
  if ((rim || shadow) && visible) {
    // Replaces what the cell held by the text colour with alpha 0, so the copy taken below
    // contains the new character alone.
    FillRectUnclipped(&inside, style.color & kGlyphRasterizerRgbMask, target);
  }
  // Leaves the first row and column free for the rim, matching the origin that MeasureChar
  // reports.
  const int r = rim ? 1 : 0;
  const bool decorate = DrawRaster(target, CodeOf(character), cell.left + r, cell.top + r, cell, style, horizontal);
  if (!(rim || shadow) || !decorate || !visible) {
    return;
  }
  CPixelBuffer glyph;
  if (!MakeCanvas(glyph, cell, 1)) {
    return;
  }
  // Must come before the first stamp; a later copy would include the rim, and the shadow would be
  // stamped from that.
  BlitCopy(target, &cell, glyph, 0, 0, nullptr);
  const auto stamp = [&](std::uint32_t colour, std::initializer_list<std::pair<int, int>> offsets) {
    for (const auto& [dx, dy] : offsets) {
      // Clipped to the visible part of the cell, so that shifted copies do not reach neighbouring
      // characters.
      DrawMaskColored(target, cell.left + dx, cell.top + dy, glyph, colour, &inside);
    }
  };
  if (rim) {
    stamp(style.rim, {{0, -1}, {0, 1}, {-1, 0}, {1, 0}});
  }
  if (shadow) {
    if (rim) {
      // The four rim offsets moved by (1, 1), for example (0, -1) to (1, 0): the shadow of the
      // rimmed shape.
      stamp(style.shadow, {{1, 0}, {1, 2}, {0, 1}, {2, 1}});
    } else {
      stamp(style.shadow, {{1, 1}});
    }
  }
}

// Draws the text in grey on a black canvas and turns the grey level into the target's alpha. The
// visible cell is overwritten, not blended, and the style's rim and shadow are not used.
void CGlyphRasterizer::DrawGdiX1(CPixelBuffer& target, const std::string& character, const CRect& cell,
                                 const CFontStyle& style, bool horizontal) {
  CPixelBuffer canvas;
  CRect inside;
  if (!CRect::Intersect(cell, target.GetBounds(), inside) || !MakeCanvas(canvas, cell, 1)) {
    return;
  }
  CGdiText gdi(version_);
  const CGdiText::AppliedStyle applied = gdi.ApplyStyle(style, character, 1, horizontal);
  const std::uint32_t alpha = style.color >> 24;
  // Spreads the alpha over all three channels: 0x80 becomes 0x808080, so any one channel gives it
  // back.
  gdi.textColor = alpha * 0x010101u;
  gdi.backColor = 0;
  gdi.Draw(canvas, applied.x, applied.y);
  const std::uint32_t rgb = style.color & kGlyphRasterizerRgbMask;
  for (int y = inside.top; y < inside.bottom; ++y) {
    const std::uint32_t* in = canvas.Row(y - cell.top);
    std::uint32_t* out = target.Row(y);
    for (int x = inside.left; x < inside.right; ++x) {
      // The canvas starts at the cell's corner, even when that lies outside the target: with
      // cell.left = -5, target column 0 reads canvas column 5.
      out[x] = (in[x - cell.left] & 0xFFu) << 24 | rgb;
    }
  }
}

// Uses one mask of twice the cell's size for all passes. The mask is not cleared between them, so
// the rim and shadow passes add to what is already there; each pass has to be reduced into the
// target before the next one draws.
void CGlyphRasterizer::DrawGdiX2(CPixelBuffer& target, const std::string& character, const CRect& cell,
                                 const CFontStyle& style, bool horizontal) {
  CPixelBuffer mask;
  if (!MakeCanvas(mask, cell, 2)) {
    return;
  }
  CGdiText gdi(version_);
  const CGdiText::AppliedStyle applied = gdi.ApplyStyle(style, character, 2, horizontal);
  const int ox = applied.x;
  const int oy = applied.y;
  const bool rim = IsColorPresent(style.rim);
  const int r = rim ? 1 : 0;
  if (IsColorPresent(style.color)) {
    gdi.textColor = MaskColorRef(style.color);
    // Two mask pixels are one target pixel, the rim's width.
    gdi.Draw(mask, ox + 2 * r, oy + 2 * r);
    if (style.size <= 16 && IsMinchoFace(style.face)) {
      DownsampleMask2xBright(style.color, &cell, target, mask);
    } else {
      DownsampleMask2xRect(style.color, &cell, target, mask);
    }
  }
  if (rim) {
    gdi.textColor = MaskColorRef(style.rim);
    // One target pixel to the left, right, top and bottom of the text position (2, 2).
    for (const auto& [dx, dy] : {std::pair{0, 2}, {4, 2}, {2, 0}, {2, 4}}) {
      gdi.Draw(mask, ox + dx, oy + dy);
    }
    BlendMask2xUnder(target, mask, style.rim, &cell);
  }
  if (IsColorPresent(style.shadow)) {
    // The shadow falls one target pixel beyond the text, which a rim has already moved by one:
    // mask offset 2 without a rim, 4 with it.
    const int s = rim ? 2 : 1;
    gdi.textColor = MaskColorRef(style.shadow);
    gdi.Draw(mask, ox + 2 * s, oy + 2 * s);
    BlendMask2xUnder(target, mask, style.shadow, &cell);
  }
}

// Reduces the text itself from four times the size but builds rim and shadow at twice the size,
// reusing the same canvas and font parameters.
void CGlyphRasterizer::DrawGdiX4(CPixelBuffer& target, const std::string& character, const CRect& cell,
                                 const CFontStyle& style, bool horizontal) {
  CPixelBuffer mask;
  if (!MakeCanvas(mask, cell, 4)) {
    return;
  }
  CGdiText gdi(version_);
  const CGdiText::AppliedStyle applied = gdi.ApplyStyle(style, character, 4, horizontal);
  const bool rim = IsColorPresent(style.rim);
  const bool shadow = IsColorPresent(style.shadow);
  const int r = rim ? 1 : 0;
  if (IsColorPresent(style.color)) {
    gdi.textColor = MaskColorRef(style.color);
    gdi.Draw(mask, applied.x + 4 * r, applied.y + 4 * r);
    // Uses the bold that ApplyStyle settled on, because the face "C" can force it where the style
    // does not ask for it.
    if (applied.bold) {
      DownsampleMask4xWide(style.color, &cell, target, mask);
    } else if (style.size <= 16 && IsMinchoFace(gdi.GetFace())) {
      // Tests the resolved face, so a font list name that stands for this face counts as well.
      DownsampleMask4xBright(style.color, &cell, target, mask);
    } else {
      DownsampleMask4x(style.color, &cell, target, mask);
    }
  }
  if (!rim && !shadow) {
    return;
  }
  // Rim and shadow are built at twice the size in the top-left quarter of the canvas.
  const int size2 = ClampToInt32(static_cast<std::int64_t>(style.size) * 2);
  // Only the heights change; face, weight and escapement from ApplyStyle remain in force.
  gdi.height = size2;
  gdi.lineHeight = size2;
  // The applied origin belongs to the fourfold size and cannot be reused: for vertical text of
  // size 24 it is 96, while here 48 is needed.
  const int ox = horizontal ? 0 : size2;
  const int oy = 0;
  const CRect quarter{0, 0, mask.GetWidth() / 2, mask.GetHeight() / 2};
  if (rim) {
    // The quarter still holds part of the fourfold text, which would otherwise show up in the rim.
    FillRectUnclipped(&quarter, 0, mask);
    gdi.textColor = MaskColorRef(style.rim);
    // Eight positions around (2, 2): two mask pixels along the axes and one on each diagonal,
    // which rounds the rim.
    for (const auto& [dx, dy] : {std::pair{0, 2}, {4, 2}, {2, 0}, {2, 4}, {1, 1}, {3, 1}, {3, 3}, {1, 3}}) {
      gdi.Draw(mask, ox + dx, oy + dy);
    }
    BlendMask2xUnder(target, mask, style.rim, &cell);
  }
  if (shadow) {
    // Removes the rim, so that the shadow's mask holds just the shifted text.
    FillRectUnclipped(&quarter, 0, mask);
    // As at level 2, one target pixel beyond the text: mask offset 2, or 4 when a rim has moved
    // the text.
    const int s = rim ? 2 : 1;
    gdi.textColor = MaskColorRef(style.shadow);
    gdi.Draw(mask, ox + 2 * s, oy + 2 * s);
    BlendMask2xUnder(target, mask, style.shadow, &cell);
  }
}
