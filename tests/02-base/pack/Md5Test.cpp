/*
 * Compares Md5Hex over Md5Digest with known digests, then ties the pack's entry keys to the same
 * two calls: a key is the hex digest of the lower-cased entry name.
 */
#include <gtest/gtest.h>

#include "02-base/pack/Md5.h"
#include "02-base/pack/PackRecord.h"
#include "support/SjisLiteral.h"

namespace {

TEST(Md5Test, Rfc1321Vectors) {
  const struct {
    const char* input;
    const char* digest;
  } kCases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(Md5Hex(Md5Digest(std::string_view(c.input))), c.digest) << c.input;
  }
}

TEST(Md5Test, EntryKeysAreCaseBlindInAsciiOnly) {
  EXPECT_EQ(MakePackEntryName("A.PNG"), "a.png");
  EXPECT_EQ(MakePackEntryKey(MakePackEntryName("A.PNG")), Md5Hex(Md5Digest(std::string_view("a.png"))));
  // "ア" is 0x83 0x41: its trail byte is an 'A' that must stay as it is.
  const std::string a = Sjis("ア");
  // Fixes the two bytes first, because the next check means something only if the trail byte
  // really equals 'A'. Lower-casing byte by byte would turn 0x41 into 0x61 and so change the
  // character.
  ASSERT_EQ(a, "\x83\x41");
  EXPECT_EQ(MakePackEntryName(a + "B.txt"), a + "b.txt");
}

}  // namespace
