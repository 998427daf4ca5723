/*
 * Decodes hand-made TGA files of 3 x 2 pixels and compares them with literal pixel values, then
 * checks the code returned for each kind of refusal. The files store the bottom row first while
 * the buffer holds the top row first, so the expected lists start with the second half of the
 * file's pixels. ValidTgaCases supplies both the decoding test and the damage test.
 */
#include <gtest/gtest.h>

#include <random>

#include "03-image/codecs/TgaCodec.h"
#include "03-image/core/PixelBuffer.h"
#include "ImageFixtures.h"

namespace {

struct TgaCase {
  const char* name;
  Bytes file;
  std::vector<std::uint32_t> expected;  // top row first
  bool hasAlpha;
};

// The parts are joined in the order given; the colour-mapped case relies on this to put the map
// ahead of the indices.
Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) {
    out.insert(out.end(), p.begin(), p.end());
  }
  return out;
}

// Colour bytes are stored blue, green, red, so 10, 11, 12 become 0x0C0B0A. A 16-bit pixel holds
// five bits a channel, widened by repeating the top bits: 0x1234 splits into 4, 17 and 20, which
// become 0x21, 0x8C and 0xA5.
std::vector<TgaCase> ValidTgaCases() {
  std::vector<TgaCase> cases;
  // 3 x 2 pictures; the file's first row is the picture's bottom row.
  cases.push_back({"true colour 24",
                   BuildTga(2, 3, 2, 24, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}),
                   {0x0C0B0A, 0x0F0E0D, 0x121110, 0x030201, 0x060504, 0x090807},
                   false});
  Bytes pixels32;
  for (int i = 0; i < 6; ++i) {
    // The alpha product wraps at a byte: i = 3 gives 0xC0, i = 4 gives 0 and i = 5 gives 0x40.
    // Pixels with alpha 0 must keep their colour.
    pixels32.insert(pixels32.end(), {static_cast<std::uint8_t>(i), 0x20, 0x30, static_cast<std::uint8_t>(0x40 * i)});
  }
  cases.push_back({"true colour 32",
                   BuildTga(2, 3, 2, 32, pixels32),
                   {0xC0302003u, 0x00302004u, 0x40302005u, 0x00302000u, 0x40302001u, 0x80302002u},
                   true});
  // All fifteen colour bits: white; the attribute bit alone: black; alpha 0 either way.
  cases.push_back({"true colour 16",
                   BuildTga(2, 3, 2, 16, {0x34, 0x12, 0, 0, 0, 0, 0xFF, 0x7F, 0x00, 0x80, 0x1F, 0}),
                   {0x00FFFFFF, 0x00000000, 0x0000FF, 0x218CA5, 0x000000, 0x000000},
                   false});
  // The map has 256 entries of three bytes. Index 253 reads blue 0xFD, green 0x02 and red 0x11,
  // hence 0x1102FD.
  Bytes map(768, 0);
  for (int i = 0; i < 256; ++i) {
    map[i * 3] = static_cast<std::uint8_t>(i);            // blue
    map[i * 3 + 1] = static_cast<std::uint8_t>(255 - i);  // green
    map[i * 3 + 2] = 0x11;                                // red
  }
  cases.push_back({"colour-mapped",
                   BuildTga(1, 3, 2, 8, Cat({map, Bytes{0, 1, 2, 253, 254, 255}})),
                   {0x1102FD, 0x1101FE, 0x1100FF, 0x11FF00, 0x11FE01, 0x11FD02},
                   false});
  cases.push_back({"grey",
                   BuildTga(3, 3, 2, 8, {1, 2, 3, 0x80, 0xFE, 0xFF}),
                   {0x808080, 0xFEFEFE, 0xFFFFFF, 0x010101, 0x020202, 0x030303},
                   false});
  return cases;
}

TEST(TgaCodecTest, TypesAndDepths) {
  std::vector<std::pair<std::string, Bytes>> seeds;
  for (const TgaCase& c : ValidTgaCases()) {
    seeds.emplace_back(c.name, c.file);
  }
  WriteCorpusSeeds("Tga", "tga", seeds);
  for (const TgaCase& c : ValidTgaCases()) {
    CPixelBuffer buffer;
    ASSERT_EQ(DecodeTga(c.file, buffer), kTgaOk) << c.name;
    ASSERT_EQ(buffer.GetWidth(), 3) << c.name;
    ASSERT_EQ(buffer.GetHeight(), 2) << c.name;
    for (int i = 0; i < 6; ++i) {
      EXPECT_EQ(buffer.GetPixels()[i], c.expected[i]) << c.name << " pixel " << i;
    }
    EXPECT_EQ(buffer.HasAlpha(), c.hasAlpha) << c.name;
    int w = 0;
    int h = 0;
    EXPECT_EQ(ReadTgaSize(c.file, w, h), kTgaOk);
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
  }
}

TEST(TgaCodecTest, RefusedFiles) {
  const Bytes data(64, 7);
  Bytes header17 = BuildTga(2, 1, 1, 24, {});
  // The header is 18 bytes long, so this leaves it one byte short.
  header17.resize(17);
  struct Case {
    const char* name;
    Bytes file;
    int result;
  };
  // Each file should fail for its named reason alone. The 40000-wide row has its full 120000
  // bytes, so its width is what gets refused, whereas 5 x 4 pixels of 32 bits need 80 bytes and
  // find 64. The cut colour map has 700 of its 768 bytes.
  const Case cases[] = {
      {"no image", BuildTga(0, 1, 1, 24, data), kTgaNoImage},
      {"16-bit colour map", BuildTga(1, 1, 1, 16, Bytes(800)), kTgaBadMapDepth},
      {"8-bit true colour", BuildTga(2, 1, 1, 8, data), kTgaBadDepth},
      {"16-bit grey", BuildTga(3, 1, 1, 16, data), kTgaBadGreyDepth},
      {"run-length true colour", BuildTga(10, 1, 1, 24, data), kTgaUnsupportedType},
      {"width 0", BuildTga(2, 0, 1, 24, data), kTgaBadData},
      {"too wide", BuildTga(2, 40000, 1, 24, Bytes(120000)), kTgaBadData},
      {"header cut", header17, kTgaBadData},
      {"pixels cut", BuildTga(2, 5, 4, 32, data), kTgaBadData},
      {"colour map cut", BuildTga(1, 1, 1, 8, Bytes(700)), kTgaBadData},
  };
  for (const Case& c : cases) {
    CPixelBuffer buffer;
    EXPECT_EQ(DecodeTga(c.file, buffer), c.result) << c.name;
  }
  int w = 0;
  int h = 0;
  EXPECT_EQ(ReadTgaSize(header17, w, h), kTgaBadData);
}

TEST(TgaCodecTest, DamagedFilesFailCleanly) {
  std::mt19937 random(77);
  for (const TgaCase& c : ValidTgaCases()) {
    // Every truncated file fails and leaves no picture.
    for (std::size_t size = 0; size < c.file.size(); ++size) {
      CPixelBuffer buffer;
      EXPECT_NE(DecodeTga(std::span(c.file).first(size), buffer), 0) << c.name << " cut at " << size;
      EXPECT_FALSE(buffer.IsCreated()) << c.name << " cut at " << size;
    }
    // A damaged header byte may still describe a readable picture; whatever fails leaves no picture.
    for (int round = 0; round < 100; ++round) {
      Bytes damaged = c.file;
      // Damage is confined to the 18 header bytes, since a changed pixel byte would still decode.
      damaged[random() % 18] = static_cast<std::uint8_t>(random());
      CPixelBuffer buffer;
      if (DecodeTga(damaged, buffer) != 0) {
        // The buffer is new in each round, so a created one could only come from this failed
        // decode.
        EXPECT_FALSE(buffer.IsCreated()) << c.name << " round " << round;
      }
    }
  }
}

}  // namespace
