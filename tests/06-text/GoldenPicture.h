#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "03-image/codecs/PngCodec.h"
#include "03-image/core/PixelBuffer.h"
#include "tests/support/TestSourceDir.h"
#include "tests/support/UpdateRequested.h"

// Compares the colours of a drawn picture with a golden PNG, which was written by the test itself
// (MQ_UPDATE_GOLDEN=1) and reviewed by eye. The picture is drawn on an opaque background: alpha takes no part.
inline void ExpectGoldenPictureAt(const CPixelBuffer& picture, const std::filesystem::path& golden,
                                  const std::string& name) {
  CPixelBuffer opaque;
  ASSERT_EQ(CPixelBuffer::Clone(picture, opaque), 0);
  opaque.SetHasAlpha(false);
  if (UpdateRequested("MQ_UPDATE_GOLDEN")) {
    std::vector<std::uint8_t> bytes;
    ASSERT_EQ(EncodePng(opaque, bytes), kPngWriteOk);
    std::filesystem::create_directories(golden.parent_path());
    std::ofstream(golden, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  std::ifstream file(golden, std::ios::binary);
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  CPixelBuffer expected;
  ASSERT_EQ(DecodePng(bytes, expected), kPngOk) << golden;
  ASSERT_EQ(expected.GetWidth(), picture.GetWidth()) << name;
  ASSERT_EQ(expected.GetHeight(), picture.GetHeight()) << name;
  int differing = 0;
  std::string first;
  for (int y = 0; y < picture.GetHeight(); ++y) {
    for (int x = 0; x < picture.GetWidth(); ++x) {
      const std::uint32_t got = picture.Row(y)[x] & 0xFFFFFFu;
      const std::uint32_t want = expected.Row(y)[x] & 0xFFFFFFu;
      if (got != want) {
        if (differing++ == 0) {
          first = "(" + std::to_string(x) + "," + std::to_string(y) + ")";
        }
      }
    }
  }
  EXPECT_EQ(differing, 0) << name << ": pixels differ from the golden picture, the first at " << first;
}

// The golden of the text tests, tests/06-text/golden/<name>.png.
inline void ExpectGoldenPicture(const CPixelBuffer& picture, const std::string& name) {
  ExpectGoldenPictureAt(picture, TestSourceDir() / "06-text" / "golden" / (name + ".png"), name);
}
