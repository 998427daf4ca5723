/*
 * Encodes a small gradient to JPEG, decodes it again and compares the channels within a tolerance,
 * because the format is lossy. The greyscale and four-component inputs come from BuildJpeg, while
 * the other tests cut or alter a file that EncodeJpeg wrote. Most checks compare result codes, but
 * the last test ignores them and passes as long as the calls return.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "03-image/codecs/JpegCodec.h"
#include "03-image/core/PixelBuffer.h"
#include "ImageFixtures.h"

namespace {

constexpr int kJpegCodecW = 24;
constexpr int kJpegCodecH = 16;

// A smooth picture that JPEG keeps within a few units.
std::uint32_t Smooth(int x, int y) {
  // The steps keep each channel inside its byte, so the shifted parts never overlap: the far
  // corner (23, 15) gives red 178, green 150 and blue 101. A larger picture would need smaller
  // steps.
  return static_cast<std::uint32_t>((40 + x * 6) << 16 | (30 + y * 8) << 8 | (200 - x * 3 - y * 2));
}

CPixelBuffer SmoothPicture() {
  CPixelBuffer picture;
  picture.Create(kJpegCodecW, kJpegCodecH);
  for (int y = 0; y < kJpegCodecH; ++y) {
    for (int x = 0; x < kJpegCodecW; ++x) {
      picture.Row(y)[x] = 0xFF000000u | Smooth(x, y);
    }
  }
  return picture;
}

int Channel(std::uint32_t p, int shift) { return static_cast<int>((p >> shift) & 0xFF); }

TEST(JpegCodecTest, ColourRoundTripThroughTheWriter) {
  const CPixelBuffer picture = SmoothPicture();
  Bytes file;
  ASSERT_EQ(EncodeJpeg(picture, 100, file), kJpegOk);
  CPixelBuffer back;
  ASSERT_EQ(DecodeJpeg(file, back), kJpegOk);
  ASSERT_EQ(back.GetWidth(), kJpegCodecW);
  ASSERT_EQ(back.GetHeight(), kJpegCodecH);
  EXPECT_FALSE(back.HasAlpha());
  for (int y = 0; y < kJpegCodecH; ++y) {
    for (int x = 0; x < kJpegCodecW; ++x) {
      const std::uint32_t p = back.Row(y)[x];
      // The source pixels had alpha 0xFF, so the zero comes from the decoder and is not carried
      // over.
      EXPECT_EQ(p >> 24, 0u) << "alpha 0";
      for (int shift : {0, 8, 16}) {
        EXPECT_NEAR(Channel(p, shift), Channel(Smooth(x, y), shift), 8) << x << "," << y;
      }
    }
  }
  int w = 0;
  int h = 0;
  EXPECT_EQ(ReadJpegSize(file, w, h), kJpegOk);
  EXPECT_EQ(w, kJpegCodecW);
  EXPECT_EQ(h, kJpegCodecH);
  EXPECT_EQ(EncodeJpeg(CPixelBuffer(), 100, file), kJpegLibraryError);
}

TEST(JpegCodecTest, GreyIsConvertedAndCmykRefused) {
  Bytes grey(kJpegCodecW * kJpegCodecH);
  for (int i = 0; i < kJpegCodecW * kJpegCodecH; ++i) {
    // The ramp repeats in each row and ends at 20 + 23 * 8 = 204, which still fits a byte.
    grey[i] = static_cast<std::uint8_t>(20 + (i % kJpegCodecW) * 8);
  }
  CPixelBuffer buffer;
  ASSERT_EQ(DecodeJpeg(BuildJpeg(kJpegCodecW, kJpegCodecH, 1, grey, 100), buffer), kJpegOk);
  for (int i = 0; i < kJpegCodecW * kJpegCodecH; ++i) {
    const std::uint32_t p = buffer.GetPixels()[i];
    EXPECT_EQ(p >> 24, 0u);
    EXPECT_EQ(Channel(p, 0), Channel(p, 8));
    EXPECT_EQ(Channel(p, 0), Channel(p, 16));
    EXPECT_NEAR(Channel(p, 0), grey[i], 3) << i;
  }
  const Bytes cmyk = BuildJpeg(kJpegCodecW, kJpegCodecH, 4, Bytes(kJpegCodecW * kJpegCodecH * 4, 0x40));
  Bytes colour;
  EncodeJpeg(SmoothPicture(), 90, colour);
  WriteCorpusSeeds("Jpeg", "jpg",
                   {{"grey", BuildJpeg(kJpegCodecW, kJpegCodecH, 1, grey, 100)}, {"cmyk", cmyk}, {"colour", colour}});
  EXPECT_EQ(DecodeJpeg(cmyk, buffer), kJpegLibraryError);
  int w = 0;
  int h = 0;
  EXPECT_EQ(ReadJpegSize(cmyk, w, h), kJpegOk) << "the header alone is fine";
}

TEST(JpegCodecTest, ShortAndBrokenData) {
  Bytes file;
  ASSERT_EQ(EncodeJpeg(SmoothPicture(), 90, file), kJpegOk);
  CPixelBuffer buffer;
  EXPECT_EQ(DecodeJpeg({}, buffer), kJpegLibraryError);
  EXPECT_EQ(DecodeJpeg(Bytes(100, 0x55), buffer), kJpegLibraryError);
  // Cut inside the scan: the inserted end marker ends the picture; the library fills in what is missing.
  std::size_t scan = 0;
  // If no start-of-scan marker exists, the loop stops at the last byte and ASSERT_LT ends the test
  // before the span is cut.
  while (scan + 1 < file.size() && !(file[scan] == 0xFF && file[scan + 1] == 0xDA)) {
    ++scan;
  }
  ASSERT_LT(scan + 30, file.size());
  EXPECT_EQ(DecodeJpeg(std::span(file).first(scan + 30), buffer), kJpegOk);
  EXPECT_EQ(buffer.GetWidth(), kJpegCodecW);
  // A marker segment that claims to run far past the end is skipped up to the end, not looped on.
  const Bytes longSkip = {0xFF, 0xD8, 0xFF, 0xE1, 0xFF, 0xF0, 'E', 'x', 'i', 'f', 0, 0};
  // The length field 0xFFF0 declares 65520 bytes, but only six follow it.
  EXPECT_EQ(DecodeJpeg(longSkip, buffer), kJpegLibraryError);
  int w = 0;
  int h = 0;
  EXPECT_EQ(ReadJpegSize(longSkip, w, h), kJpegLibraryError);
}

TEST(JpegCodecTest, DamagedFilesFailCleanly) {
  Bytes file;
  ASSERT_EQ(EncodeJpeg(SmoothPicture(), 75, file), kJpegOk);
  for (std::size_t size = 0; size < file.size(); size += 7) {
    CPixelBuffer buffer;
    // The result is ignored because a cut inside the scan can still decode.
    DecodeJpeg(std::span(file).first(size), buffer);
  }
  std::mt19937 random(5);
  for (int round = 0; round < 200; ++round) {
    Bytes damaged = file;
    // Starting at offset 2 keeps the start-of-image marker, so the damage lands in what follows
    // it. The value is drawn before the index, since an assignment evaluates its right side first.
    damaged[2 + random() % (damaged.size() - 2)] = static_cast<std::uint8_t>(random());
    CPixelBuffer buffer;
    DecodeJpeg(damaged, buffer);
  }
}

}  // namespace
