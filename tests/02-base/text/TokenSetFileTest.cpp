/*
 * Checks the binary TOKENSET form of a token sequence: its bytes, the way back into tokens, and
 * loading through CTokenList from disk or from a pack. Image writes tokens into memory and Read
 * parses such bytes, so most tests damage or shorten an image and look at the outcome. Two ways of
 * failing are kept apart: a file that is absent, has a wrong magic or a wrong version gives a
 * result code, while data that ends early throws CException_IO.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "02-base/errors/CException.h"
#include "02-base/fs/PackLookup.h"
#include "02-base/path/CPath.h"
#include "02-base/path/ProgramFolder.h"
#include "02-base/serial/CBinaryStream.h"
#include "02-base/text/TokenList.h"
#include "02-base/text/TokenSetFile.h"
#include "support/SjisLiteral.h"
#include "support/TempFolder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Image(const std::vector<CToken>& tokens) {
  CBinaryStream stream(true);
  WriteTokenSet(stream, tokens);
  return stream.GetData();
}

// The bytes are taken by value, so the stream has a copy of its own to point at and callers may
// pass a temporary.
int Read(Bytes bytes, std::vector<CToken>& tokens) {
  CBinaryStream stream(false, &bytes);
  return ReadTokenSet(stream, tokens);
}

// Chosen for the edges of a record: a two-byte text with a backslash, a negative line, an empty
// text and a kind that no reader knows. All must come back unchanged.
const std::vector<CToken> kTokens = {
    {1, kTokenIdentifier, "CreateImage"},
    {1, kTokenOperator, "("},
    {2, kTokenString, Sjis("背景\\a.png")},
    {-7, kTokenChar, ""},
    {3, 0xFF, "odd kind"},
};

TEST(TokenSetFileTest, LayoutAndRoundTrip) {
  const Bytes image = Image(kTokens);
  // Eight bytes of magic, then the version 100 and the count 5, each as four bytes with the lowest
  // first. The length is given because the zeros would otherwise end the string.
  const std::string header("TOKENSET\x64\0\0\0\x05\0\0\0", 16);
  ASSERT_GE(image.size(), 16u);
  EXPECT_EQ(std::string(image.begin(), image.begin() + 16), header);
  // A record is a four-byte line, one byte of kind, the text and a zero: 4 + 1 + 11 + 1 = 17
  // bytes. The literal is split after \x81 because the C that follows is a hex digit and would be
  // taken into the escape.
  EXPECT_EQ(std::string(image.begin() + 16, image.begin() + 33), std::string("\x01\0\0\0\x81"
                                                                             "CreateImage\0",
                                                                             17));

  // The old entry shows that reading replaces the contents and does not append.
  std::vector<CToken> tokens = {{9, kTokenInteger, "left over"}};
  ASSERT_EQ(Read(image, tokens), kTokenSetOk);
  EXPECT_EQ(tokens, kTokens);

  Bytes trailing = image;
  trailing.insert(trailing.end(), {1, 2, 3});
  ASSERT_EQ(Read(trailing, tokens), kTokenSetOk) << "bytes after the last record are ignored";
  EXPECT_EQ(tokens, kTokens);

  ASSERT_EQ(Read(Image({}), tokens), kTokenSetOk);
  EXPECT_TRUE(tokens.empty());
}

TEST(TokenSetFileTest, MagicAndVersion) {
  const Bytes image = Image(kTokens);
  std::vector<CToken> tokens;
  for (std::size_t i = 0; i < 8; ++i) {
    Bytes damaged = image;
    // Flips the bit that tells upper from lower case in ASCII letters, so the magic must match in
    // case too.
    damaged[i] ^= 0x20;
    EXPECT_EQ(Read(damaged, tokens), kTokenSetBadMagic) << i;
  }
  Bytes version = image;
  version[8] = 101;
  EXPECT_EQ(Read(version, tokens), kTokenSetBadVersion);
}

TEST(TokenSetFileTest, DataEndingEarlyIsAReadError) {
  const Bytes image = Image(kTokens);
  // Tries each shorter length, from no bytes at all through a cut header to a last record without
  // its closing zero.
  for (std::size_t size = 0; size < image.size(); ++size) {
    std::vector<CToken> tokens;
    try {
      Read(Bytes(image.begin(), image.begin() + static_cast<std::ptrdiff_t>(size)), tokens);
      ADD_FAILURE() << "no read error at size " << size;
    } catch (const CException_IO& e) {
      EXPECT_NE(e.GetMessage().find("Unknown"), std::string::npos) << "a stream without a file";
    }
  }
  // A count far beyond the data reserves nothing unreasonable and ends in the read error.
  Bytes huge = Image({{1, kTokenIdentifier, "a"}});
  // These four bytes are the count in the header.
  huge[12] = huge[13] = huge[14] = huge[15] = 0xFF;
  std::vector<CToken> tokens;
  EXPECT_THROW(Read(huge, tokens), CException_IO);
  EXPECT_LE(tokens.capacity(), 4u);
}

TEST(TokenSetFileTest, TextsAreStoredUpToAZeroByte) {
  const std::vector<CToken> tokens = {{1, kTokenString, "ok"}, {2, kTokenString, std::string("a\0b", 3)}};
  // The result is the index of the token whose text holds a 0 byte, or -1 if there is none.
  // Writing such a token still works, but the text comes back as "a" and the record after it stays
  // readable.
  EXPECT_EQ(FindUnstorableToken(tokens), 1);
  EXPECT_EQ(FindUnstorableToken(kTokens), -1);
  std::vector<CToken> back;
  ASSERT_EQ(Read(Image(tokens), back), kTokenSetOk);
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[1].text, "a");
}

TEST(TokenSetFileTest, CollectTokensKeepsEachTokensLine) {
  const std::string text = "a\r\n\r\n  b /*\r\n*/ \"c\"\r\n";
  CScriptLexer lexer(text, true);
  std::vector<CToken> tokens;
  EXPECT_EQ(CollectTokens(lexer, tokens), kLexEnd);
  EXPECT_EQ(tokens,
            (std::vector<CToken>{{1, kTokenIdentifier, "a"}, {3, kTokenIdentifier, "b"}, {4, kTokenString, "c"}}));

  const std::string bad = "a b\r\n\"tab\t\"";
  CScriptLexer badLexer(bad, true);
  EXPECT_EQ(CollectTokens(badLexer, tokens), kLexBadLiteral);
  // The vector still held three tokens from the run before, so a size of 2 also shows that it is
  // emptied first.
  EXPECT_EQ(tokens.size(), 2u) << "the tokens before the error are kept";
}

class TokenListLoadTest : public testing::Test {
 protected:
  void SetUp() override { SetBaseDirectory(temp.Engine()); }
  // Runs before the temp member is destroyed, so the program folder is reset while the directory
  // still exists.
  void TearDown() override { ResetProgramFolderForTest(); }

  TempFolder temp;
};

TEST_F(TokenListLoadTest, LoadsFromDisk) {
  const Bytes image = Image(kTokens);
  temp.Write("script/main.tkn", std::string(image.begin(), image.end()));
  CTokenList list;
  // The file was written with a slash and is found through a path with a backslash.
  ASSERT_EQ(list.Load(CPath("script\\main.tkn")), kTokenSetOk);
  EXPECT_EQ(list.Tokens(), kTokens);
  std::string text;
  EXPECT_EQ(list.NextToken(text), kTokenIdentifier);
  EXPECT_EQ(text, "CreateImage");

  EXPECT_EQ(CTokenList().Load(CPath("script\\missing.tkn")), kTokenSetUnreadable);
  temp.Write("script/text.tkn", "CreateImage(\"a\")\r\n");
  EXPECT_EQ(CTokenList().Load(CPath("script\\text.tkn")), kTokenSetBadMagic);
}

TEST_F(TokenListLoadTest, ATruncatedFileNamesItselfInTheReadError) {
  const Bytes image = Image(kTokens);
  // The header is whole and still promises five tokens, so loading gets as far as the last record
  // and fails there.
  temp.Write("cut.tkn", std::string(image.begin(), image.end() - 3));
  CTokenList list;
  const CPath path("cut.tkn");
  try {
    list.Load(path);
    ADD_FAILURE() << "no read error";
  } catch (const CException_IO& e) {
    EXPECT_EQ(e.GetMessage(), Sjis("ファイルの読み込みに失敗しました\n") + path.GetFullPath());
  }
}

// A folder's pack, as the file layer asks for it: here one entry held in memory.
class OneEntryPack : public IPackLookup {
 public:
  OneEntryPack(std::string fullPath, Bytes content) : fullPath_(std::move(fullPath)), content_(std::move(content)) {}

  // Answers 0 after filling the content and 3 for a path it does not hold. Paths are compared in
  // full form, so the test must build the entry from GetFullPath.
  int LoadPackedFile(const CPath& path, CFileContent& content) override {
    if (path.GetFullPath() != fullPath_) {
      return 3;
    }
    content.Allocate(static_cast<std::uint32_t>(content_.size()));
    std::memcpy(content.Data(), content_.data(), content_.size());
    return 0;
  }
  int OpenPackedFile(const CPath&, CFileStream&, std::uint32_t&, std::uint32_t&) override { return 3; }
  void UnscrambleStreamBlock(const CPath&, std::uint32_t, std::span<std::uint8_t>, std::span<std::uint8_t>) override {}

 private:
  std::string fullPath_;
  Bytes content_;
};

TEST_F(TokenListLoadTest, LoadsFromThePackWhenTheDiskHasNoFile) {
  const CPath path("script\\packed.tkn");
  OneEntryPack pack(path.GetFullPath(), Image(kTokens));
  // The pack is a local object, so the earlier lookup has to be put back before this function
  // ends. The checks in between are expectations and not assertions, because an early return would
  // leave a pointer to a destroyed pack.
  IPackLookup* previous = SetPackLookup(&pack);
  CTokenList list;
  EXPECT_EQ(list.Load(path), kTokenSetOk);
  EXPECT_EQ(list.Tokens(), kTokens);
  // Neither the disk nor the pack has this path, which gives the same code as a missing file
  // without a pack.
  EXPECT_EQ(CTokenList().Load(CPath("script\\other.tkn")), kTokenSetUnreadable);
  SetPackLookup(previous);
}

}  // namespace
