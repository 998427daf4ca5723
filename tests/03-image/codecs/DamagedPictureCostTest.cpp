// Small damaged pictures whose headers claim huge sizes: a reader allocates in proportion to what the file can
// hold, so each fails at once (or loads small), while real pictures of those kinds keep loading. What the reader
// allocates is measured in the test's own process, and the files are run through imgtool under a ceiling on its
// memory too.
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
#include "support/AllocationMeter.h"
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

// A run-length bitmap whose every row holds a run of two pixels and an end of line: mostly blank, but its codes walk
// through all of it.
Bytes RowPerLineRleBitmap(int width, int height) {
  Bytes runs;
  for (int y = 0; y < height; ++y) {
    runs.insert(runs.end(), {2, static_cast<std::uint8_t>(1 + y % 15), 0, 0});
  }
  runs.insert(runs.end(), {0, 1});
  return RleBitmap(width, height, 8, runs);
}

// A run-length bitmap that moves 255 rows down with each code: a few hundred bytes of moves through all its rows.
Bytes MovingRleBitmap(int width, int height) {
  Bytes runs;
  for (int y = 0; y < height; y += 255) {
    runs.insert(runs.end(), {0, 2, 0, 255});
  }
  return RleBitmap(width, height, 8, runs);
}

// A run-length bitmap whose first rows are painted by runs of 255 pixels (8 bits) or 254 (4 bits), each row ended by
// an end of line; then either the end of the bitmap, the rest left blank, or moves of 255 rows down through the rest.
Bytes BandRleBitmap(int width, int height, int bits, int paintedRows, bool moveThroughTheRest) {
  Bytes runs;
  const int run = bits == 8 ? 255 : 254;
  for (int y = 0; y < paintedRows; ++y) {
    for (int x = 0; x < width; x += run) {
      runs.push_back(static_cast<std::uint8_t>(std::min(run, width - x)));
      runs.push_back(static_cast<std::uint8_t>(bits == 8 ? 1 + y % 15 : 0x12));
    }
    runs.insert(runs.end(), {0, 0});
  }
  for (int y = paintedRows; moveThroughTheRest && y < height; y += 255) {
    runs.insert(runs.end(), {0, 2, 0, 255});
  }
  runs.insert(runs.end(), {0, 1});
  return RleBitmap(width, height, bits, runs);
}

// A flat colour picture of the given size (its samples a single grey) coded as asked.
Bytes FlatJpeg(int width, int height, bool progressive, bool arithmetic) {
  return BuildJpeg(width, height, 3, Bytes(static_cast<std::size_t>(width) * height * 3, 0x80), 75, progressive,
                   arithmetic);
}

// A 16 x 16 colour JPEG (Huffman or arithmetic coded) whose frame header is made to claim the given size: its data
// ends after the first rows, with its end marker, which the given count of stray bytes follows.
Bytes JpegClaiming(int width, int height, bool progressive, bool arithmetic = false, std::size_t stray = 0) {
  Bytes samples(16 * 16 * 3);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    samples[i] = static_cast<std::uint8_t>(i * 7);
  }
  Bytes file = BuildJpeg(16, 16, 3, samples, 75, progressive, arithmetic);
  // Start of frame: baseline 0xC0, progressive 0xC2; arithmetic coded 0xC9 and 0xCA.
  const auto frame = static_cast<std::uint8_t>((arithmetic ? 0xC9 : 0xC0) + (progressive ? (arithmetic ? 1 : 2) : 0));
  for (std::size_t at = 2; at + 9 < file.size(); ++at) {
    if (file[at] == 0xFF && file[at + 1] == frame) {
      file[at + 5] = static_cast<std::uint8_t>(height >> 8);
      file[at + 6] = static_cast<std::uint8_t>(height);
      file[at + 7] = static_cast<std::uint8_t>(width >> 8);
      file[at + 8] = static_cast<std::uint8_t>(width);
      file.resize(file.size() + stray, 0x5A);
      return file;
    }
  }
  ADD_FAILURE() << "no frame header";
  return file;
}

// The picture with its last scan (its header and coded data, up to the end-of-image marker) repeated: each repeat a
// dozen bytes that make the decoder visit the scan's blocks again.
Bytes RepeatingTheLastScan(Bytes file, int times) {
  std::size_t last = 0;
  for (std::size_t at = 2; at + 1 < file.size(); ++at) {
    if (file[at] == 0xFF && file[at + 1] == 0xDA) {
      last = at;
    }
  }
  const Bytes scan(file.begin() + static_cast<std::ptrdiff_t>(last), file.end() - 2);
  for (int i = 0; i < times; ++i) {
    file.insert(file.end() - 2, scan.begin(), scan.end());
  }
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
  // What the reader may hold at once beyond its working bytes: the picture it loads, or the one it began before it
  // met the end of the data.
  std::size_t mayHold = std::size_t{4} * static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
};

// A photograph-like picture: every sample differs from its neighbours.
Bytes Speckled(int width, int height) {
  Bytes samples(static_cast<std::size_t>(width) * height * 3);
  std::uint32_t state = 12345;
  for (std::uint8_t& sample : samples) {
    state = state * 1103515245u + 12345u;
    sample = static_cast<std::uint8_t>(state >> 24);
  }
  return samples;
}

// Made once for the tests of a program: a few of them take a second to encode.
const std::vector<PictureCase>& Cases() {
  static const std::vector<PictureCase> cases = [] {
    Bytes zeros(2048 * 2048, 0);
    return std::vector<PictureCase>{
        {"rle8-claiming-16384-squared", RleBitmap(16384, 16384, 8, {2, 1, 0, 0}), "bmp", 0, 0},
        {"rle4-claiming-16384-squared", RleBitmap(16384, 16384, 4, {4, 0x12, 0, 1}), "bmp", 0, 0},
        {"rle8-claiming-5000-squared-left-blank", RleBitmap(5000, 5000, 8, {0, 1}), "bmp", 0, 0},
        // Moves reach every row, but a few hundred bytes of codes cannot pay for a gigabyte of blank.
        {"rle8-moving-through-32767-by-8191", MovingRleBitmap(8191, 32767), "bmp", 0, 0},
        // Small pictures may be mostly skipped; larger ones load when their codes paint them or walk through them.
        {"rle8-2048-squared-left-blank", RleBitmap(2048, 2048, 8, {0, 1}), "bmp", 2048, 2048},
        {"rle8-painted-4096-by-1100", PaintedRleBitmap(4096, 1100), "bmp", 4096, 1100},
        {"rle8-a-run-and-an-end-of-line-a-row-4000-by-2000", RowPerLineRleBitmap(4000, 2000), "bmp", 4000, 2000},
        // Any picture up to 4096 x 4096 loads, its codes ending where they may (the rest blank).
        {"rle8-4096-squared-left-blank", RleBitmap(4096, 4096, 8, {0, 1}), "bmp", 4096, 4096},
        {"rle8-200-rows-painted-then-the-end-4000-by-2000", BandRleBitmap(4000, 2000, 8, 200, false), "bmp", 4000,
         2000},
        {"rle4-200-rows-painted-then-the-end-4000-by-2000", BandRleBitmap(4000, 2000, 4, 200, false), "bmp", 4000,
         2000},
        // Past that the codes' bytes pay for the rest: moving through 4000 rows of 4800 pixels, the first 8 rows
        // painted give the codes enough bytes (386), the first 2 too few (146).
        {"rle8-8-rows-painted-then-moving-through-4800-by-4000", BandRleBitmap(4800, 4000, 8, 8, true), "bmp", 4800,
         4000},
        {"rle8-2-rows-painted-then-moving-through-4800-by-4000", BandRleBitmap(4800, 4000, 8, 2, true), "bmp", 0, 0},
        {"jpeg-claiming-16000-squared", JpegClaiming(16000, 16000, false), "jpg", 0, 0},
        {"progressive-jpeg-claiming-16000-squared", JpegClaiming(16000, 16000, true), "jpg", 0, 0},
        {"arithmetic-jpeg-claiming-16384-squared", JpegClaiming(16384, 16384, false, true), "jpg", 0, 0},
        // A size the file's length allows, but the data ends at its marker after 16 rows: the decoder goes on without
        // reading, and the reader stops it.
        {"jpeg-ending-early-claiming-2048-by-2100", JpegClaiming(2048, 2100, false, false, 1000), "jpg", 0, 0,
         2048 * 2100 * 4},
        // Arithmetic-coded data may end before the picture does (a flat picture's does): the rest decodes from zeros.
        {"arithmetic-jpeg-ending-early-claiming-2048-by-2100", JpegClaiming(2048, 2100, false, true, 1000), "jpg", 2048,
         2100},
        {"arithmetic-progressive-jpeg-claiming-16000-squared", JpegClaiming(16000, 16000, true, true), "jpg", 0, 0},
        {"arithmetic-jpeg-640-by-480", BuildJpeg(640, 480, 3, Speckled(640, 480), 90, false, true), "jpg", 640, 480},
        // Flat pictures code in next to nothing arithmetic-coded, and any picture up to 4096 x 4096 loads whatever its
        // size in bytes; a progressive one holds its coefficients (three bytes a pixel, subsampled) until its last
        // scan. Past that size the bytes pay for the pixels: 8192 x 4096 over a few hundred bytes is refused.
        {"arithmetic-jpeg-flat-4000-by-3000", FlatJpeg(4000, 3000, false, true), "jpg", 4000, 3000},
        {"arithmetic-progressive-jpeg-flat-4000-by-3000", FlatJpeg(4000, 3000, true, true), "jpg", 4000, 3000,
         std::size_t{7} * 4000 * 3000},
        {"arithmetic-jpeg-claiming-4096-squared", JpegClaiming(4096, 4096, false, true), "jpg", 4096, 4096},
        {"arithmetic-jpeg-claiming-8192-by-4096", JpegClaiming(8192, 4096, false, true), "jpg", 0, 0},
        // 18 KB repeating a scan 300 times over a picture of 4096 x 4096 (seconds of decoding): the visits past a few
        // passes over the picture are the file's to pay for. The reader meets them after it made the coefficients
        // (three bytes a pixel).
        {"arithmetic-progressive-jpeg-repeating-a-scan-300-times-claiming-4096-squared",
         RepeatingTheLastScan(JpegClaiming(4096, 4096, true, true), 300), "jpg", 0, 0, std::size_t{3} * 4096 * 4096},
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
  }();
  return cases;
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

// Besides the picture a reader holds a few rows and tables at once (under the sanitizers the decoding libraries'
// own blocks count too).
constexpr std::size_t kReaderWorkingBytes = 4 << 20;

TEST(DamagedPictureCostTest, ReadersRefuseSizesTheirFilesCannotHold) {
  for (const PictureCase& c : Cases()) {
    // The small ones seed the readers' fuzz targets (the bitmap and PNG seeds are all pictures that load, which the
    // tool's test reads), but for pictures past 4000 x 2000, whose filling would slow every run of the fuzzer.
    const std::string extension = c.extension;
    const bool seeds = std::int64_t{c.width} * c.height <= std::int64_t{4000} * 2000;
    if (c.file.size() < 16384 && (extension == "jpg" || c.width != 0) && seeds) {
      WriteCorpusSeeds(extension == "bmp"   ? "Bmp"
                       : extension == "jpg" ? "Jpeg"
                                            : "Png",
                       c.extension, {{c.name, c.file}});
    }
    CPixelBuffer buffer;
    const AllocationMeter meter;
    const int result = Decode(c, buffer);
    const std::size_t peak = meter.PeakBytes();
    EXPECT_LE(peak, c.mayHold + kReaderWorkingBytes) << c.name << ": the reader held " << peak << " bytes at once";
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
