/*
 * Measures and draws single glyphs once and returns the stored results to later requests with the
 * same key. Find creates an entry with its measures, and GetGlyphImage builds on Find and adds the
 * picture when it is first wanted. Both work through a rasterizer that does not use the cache,
 * since it would otherwise call back into Find for the entry being made.
 */
#include "06-text/glyph/GlyphCache.h"

#include "02-base/startup/CGlobalSlot.h"
#include "02-base/text/SjisString.h"
#include "06-text/glyph/GlyphRasterizer.h"
#include "06-text/style/FontStyle.h"

namespace {

// Sets just the style fields that are part of the key, so bold, rim or shadow of a caller's style
// cannot leak into a shared entry.
CFontStyle KeyStyle(const std::string& face, std::int32_t size, std::uint32_t colour) {
  CFontStyle style;
  style.face = face;
  style.size = size;
  style.color = colour;
  return style;
}

}  // namespace

CGlyphCacheEntry& CGlyphCache::Find(const std::string& face, bool horizontal, std::int32_t size, std::uint32_t colour,
                                    std::uint16_t code, std::int32_t version) {
  Key key{face, horizontal, size, colour, code};
  const auto found = entries_.find(key);
  if (found != entries_.end()) {
    return found->second;
  }
  CGlyphRasterizer rasterizer(version, false);
  const GlyphMeasure measure = rasterizer.MeasureChar(KeyStyle(face, size, colour), CharCodeToString(code), horizontal);
  CGlyphCacheEntry entry;
  entry.advance = measure.advance;
  entry.ascent = measure.ascent;
  entry.descent = measure.descent;
  // References into a std::map survive later insertions, so the result stays valid until Clear.
  return entries_.emplace(std::move(key), std::move(entry)).first->second;
}

const CPixelBuffer& CGlyphCache::GetGlyphImage(const std::string& face, bool horizontal, std::int32_t size,
                                               std::uint32_t colour, std::uint16_t code, std::int32_t version) {
  CGlyphCacheEntry& entry = Find(face, horizontal, size, colour, code, version);
  if (entry.image == nullptr) {
    // Stored before the size check: a glyph without area keeps its empty picture and is not tried
    // again.
    entry.image = std::make_unique<CPixelBuffer>();
    if (CPixelBuffer::IsAllowedSize(entry.advance, size) &&
        entry.image->CreateFilled(entry.advance, size, 0) == CPixelBuffer::kCreateOk) {
      entry.image->SetHasAlpha(true);
      CGlyphRasterizer rasterizer(version, false);
      rasterizer.DrawGlyphX4(*entry.image, CharCodeToString(code), CRect{0, 0, entry.advance, size},
                             KeyStyle(face, size, colour), horizontal);
    }
  }
  return *entry.image;
}

namespace {

constinit CGlobalSlot<CGlyphCache> gGlyphCache;

}  // namespace

constinit const CGlobalInit kGlyphCacheGlobal = GlobalSlotInit<gGlyphCache>("glyph cache");

CGlyphCache& GetGlyphCache() { return gGlyphCache.Get(); }
