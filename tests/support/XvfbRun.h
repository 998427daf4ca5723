#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "01-platform/WindowSystem.h"
#include "03-image/codecs/ImageFormat.h"
#include "03-image/core/PixelBuffer.h"
#include "support/ChildProcess.h"
#include "support/TempFolder.h"

// Tests on a real desktop: the test program runs one of its tests again as a child under Xvfb, which finds the
// variable set and does the work.

// Runs the test (its full gtest name) as a child under xvfb-run with the variable set, on a screen of that size and
// depth; skips without xvfb-run.
inline void RunTestUnderXvfb(const std::string& test, const char* childVariable,
                             const std::string& screen = "1024x768x24") {
  if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "xvfb-run is not installed";
  }
  TempFolder temp;
  std::error_code error;
  const std::string self = std::filesystem::read_symlink("/proc/self/exe", error).string();
  // timeout ends the whole run, Xvfb included, should anything wait for ever.
  ChildProcess child(
      {"timeout", "-k", "5", "120", "xvfb-run", "-a", "-s", "-screen 0 " + screen, self, "--gtest_filter=" + test},
      {{childVariable, "1"}, {"ASAN_OPTIONS", "detect_leaks=0"}, {"NO_AT_BRIDGE", "1"}}, temp.Host() / "child.txt");
  ASSERT_TRUE(child.Started());
  const std::optional<int> result = child.Wait(std::chrono::seconds(150));
  EXPECT_EQ(result, 0) << ReadWhole(temp.Host() / "child.txt");
}

// A desktop test's body: run in the child under Xvfb (which finds the variable set), else the test starts that child.
inline void RunOnXvfb(const std::string& test, const char* childVariable, const std::function<void()>& child,
                      const std::string& screen = "1024x768x24") {
  if (std::getenv(childVariable) != nullptr) {
    child();
    return;
  }
  RunTestUnderXvfb(test, childVariable, screen);
}

// The desktop as a PNG next to the tests, for people to look at.
inline void SaveScreenshot(const platform::PresentedFrame& frame, const std::filesystem::path& png) {
  CPixelBuffer picture;
  if (picture.Create(frame.width, frame.height) == 0) {
    std::copy(frame.pixels.begin(), frame.pixels.end(), picture.GetPixels());
    std::vector<std::uint8_t> bytes;
    if (EncodeImage(ImageFormat::kPng, picture, bytes) == 0) {
      std::ofstream(png, std::ios::binary)
          .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
  }
}
