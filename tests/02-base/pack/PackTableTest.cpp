/*
 * Runs CPackTable against packs written to a temporary folder and checks the codes and bytes it
 * returns. A path such as data\img\a.png leads to the pack data\img.dat, whose index is read on
 * the first lookup and kept, and then to the entry keyed by the digest of its lower-cased name.
 * Finding, loading and opening share that index but report failures from different bases. The
 * later tests cut or alter a valid pack one place at a time, and the last one checks the order of
 * calls CPackWriter demands.
 */
#include <gtest/gtest.h>

#include <array>
#include <filesystem>

#include "02-base/pack/PackScramble.h"
#include "02-base/pack/PackTable.h"
#include "02-base/path/CPath.h"
#include "support/SjisLiteral.h"
#include "support/TempFolder.h"
#include "tests/02-base/pack/PackTestSupport.h"

namespace {

std::vector<std::uint8_t> ContentBytes(const CFileContent& content) {
  return std::vector<std::uint8_t>(content.Data(), content.Data() + content.Size());
}

// The four entries cover noise, compressible text, an empty file, and the same text forced to stay
// plain. The table is a member, so each test starts with no index read.
class PackTableTest : public testing::Test {
 protected:
  void SetUp() override {
    text_ = RepetitiveBytes(5000, 1);
    noise_ = RandomBytes(3000, 2);
    temp_.Write(
        "data/img.dat",
        AsText(BuildTestPack(
            "img.dat", {{"a.png", noise_}, {"Script.txt", text_}, {"empty.txt", {}}, {"voice.ogg", text_, true}})));
  }

  CPath At(const std::string& relative) const { return CPath(temp_.Engine() + relative); }

  std::vector<std::uint8_t> Load(const std::string& relative, int& code) {
    CFileContent content;
    code = table_.LoadPackedFile(At(relative), content);
    // The byte after the content is looked at only on success, since a failed load need not leave
    // any content to look past.
    if (code == 0) {
      EXPECT_EQ(content.Data()[content.Size()], 0) << "the content is followed by a 0 byte";
    }
    return ContentBytes(content);
  }

  TempFolder temp_;
  std::vector<std::uint8_t> text_;
  std::vector<std::uint8_t> noise_;
  CPackTable table_;
};

TEST_F(PackTableTest, EntriesComeBackWholeAndStoredAsTheWriterChose) {
  int code = -1;
  EXPECT_EQ(Load("data\\img\\a.png", code), noise_);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(Load("data\\img\\script.txt", code), text_);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(Load("data\\img\\empty.txt", code), std::vector<std::uint8_t>());
  EXPECT_EQ(code, 0);
  EXPECT_EQ(Load("data\\img\\voice.ogg", code), text_);
  EXPECT_EQ(code, 0);

  const CPackIndex* index = table_.GetIndex(At("data\\img.dat"));
  ASSERT_NE(index, nullptr);
  ASSERT_EQ(index->size(), 4u);
  // The key is made from the name as given, so the names passed here are already in lower case,
  // although the pack was built with "Script.txt".
  const auto record = [&](const char* name) { return index->at(MakePackEntryKey(name)); };
  EXPECT_TRUE(record("a.png").IsPlain()) << "noise does not compress";
  EXPECT_FALSE(record("script.txt").IsPlain());
  EXPECT_LT(record("script.txt").storedSize, text_.size() / 2);
  EXPECT_TRUE(record("voice.ogg").IsPlain()) << "streamed entries stay plain";
  EXPECT_EQ(record("empty.txt").size, 0u);
}

TEST_F(PackTableTest, LookupsAreCaseBlindAndTheIndexIsReadOnce) {
  EXPECT_EQ(table_.FindPackedFile(At("DATA\\IMG\\A.PNG")), 0);
  EXPECT_EQ(table_.FindPackedFile(At("data/Img/SCRIPT.TXT")), 0);
  // An entry absent from a readable index gives 768, which is 256 * 3, when finding and plain 3
  // when loading or opening.
  EXPECT_EQ(table_.FindPackedFile(At("data\\img\\missing.png")), 768);

  // The index stays as first read, whatever happens to the file.
  temp_.Write("data/img.dat", AsText(BuildTestPack("img.dat", {{"other.png", noise_}})));
  EXPECT_EQ(table_.FindPackedFile(At("data\\img\\a.png")), 0);
  EXPECT_EQ(table_.FindPackedFile(At("data\\img\\other.png")), 768);

  int code = -1;
  Load("data\\img\\missing.png", code);
  EXPECT_EQ(code, 3);
  CFileStream stream;
  std::uint32_t start = 1;
  std::uint32_t size = 1;
  EXPECT_EQ(table_.OpenPackedFile(At("data\\img\\missing.png"), stream, start, size), 3);
  EXPECT_EQ(stream, nullptr);
}

TEST_F(PackTableTest, FolderWithoutPack) {
  // Reason 1, no pack file, is reported as 256 + 1 by a lookup and as 100 + 1 by a load or an
  // open. The other pack faults below follow the same two bases.
  EXPECT_EQ(table_.FindPackedFile(At("data\\bg\\a.png")), 256 + 1);
  int code = -1;
  Load("data\\bg\\a.png", code);
  EXPECT_EQ(code, 100 + 1);
  CFileStream stream;
  std::uint32_t start = 0;
  std::uint32_t size = 0;
  EXPECT_EQ(table_.OpenPackedFile(At("data\\bg\\a.png"), stream, start, size), 100 + 1);
  EXPECT_EQ(table_.FindPackedFile(At("a.png")), 256 + 1) << "a file at the top, whose pack would be named .dat";
}

TEST_F(PackTableTest, PackCopiedUnderAnotherNameIsRefusedUntilFixed) {
  temp_.Write("data/bg.dat", AsText(BuildTestPack("img.dat", {{"a.png", noise_}})));
  EXPECT_EQ(table_.FindPackedFile(At("data\\bg\\a.png")), 256 + 8);
  int code = -1;
  Load("data\\bg\\a.png", code);
  EXPECT_EQ(code, 100 + 8);
  EXPECT_EQ(table_.GetIndex(At("data\\bg.dat")), nullptr);

  // A refused pack is not remembered: the next lookup reads the file again.
  temp_.Write("data/bg.dat", AsText(BuildTestPack("BG.DAT", {{"a.png", noise_}})));
  EXPECT_EQ(table_.FindPackedFile(At("data\\BG\\a.png")), 0) << "the stored name is compared case-blind";
}

TEST_F(PackTableTest, JapaneseNames) {
  // "表" ends in the byte 0x5C, which is no separator.
  const std::string folder = Sjis("表示");
  const std::string name = Sjis("背景表.PNG");
  // The temporary folder takes a UTF-8 path, while the name inside the pack and the path looked up
  // stay in CP932, so only the file's path is converted.
  temp_.Write(platform::Cp932ToUtf8(folder) + ".dat", AsText(BuildTestPack(folder + ".dat", {{name, noise_}})));
  int code = -1;
  EXPECT_EQ(Load(folder + "\\" + Sjis("背景表.png"), code), noise_);
  EXPECT_EQ(code, 0);
}

TEST_F(PackTableTest, StreamsStartAtPlainEntriesOrServeExpandedOnes) {
  CFileStream stream;
  std::uint32_t start = 0;
  std::uint32_t size = 0;

  // The same text stored plain, read from the pack file at the entry, and stored compressed, served expanded from
  // memory at position 0: the stream step gives the text back from both.
  for (const char* name : {"voice.ogg", "script.txt"}) {
    ASSERT_EQ(table_.OpenPackedFile(At(std::string("data\\img\\") + name), stream, start, size), 0) << name;
    ASSERT_NE(stream, nullptr);
    // A plain entry lies behind the header and index, so its start cannot be 0; only the expanded
    // entry begins there.
    EXPECT_EQ(start == 0, std::string(name) == "script.txt") << name;
    EXPECT_EQ(std::ftell(stream.get()), static_cast<long>(start));
    EXPECT_EQ(size, text_.size());
    std::vector<std::uint8_t> bytes(size);
    ASSERT_EQ(std::fread(bytes.data(), 1, size, stream.get()), size);
    std::array<std::uint8_t, kPackStreamWorkSize> work{};
    // Both streams pass through this step, so the one served from memory must also hand out
    // scrambled bytes. A caller need not know which kind it was given.
    UnscrambleStreamBlock(name, 0, bytes, work);
    EXPECT_EQ(bytes, text_) << name;
  }
}

// A pack of two entries whose header and index are damaged in turn.
class DamagedPackTest : public testing::Test {
 protected:
  static constexpr std::size_t kNameLength = 7;  // "img.dat"
  // Sixteen bytes of fixed fields come before the name, so for "img.dat" the count is at 23 and
  // the records begin at 27. A pack name of another length would shift everything after it.
  static constexpr std::size_t kCountAt = 16 + kNameLength;
  static constexpr std::size_t kRecordsAt = kCountAt + 4;
  static constexpr std::size_t kIndexEnd = kRecordsAt + 2 * kPackRecordSize;

  void SetUp() override {
    pack_ = BuildTestPack("img.dat", {{"a.txt", RepetitiveBytes(400, 1)}, {"b.txt", RandomBytes(50, 2)}});
    // BuildTestPack reports a refusal as an empty vector. With that, the truncation loop would run
    // zero times and pass without checking anything.
    ASSERT_FALSE(pack_.empty());
  }

  CPath At(const std::string& relative) const { return CPath(temp_.Engine() + relative); }

  // FindPackedFile's codes in a fresh table: a.txt, a.txt again, b.txt.
  std::array<int, 3> Lookups(const std::vector<std::uint8_t>& bytes) {
    temp_.Write("img.dat", AsText(bytes));
    CPackTable table;
    // The elements of a braced list are evaluated left to right, so the second call really follows
    // the first and shows whether a failed read left an index behind.
    return {table.FindPackedFile(At("img\\a.txt")), table.FindPackedFile(At("img\\a.txt")),
            table.FindPackedFile(At("img\\b.txt"))};
  }

  TempFolder temp_;
  std::vector<std::uint8_t> pack_;
};

TEST_F(DamagedPackTest, EveryTruncationGivesItsCodeAndKeepsWhatWasRead) {
  for (std::size_t length = 0; length < pack_.size(); ++length) {
    const std::vector<std::uint8_t> cut(pack_.begin(), pack_.begin() + static_cast<std::ptrdiff_t>(length));
    const std::array<int, 3> codes = Lookups(cut);
    int expected = 0;
    // Each bound is the end of a field, and a cut inside that field gives its code. A length of 20
    // ends within the name, so both lookups of a.txt give 256 + 7. A length of 25 ends within the
    // count: the first gives 256 + 9, but the second gives 768, because an empty index has been
    // kept.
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
    } else if (length < kIndexEnd) {
      expected = 256 + 10;
    }
    ASSERT_EQ(codes[0], expected) << length;
    if (length < kCountAt) {
      EXPECT_EQ(codes[1], expected) << "nothing kept, tried again: " << length;
      continue;
    }
    // Codes 9 and 10 keep the records read so far.
    EXPECT_EQ(codes[1], length >= kRecordsAt + kPackRecordSize ? 0 : 768) << length;
    // b.txt is the second record, so it is found only when the index is complete, while a.txt
    // needs just the first record.
    EXPECT_EQ(codes[2], length >= kIndexEnd ? 0 : 768) << length;
    if (length < kIndexEnd) {
      continue;
    }
    // Entries that lie past the cut are refused whole, never read short.
    CPackTable table;
    for (const char* name : {"a.txt", "b.txt"}) {
      CFileContent content;
      const int code = table.LoadPackedFile(At(std::string("img\\") + name), content);
      const CPackRecord& record = table.GetIndex(At("img.dat"))->at(MakePackEntryKey(name));
      // The offset counts from the start of the pack file. An entry ending exactly at the cut is
      // still whole, hence <= and not <.
      const bool inside = record.offset + record.storedSize <= length;
      EXPECT_EQ(code, inside ? 0 : 5) << name << " " << length;
      EXPECT_EQ(content.IsEmpty(), !inside);
    }
  }
}

TEST_F(DamagedPackTest, BadHeaderFields) {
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
    // Every case starts from the intact pack, so only one field is wrong at a time. With name
    // length 6, for instance, the last character of "img.dat" is left out and the comparison of
    // names fails with 256 + 8.
    std::vector<std::uint8_t> bytes = pack_;
    WriteLittleEndian32(&bytes[c.at], c.value);
    EXPECT_EQ(Lookups(bytes)[0], c.code) << c.what;
  }
  std::vector<std::uint8_t> fewer = pack_;
  WriteLittleEndian32(&fewer[kCountAt], 1);
  EXPECT_EQ(Lookups(fewer), (std::array<int, 3>{0, 0, 768})) << "a smaller count reads fewer records";
}

TEST_F(DamagedPackTest, RecordsPointingOutsideTheFileOrPastTheirData) {
  // a.txt is the first record and is stored compressed.
  const auto loadWith = [&](auto change) {
    std::vector<std::uint8_t> bytes = pack_;
    // A view into the copied pack, so the record is unscrambled, changed and scrambled again in
    // place. Leaving out the last step would make the table decode a meaningless record, and
    // resizing the vector meanwhile would leave the view dangling.
    const std::span<std::uint8_t, kPackRecordSize> raw(&bytes[kRecordsAt], kPackRecordSize);
    UnscrambleIndexRecord(raw);
    CPackRecord record = CPackRecord::FromBytes(raw);
    change(record);
    record.ToBytes(raw);
    ScrambleIndexRecord(raw);
    temp_.Write("img.dat", AsText(bytes));
    CPackTable table;
    CFileContent content;
    const int code = table.LoadPackedFile(At("img\\a.txt"), content);
    EXPECT_EQ(code == 0, !content.IsEmpty());
    return code;
  };
  // With no change the load must succeed, which shows that the failures below come from the
  // altered field and not from rewriting the record.
  EXPECT_EQ(loadWith([](CPackRecord&) {}), 0);
  // Added in 32 bits, this offset and a stored size of 16 or more would wrap round to a small
  // number and seem to lie inside the file.
  EXPECT_EQ(loadWith([](CPackRecord& r) { r.offset = 0xFFFFFFF0; }), 5);
  EXPECT_EQ(loadWith([](CPackRecord& r) { r.storedSize = 0xFFFFFFFF; }), 5);
  EXPECT_EQ(loadWith([](CPackRecord& r) { r.size += 100; }), 5) << "compressed data ends early";
  EXPECT_EQ(loadWith([](CPackRecord& r) { r.size = 0xFFFFFFFE; }), 5) << "more than it can expand to";
}

TEST(PackWriterTest, RefusesWhatTheReaderCouldNotFind) {
  std::stringstream out;
  CPackWriter writer(out);
  EXPECT_EQ(writer.Add("a.txt", {}, false), PackWriteResult::kWrongOrder);
  EXPECT_EQ(writer.Begin(std::string(256, 'x'), 2), PackWriteResult::kBadPackName);
  EXPECT_EQ(writer.Begin("", 2), PackWriteResult::kBadPackName);
  ASSERT_EQ(writer.Begin("img.dat", 2), PackWriteResult::kOk);
  // Refused entries do not use up the announced count: after three refusals, two more entries are
  // still accepted.
  EXPECT_EQ(writer.Add("", {}, false), PackWriteResult::kBadEntryName);
  EXPECT_EQ(writer.Add("sub\\a.txt", {}, false), PackWriteResult::kBadEntryName);
  EXPECT_EQ(writer.Add("sub/a.txt", {}, false), PackWriteResult::kBadEntryName);
  EXPECT_EQ(writer.Add(Sjis("表.txt"), {}, false), PackWriteResult::kOk) << "0x5C as a trail byte is no separator";
  EXPECT_EQ(writer.Add("A.txt", {}, false), PackWriteResult::kOk);
  // Both announced entries are already in, yet the answer is the duplicate and not the count, so
  // the name is checked first.
  EXPECT_EQ(writer.Add("a.TXT", {}, false), PackWriteResult::kDuplicateEntry);
  EXPECT_EQ(writer.Add("b.txt", {}, false), PackWriteResult::kCountMismatch);
  EXPECT_EQ(writer.Finish(), PackWriteResult::kOk);
  EXPECT_EQ(writer.Finish(), PackWriteResult::kWrongOrder);

  std::stringstream shortOut;
  CPackWriter unfinished(shortOut);
  ASSERT_EQ(unfinished.Begin("img.dat", 2), PackWriteResult::kOk);
  EXPECT_EQ(unfinished.Finish(), PackWriteResult::kCountMismatch);
}

}  // namespace
