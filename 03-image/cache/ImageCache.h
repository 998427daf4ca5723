#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "02-base/startup/CGlobalInit.h"

class CPath;
class CPixelBuffer;

// A colour laid over a picture in a blend mode (1..28). A tint that cannot change anything (a transparent colour,
// or the mode's neutral colour) counts as no tint.
struct CImageTint {
  int mode = 0;
  std::uint32_t colour = 0;

  friend bool operator==(const CImageTint&, const CImageTint&) = default;
};

// Whether the tint can change a picture: a colour that is neither transparent nor neutral for its mode.
bool IsTintEffective(const CImageTint& tint);
// Lays the tint over every pixel of the picture, as the cache makes its tinted variants.
void ApplyTint(const CImageTint& tint, CPixelBuffer& picture);

// One cached variant of a picture file: the untinted picture or one tint of it.
struct CImageCacheEntry {
  std::string name;  // the file's lower-case full path
  bool keep = false;
  int priority = 0;
  std::optional<CImageTint> tint;
  int references = 1;
  std::unique_ptr<CPixelBuffer> image;
  std::int64_t size = 0;  // bytes of pixels counted in the cache's use, once loaded
};

// The one store of decoded pictures. Each file (and each tint of it) is decoded once and handed out as a shared
// buffer with a reference count; released pictures stay while a memory budget allows, so the next request is free.
// The budget is fixed when the cache is made: the machine's physical memory less 64 MiB, at most 32 MiB, and 0 on a
// machine with 64 MiB or less. Released pictures leave in the eviction order: the front goes first; new entries
// stand before the first entry of a higher priority, and a hit moves its entry to the end.
//
// Main thread only. Pointers handed out stay valid while the caller holds its reference.
class CImageCache {
 public:
  CImageCache();
  ~CImageCache();
  CImageCache(const CImageCache&) = delete;
  CImageCache& operator=(const CImageCache&) = delete;

  // The picture of the file with the tint (null: none), with one more reference the caller gives back with Release
  // or ReleaseByName; null when the file cannot be read, leaving no entry behind. keep asks to keep the picture
  // cached after its last release while the budget allows. A tinted variant is derived from the untinted picture.
  CPixelBuffer* Load(const CPath& path, const CImageTint* tint, bool keep, int priority);
  // Gives back one reference of the entry holding image; an image the cache does not hold is ignored. At the last
  // reference the picture is evicted at once unless it is kept and the cache is under budget.
  void Release(const CPixelBuffer* image);
  // The same for the entry found by name and tint.
  void ReleaseByName(const CPath& path, const CImageTint* tint);
  // Whether an entry for the name and tint exists; no reference is added.
  bool Contains(const CPath& path, const CImageTint* tint) const;
  // Evicts released pictures from the front of the order while over budget, kept ones included.
  void Trim();
  // Evicts every released picture, kept or not.
  void PurgeUnreferenced();
  // Evicts everything.
  void Clear();

  std::int64_t GetBudget() const { return budget_; }
  std::int64_t GetUsed() const { return used_; }
  // The entries from the first to be evicted to the last.
  const std::list<CImageCacheEntry>& GetOrder() const { return order_; }

 private:
  using EntryPosition = std::list<CImageCacheEntry>::iterator;

  EntryPosition* Find(const std::string& name, const std::optional<CImageTint>& tint);
  void ReleaseEntry(EntryPosition entry);
  // Also drops the entry of a failed load, which counts no size yet.
  void Evict(EntryPosition entry);

  std::int64_t budget_ = 0;
  std::int64_t used_ = 0;
  std::map<std::string, std::vector<EntryPosition>> names_;
  std::list<CImageCacheEntry> order_;
};

// The program's cache, one of the start-up globals.
CImageCache& GetImageCache();
// Its start-up row (the program's table constructs it before main and destroys it at exit).
extern const CGlobalInit kImageCacheGlobal;
