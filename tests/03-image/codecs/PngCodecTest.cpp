/*
 * Builds small PNG files in memory together with the exact pixels they must decode to, then runs
 * the decoder, size reader and writer over them. Samples and expected colours come from the same
 * formulas, so a case is right only while PngSample, To8 and the builder's sample order agree.
 * ValidPngCases feeds both the colour type test and the damage test, so a new case there is also
 * truncated and corrupted. PNG is lossless, so pixels are compared for equality.
 */
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <random>
#include <string>

#include "03-image/codecs/PngCodec.h"
#include "03-image/core/ByteOrder.h"
#include "03-image/core/PixelBuffer.h"
#include "ImageFixtures.h"

namespace {

constexpr int kPngCodecW = 4;
constexpr int kPngCodecH = 3;

// The expected pixels run row by row from the top. hasAlpha is the buffer's flag and is
// independent of the alpha bytes: a palette with transparency expects alpha 0, 128 and 255 in its
// pixels, yet the flag stays false.
struct PngCase {
  std::string name;
  Bytes file;
  std::vector<std::uint32_t> expected;
  bool hasAlpha;
};

// Nothing is masked, so each argument must already be at most 255.
std::uint32_t Argb(std::uint32_t a, std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  return a << 24 | r << 16 | g << 8 | b;
}

// A sample of channel c at pixel i, spread over the depth's range.
std::uint32_t PngSample(int i, int c, int depth) {
  const std::uint32_t max = (1u << depth) - 1;
  // The factor 257 repeats the byte in both halves of a 16-bit sample: pixel 1, channel 0 gives 50
  // at depth 8 and 50 * 257 = 0x3232 at depth 16. The remainder then keeps larger values within
  // the depth.
  return static_cast<std::uint32_t>(i * 37 + c * 101 + 13) * (depth == 16 ? 257u : 1u) % (max + 1);
}

// The 8-bit value a sample of the depth becomes: expanded bit patterns below 8 bits, the high byte of 16.
std::uint32_t To8(std::uint32_t sample, int depth) {
  // The multipliers map the largest sample to 255, as in 15 * 17, and a 4-bit 13 becomes 221. A
  // 16-bit 0x3232 becomes 0x32.
  switch (depth) {
    case 1:
      return sample * 255;
    case 2:
      return sample * 85;
    case 4:
      return sample * 17;
    case 16:
      return sample >> 8;
    default:
      return sample;
  }
}

// A negative transparent value means no transparency chunk, which is why the default is -1.
PngCase Grey(int depth, int transparent = -1) {
  PngLayout s{.width = kPngCodecW,
              .height = kPngCodecH,
              .colourType = PNG_COLOR_TYPE_GRAY,
              .bitDepth = depth,
              .transparentGrey = transparent};
  PngCase c{"grey " + std::to_string(depth) + (transparent >= 0 ? " tRNS" : ""), {}, {}, false};
  for (int i = 0; i < kPngCodecW * kPngCodecH; ++i) {
    const std::uint32_t v = PngSample(i, 0, depth);
    s.samples.push_back(v);
    const std::uint32_t g = To8(v, depth);
    // Below 8 bits the expansion turns a transparency chunk into alpha; at 8 bits it is ignored.
    std::uint32_t a = 8;
    if (transparent >= 0 && depth < 8) {
      a = static_cast<int>(v) == transparent ? 0 : 255;
    }
    c.expected.push_back(Argb(a, g, g, g));
  }
  c.file = BuildPng(s);
  return c;
}

PngCase Colour(int colourType, int depth, bool interlaced = false) {
  const bool alpha = colourType == PNG_COLOR_TYPE_RGB_ALPHA || colourType == PNG_COLOR_TYPE_GRAY_ALPHA;
  const bool grey = colourType == PNG_COLOR_TYPE_GRAY_ALPHA;
  PngLayout s{
      .width = kPngCodecW, .height = kPngCodecH, .colourType = colourType, .bitDepth = depth, .interlaced = interlaced};
  PngCase c{
      "type " + std::to_string(colourType) + " depth " + std::to_string(depth) + (interlaced ? " interlaced" : ""),
      {},
      {},
      alpha};
  for (int i = 0; i < kPngCodecW * kPngCodecH; ++i) {
    // Grey with alpha has its alpha in v[1] and RGB with alpha in v[3]. Plain RGB fills three
    // entries, so v[3] must not be read for it.
    const int channels = grey ? 2 : alpha ? 4 : 3;
    std::uint32_t v[4];
    for (int ch = 0; ch < channels; ++ch) {
      v[ch] = PngSample(i, ch, depth);
      s.samples.push_back(v[ch]);
    }
    if (grey) {
      const std::uint32_t g = To8(v[0], depth);
      c.expected.push_back(Argb(To8(v[1], depth), g, g, g));
    } else {
      // Without an alpha channel the decoder is expected to leave 8 in the top byte, not 0 or 255.
      c.expected.push_back(Argb(alpha ? To8(v[3], depth) : 8, To8(v[0], depth), To8(v[1], depth), To8(v[2], depth)));
    }
  }
  c.file = BuildPng(s);
  return c;
}

PngCase PalettePng(int depth, bool transparency) {
  // Depth 8 also gets just 16 entries, so the palette is shorter than the index range and the
  // samples must stay below 16.
  const int entries = 1 << std::min(depth, 4);
  PngLayout s{.width = kPngCodecW, .height = kPngCodecH, .colourType = PNG_COLOR_TYPE_PALETTE, .bitDepth = depth};
  for (int e = 0; e < entries; ++e) {
    // The largest colour, for entry 15, is 0xE3C6A6. It stays within 24 bits, leaving the top byte
    // free for the alpha added below.
    s.palette.push_back(static_cast<std::uint32_t>(e * 0x0F1E2D + 0x010203));
  }
  if (transparency) {
    s.paletteAlpha = {0, 128};  // the other entries stay opaque
  }
  PngCase c{"palette " + std::to_string(depth) + (transparency ? " tRNS" : ""), {}, {}, false};
  for (int i = 0; i < kPngCodecW * kPngCodecH; ++i) {
    // With 16 entries the indices run 0, 3, 6 and so on, and reach 1 at the last pixel, i = 11.
    // Both entries with their own alpha are therefore used; a smaller picture would miss the
    // half-transparent one.
    const int index = (i * 3) % entries;
    s.samples.push_back(static_cast<std::uint32_t>(index));
    const std::uint32_t alpha = !transparency ? 8 : index == 0 ? 0 : index == 1 ? 128 : 255;
    c.expected.push_back(alpha << 24 | s.palette[index]);
  }
  c.file = BuildPng(s);
  return c;
}

std::vector<PngCase> ValidPngCases() {
  std::vector<PngCase> cases;
  for (int depth : {1, 2, 4, 8, 16}) {
    cases.push_back(Grey(depth));
  }
  // 13 is the sample of pixel 0 at both depths, so the transparent value really occurs. At depth 8
  // the pixel still expects alpha 8, while at depth 4 it expects 0 and the others 255.
  cases.push_back(Grey(8, 13));
  cases.push_back(Grey(4, 13 % 16));
  for (int depth : {8, 16}) {
    cases.push_back(Colour(PNG_COLOR_TYPE_GRAY_ALPHA, depth));
    cases.push_back(Colour(PNG_COLOR_TYPE_RGB, depth));
    cases.push_back(Colour(PNG_COLOR_TYPE_RGB_ALPHA, depth));
  }
  cases.push_back(Colour(PNG_COLOR_TYPE_RGB, 8, true));
  cases.push_back(Colour(PNG_COLOR_TYPE_RGB_ALPHA, 16, true));
  for (int depth : {1, 2, 4, 8}) {
    cases.push_back(PalettePng(depth, false));
  }
  cases.push_back(PalettePng(8, true));
  cases.push_back(PalettePng(2, true));
  return cases;
}

TEST(PngCodecTest, EveryColourType) {
  std::vector<std::pair<std::string, Bytes>> seeds;
  for (const PngCase& c : ValidPngCases()) {
    seeds.emplace_back(c.name, c.file);
  }
  // The seeds are written before any decoding, because a failed ASSERT below leaves the test at
  // once.
  WriteCorpusSeeds("Png", "png", seeds);
  for (const PngCase& c : ValidPngCases()) {
    CPixelBuffer buffer;
    ASSERT_EQ(DecodePng(c.file, buffer), kPngOk) << c.name;
    ASSERT_EQ(buffer.GetWidth(), kPngCodecW) << c.name;
    ASSERT_EQ(buffer.GetHeight(), kPngCodecH) << c.name;
    for (int i = 0; i < kPngCodecW * kPngCodecH; ++i) {
      EXPECT_EQ(buffer.GetPixels()[i], c.expected[i]) << c.name << " pixel " << i;
    }
    EXPECT_EQ(buffer.HasAlpha(), c.hasAlpha) << c.name;
    int w = 0;
    int h = 0;
    EXPECT_EQ(ReadPngSize(MemoryByteReader(c.file), w, h), kPngOk) << c.name;
    EXPECT_EQ(w, kPngCodecW);
    EXPECT_EQ(h, kPngCodecH);
  }
}

TEST(PngCodecTest, WriterRoundTrips) {
  CPixelBuffer picture;
  ASSERT_EQ(picture.Create(5, 4), 0);
  for (int i = 0; i < 20; ++i) {
    picture.GetPixels()[i] = 0x9E3779B9u * static_cast<std::uint32_t>(i + 1);
  }
  for (const bool alpha : {true, false}) {
    picture.SetHasAlpha(alpha);
    Bytes file;
    ASSERT_EQ(EncodePng(picture, file), kPngWriteOk);
    // Byte 25 is the colour type: 8 bytes of signature, 8 of chunk length and type, 8 of width and
    // height, then the bit depth at 24.
    EXPECT_EQ(file[25], alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB);
    // IHDR, the image data, IEND: no ancillary chunk.
    for (std::size_t at = 8; at + 8 <= file.size();) {
      const std::string type(reinterpret_cast<const char*>(&file[at + 4]), 4);
      EXPECT_TRUE(type == "IHDR" || type == "IDAT" || type == "IEND") << type;
      // A chunk takes its data length plus 12 bytes for length, type and checksum. IHDR holds 13
      // bytes, so the step from 8 leads to 33.
      at += 12 + (std::uint32_t{file[at]} << 24 | file[at + 1] << 16 | file[at + 2] << 8 | file[at + 3]);
    }
    CPixelBuffer back;
    ASSERT_EQ(DecodePng(file, back), kPngOk);
    EXPECT_EQ(back.HasAlpha(), alpha);
    for (int i = 0; i < 20; ++i) {
      const std::uint32_t p = picture.GetPixels()[i];
      // Without alpha the file stores just the colour, so the source's top byte is lost and the
      // decoder's 8 takes its place.
      EXPECT_EQ(back.GetPixels()[i], alpha ? p : (p & 0xFFFFFF) | 0x08000000u) << i;
    }
  }
  Bytes file;
  EXPECT_EQ(EncodePng(CPixelBuffer(), file), kPngWriteNoPixels);
}

TEST(PngCodecTest, BadFiles) {
  const Bytes valid = Colour(PNG_COLOR_TYPE_RGB, 8).file;
  Bytes badSignature = valid;
  badSignature[1] = 'Q';
  Bytes badCrc = valid;
  badCrc[29] ^= 0x55;  // inside IHDR's CRC
  Bytes wide = valid;
  // IHDR width 40000 with a matching CRC.
  wide[16] = 0;
  wide[17] = 0;
  wide[18] = 0x9C;
  wide[19] = 0x40;
  // The checksum covers the chunk type and the 13 data bytes, 12 to 28, but not the length. It
  // must match, or the file would fail on the checksum before its width of 0x9C40 = 40000
  // mattered.
  const std::uint32_t crc = static_cast<std::uint32_t>(crc32(0, &wide[12], 17));
  wide[29] = static_cast<std::uint8_t>(crc >> 24);
  wide[30] = static_cast<std::uint8_t>(crc >> 16);
  wide[31] = static_cast<std::uint8_t>(crc >> 8);
  wide[32] = static_cast<std::uint8_t>(crc);
  struct Case {
    const char* name;
    Bytes file;
    int result;
  };
  // The header chunk ends at byte 33. A cut at 20 keeps the width but loses the height, and a cut
  // at 40 stops inside the next chunk.
  const Case cases[] = {
      {"empty", {}, kPngBadSignature},
      {"three bytes", Bytes(valid.begin(), valid.begin() + 3), kPngBadSignature},
      {"signature", badSignature, kPngBadSignature},
      {"cut inside the header", Bytes(valid.begin(), valid.begin() + 20), kPngLibraryError},
      {"cut after the header", Bytes(valid.begin(), valid.begin() + 40), kPngLibraryError},
      {"header checksum", badCrc, kPngLibraryError},
      {"too wide", wide, kPngCreateFailed},
  };
  for (const Case& c : cases) {
    CPixelBuffer buffer;
    EXPECT_EQ(DecodePng(c.file, buffer), c.result) << c.name;
  }
  int w = 0;
  int h = 0;
  EXPECT_EQ(ReadPngSize(MemoryByteReader(badSignature), w, h), kPngBadSignature);
  EXPECT_EQ(ReadPngSize(MemoryByteReader(Bytes(valid.begin(), valid.begin() + 20)), w, h), kPngLibraryError);
  // The same file gives kPngCreateFailed from DecodePng, so the two entry points report an
  // excessive width differently.
  EXPECT_EQ(ReadPngSize(MemoryByteReader(wide), w, h), kPngLibraryError) << "a size the reader refuses";
}

TEST(PngCodecTest, DamagedFilesFailCleanly) {
  std::mt19937 random(99);
  for (const PngCase& c : ValidPngCases()) {
    // Every truncated file fails and leaves no picture.
    for (std::size_t size = 0; size < c.file.size(); size += 3) {
      CPixelBuffer buffer;
      EXPECT_NE(DecodePng(std::span(c.file).first(size), buffer), 0) << c.name << " cut at " << size;
      EXPECT_FALSE(buffer.IsCreated()) << c.name << " cut at " << size;
    }
    // A damaged byte may still decode (a changed pixel); whatever fails leaves no picture.
    for (int round = 0; round < 30; ++round) {
      Bytes damaged = c.file;
      // Skipping the first 8 bytes keeps the signature intact, so the damage reaches the chunks.
      // The generator runs on across the cases, so adding or reordering cases changes the damage
      // later ones receive.
      damaged[8 + random() % (damaged.size() - 8)] = static_cast<std::uint8_t>(random());
      CPixelBuffer buffer;
      if (DecodePng(damaged, buffer) != 0) {
        EXPECT_FALSE(buffer.IsCreated()) << c.name << " round " << round;
      }
    }
  }
}

}  // namespace
