#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>

#include "01-platform/FileSystem.h"

// A fresh folder under the system's temporary folder, removed with everything in it at the end of the test.
// Engine() gives its engine form ("Z:\tmp\...\", Shift-JIS, ending in '\').
class TempFolder {
 public:
  TempFolder() {
    static std::atomic<int> counter{0};
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // A parameterised test's name holds a '/' ("Case/param"): one folder, not a folder in a folder that stays behind.
    std::string name = test != nullptr ? test->name() : "t";
    std::replace(name.begin(), name.end(), '/', '_');
    host_ = std::filesystem::temp_directory_path() /
            ("mq-" + std::to_string(getpid()) + "-" + std::to_string(counter++) + "-" + name);
    std::filesystem::remove_all(host_);
    std::filesystem::create_directories(host_);
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::permissions(host_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(host_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Host() const { return host_; }
  std::string Engine() const { return platform::ToEnginePath(host_.string()).value() + "\\"; }

  // Writes a file below the folder (relative host path, UTF-8), making its folders.
  void Write(const std::string& relative, const std::string& bytes) const {
    const std::filesystem::path file = host_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
  }

  std::string Read(const std::string& relative) const {
    std::ifstream in(host_ / relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

 private:
  std::filesystem::path host_;
};
