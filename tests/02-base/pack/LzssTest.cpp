#include <gtest/gtest.h>

#include "02-base/pack/Lzss.h"
#include "tests/02-base/pack/PackTestSupport.h"

namespace {

std::vector<std::uint8_t> Decode(const std::vector<std::uint8_t>& input, std::size_t size, int& code) {
  std::vector<std::uint8_t> out(size, 0xCC);
  code = LzssDecode(out, input);
  return out;
}

TEST(LzssTest, DecoderVectors) {
  int code = -1;
  // A flag byte of 0xFF carries eight literals.
  EXPECT_EQ(Decode({0xFF, 1, 2, 3, 4, 5, 6, 7, 8}, 8, code), (std::vector<std::uint8_t>{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_EQ(code, kLzssFull);

  // (0xEE, 0xF0) at the start copies 3 bytes from ring position 4,078: the initial zeros.
  EXPECT_EQ(Decode({0x00, 0xEE, 0xF0}, 3, code), (std::vector<std::uint8_t>{0, 0, 0}));
  EXPECT_EQ(code, kLzssFull);

  // A copy may overlap its own output: 'a', 'b', then 6 bytes from two back.
  EXPECT_EQ(Decode({0x03, 'a', 'b', 0xEE, 0xF3}, 8, code),
            (std::vector<std::uint8_t>{'a', 'b', 'a', 'b', 'a', 'b', 'a', 'b'}));
  EXPECT_EQ(code, kLzssFull);

  // Decoding stops the moment the output is full, even inside a copy.
  EXPECT_EQ(Decode({0x00, 0xEE, 0xFF, 0xFF, 0xFF}, 5, code), (std::vector<std::uint8_t>(5, 0)));
  EXPECT_EQ(code, kLzssFull);

  // Nothing asked for: nothing written.
  std::vector<std::uint8_t> none;
  EXPECT_EQ(LzssDecode(none, std::vector<std::uint8_t>{0xFF, 1}), kLzssEmptyOutput);
}

TEST(LzssTest, DecoderStopsAtTheEndOfItsInput) {
  const std::vector<std::vector<std::uint8_t>> kShort = {
      {},            // no flag byte
      {0xFF, 1, 2},  // literals run out
      {0x00, 0xEE},  // half a reference
      {0x01, 'a'},   // a reference missing after a literal
  };
  for (const auto& input : kShort) {
    int code = -1;
    Decode(input, 16, code);
    EXPECT_EQ(code, kLzssInputEnded) << input.size();
  }
}

TEST(LzssTest, RoundTripsEverySmallSize) {
  for (std::size_t size = 0; size <= 3000; size += (size < 300 ? 1 : 37)) {
    for (const auto& input :
         {RandomBytes(size, static_cast<std::uint32_t>(size)), RepetitiveBytes(size, static_cast<std::uint32_t>(size)),
          std::vector<std::uint8_t>(size, 0)}) {
      const std::vector<std::uint8_t> packed = LzssEncode(input);
      std::vector<std::uint8_t> out(size);
      const int code = LzssDecode(out, packed);
      ASSERT_EQ(code, size == 0 ? kLzssEmptyOutput : kLzssFull) << size;
      ASSERT_EQ(out, input) << size;
      ASSERT_LE(size, LzssMaxDecodedSize(packed.size()));
    }
  }
}

TEST(LzssTest, RoundTripsOneMebibyte) {
  const std::size_t size = 1 << 20;
  for (const auto& input : {RandomBytes(size, 7), RepetitiveBytes(size, 8)}) {
    const std::vector<std::uint8_t> packed = LzssEncode(input);
    std::vector<std::uint8_t> out(size);
    ASSERT_EQ(LzssDecode(out, packed), kLzssFull);
    EXPECT_EQ(out, input);
  }
  EXPECT_LT(LzssEncode(RepetitiveBytes(size, 9)).size(), size / 4) << "text compresses";
}

TEST(LzssTest, LongestOutputBound) {
  // A flag byte of zeros and eight references of 18 bytes each.
  std::vector<std::uint8_t> input = {0x00};
  for (int i = 0; i < 8; ++i) {
    input.push_back(0xEE);
    input.push_back(0xFF);
  }
  EXPECT_EQ(LzssMaxDecodedSize(input.size()), 144u);
  int code = -1;
  Decode(input, 144, code);
  EXPECT_EQ(code, kLzssFull);
  Decode(input, 145, code);
  EXPECT_EQ(code, kLzssInputEnded);
}

}  // namespace
