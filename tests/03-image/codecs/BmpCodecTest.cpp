/*
 * Builds small bitmap files in memory together with the picture each should decode to, and runs
 * the decoder, the size reader and the writer over them. Expected pictures are grids with the top
 * row first; the same grids, reordered and packed, become the files' pixel data, so a case states
 * its picture only once. One table of valid files serves both the exact comparison and the damage
 * test, which cuts and corrupts each of them. A separate table pairs malformed files with the
 * result code each must give.
 */
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "03-image/codecs/BmpCodec.h"
#include "03-image/core/ByteOrder.h"
#include "03-image/core/PixelBuffer.h"
#include "ImageFixtures.h"

namespace {

// An odd width leaves each row short of a four-byte boundary at all depths but 32 bits: 5 pixels
// take 15 bytes at 24 bits and 5 bytes at 8, padded to 16 and 8. A reader that forgot the padding
// would skew the rows.
constexpr int kW = 5;
constexpr int kH = 3;

using Grid = std::vector<std::vector<std::uint32_t>>;  // [y][x], top row first

// Palette entry i: a colour in the low 24 bits and 0x7F in the fourth byte.
std::uint32_t PaletteEntry(int i) { return 0x7F000000u | static_cast<std::uint32_t>(i * 0x0A1B2C + 0x030201); }

// From entry 26 on the colour product spills past 24 bits, reaching 0x0A in the fourth byte at
// entry 255. Those bits already lie within 0x7F, so the OR still leaves 0x7F there.
std::vector<std::uint32_t> Palette(int count) {
  std::vector<std::uint32_t> p;
  for (int i = 0; i < count; ++i) {
    p.push_back(PaletteEntry(i));
  }
  return p;
}

// The callback takes x first while the grid is indexed [y][x]; mixing them up would run past the 3
// rows.
Grid MakeGrid(const std::function<std::uint32_t(int, int)>& value) {
  Grid g(kH, std::vector<std::uint32_t>(kW));
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      g[y][x] = value(x, y);
    }
  }
  return g;
}

// The grid's rows in file order: bottom-up unless top-down.
Grid FileOrder(Grid g, bool topDown = false) {
  // Bitmap files store the bottom row first unless their height is negative, so a file built from
  // this order has to carry the matching sign of height.
  if (!topDown) {
    std::reverse(g.begin(), g.end());
  }
  return g;
}

// The values run from 0 to 10 before the modulo. The step of 3 per row makes neighbouring rows
// differ, so rows decoded in the wrong place show up.
Grid Indices(int modulo) {
  return MakeGrid([modulo](int x, int y) { return static_cast<std::uint32_t>((x + 3 * y) % modulo); });
}

// What an index grid decodes to: the entries' colours, alpha 0 (or the fourth byte when keepFourthByte); indices
// beyond the stored palette give 0.
Grid Lookup(const Grid& indices, int stored, bool keepFourthByte = false) {
  return MakeGrid([&](int x, int y) -> std::uint32_t {
    const int i = static_cast<int>(indices[y][x]);
    if (i >= stored) {
      return 0;
    }
    return keepFourthByte ? PaletteEntry(i) : PaletteEntry(i) & 0xFFFFFF;
  });
}

// Packs alpha, red, green and blue from the top byte down. The largest values on this grid are
// 165, 200, 145 and 75, so no channel carries into the next; a larger grid would break that.
std::uint32_t Direct(int x, int y) {
  return static_cast<std::uint32_t>(((x + 1) * 0x21) << 24 | (x * 50) << 16 | (y * 70 + 5) << 8 | (x * y * 9 + 3));
}

// Widens a channel to 8 bits by repeating its bits from the top, so that 0 stays 0 and the maximum
// becomes 255. For 22 in 5 bits: 22 << 3 = 176, then 176 >> 5 = 5 fills the low bits, giving 181;
// the next step, 10, ends the loop.
std::uint32_t Widen(std::uint32_t value, int bits) {
  std::uint32_t out = value << (8 - bits);
  for (int filled = bits; filled < 8; filled += bits) {
    out |= (value << (8 - bits)) >> filled;
  }
  return out;
}

struct DecodeCase {
  const char* name;
  Bytes file;
  Grid expected;
};

// Each block reuses one layout and changes only some fields between cases, so the order of the
// statements matters: a height or offset set for one case stays for the next unless it is set
// back.
std::vector<DecodeCase> ValidCases() {
  std::vector<DecodeCase> cases;
  const Grid direct = MakeGrid(Direct);
  const Grid opaque = MakeGrid([](int x, int y) { return Direct(x, y) & 0xFFFFFF; });
  {
    BmpLayout s{.width = kW, .height = kH, .bitCount = 24};
    Grid words = FileOrder(direct);
    s.pixelData = PackRows(words, 24);
    cases.push_back({"24-bit", BuildBmp(s), opaque});
    s.height = -kH;
    s.pixelData = PackRows(FileOrder(direct, true), 24);
    cases.push_back({"24-bit top-down", BuildBmp(s), opaque});
    s.height = kH;
    s.pixelData = PackRows(words, 24);
    // The headers end at byte 54 and the pixels start at 62. A reader that ignored the stored
    // offset would take the 8 gap bytes for pixels.
    s.dataOffset = 14 + 40 + 8;
    cases.push_back({"24-bit data after a gap", BuildBmp(s), opaque});
  }
  {
    const Grid indices = Indices(256);
    BmpLayout s{.width = kW, .height = kH, .bitCount = 8, .palette = Palette(256)};
    s.pixelData = PackRows(FileOrder(indices), 8);
    cases.push_back({"8-bit full palette keeps the fourth byte", BuildBmp(s), Lookup(indices, 256, true)});
    s.height = -kH;
    s.pixelData = PackRows(FileOrder(indices, true), 8);
    cases.push_back({"8-bit top-down", BuildBmp(s), Lookup(indices, 256, true)});

    const Grid wide = Indices(8);
    // The indices reach 7 but only entries 0 to 3 are stored, so 4 to 7 must decode to 0 rather
    // than read past the palette.
    BmpLayout e{.width = kW, .height = kH, .bitCount = 8, .colorsUsed = 4, .palette = Palette(4)};
    e.pixelData = PackRows(FileOrder(wide), 8);
    cases.push_back({"8-bit explicit palette of 4", BuildBmp(e), Lookup(wide, 4)});
  }
  {
    const Grid indices = Indices(16);
    BmpLayout s{.width = kW, .height = kH, .bitCount = 4, .palette = Palette(16)};
    s.pixelData = PackRows(FileOrder(indices), 4);
    // Unlike the full 8-bit palette, a full 4-bit one loses its fourth byte.
    cases.push_back({"4-bit", BuildBmp(s), Lookup(indices, 16)});
    const Grid bits = Indices(2);
    BmpLayout b{.width = kW, .height = -kH, .bitCount = 1, .palette = Palette(2)};
    b.pixelData = PackRows(FileOrder(bits, true), 1);
    cases.push_back({"1-bit top-down", BuildBmp(b), Lookup(bits, 2)});
  }
  {
    // 16-bit: 555 by default, 565 through bit fields (after a 40-byte header or inside a 108-byte one).
    const Grid v555 = MakeGrid([](int x, int y) {
      return static_cast<std::uint32_t>(((x * 7) & 31) << 10 | ((y * 11) & 31) << 5 | ((x + y) * 5 & 31));
    });
    const Grid e555 = MakeGrid([&](int x, int y) {
      const std::uint32_t v = v555[y][x];
      return Widen(v >> 10 & 31, 5) << 16 | Widen(v >> 5 & 31, 5) << 8 | Widen(v & 31, 5);
    });
    BmpLayout s{.width = kW, .height = kH, .bitCount = 16};
    s.pixelData = PackRows(FileOrder(v555), 16);
    cases.push_back({"16-bit 555", BuildBmp(s), e555});

    const Grid v565 = MakeGrid([](int x, int y) {
      return static_cast<std::uint32_t>(((x * 7) & 31) << 11 | ((y * 23 + x) & 63) << 5 | ((x + y) * 5 & 31));
    });
    const Grid e565 = MakeGrid([&](int x, int y) {
      const std::uint32_t v = v565[y][x];
      return Widen(v >> 11 & 31, 5) << 16 | Widen(v >> 5 & 63, 6) << 8 | Widen(v & 31, 5);
    });
    // Compression 3 means bit fields. The masks give red the top 5 bits, green 6 and blue 5, so
    // green widens from 6 bits while the others widen from 5.
    BmpLayout f{.width = kW, .height = kH, .bitCount = 16, .compression = 3, .masks = {0xF800, 0x07E0, 0x001F}};
    f.pixelData = PackRows(FileOrder(v565), 16);
    cases.push_back({"16-bit 565 bit fields", BuildBmp(f), e565});
    f.infoSize = 108;
    cases.push_back({"16-bit 565 in a V4 header", BuildBmp(f), e565});
  }
  {
    BmpLayout s{.width = kW, .height = kH, .bitCount = 32};
    s.pixelData = PackRows(FileOrder(direct), 32);
    cases.push_back({"32-bit copies the fourth byte", BuildBmp(s), direct});
    // Bit fields that swap red and blue.
    const Grid swapped = MakeGrid([](int x, int y) {
      const std::uint32_t v = Direct(x, y);
      // Alpha and green stay in place while red and blue trade ends: 0x21112233 becomes
      // 0x21332211. The fourth byte survives although no mask covers it.
      return (v & 0xFF00FF00u) | (v & 0xFF) << 16 | (v >> 16 & 0xFF);
    });
    BmpLayout f{.width = kW, .height = kH, .bitCount = 32, .compression = 3, .masks = {0x0000FF, 0x00FF00, 0xFF0000}};
    f.pixelData = PackRows(FileOrder(direct), 32);
    cases.push_back({"32-bit bit fields", BuildBmp(f), swapped});
  }
  {
    // Core headers: 3-byte palette entries.
    BmpLayout s{.infoSize = 12, .width = kW, .height = kH, .bitCount = 24};
    s.pixelData = PackRows(FileOrder(direct), 24);
    cases.push_back({"core 24-bit", BuildBmp(s), opaque});
    const Grid indices = Indices(256);
    // Entries of three bytes have no fourth byte to keep, so even this full palette decodes with
    // alpha 0.
    BmpLayout p{.infoSize = 12, .width = kW, .height = kH, .bitCount = 8, .palette = Palette(256)};
    p.pixelData = PackRows(FileOrder(indices), 8);
    cases.push_back({"core 8-bit", BuildBmp(p), Lookup(indices, 256)});
    const Grid nibbles = Indices(16);
    BmpLayout q{.infoSize = 12, .width = kW, .height = kH, .bitCount = 4, .palette = Palette(16)};
    q.pixelData = PackRows(FileOrder(nibbles), 4);
    cases.push_back({"core 4-bit", BuildBmp(q), Lookup(nibbles, 16)});
  }
  {
    // RLE8, bottom row first: a run, a literal run of three (padded), end of line; a move right by 3 and a run of
    // two, end of line; one pixel and the end of the bitmap. Skipped pixels are 0.
    BmpLayout s{.width = kW, .height = kH, .bitCount = 8, .compression = 1, .colorsUsed = 16, .palette = Palette(16)};
    // The literal run 0, 3, 1, 2, 4 has an odd number of values, and the 0 after it is padding.
    // The move is 0, 2, 3, 0: three to the right and no rows up.
    s.pixelData = {2, 7, 0, 3, 1, 2, 4, 0, 0, 0, 0, 2, 3, 0, 2, 5, 0, 0, 1, 9, 0, 1};
    const auto p = [](int i) { return PaletteEntry(i) & 0xFFFFFF; };
    cases.push_back({"RLE8", BuildBmp(s), {{p(9), 0, 0, 0, 0}, {0, 0, 0, p(5), p(5)}, {p(7), p(7), p(1), p(2), p(4)}}});
    // RLE4 on two rows: an alternating run; then a literal run of three and the end.
    BmpLayout r{.width = kW, .height = 2, .bitCount = 4, .compression = 2, .palette = Palette(16)};
    // Each byte holds two pixels, so the run 5, 0x12 alternates 1, 2, 1, 2, 1. The literal three
    // take two bytes, 0x34 and 0x50, whose last nibble is unused; two bytes need no padding.
    r.pixelData = {5, 0x12, 0, 0, 0, 3, 0x34, 0x50, 0, 1};
    cases.push_back({"RLE4", BuildBmp(r), {{p(3), p(4), p(5), 0, 0}, {p(1), p(2), p(1), p(2), p(1)}}});
  }
  return cases;
}

void ExpectPicture(const CPixelBuffer& buffer, const Grid& expected, const char* name) {
  // The sizes are asserted first because the loops index the grid by the buffer's size. A failed
  // assertion leaves only this helper, not the test that called it.
  ASSERT_EQ(buffer.GetHeight(), static_cast<int>(expected.size())) << name;
  ASSERT_EQ(buffer.GetWidth(), static_cast<int>(expected[0].size())) << name;
  for (int y = 0; y < buffer.GetHeight(); ++y) {
    for (int x = 0; x < buffer.GetWidth(); ++x) {
      EXPECT_EQ(buffer.Row(y)[x], expected[y][x]) << name << " at " << x << "," << y;
    }
  }
  // The fourth byte may be non-zero, as in the 32-bit cases, yet the decoder does not mark the
  // picture as having alpha.
  EXPECT_FALSE(buffer.HasAlpha()) << name;
}

TEST(BmpCodecTest, EveryDepthAndCompression) {
  std::vector<std::pair<std::string, Bytes>> seeds;
  for (const DecodeCase& c : ValidCases()) {
    seeds.emplace_back(c.name, c.file);
  }
  WriteCorpusSeeds("Bmp", "bmp", seeds);
  for (const DecodeCase& c : ValidCases()) {
    CPixelBuffer buffer;
    ASSERT_EQ(DecodeBmp(c.file, buffer), kBmpOk) << c.name;
    ExpectPicture(buffer, c.expected, c.name);
    int w = 0;
    int h = 0;
    // The size has to come from the first 54 bytes at most, the file header and a 40-byte info
    // header; smaller files are passed whole. For top-down files the height must come back
    // positive, as in the decoded picture.
    EXPECT_EQ(ReadBmpSize(std::span(c.file).first(std::min<std::size_t>(54, c.file.size())), w, h), kBmpOk) << c.name;
    EXPECT_EQ(w, buffer.GetWidth()) << c.name;
    EXPECT_EQ(h, buffer.GetHeight()) << c.name;
  }
}

TEST(BmpCodecTest, WriterMakesThe78ByteFileOfA3x2Picture) {
  CPixelBuffer picture;
  ASSERT_EQ(picture.Create(3, 2), 0);
  const std::uint32_t pixels[6] = {0xFF102030u, 0x00405060u, 0x12708090u, 0x34A0B0C0u, 0x56D0E0F0u, 0x78010203u};
  std::copy(std::begin(pixels), std::end(pixels), picture.GetPixels());
  const Bytes file = EncodeBmp(picture);
  // That is 54 bytes of headers and 2 rows of 12 bytes: 3 pixels of 3 bytes, padded from 9.
  ASSERT_EQ(file.size(), 78u);
  EXPECT_EQ(GetU32LE(&file[2]), 78u);
  EXPECT_EQ(GetU32LE(&file[10]), 54u);
  EXPECT_EQ(GetU32LE(&file[14]), 40u);
  EXPECT_EQ(GetU16LE(&file[28]), 24);
  EXPECT_EQ(GetU32LE(&file[34]), 24u) << "image size: 2 rows of 9 + 3";
  // The bottom row comes first: B, G, R of (0,1).
  EXPECT_EQ(file[54], 0xC0);
  EXPECT_EQ(file[55], 0xB0);
  EXPECT_EQ(file[56], 0xA0);
  EXPECT_EQ(file[54 + 9], 0) << "padding";

  CPixelBuffer back;
  ASSERT_EQ(DecodeBmp(file, back), kBmpOk);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(back.GetPixels()[i], pixels[i] & 0xFFFFFF) << "alpha 0 after a 24-bit read";
  }
  // A picture without pixels gives no bytes at all, not a file with headers only.
  EXPECT_TRUE(EncodeBmp(CPixelBuffer()).empty());
}

TEST(BmpCodecTest, BadFilesFailWithTheirCodes) {
  BmpLayout good{.width = kW, .height = kH, .bitCount = 24};
  good.pixelData = PackRows(FileOrder(MakeGrid(Direct)), 24);
  const Bytes valid = BuildBmp(good);
  auto with = [](BmpLayout s) { return BuildBmp(s); };
  Bytes mb = valid;
  mb[0] = 'M';
  mb[1] = 'B';
  Bytes shortInfo = valid;
  // Of the 40-byte info header, 26 bytes are left after the 14-byte file header.
  shortInfo.resize(40);
  Bytes cutPixels = valid;
  cutPixels.resize(valid.size() - 20);
  Bytes cutPalette = with({.width = kW, .height = kH, .bitCount = 8, .palette = Palette(256)});
  // Only 100 of the palette's 1024 bytes remain, which is 25 entries.
  cutPalette.resize(14 + 40 + 100);
  Bytes noMasks = with({.width = 1, .height = 1, .bitCount = 16, .compression = 3, .pixelData = {1, 2, 0, 0}});
  Bytes farOffset = valid;
  // The stored offset of 54 becomes 0x7F0000FF in little-endian order, far beyond the file but
  // still positive as a signed number.
  farOffset[10] = 0xFF;
  farOffset[13] = 0x7F;

  struct Case {
    const char* name;
    Bytes file;
    int result;
  };
  // The size checks after the loop pick the width 0 file by its index, 4, so new cases belong
  // behind it.
  const Case cases[] = {
      {"25 bytes", Bytes(valid.begin(), valid.begin() + 25), kBmpTooShort},
      {"empty", Bytes(), kBmpTooShort},
      {"MB", mb, kBmpNotBitmap},
      {"info header cut", shortInfo, kBmpTooShort},
      {"width 0", with({.width = 0, .height = 2, .bitCount = 24, .pixelData = Bytes(8)}), kBmpBadSize},
      {"negative width", with({.width = -3, .height = 2, .bitCount = 24, .pixelData = Bytes(24)}), kBmpBadSize},
      {"height 0", with({.width = 2, .height = 0, .bitCount = 24, .pixelData = Bytes(8)}), kBmpBadSize},
      {"too wide", with({.width = 40000, .height = 1, .bitCount = 8, .colorsUsed = 2, .palette = Palette(2)}),
       kBmpBadSize},
      {"core width 0", with({.infoSize = 12, .width = 0, .height = 1, .bitCount = 24, .pixelData = Bytes(4)}),
       kBmpCoreBadSize},
      {"core 16-bit", with({.infoSize = 12, .width = 1, .height = 1, .bitCount = 16, .pixelData = Bytes(4)}),
       kBmpBadFormat},
      {"7 bits", with({.width = 1, .height = 1, .bitCount = 7, .pixelData = Bytes(4)}), kBmpBadFormat},
      {"JPEG compression", with({.width = 1, .height = 1, .bitCount = 24, .compression = 4, .pixelData = Bytes(4)}),
       kBmpBadFormat},
      {"RLE8 at 4 bits",
       with({.width = 1, .height = 1, .bitCount = 4, .compression = 1, .palette = Palette(16), .pixelData = {0, 1}}),
       kBmpBadFormat},
      {"RLE8 top-down",
       with({.width = 1, .height = -1, .bitCount = 8, .compression = 1, .palette = Palette(256), .pixelData = {0, 1}}),
       kBmpBadFormat},
      {"split mask",
       with({.width = 1,
             .height = 1,
             .bitCount = 16,
             .compression = 3,
             .masks = {0x0F0F, 0x00F0, 0xF000},
             .pixelData = Bytes(4)}),
       kBmpBadFormat},
      {"pixel data cut", cutPixels, kBmpTooShort},
      {"palette cut", cutPalette, kBmpTooShort},
      {"bit-field masks missing", noMasks, kBmpTooShort},
      {"data offset beyond the file", farOffset, kBmpTooShort},
  };
  for (const Case& c : cases) {
    CPixelBuffer buffer;
    EXPECT_EQ(DecodeBmp(c.file, buffer), c.result) << c.name;
  }

  int w = 0;
  int h = 0;
  EXPECT_EQ(ReadBmpSize(std::span(valid).first(25), w, h), kBmpTooShort);
  EXPECT_EQ(ReadBmpSize(mb, w, h), kBmpNotBitmap);
  // The two readers differ here: the decoder answers kBmpBadSize for this file, the size reader
  // kBmpTooShort.
  EXPECT_EQ(ReadBmpSize(cases[4].file, w, h), kBmpTooShort) << "a size the reader refuses";
  // The 14-byte file header, the 4-byte header size and the 4-byte width and height end exactly at
  // byte 26.
  EXPECT_EQ(ReadBmpSize(std::span(valid).first(26), w, h), kBmpOk) << "26 bytes hold the size";
  EXPECT_EQ(w, kW);
  EXPECT_EQ(h, kH);
}

// Every prefix and a run of random corruptions of each valid file either decode or fail; none reads outside the
// file (the sanitizer build checks).
TEST(BmpCodecTest, DamagedFilesFailCleanly) {
  // The fixed seed gives the same damage on each run, so a failure can be repeated.
  std::mt19937 random(20240601);
  for (const DecodeCase& c : ValidCases()) {
    for (std::size_t size = 0; size < c.file.size(); ++size) {
      CPixelBuffer buffer;
      // The prefix is copied into a buffer of its own, so a read past its end leaves the
      // allocation and the sanitizer sees it. A view into the whole file would hide such a read.
      const Bytes prefix(c.file.begin(), c.file.begin() + static_cast<std::ptrdiff_t>(size));
      const int result = DecodeBmp(prefix, buffer);
      // A shortened file may still decode, and then it must have produced pixels.
      if (result == kBmpOk) {
        EXPECT_GT(buffer.GetPixelCount(), 0u) << c.name;
      }
    }
    for (int round = 0; round < 200; ++round) {
      Bytes damaged = c.file;
      for (int flips = 0; flips < 3; ++flips) {
        damaged[random() % damaged.size()] = static_cast<std::uint8_t>(random());
      }
      CPixelBuffer buffer;
      // The result is not checked, since changed pixel or palette bytes can still make a valid
      // picture; what counts is that the call returns without a bad access.
      DecodeBmp(damaged, buffer);
    }
  }
}

}  // namespace
