// Small damaged pictures whose headers claim huge sizes: a reader allocates in proportion to what the file can
// hold, so each fails at once (or loads small), while real pictures of those kinds keep loading. The files are run
// through imgtool under a ceiling on its memory too.
#include <gtest/gtest.h>
#include <zlib.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "03-image/codecs/BmpCodec.h"
#include "03-image/codecs/JpegCodec.h"
#include "03-image/codecs/PngCodec.h"
#include "03-image/core/PixelBuffer.h"
#include "ImageFixtures.h"
#include "support/ChildProcess.h"
#include "support/MemoryLimitedRun.h"
#include "support/TempFolder.h"

namespace {

// A run-length bitmap (8 or 4 bits) of the given size over the given runs.
Bytes RleBitmap(int width, int height, int bits, Bytes runs) {
  BmpLayout layout{.width = width,
                   .height = height,
                   .bitCount = static_cast<std::uint16_t>(bits),
                   .compression = bits == 8 ? 1u : 2u,
                   .colorsUsed = 16};
  for (std::uint32_t i = 0; i < 16; ++i) {
    layout.palette.push_back(0x00102030u * i);
  }
  layout.pixelData = std::move(runs);
  return BuildBmp(layout);
}

// A real run-length picture: every row painted by runs of 255 pixels and an end of line, the end of the bitmap.
Bytes PaintedRleBitmap(int width, int height) {
  Bytes runs;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; x += 255) {
      runs.push_back(static_cast<std::uint8_t>(std::min(255, width - x)));
      runs.push_back(static_cast<std::uint8_t>(y % 16));
    }
    runs.insert(runs.end(), {0, 0});
  }
  runs.insert(runs.end(), {0, 1});
  return RleBitmap(width, height, 8, runs);
}

// A 16 x 16 colour JPEG whose frame header is made to claim the given size: its data ends after the first rows.
Bytes JpegClaiming(int width, int height, bool progressive) {
  Bytes samples(16 * 16 * 3);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    samples[i] = static_cast<std::uint8_t>(i * 7);
  }
  Bytes file = BuildJpeg(16, 16, 3, samples, 75, progressive);
  const std::uint8_t frame = progressive ? 0xC2 : 0xC0;
  for (std::size_t at = 2; at + 9 < file.size(); ++at) {
    if (file[at] == 0xFF && file[at + 1] == frame) {
      file[at + 5] = static_cast<std::uint8_t>(height >> 8);
      file[at + 6] = static_cast<std::uint8_t>(height);
      file[at + 7] = static_cast<std::uint8_t>(width >> 8);
      file[at + 8] = static_cast<std::uint8_t>(width);
      return file;
    }
  }
  ADD_FAILURE() << "no frame header";
  return file;
}

// A 4 x 3 RGBA PNG whose header (its checksum made to match) claims the given size.
Bytes PngClaiming(std::uint32_t width, std::uint32_t height) {
  PngLayout layout{.width = 4, .height = 3, .colourType = 6, .bitDepth = 8};
  layout.samples.assign(4 * 3 * 4, 0x80);
  Bytes file = BuildPng(layout);
  for (int i = 0; i < 4; ++i) {
    file[16 + i] = static_cast<std::uint8_t>(width >> (24 - 8 * i));
    file[20 + i] = static_cast<std::uint8_t>(height >> (24 - 8 * i));
  }
  const auto crc = static_cast<std::uint32_t>(crc32(0, &file[12], 17));
  for (int i = 0; i < 4; ++i) {
    file[29 + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
  }
  return file;
}

struct PictureCase {
  std::string name;
  Bytes file;
  const char* extension;
  int width;  // 0: refused
  int height;
};

std::vector<PictureCase> Cases() {
  Bytes zeros(2048 * 2048, 0);
  return {
      {"rle8-claiming-16384-squared", RleBitmap(16384, 16384, 8, {2, 1, 0, 0}), "bmp", 0, 0},
      {"rle4-claiming-16384-squared", RleBitmap(16384, 16384, 4, {4, 0x12, 0, 1}), "bmp", 0, 0},
      {"rle8-claiming-5000-squared-left-blank", RleBitmap(5000, 5000, 8, {0, 1}), "bmp", 0, 0},
      // Small pictures may be mostly skipped; larger ones whose runs paint them load.
      {"rle8-2048-squared-left-blank", RleBitmap(2048, 2048, 8, {0, 1}), "bmp", 2048, 2048},
      {"rle8-painted-4096-by-1100", PaintedRleBitmap(4096, 1100), "bmp", 4096, 1100},
      {"jpeg-claiming-16000-squared", JpegClaiming(16000, 16000, false), "jpg", 0, 0},
      {"progressive-jpeg-claiming-16000-squared", JpegClaiming(16000, 16000, true), "jpg", 0, 0},
      {"png-claiming-16384-squared", PngClaiming(16384, 16384), "png", 0, 0},
      // Zeros compress about as far as deflate goes; the picture still loads.
      {"png-of-zeros-2048-squared",
       BuildPng({.width = 2048,
                 .height = 2048,
                 .colourType = 0,
                 .bitDepth = 8,
                 .samples = std::vector<std::uint32_t>(zeros.begin(), zeros.end())}),
       "png", 2048, 2048},
      {"progressive-jpeg-640-by-480", BuildJpeg(640, 480, 1, Bytes(640 * 480, 0x40), 90, true), "jpg", 640, 480},
  };
}

int Decode(const PictureCase& c, CPixelBuffer& buffer) {
  const std::string extension = c.extension;
  if (extension == "bmp") {
    return DecodeBmp(c.file, buffer);
  }
  if (extension == "jpg") {
    return DecodeJpeg(c.file, buffer);
  }
  return DecodePng(c.file, buffer);
}

TEST(DamagedPictureCostTest, ReadersRefuseSizesTheirFilesCannotHold) {
  for (const PictureCase& c : Cases()) {
    CPixelBuffer buffer;
    const int result = Decode(c, buffer);
    if (c.width == 0) {
      EXPECT_NE(result, 0) << c.name << " (" << c.file.size() << " bytes) loaded";
      EXPECT_EQ(buffer.GetPixels(), nullptr) << c.name;
      continue;
    }
    EXPECT_EQ(result, 0) << c.name;
    EXPECT_EQ(buffer.GetWidth(), c.width) << c.name;
    EXPECT_EQ(buffer.GetHeight(), c.height) << c.name;
  }
}

// Through the tool, under a ceiling well below the claimed sizes: every damaged file ends in the reader's refusal,
// every real one loads, each within a small part of the ceiling.
TEST(DamagedPictureCostTest, TheToolReadsThemWithinASmallCeiling) {
  constexpr std::size_t kLimitMb = 512;
  constexpr long kSmallKb = 160 * 1024;
  TempFolder temp;
  for (const PictureCase& c : Cases()) {
    const std::string file = (temp.Host() / (c.name + "." + c.extension)).string();
    WriteHostFile(file, c.file);
    const LimitedRun run =
        RunWithMemoryLimit({BuildFile("bin/imgtool").string(), "info", file}, {}, kLimitMb, std::chrono::seconds(120));
    ASSERT_TRUE(run.exited) << c.name << " after " << run.peakKb << " KiB:\n" << run.output;
    EXPECT_LT(run.peakKb, kSmallKb) << c.name;
    if (c.width == 0) {
      EXPECT_EQ(run.status, 1) << c.name << "\n" << run.output;
      EXPECT_NE(run.output.find("reader result"), std::string::npos) << c.name << "\n" << run.output;
    } else {
      EXPECT_EQ(run.status, 0) << c.name << "\n" << run.output;
      EXPECT_EQ(run.output.rfind(std::to_string(c.width) + " " + std::to_string(c.height) + " ", 0), 0u)
          << c.name << "\n"
          << run.output;
    }
  }
}

}  // namespace
