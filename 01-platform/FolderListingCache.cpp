/*
 * Answers folder listings and case-insensitive name lookups from sorted name lists held in memory,
 * keyed by the host path string. List and FindIgnoringCase both go through Fetch, which stats the
 * folder each time and reads it again only when device, inode or modification time differ from the
 * stored ones. One mutex guards the map. Both lookups hold it until their result is copied out,
 * because the pointer from Fetch lasts only until its entry is replaced or erased.
 */
#include "01-platform/FolderListingCache.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

// Bounds the memory of the cache: a program that walks many folders starts over rather than growing without end.
constexpr std::size_t kMaxFolders = 1024;

// Folds A-Z only; every other byte, those of multi-byte UTF-8 characters included, must match
// exactly.
bool EqualsIgnoringAsciiCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i];
    char y = b[i];
    x = x >= 'A' && x <= 'Z' ? static_cast<char>(x - 'A' + 'a') : x;
    y = y >= 'A' && y <= 'Z' ? static_cast<char>(y - 'A' + 'a') : y;
    if (x != y) {
      return false;
    }
  }
  return true;
}

}  // namespace

FolderListingCache& FolderListingCache::Instance() {
  static FolderListingCache cache;
  return cache;
}

const FolderListingCache::Listing* FolderListingCache::Fetch(const std::string& hostFolder) {
  struct stat st;
  if (stat(hostFolder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    listings_.erase(hostFolder);
    return nullptr;
  }
  auto found = listings_.find(hostFolder);
  if (found != listings_.end() && found->second.device == st.st_dev && found->second.inode == st.st_ino &&
      found->second.changeSeconds == st.st_mtim.tv_sec && found->second.changeNanoseconds == st.st_mtim.tv_nsec) {
    return &found->second;
  }
  DIR* dir = opendir(hostFolder.c_str());
  if (dir == nullptr) {
    listings_.erase(hostFolder);
    return nullptr;
  }
  // The stamps come from the stat made before reading, so a change during the read shows up as a
  // newer time at the next Fetch instead of being taken as already seen.
  Listing listing;
  listing.device = st.st_dev;
  listing.inode = st.st_ino;
  listing.changeSeconds = st.st_mtim.tv_sec;
  listing.changeNanoseconds = st.st_mtim.tv_nsec;
  while (const dirent* entry = readdir(dir)) {
    if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
      listing.names.emplace_back(entry->d_name);
    }
  }
  closedir(dir);
  std::sort(listing.names.begin(), listing.names.end());
  // Refreshing a folder already held does not grow the map, so only a new folder arriving at 1024
  // entries empties it.
  if (found == listings_.end() && listings_.size() >= kMaxFolders) {
    listings_.clear();
  }
  Listing& slot = listings_[hostFolder];
  slot = std::move(listing);
  return &slot;
}

std::optional<std::vector<std::string>> FolderListingCache::List(const std::string& hostFolder) {
  std::lock_guard<std::mutex> lock(mutex_);
  const Listing* listing = Fetch(hostFolder);
  if (listing == nullptr) {
    return std::nullopt;
  }
  return listing->names;
}

std::optional<std::string> FolderListingCache::FindIgnoringCase(const std::string& hostFolder,
                                                                const std::string& name) {
  std::lock_guard<std::mutex> lock(mutex_);
  const Listing* listing = Fetch(hostFolder);
  if (listing == nullptr) {
    return std::nullopt;
  }
  // Relies on the sort in Fetch, which also makes the scan below meet "README" before "Readme".
  if (std::binary_search(listing->names.begin(), listing->names.end(), name)) {
    return name;
  }
  for (const std::string& candidate : listing->names) {
    if (EqualsIgnoringAsciiCase(candidate, name)) {
      return candidate;
    }
  }
  return std::nullopt;
}

void FolderListingCache::Forget(const std::string& hostFolder) {
  std::lock_guard<std::mutex> lock(mutex_);
  listings_.erase(hostFolder);
}

void FolderListingCache::Clear() {
  std::lock_guard<std::mutex> lock(mutex_);
  listings_.clear();
}

}  // namespace platform
