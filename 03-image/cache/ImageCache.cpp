/*
 * Keeps decoded pictures in two linked structures: a list that owns the entries in eviction order,
 * and a map from file name to list positions, one for each tint. A load looks in the map first and
 * otherwise inserts an entry, then decodes the file or tints a copy of the untinted picture.
 * Releases lower the count and may evict, and evictions of single entries go through Evict, which
 * keeps list, map and byte total in step.
 */
#include "03-image/cache/ImageCache.h"

#include <algorithm>
#include <iterator>

#include "01-platform/SystemMemory.h"
#include "02-base/path/CPath.h"
#include "02-base/startup/CGlobalSlot.h"
#include "03-image/blend/BlendMode.h"
#include "03-image/core/PixelBuffer.h"
#include "03-image/core/Transform2D.h"
#include "03-image/draw/FillRectTransformed.h"

namespace {

constexpr std::int64_t kReservedMemory = std::int64_t{64} << 20;
constexpr std::int64_t kLargestBudget = std::int64_t{32} << 20;
constexpr int kDrawKindThroughLoops = 2;

// The early return keeps the unsigned subtraction from wrapping. A machine with 80 MiB gets 16
// MiB, and from 96 MiB upward the cap of 32 MiB applies.
std::int64_t BudgetFor(std::uint64_t physicalMemory) {
  if (physicalMemory < static_cast<std::uint64_t>(kReservedMemory)) {
    return 0;
  }
  return static_cast<std::int64_t>(
      std::min<std::uint64_t>(physicalMemory - kReservedMemory, static_cast<std::uint64_t>(kLargestBudget)));
}

// A tint that changes nothing is no tint.
std::optional<CImageTint> Normalise(const CImageTint* tint) {
  // Null and ineffective tints share one key, so they find the same entry instead of storing a
  // second copy.
  if (tint == nullptr || !IsTintEffective(*tint)) {
    return std::nullopt;
  }
  return *tint;
}

std::int64_t PixelBytes(const CPixelBuffer& image) { return std::int64_t{image.GetWidth()} * image.GetHeight() * 4; }

}  // namespace

bool IsTintEffective(const CImageTint& tint) { return IsBlendColorEffective(tint.mode, tint.colour); }

void ApplyTint(const CImageTint& tint, CPixelBuffer& picture) {
  const CTransform2D identity;
  FillRectTransformed(picture, identity, tint.colour, picture.GetWidth(), picture.GetHeight(), tint.mode,
                      kDrawKindThroughLoops, nullptr);
}

CImageCache::CImageCache() : budget_(BudgetFor(platform::TotalPhysicalMemoryBytes())) {}

CImageCache::~CImageCache() { Clear(); }

CImageCache::EntryPosition* CImageCache::Find(const std::string& name, const std::optional<CImageTint>& tint) {
  const auto list = names_.find(name);
  if (list == names_.end()) {
    return nullptr;
  }
  // The result points into the name's vector, so adding or evicting a variant of that name can
  // invalidate it.
  for (EntryPosition& entry : list->second) {
    if (entry->tint == tint) {
      return &entry;
    }
  }
  return nullptr;
}

CPixelBuffer* CImageCache::Load(const CPath& path, const CImageTint* tint, bool keep, int priority) {
  const std::optional<CImageTint> key = Normalise(tint);
  const std::string& name = path.GetLowerPath();
  if (EntryPosition* hit = Find(name, key)) {
    EntryPosition entry = *hit;
    ++entry->references;
    entry->keep = entry->keep || keep;
    // Splicing relinks the node without moving it, so the positions in names_ and the image
    // pointers handed out stay valid. The priority argument plays no part on a hit.
    order_.splice(order_.end(), order_, entry);
    return entry->image.get();
  }

  // Equal priorities queue behind each other: with 1, 1, 3 in the list, a new 2 lands before the
  // 3.
  const auto before = std::find_if(order_.begin(), order_.end(),
                                   [priority](const CImageCacheEntry& other) { return other.priority > priority; });
  const EntryPosition entry = order_.emplace(before);
  entry->name = name;
  entry->keep = keep;
  entry->priority = priority;
  entry->tint = key;
  entry->image = std::make_unique<CPixelBuffer>();
  names_[name].push_back(entry);

  bool loaded = false;
  if (key) {
    // The recursion is one level deep, because a null tint takes the file branch. It cannot find
    // the unfinished entry, whose key holds a tint.
    if (CPixelBuffer* base = Load(path, nullptr, keep, priority)) {
      if (CPixelBuffer::Clone(*base, *entry->image) == CPixelBuffer::kCreateOk) {
        ApplyTint(*key, *entry->image);
        loaded = true;
      }
      // The variant holds no reference on the untinted picture.
      Release(base);
    }
  } else {
    loaded = CPixelBuffer::LoadFile(path, *entry->image) == 0;
  }
  if (!loaded) {
    Evict(entry);
    return nullptr;
  }
  entry->size = PixelBytes(*entry->image);
  used_ += entry->size;
  return entry->image.get();
}

void CImageCache::Release(const CPixelBuffer* image) {
  if (image == nullptr) {
    return;
  }
  const auto entry =
      std::find_if(order_.begin(), order_.end(), [image](const CImageCacheEntry& e) { return e.image.get() == image; });
  if (entry != order_.end()) {
    ReleaseEntry(entry);
  }
}

void CImageCache::ReleaseByName(const CPath& path, const CImageTint* tint) {
  if (EntryPosition* entry = Find(path.GetLowerPath(), Normalise(tint))) {
    ReleaseEntry(*entry);
  }
}

bool CImageCache::Contains(const CPath& path, const CImageTint* tint) const {
  const auto list = names_.find(path.GetLowerPath());
  if (list == names_.end()) {
    return false;
  }
  const std::optional<CImageTint> key = Normalise(tint);
  return std::any_of(list->second.begin(), list->second.end(),
                     [&key](const EntryPosition& entry) { return entry->tint == key; });
}

void CImageCache::ReleaseEntry(EntryPosition entry) {
  --entry->references;
  // With a budget of 0 the second test holds for kept pictures too, so nothing outlives its last
  // reference.
  if (entry->references <= 0 && (!entry->keep || used_ >= budget_)) {
    Evict(entry);
  }
}

void CImageCache::Evict(EntryPosition entry) {
  used_ -= entry->size;
  const auto list = names_.find(entry->name);
  if (list != names_.end()) {
    // The map position must go before the list node, since erasing the node destroys the name and
    // invalidates the iterator compared here. Taking entry by value matters because ReleaseByName
    // passes one stored in this very vector.
    std::erase(list->second, entry);
    if (list->second.empty()) {
      names_.erase(list);
    }
  }
  order_.erase(entry);
}

void CImageCache::Trim() {
  if (used_ < budget_) {
    return;
  }
  std::int64_t remaining = used_;
  for (auto entry = order_.begin(); entry != order_.end();) {
    const auto next = std::next(entry);
    // Eviction stops once use is below the budget. With budget 32, use 40 and released pictures of
    // 4, 6 and 5, the first two go (36, then 30) and the third stays.
    if (entry->references <= 0 && remaining >= budget_) {
      remaining -= entry->size;
      Evict(entry);
    }
    entry = next;
  }
}

void CImageCache::PurgeUnreferenced() {
  for (auto entry = order_.begin(); entry != order_.end();) {
    // The successor is taken first because Evict invalidates entry.
    const auto next = std::next(entry);
    if (entry->references <= 0) {
      Evict(entry);
    }
    entry = next;
  }
}

// Reference counts are ignored, so no picture handed out earlier may be used after this.
void CImageCache::Clear() {
  names_.clear();
  order_.clear();
  used_ = 0;
}

namespace {

constinit CGlobalSlot<CImageCache> gImageCache;

}  // namespace

constinit const CGlobalInit kImageCacheGlobal = GlobalSlotInit<gImageCache>("image cache");

CImageCache& GetImageCache() { return gImageCache.Get(); }
