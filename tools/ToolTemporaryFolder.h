#pragma once

#include <filesystem>
#include <random>
#include <string>

// A folder of its own below the system's temporary folder ("<prefix>-<number>"), removed with the object. The path
// is empty when no folder could be made.
class CToolTemporaryFolder {
 public:
  explicit CToolTemporaryFolder(const std::string& prefix) {
    std::random_device random;
    std::error_code error;
    const std::filesystem::path base = std::filesystem::temp_directory_path(error);
    for (int attempt = 0; !error && attempt < 100 && path_.empty(); ++attempt) {
      const std::filesystem::path candidate = base / (prefix + "-" + std::to_string(random()));
      if (std::filesystem::create_directory(candidate, error)) {
        path_ = candidate;
      }
    }
  }
  ~CToolTemporaryFolder() {
    std::error_code error;
    if (!path_.empty()) {
      std::filesystem::remove_all(path_, error);
    }
  }
  CToolTemporaryFolder(const CToolTemporaryFolder&) = delete;
  CToolTemporaryFolder& operator=(const CToolTemporaryFolder&) = delete;

  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};
