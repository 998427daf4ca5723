// The pack side of the file layer: CFile finds files in their folder's pack, whole or as streams.
#include <gtest/gtest.h>

#include <random>

#include "02-base/fs/CFile.h"
#include "02-base/pack/PackTable.h"
#include "02-base/path/ProgramFolder.h"
#include "support/CorpusSeeds.h"
#include "support/TempFolder.h"
#include "tests/02-base/pack/PackTestSupport.h"

namespace {

// Writes one pack with two kinds of entry, a compressible script and noise stored plain, so that
// each test can reach both ways of reading.
class PackFileLayerTest : public testing::Test {
 protected:
  void SetUp() override {
    SetBaseDirectory(temp_.Engine());
    // The table is shared by the whole process and keeps each index as first read. Without
    // clearing it, an index from an earlier test could answer for this test's img.dat.
    GetPackTable().Clear();
    script_ = RepetitiveBytes(6000, 3);
    voice_ = RandomBytes(20000, 4);
    const std::vector<std::uint8_t> pack =
        BuildTestPack("img.dat", {{"Script.txt", script_}, {"voice.ogg", voice_, true}});
    temp_.Write("data/img.dat", AsText(pack));
    WriteCorpusSeed("PackStream", "img.dat", pack);
  }
  void TearDown() override {
    GetPackTable().Clear();
    ResetProgramFolderForTest();
  }

  static std::vector<std::uint8_t> Content(const CFile& file) {
    return std::vector<std::uint8_t>(file.GetContent(), file.GetContent() + file.GetSize());
  }

  TempFolder temp_;
  std::vector<std::uint8_t> script_;
  std::vector<std::uint8_t> voice_;
};

TEST_F(PackFileLayerTest, DiskFirstOrPackOnly) {
  CFile file;
  ASSERT_EQ(file.Load(CPath("data\\img\\script.txt"), true), 0) << "no loose file: the pack serves";
  EXPECT_EQ(file.GetSource(), CFile::kSourcePack);
  EXPECT_EQ(Content(file), script_);
  // One byte past GetSize() is readable and holds 0, so the content can be used as a terminated
  // string although its size leaves that byte out.
  EXPECT_EQ(file.GetContent()[file.GetSize()], 0);

  // From here the same path exists both loose and in the pack, so the last argument alone decides
  // the source: true prefers the disk, false goes to the pack.
  temp_.Write("data/img/script.txt", "loose");
  ASSERT_EQ(file.Load(CPath("data\\img\\script.txt"), true), 0);
  EXPECT_EQ(file.GetSource(), CFile::kSourceDisk);
  EXPECT_EQ(file.GetSize(), 5u);
  ASSERT_EQ(file.Load(CPath("DATA\\IMG\\SCRIPT.TXT"), false), 0) << "pack only never looks at the disk";
  EXPECT_EQ(file.GetSource(), CFile::kSourcePack);
  EXPECT_EQ(Content(file), script_);

  temp_.Write("data/img/voice.ogg", "loose");
  ASSERT_EQ(file.Open("r", CPath("data\\img\\voice.ogg"), false), 0);
  EXPECT_EQ(file.GetSource(), CFile::kSourcePack);
  ASSERT_EQ(file.Open("r", CPath("data\\img\\voice.ogg"), true), 0);
  EXPECT_EQ(file.GetSource(), CFile::kSourceDisk);

  std::vector<std::uint8_t> bytes;
  ASSERT_EQ(LoadFile(CPath("data\\img\\voice.ogg"), bytes, false), 0);
  EXPECT_EQ(bytes, voice_);
}

TEST_F(PackFileLayerTest, Failures) {
  CFile file;
  // The codes are those of the pack table's load plus 1000: no pack gives 101 and so 1101, a name
  // absent from the index gives 3 and so 1003, and a wrong stored name gives 108 and so 1108.
  EXPECT_EQ(file.Load(CPath("data\\bg\\a.png"), true), 1101) << "missing file, no pack";
  EXPECT_EQ(file.Open("rb", CPath("data\\bg\\a.png"), true), 1101);
  EXPECT_EQ(file.Load(CPath("data\\img\\missing.png"), false), 1003);

  temp_.Write("data/bg.dat", temp_.Read("data/img.dat"));
  EXPECT_EQ(file.Load(CPath("data\\bg\\script.txt"), false), 1108) << "a pack copied under another name";
  EXPECT_FALSE(file.IsLoaded());
}

// A plain entry is read from the pack piecewise; a compressed one from its expanded bytes: both read alike.
TEST_F(PackFileLayerTest, StreamedReadsEqualTheWholeEntry) {
  const std::pair<const char*, const std::vector<std::uint8_t>*> entries[] = {
      {"data\\img\\VOICE.OGG", &voice_},
      {"data\\img\\script.txt", &script_},
  };
  for (const auto& [path, expected] : entries) {
    const std::vector<std::uint8_t>& content = *expected;
    CFile file;
    ASSERT_EQ(file.Open("rb", CPath(path), false), 0) << path;
    EXPECT_EQ(file.GetSource(), CFile::kSourcePack);
    EXPECT_EQ(file.Tell(), 0);
    EXPECT_EQ(file.GetSize(), content.size());

    std::mt19937 random(5);
    for (int run = 0; run < 8; ++run) {
      ASSERT_EQ(file.Seek(0, 0), 0);
      std::vector<std::uint8_t> read;
      while (true) {
        // The 1 added keeps the block from being empty. A request for 0 bytes would return 0 and
        // end the loop as if the entry were finished.
        std::vector<std::uint8_t> block(1 + random() % 3000);
        const std::size_t got = file.Read(block.size(), block.data());
        if (got == 0) {
          break;
        }
        read.insert(read.end(), block.begin(), block.begin() + static_cast<std::ptrdiff_t>(got));
      }
      ASSERT_EQ(read, content) << path << " " << run;
    }

    // Random positions, reached by seeking.
    for (int i = 0; i < 50; ++i) {
      const std::int32_t at = static_cast<std::int32_t>(random() % content.size());
      ASSERT_EQ(file.Seek(at, 0), 0);
      std::uint8_t block[64];
      const std::size_t got = file.Read(sizeof block, block);
      // Close to the end the read is short: in the 6000-byte script, a read at 5980 gets 20 bytes
      // instead of 64.
      ASSERT_EQ(got, std::min<std::size_t>(sizeof block, content.size() - at));
      EXPECT_TRUE(std::equal(block, block + got, content.begin() + at)) << path << " " << at;
    }

    // Origin 2 counts from the entry's end, not from the end of the pack file, so -10 leaves
    // exactly 10 of the 100 requested bytes.
    EXPECT_EQ(file.Seek(0, 2), 0);
    std::uint8_t block[100];
    EXPECT_EQ(file.Read(100, block), 0u) << "nothing past the entry's end";
    EXPECT_EQ(file.Seek(-10, 2), 0);
    EXPECT_EQ(file.Read(100, block), 10u);
    EXPECT_TRUE(std::equal(block, block + 10, content.end() - 10)) << path;
  }
}

}  // namespace
