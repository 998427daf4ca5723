/*
 * Checks reading packs, the single files that stand in for a folder: entries of "img\" are looked
 * up in "img.dat" beside it. Test packs are built in memory and served by CTestPackFiles, whose
 * opener CPackTable uses to load an index on the first lookup and answer later ones from it.
 * Intact packs are loaded whole or streamed, damaged ones must give the code of the header step
 * that failed, and the writer must refuse names and call orders that break the format. A pack
 * failure n is reported as 256 + n by FindPackedFile and as 100 + n when loading or opening.
 */
#include "base/pack/PackTable.h"

#include <gtest/gtest.h>

#include <array>
#include <random>

#include "base/pack/PackEntry.h"
#include "base/pack/PackScramble.h"
#include "support/SjisLiteral.h"
#include "tests/base/pack/PackTestSupport.h"

namespace {

const std::string kImgPack = "Z:\\game\\data\\img.dat";
const std::string kImgFolder = "Z:\\game\\data\\img\\";

class PackTableTest : public testing::Test {
 protected:
  void SetUp() override {
    // Repetitive bytes compress well and random ones do not, so the pack gets both compressed and
    // plain entries. The flag on voice.ogg marks it for streaming, which keeps it plain although
    // the same text is compressed in Script.txt.
    text_ = RepetitiveBytes(5000, 1);
    noise_ = RandomBytes(3000, 2);
    files_.Put(kImgPack, BuildTestPack("img.dat", {{"a.png", noise_},
                                                   {"Script.txt", text_},
                                                   {"empty.txt", {}},
                                                   {"voice.ogg", text_, true}}));
  }

  // Loads an entry and strips the 0 byte that LoadPackedFile appends, so the result compares
  // directly with the original bytes. Even an empty entry yields that one byte, which is why
  // back() is valid whenever the code is 0.
  std::vector<std::uint8_t> Load(const std::string& path, int& code) {
    std::vector<std::uint8_t> content;
    code = table_.LoadPackedFile(path, content);
    if (code == 0) {
      EXPECT_EQ(content.back(), 0) << "the content is followed by a 0 byte";
      content.pop_back();
    }
    return content;
  }

  std::vector<std::uint8_t> text_;
  std::vector<std::uint8_t> noise_;
  CTestPackFiles files_;
  // Must stay declared after files_, whose opener its initializer uses: members are constructed in
  // declaration order. The pack is added later, in SetUp, which works because the table opens
  // packs at lookup time.
  CPackTable table_{files_.Opener()};
};

TEST_F(PackTableTest, EntriesComeBackWholeAndStoredAsTheWriterChose) {
  int code = -1;
  EXPECT_EQ(Load(kImgFolder + "a.png", code), noise_);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(Load(kImgFolder + "script.txt", code), text_);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(Load(kImgFolder + "empty.txt", code), std::vector<std::uint8_t>());
  EXPECT_EQ(code, 0);
  EXPECT_EQ(Load(kImgFolder + "voice.ogg", code), text_);
  EXPECT_EQ(code, 0);

  const CPackIndex* index = table_.GetIndex(kImgPack);
  ASSERT_NE(index, nullptr);
  ASSERT_EQ(index->size(), 4u);
  // Index keys are case-blind: the entry written as Script.txt is found under script.txt. at()
  // throws if a name is absent.
  const auto record = [&](const char* name) { return index->at(MakePackEntryKey(name)); };
  EXPECT_TRUE(record("a.png").IsPlain()) << "noise does not compress";
  EXPECT_FALSE(record("script.txt").IsPlain());
  EXPECT_LT(record("script.txt").storedSize, text_.size() / 2);
  EXPECT_TRUE(record("voice.ogg").IsPlain()) << "streamed entries stay plain";
  EXPECT_EQ(record("empty.txt").size, 0u);
}

TEST_F(PackTableTest, LookupsAreCaseBlindAndLoadTheIndexOnce) {
  EXPECT_EQ(table_.FindPackedFile("Z:\\GAME\\DATA\\IMG\\A.PNG"), 0);
  EXPECT_TRUE(table_.IsPackedFile("z:\\game\\data\\Img\\SCRIPT.TXT"));
  // 768 means that the pack was read but has no such entry; loading or opening the same path
  // reports this as 3.
  EXPECT_EQ(table_.FindPackedFile(kImgFolder + "missing.png"), 768);
  EXPECT_EQ(files_.GetOpenCount(), 1) << "the index is read once";

  int code = -1;
  EXPECT_EQ(Load("Z:\\game\\data\\IMG\\A.png", code), noise_);
  EXPECT_EQ(code, 0);
  Load(kImgFolder + "missing.png", code);
  EXPECT_EQ(code, 3);

  CPackedStream stream;
  EXPECT_EQ(table_.OpenPackedFile(kImgFolder + "missing.png", stream), 3);
  EXPECT_FALSE(stream.file);
}

TEST_F(PackTableTest, FolderWithoutPack) {
  const std::string path = "Z:\\game\\data\\bg\\a.png";
  // Reason 1 is a pack that cannot be opened: 257 from the lookup, 101 from loading or opening a
  // stream.
  EXPECT_EQ(table_.FindPackedFile(path), 256 + 1);
  int code = -1;
  Load(path, code);
  EXPECT_EQ(code, 100 + 1);
  CPackedStream stream;
  EXPECT_EQ(table_.OpenPackedFile(path, stream), 100 + 1);
}

TEST_F(PackTableTest, PackCopiedUnderAnotherNameIsRefusedEveryTime) {
  // The pack's header carries the name img.dat while the file is called bg.dat; that mismatch is
  // reason 8.
  files_.Put("Z:\\game\\data\\bg.dat", BuildTestPack("img.dat", {{"a.png", noise_}}));
  const std::string path = "Z:\\game\\data\\bg\\a.png";
  EXPECT_EQ(table_.FindPackedFile(path), 256 + 8);
  // Counted after the first refusal, so the difference below is what the second attempt alone
  // opens.
  const int opens = files_.GetOpenCount();
  int code = -1;
  Load(path, code);
  EXPECT_EQ(code, 100 + 8);
  EXPECT_EQ(files_.GetOpenCount(), opens + 1) << "a refused pack is not remembered";
  EXPECT_EQ(table_.GetIndex("Z:\\game\\data\\bg.dat"), nullptr);
}

TEST_F(PackTableTest, StoredNameIsComparedCaseBlind) {
  files_.Put("Z:\\game\\data\\bg.dat", BuildTestPack("BG.DAT", {{"a.png", noise_}}));
  EXPECT_EQ(table_.FindPackedFile("Z:\\game\\data\\BG\\a.png"), 0);
}

TEST_F(PackTableTest, StreamedReadsAtRandomBlockSizesEqualTheWholeEntry) {
  int code = -1;
  const std::vector<std::uint8_t> whole = Load(kImgFolder + "voice.ogg", code);
  ASSERT_EQ(code, 0);

  // A fixed seed gives the same block sizes on every run, so a failure can be repeated.
  std::mt19937 random(4);
  for (int run = 0; run < 10; ++run) {
    CPackedStream stream;
    ASSERT_EQ(table_.OpenPackedFile(kImgFolder + "VOICE.OGG", stream), 0);
    ASSERT_TRUE(stream.file);
    EXPECT_TRUE(stream.scrambled);
    EXPECT_EQ(stream.size, whole.size());
    std::array<std::uint8_t, kPackStreamWorkSize> work{};
    std::vector<std::uint8_t> read;
    while (read.size() < stream.size) {
      // Blocks are 1 to 900 bytes, cut to what remains. The 1 + keeps them from being empty, so
      // the loop always advances.
      const std::size_t block = std::min<std::size_t>(stream.size - read.size(), 1 + random() % 900);
      std::vector<std::uint8_t> bytes(block);
      // ReadAt takes a position in the pack file, hence stream.start, while the unscrambling below
      // takes the position inside the entry. Mixing the two up would garble the bytes.
      ASSERT_TRUE(stream.file->ReadAt(stream.start + read.size(), bytes));
      UnscrambleStreamBlock(stream.entryName, static_cast<std::uint32_t>(read.size()), bytes, work);
      read.insert(read.end(), bytes.begin(), bytes.end());
    }
    EXPECT_EQ(read, whole);
  }
}

TEST_F(PackTableTest, CompressedEntryIsNotOpenedAsAStream) {
  CPackedStream stream;
  // Code 6: a stream hands out stored bytes at any position, which needs an entry stored plain.
  EXPECT_EQ(table_.OpenPackedFile(kImgFolder + "script.txt", stream), 6);
  EXPECT_FALSE(stream.file);
}

// A pack of two entries whose header and index are damaged in turn.
class DamagedPackTest : public testing::Test {
 protected:
  static constexpr std::size_t kNameLength = 7;  // "img.dat"
  // The name starts at byte 16, after the version at 8 and the name length at 12. With 7 bytes of
  // name the record count is at 23 and the first record at 27.
  static constexpr std::size_t kCountAt = 16 + kNameLength;
  static constexpr std::size_t kRecordsAt = kCountAt + 4;

  void SetUp() override {
    pack_ = BuildTestPack("img.dat", {{"a.txt", RepetitiveBytes(400, 1)}, {"b.txt", RandomBytes(50, 2)}});
    ASSERT_FALSE(pack_.empty());
  }

  // FindPackedFile's codes for both entries, the first lookup and then a second one.
  std::array<int, 3> Lookups(std::vector<std::uint8_t> bytes) {
    CTestPackFiles files;
    files.Put(kImgPack, std::move(bytes));
    // A new table for each call, so no index is carried over from an earlier damaged pack.
    CPackTable table(files.Opener());
    // A braced list is evaluated from left to right, so the first lookup is the one that loads the
    // index. The other two show what the table kept after a failure.
    return {table.FindPackedFile(kImgFolder + "a.txt"), table.FindPackedFile(kImgFolder + "a.txt"),
            table.FindPackedFile(kImgFolder + "b.txt")};
  }

  // Overwrites four bytes in place; the caller makes sure that at + 4 does not pass the end.
  static void PutInt32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
    WriteLittleEndian32(&bytes[at], value);
  }

  std::vector<std::uint8_t> pack_;
};

TEST_F(DamagedPackTest, EveryTruncationGivesItsCodeAndKeepsWhatWasRead) {
  const std::size_t headerEnd = kRecordsAt + 2 * kPackRecordSize;
  for (std::size_t length = 0; length < pack_.size(); ++length) {
    const std::vector<std::uint8_t> cut(pack_.begin(), pack_.begin() + static_cast<std::ptrdiff_t>(length));
    const std::array<int, 3> codes = Lookups(cut);
    int expected = 0;
    // The bounds follow the order in which the header is read: 8 bytes, version, name length,
    // name, count, records. A cut at 10 bytes, for example, falls within the version and gives 256
    // + 4 = 260.
    if (length < 8) {
      expected = 256 + 2;
    } else if (length < 12) {
      expected = 256 + 4;
    } else if (length < 16) {
      expected = 256 + 6;
    } else if (length < kCountAt) {
      expected = 256 + 7;
    } else if (length < kRecordsAt) {
      expected = 256 + 9;
    } else if (length < headerEnd) {
      expected = 256 + 10;
    }
    ASSERT_EQ(codes[0], expected) << length;
    if (length < kCountAt) {
      EXPECT_EQ(codes[1], expected) << "nothing kept, tried again: " << length;
    } else {
      // Codes 9 and 10 keep the records read so far.
      const bool firstRead = length >= kRecordsAt + kPackRecordSize;
      const bool secondRead = length >= headerEnd;
      // The failure code is given once, then the partial index answers. With one whole record
      // left, a.txt first gives 266 and then 0, while b.txt gives 768.
      EXPECT_EQ(codes[1], firstRead ? 0 : 768) << length;
      EXPECT_EQ(codes[2], secondRead ? 0 : 768) << length;
    }

    // Entries that lie past the cut are refused whole, never read short.
    if (length >= headerEnd) {
      CTestPackFiles files;
      files.Put(kImgPack, cut);
      CPackTable table(files.Opener());
      for (const char* name : {"a.txt", "b.txt"}) {
        std::vector<std::uint8_t> content;
        const int code = table.LoadPackedFile(kImgFolder + name, content);
        const CPackRecord& record = table.GetIndex(kImgPack)->at(MakePackEntryKey(name));
        // An entry counts as inside if its last stored byte comes before the cut. A successful
        // load then holds size + 1 bytes because of the appended 0, and a refused one leaves the
        // content empty.
        const bool inside = record.offset + record.storedSize <= length;
        EXPECT_EQ(code, inside ? 0 : 5) << name << " " << length;
        EXPECT_EQ(content.size(), inside ? record.size + 1 : 0);
      }
    }
  }
}

TEST_F(DamagedPackTest, BadHeaderFields) {
  // Each case damages one field of an otherwise intact pack, so the code can be traced to that
  // field. Lengths and counts are read as signed: 0xFFFFFFFF is -1 and 0x80000000 the lowest
  // value. A name length of 6 leaves the name one byte short, so it no longer matches img.dat.
  const struct {
    const char* what;
    std::size_t at;
    std::uint32_t value;
    int code;
  } kCases[] = {
      {"magic", 0, 0x6176757A, 256 + 3},
      {"version 4", 8, 4, 256 + 5},
      {"version 100", 8, 100, 256 + 5},
      {"name length 256", 12, 256, 256 + 7},
      {"negative name length", 12, 0xFFFFFFFF, 256 + 7},
      {"shorter name", 12, 6, 256 + 8},
      {"negative count", kCountAt, 0x80000000, 256 + 9},
      {"count past the file", kCountAt, 0x7FFFFFFF, 256 + 10},
  };
  for (const auto& c : kCases) {
    std::vector<std::uint8_t> bytes = pack_;
    PutInt32(bytes, c.at, c.value);
    EXPECT_EQ(Lookups(bytes)[0], c.code) << c.what;
  }
  std::vector<std::uint8_t> fewer = pack_;
  // With a count of 1 the second record is never read, so b.txt is merely unknown (768) and the
  // pack is not refused.
  PutInt32(fewer, kCountAt, 1);
  EXPECT_EQ(Lookups(fewer), (std::array<int, 3>{0, 0, 768})) << "a smaller count reads fewer records";
}

TEST_F(DamagedPackTest, RecordsPointingOutsideTheFileOrPastTheirData) {
  // Rewrites the records of a.txt (compressed, the first) with its own function.
  const auto withRecord = [&](auto change) {
    std::vector<std::uint8_t> bytes = pack_;
    // The span points into bytes, so the edits happen in place. Records are stored scrambled: they
    // must be unscrambled before parsing and scrambled again afterwards, or the table would read
    // nonsense instead of the intended change.
    const std::span<std::uint8_t, kPackRecordSize> raw(&bytes[kRecordsAt], kPackRecordSize);
    UnscrambleIndexRecord(raw);
    CPackRecord record = CPackRecord::FromBytes(raw);
    change(record);
    record.ToBytes(raw);
    ScrambleIndexRecord(raw);
    return bytes;
  };
  const auto loadCode = [&](const std::vector<std::uint8_t>& bytes) {
    CTestPackFiles files;
    files.Put(kImgPack, bytes);
    CPackTable table(files.Opener());
    std::vector<std::uint8_t> content;
    const int code = table.LoadPackedFile(kImgFolder + "a.txt", content);
    // Success always leaves at least the appended 0 byte, so empty content has to go together with
    // a failure.
    EXPECT_EQ(code == 0, !content.empty());
    return code;
  };
  // An unchanged record must still load, which proves that the rewriting itself does no damage and
  // that the codes below come from the changes.
  EXPECT_EQ(loadCode(withRecord([](CPackRecord&) {})), 0);
  EXPECT_EQ(loadCode(withRecord([](CPackRecord& r) { r.offset = 0xFFFFFFF0; })), 5);
  // In 32 bits, offset + 0xFFFFFFFF wraps to offset - 1 and would seem to lie inside the file; the
  // entry must be refused all the same.
  EXPECT_EQ(loadCode(withRecord([](CPackRecord& r) { r.storedSize = 0xFFFFFFFF; })), 5);
  EXPECT_EQ(loadCode(withRecord([](CPackRecord& r) { r.size += 100; })), 5) << "compressed data ends early";
  EXPECT_EQ(loadCode(withRecord([](CPackRecord& r) { r.size = 0xFFFFFFFE; })), 5) << "more than it can expand to";
}

TEST(PackWriterTest, RefusesWhatTheReaderCouldNotFind) {
  std::stringstream out;
  CPackWriter writer(out);
  // The order is Begin with the number of entries, that many Add calls, then Finish.
  EXPECT_EQ(writer.Add("a.txt", {}, false), PackWriteResult::kWrongOrder);
  // 255 bytes is the longest name allowed, matching the reader, which refuses a length of 256. A
  // refused Begin leaves the writer ready for another try.
  EXPECT_EQ(writer.Begin(std::string(256, 'x'), 2), PackWriteResult::kBadPackName);
  EXPECT_EQ(writer.Begin("", 2), PackWriteResult::kBadPackName);
  ASSERT_EQ(writer.Begin("img.dat", 2), PackWriteResult::kOk);
  EXPECT_EQ(writer.Add("", {}, false), PackWriteResult::kBadEntryName);
  EXPECT_EQ(writer.Add("sub\\a.txt", {}, false), PackWriteResult::kBadEntryName);
  EXPECT_EQ(writer.Add("sub/a.txt", {}, false), PackWriteResult::kBadEntryName);
  // In Shift-JIS this character is 0x95 0x5C, and its second byte equals a backslash, so the
  // separator check has to go by characters, not bytes.
  EXPECT_EQ(writer.Add(Sjis("表.txt"), {}, false), PackWriteResult::kOk) << "0x5C as a trail byte is no separator";
  EXPECT_EQ(writer.Add("A.txt", {}, false), PackWriteResult::kOk);
  // The two announced entries are already in, yet the duplicate is what gets reported: names are
  // checked before the count.
  EXPECT_EQ(writer.Add("a.TXT", {}, false), PackWriteResult::kDuplicateEntry);
  EXPECT_EQ(writer.Add("b.txt", {}, false), PackWriteResult::kCountMismatch);
  // Refused entries do not count, so the two accepted ones match the announced number.
  EXPECT_EQ(writer.Finish(), PackWriteResult::kOk);
  EXPECT_EQ(writer.Finish(), PackWriteResult::kWrongOrder);

  std::stringstream short_;
  CPackWriter unfinished(short_);
  ASSERT_EQ(unfinished.Begin("img.dat", 2), PackWriteResult::kOk);
  // None of the two announced entries was added, so the pack cannot be completed.
  EXPECT_EQ(unfinished.Finish(), PackWriteResult::kCountMismatch);
}

}  // namespace
