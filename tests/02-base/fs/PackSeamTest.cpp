/*
 * Checks how CFile turns from the disk to a pack reader, using a fake reader that knows one
 * scrambled entry. The fixture writes a host file made of a four-byte head, the entry and a
 * four-byte tail, then installs the fake and restores the previous reader afterwards. Whole loads
 * receive plain bytes from the fake, while streams read the host file and pass each block to
 * UnscrambleStreamBlock with its position in the entry. The fake records those positions for the
 * tests to compare.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "02-base/fs/CFile.h"
#include "02-base/fs/PackLookup.h"
#include "02-base/path/PathText.h"
#include "02-base/path/ProgramFolder.h"
#include "support/TempFolder.h"

namespace {

// A stand-in pack reader: one entry "e.bin" of the folder "packed", stored at offset 4 of a host file with each
// byte XORed with 0x20 + its position in the entry.
class FakePackLookup : public IPackLookup {
 public:
  explicit FakePackLookup(std::string hostFile) : hostFile_(std::move(hostFile)) {}

  // XOR with the same key undoes itself, so this key sequence serves both ways: 'p' (0x70) at
  // position 0 becomes 0x50, and 0x50 ^ 0x20 is 0x70 again.
  static std::string Scramble(const std::string& plain) {
    std::string out = plain;
    for (std::size_t i = 0; i < out.size(); ++i) {
      out[i] = static_cast<char>(out[i] ^ (0x20 + i));
    }
    return out;
  }

  int LoadPackedFile(const CPath& path, CFileContent& content) override {
    if (!IsEntry(path)) {
      // CFile passes this code on with 1000 added, so callers see 1003, distinct from the 1101
      // given when there is no reader.
      return 3;
    }
    content.Allocate(static_cast<std::uint32_t>(kPlain.size()));
    std::memcpy(content.Data(), kPlain.data(), kPlain.size());
    return 0;
  }

  // Hands over an open stream already placed at the entry's first byte; start and size are the
  // bounds that CFile must keep its reads within.
  int OpenPackedFile(const CPath& path, CFileStream& stream, std::uint32_t& start, std::uint32_t& size) override {
    if (!IsEntry(path)) {
      return 3;
    }
    stream.reset(std::fopen(hostFile_.c_str(), "rb"));
    // Skips the four bytes of "HEAD" that the fixture writes before the entry.
    start = 4;
    size = static_cast<std::uint32_t>(kPlain.size());
    return std::fseek(stream.get(), start, SEEK_SET) == 0 ? 0 : 5;
  }

  void UnscrambleStreamBlock(const CPath& path, std::uint32_t position, std::span<std::uint8_t> block,
                             std::span<std::uint8_t> workArea) override {
    EXPECT_TRUE(IsEntry(path));
    EXPECT_EQ(workArea.size(), kStreamWorkAreaSize);
    EXPECT_EQ(workArea[0], 0);
    for (std::size_t i = 0; i < block.size(); ++i) {
      // The key depends on the position in the entry, not in the block: a block read from position
      // 6 starts with key 0x26.
      block[i] = static_cast<std::uint8_t>(block[i] ^ (0x20 + position + i));
    }
    positions.push_back(position);
  }

  static inline const std::string kPlain = "packed entry content";
  std::vector<std::uint32_t> positions;

 private:
  // Compares just the file name and the last folder name, so the temporary base directory in front
  // of them does not matter.
  static bool IsEntry(const CPath& path) {
    return path.GetFileName() == "e.bin" && GetFileName(path.GetDirectory()) == "packed";
  }
  std::string hostFile_;
};

class PackSeamTest : public testing::Test {
 protected:
  void SetUp() override {
    SetBaseDirectory(temp.Engine());
    temp.Write("packed.dat", "HEAD" + FakePackLookup::Scramble(FakePackLookup::kPlain) + "TAIL");
    // The fake is a fixture member, so its pointer must be taken out again in TearDown, before the
    // members are destroyed.
    previous_ = SetPackLookup(&lookup);
  }
  void TearDown() override {
    SetPackLookup(previous_);
    ResetProgramFolderForTest();
  }

  TempFolder temp;
  // Must stay declared after temp, because its initialiser asks temp for the host path.
  FakePackLookup lookup{(temp.Host() / "packed.dat").string()};

 private:
  IPackLookup* previous_ = nullptr;
};

TEST_F(PackSeamTest, WithoutAReaderNoFolderHasAPack) {
  SetPackLookup(nullptr);
  CFile file;
  EXPECT_EQ(file.Load(CPath("packed\\e.bin"), false), 1101);
  EXPECT_EQ(file.Open("rb", CPath("packed\\e.bin"), true), 1101);
}

TEST_F(PackSeamTest, EntriesLoadWholeWhenTheDiskHasNone) {
  CFile file;
  ASSERT_EQ(file.Load(CPath("packed\\e.bin"), true), 0);
  EXPECT_EQ(file.GetSource(), CFile::kSourcePack);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.GetContent())), FakePackLookup::kPlain);
  EXPECT_EQ(file.Load(CPath("packed\\other.bin"), true), 1003);

  // A loose file wins over the pack entry of the same path when the disk is allowed; with false
  // the pack is used in spite of it.
  temp.Write("packed/e.bin", "loose");
  ASSERT_EQ(file.Load(CPath("packed\\e.bin"), true), 0);
  EXPECT_EQ(file.GetSource(), CFile::kSourceDisk);
  ASSERT_EQ(file.Load(CPath("packed\\e.bin"), false), 0);
  EXPECT_EQ(file.GetSource(), CFile::kSourcePack);
}

TEST_F(PackSeamTest, EntryStreamsStayWithinTheEntryAndUnscramble) {
  CFile file;
  ASSERT_EQ(file.Open("r", CPath("packed\\e.bin"), false), 0);
  EXPECT_EQ(file.GetSource(), CFile::kSourcePack);
  EXPECT_EQ(file.Tell(), 0);
  EXPECT_EQ(file.GetSize(), FakePackLookup::kPlain.size());
  char buffer[64] = {};
  EXPECT_EQ(file.Read(6, buffer), 6u);
  // 14 of the 20 bytes are left, so the request for 100 stops there instead of running on into
  // "TAIL".
  EXPECT_EQ(file.Read(100, buffer + 6), FakePackLookup::kPlain.size() - 6);
  EXPECT_EQ(std::string(buffer), FakePackLookup::kPlain);
  EXPECT_EQ(lookup.positions, (std::vector<std::uint32_t>{0, 6}));
  EXPECT_EQ(file.Read(1, buffer), 0u) << "the tail of the pack file is not the entry's";

  EXPECT_EQ(file.Seek(0, 2), 0);
  EXPECT_EQ(file.Tell(), static_cast<std::int64_t>(FakePackLookup::kPlain.size()));
  EXPECT_EQ(file.Read(10, buffer), 0u);
  // The end is that of the entry, not of the host file: 20 - 7 gives position 13, where "content"
  // starts. Unscrambling has to start from 13 as well for the text to match.
  EXPECT_EQ(file.Seek(-7, 2), 0);
  EXPECT_EQ(file.Read(100, buffer), 7u);
  EXPECT_EQ(std::string(buffer, 7), "content");
}

}  // namespace
