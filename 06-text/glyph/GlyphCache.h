#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "02-base/startup/CGlobalInit.h"
#include "03-image/core/PixelBuffer.h"

// A measured glyph and, once drawn, its picture: advance x size pixels drawn at the 4x level.
struct CGlyphCacheEntry {
  std::int32_t advance = 0;
  std::int32_t ascent = 0;
  std::int32_t descent = 0;
  std::unique_ptr<CPixelBuffer> image;
};

// Glyphs by face, orientation, size, colour and character code, kept until the end of the run. The script version
// of a request only serves the measuring and drawing on a miss: the first request decides the entry.
class CGlyphCache {
 public:
  CGlyphCache() = default;
  virtual ~CGlyphCache() { Clear(); }
  CGlyphCache(const CGlyphCache&) = delete;
  CGlyphCache& operator=(const CGlyphCache&) = delete;

  // The entry, measured (with the default style of the face, size and colour) on a miss.
  CGlyphCacheEntry& Find(const std::string& face, bool horizontal, std::int32_t size, std::uint32_t colour,
                         std::uint16_t code, std::int32_t version);
  // The entry's picture, drawn on the first request; a picture without pixels when the glyph has no area.
  const CPixelBuffer& GetGlyphImage(const std::string& face, bool horizontal, std::int32_t size, std::uint32_t colour,
                                    std::uint16_t code, std::int32_t version);
  void Clear() { entries_.clear(); }
  std::size_t GetEntryCount() const { return entries_.size(); }

 private:
  using Key = std::tuple<std::string, bool, std::int32_t, std::uint32_t, std::uint16_t>;
  std::map<Key, CGlyphCacheEntry> entries_;
};

CGlyphCache& GetGlyphCache();
// Its start-up row (the program's table constructs it before main and destroys it at exit).
extern const CGlobalInit kGlyphCacheGlobal;
