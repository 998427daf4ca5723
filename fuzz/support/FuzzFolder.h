#pragma once

// A folder of its own under the system's temporary folder for a fuzz target whose reader takes its input from a
// file: made once per run, removed when the run ends.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>

#include "01-platform/FileSystem.h"
#include "02-base/path/CPath.h"

class CFuzzFolder {
 public:
  explicit CFuzzFolder(const std::string& target)
      : host_(std::filesystem::temp_directory_path() /
              ("mq-fuzz-" + target + "-" + std::to_string(std::random_device()()))) {
    std::filesystem::create_directories(host_);
  }
  ~CFuzzFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(host_, ignored);
  }
  CFuzzFolder(const CFuzzFolder&) = delete;
  CFuzzFolder& operator=(const CFuzzFolder&) = delete;

  const std::filesystem::path& Host() const { return host_; }

  // The folder as the engine names it. A temporary folder the engine cannot name would leave the target reading
  // nothing while its corpus run passes: that stops the run instead.
  std::string Engine() const {
    const std::optional<std::string> engine = platform::ToEnginePath(host_.string());
    if (!engine) {
      __builtin_trap();
    }
    return *engine;
  }

  // The file of that name in the folder, as the engine names it.
  CPath EnginePath(const std::string& name) const { return CPath(Engine() + "\\" + name); }

  // The input as the file of that name in the folder, replacing the previous one.
  void Write(const std::string& name, const std::uint8_t* data, std::size_t size) const {
    std::ofstream(host_ / name, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }

 private:
  std::filesystem::path host_;
};
