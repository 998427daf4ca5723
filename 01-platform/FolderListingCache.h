#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// Listings of host folders for the case-insensitive name lookup of FileSystem.cpp. A listing is kept until the
// program changes the folder (Forget) or the folder's change time or identity moves on.
class FolderListingCache {
 public:
  static FolderListingCache& Instance();

  // Sorted names of the folder ("." and ".." excluded); nothing when it cannot be listed.
  std::optional<std::vector<std::string>> List(const std::string& hostFolder);
  // The exact name when present, else the first name in byte order equal to it ignoring A-Z case.
  std::optional<std::string> FindIgnoringCase(const std::string& hostFolder, const std::string& name);
  void Forget(const std::string& hostFolder);
  void Clear();

 private:
  struct Listing {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t changeSeconds = 0;
    std::int64_t changeNanoseconds = 0;
    std::vector<std::string> names;
  };

  // Fresh listing of the folder, read again when stale; null when it cannot be listed. Called with the lock held.
  const Listing* Fetch(const std::string& hostFolder);

  std::mutex mutex_;
  std::map<std::string, Listing> listings_;
};

}  // namespace platform
