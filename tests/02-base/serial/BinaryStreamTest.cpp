/*
 * Checks the binary stream that both saves and loads records, and the date and path types that go
 * through it. A stream is opened for writing or reading, and the same Transfer calls then either
 * append bytes or fill variables, so one Serialize method serves both directions. Nothing in the
 * bytes names the fields, so the order of calls is the format. Read failures throw an exception
 * that names the file if one was set. Paths depend on the base folder, which the path and stream
 * fixture sets and resets.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "01-platform/headless/HeadlessMessageBoxSink.h"
#include "02-base/errors/CException.h"
#include "02-base/errors/ErrorReport.h"
#include "02-base/path/CPath.h"
#include "02-base/path/ProgramFolder.h"
#include "02-base/serial/CBinaryStream.h"
#include "02-base/serial/CDateTime.h"
#include "support/CorpusSeeds.h"
#include "support/SjisLiteral.h"

namespace {

class BinaryStreamTest : public testing::Test {
 protected:
  void SetUp() override { SetBaseDirectory("C:\\Game\\"); }
  void TearDown() override { ResetProgramFolderForTest(); }
};

// The four transfers define the layout: integer, floating-point value, zero-terminated name, path.
// Swapping two of them would still round-trip here but would no longer fit bytes saved earlier.
struct Record : CSerializable {
  std::int32_t number = 0;
  double value = 0;
  std::string name;
  CPath file;
  void Serialize(CBinaryStream& stream) override {
    stream.Transfer(number);
    stream.Transfer(value);
    stream.TransferString(name);
    file.Serialize(stream);
  }
};

TEST_F(BinaryStreamTest, RecordRoundTrip) {
  Record out;
  out.number = -5;
  out.value = 0.25;
  out.name = Sjis("表示");
  out.file = CPath("C:\\Game\\data\\a.png");
  CBinaryStream writer(true);
  out.Serialize(writer);
  // -5 is 0xFFFFFFFB as a 32-bit integer and is stored low byte first.
  const std::vector<std::uint8_t> expectedStart = {0xFB, 0xFF, 0xFF, 0xFF};
  ASSERT_GE(writer.GetData().size(), 4u);
  EXPECT_TRUE(std::equal(expectedStart.begin(), expectedStart.end(), writer.GetData().begin()));

  std::vector<std::uint8_t> bytes = writer.GetData();
  CBinaryStream reader(false, &bytes);
  Record in;
  in.Serialize(reader);
  EXPECT_EQ(in.number, -5);
  EXPECT_EQ(in.value, 0.25);
  EXPECT_EQ(in.name, Sjis("表示"));
  // The path comes back relative to C:\Game\, so its text differs from what was put in. It still
  // equals the original because the absolute forms match.
  EXPECT_EQ(in.file.GetText(), "data\\a.png");
  EXPECT_TRUE(in.file.Equals(out.file));
  // Reading must use up exactly what writing produced, otherwise a following record would start at
  // the wrong byte.
  EXPECT_EQ(reader.GetReadPosition(), bytes.size());
}

TEST_F(BinaryStreamTest, StringsAreZeroTerminated) {
  CBinaryStream writer(true);
  std::string abc = "abc";
  writer.TransferString(abc);
  EXPECT_EQ(writer.GetData(), (std::vector<std::uint8_t>{0x61, 0x62, 0x63, 0x00}));
  std::vector<std::uint8_t> bytes = writer.GetData();
  // A byte after the terminator must stay unread: the position ends at 4, three letters and the
  // zero. The old text in back is replaced, not appended to.
  bytes.push_back('z');
  CBinaryStream reader(false, &bytes);
  std::string back = "stale";
  reader.TransferString(back);
  EXPECT_EQ(back, "abc");
  EXPECT_EQ(reader.GetReadPosition(), 4u);
}

TEST_F(BinaryStreamTest, ReadErrorsNameTheFile) {
  const CPath file("save\\VPPlay0001.dat");
  // There is no zero byte, so the string read reaches the end of the data and fails.
  std::vector<std::uint8_t> bytes = {'a', 'b'};
  CBinaryStream reader(false, &bytes);
  reader.SetFile(&file);
  std::string text;
  try {
    reader.TransferString(text);
    FAIL() << "no error";
  } catch (const CException_IO& e) {
    EXPECT_EQ(e.GetMessage(), Sjis("ファイルの読み込みに失敗しました\n") + "C:\\Game\\save\\VPPlay0001.dat");
  }

  CBinaryStream anonymous(false, &bytes);
  std::uint8_t two[2];
  // This uses up both bytes exactly and succeeds, so the next single byte is the one that fails.
  // Without SetFile the message says "Unknown" in place of a path.
  anonymous.TransferBytes(two, 2);
  try {
    anonymous.TransferBytes(two, 1);
    FAIL() << "no error";
  } catch (const CException_IO& e) {
    EXPECT_EQ(e.GetMessage(), Sjis("ファイルの読み込みに失敗しました\n") + "Unknown");
  }
}

TEST_F(BinaryStreamTest, ExactlyTheRemainingBytesCanBeRead) {
  std::vector<std::uint8_t> four = {1, 2, 3, 4};
  CBinaryStream reader(false, &four);
  std::uint32_t value = 0;
  reader.Transfer(value);
  EXPECT_EQ(value, 0x04030201u);

  std::vector<std::uint8_t> three = {1, 2, 3};
  CBinaryStream shortReader(false, &three);
  EXPECT_THROW(shortReader.Transfer(value), CException_IO);
  // A read that does not fit takes nothing: three bytes for a four-byte value leave the position
  // at 0.
  EXPECT_EQ(shortReader.GetReadPosition(), 0u);
}

TEST_F(BinaryStreamTest, WriteOnlyRecordsRefuseAReadingStream) {
  platform::ScopedHeadlessMessageBoxes boxes;
  std::vector<std::uint8_t> bytes;
  // WriteBytes works in one direction only, unlike the Transfer calls, so a reading stream is
  // reported as an internal error before the exception.
  CBinaryStream reader(false, &bytes);
  const int value = 1;
  EXPECT_THROW(reader.WriteBytes(&value, sizeof value), CException_Abort);
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].title, "Internal Error");
  EXPECT_EQ(boxes.Boxes()[0].sourceFileId, 10151);
  EXPECT_EQ(boxes.Boxes()[0].line, 83);
  // The fixture does not clear error reports, so this case does it itself for those that follow.
  ResetErrorReportsForTest();
}

TEST_F(BinaryStreamTest, PathsAreStoredRelativeToTheBaseFolder) {
  CBinaryStream writer(true);
  CPath(std::string("C:\\Game\\data\\a.png")).Serialize(writer);
  WriteCorpusSeed("SavedRecords", "path", writer.GetData());
  // The base moves between saving and loading. The stored "data\a.png" then resolves below the new
  // base, which lets saved data move along with the program folder.
  SetBaseDirectory("D:\\Elsewhere\\");
  std::vector<std::uint8_t> bytes = writer.GetData();
  CBinaryStream reader(false, &bytes);
  CPath read("old");
  read.Serialize(reader);
  EXPECT_EQ(read.GetFullPath(), "D:\\Elsewhere\\data\\a.png");
}

// Pins the time zone for the date cases and restores the earlier one, so results do not depend on
// the machine.
class DateTimeTest : public testing::Test {
 protected:
  void SetUp() override {
    const char* tz = std::getenv("TZ");
    if (tz != nullptr) {
      // The text is copied because the pointer from getenv may no longer be valid after setenv.
      savedTz_ = tz;
    }
    // POSIX zone texts count westwards, so JST-9 means nine hours ahead of UTC. The C library is
    // told to take up the change by tzset.
    setenv("TZ", "JST-9", 1);
    tzset();
  }
  void TearDown() override {
    // A variable that was not set is removed again, which is not the same as setting it to empty
    // text.
    if (savedTz_) {
      setenv("TZ", savedTz_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  std::optional<std::string> savedTz_;
};

TEST_F(DateTimeTest, SerialisesNineFieldsAndComparesNormalisedTimes) {
  // Months count from 0 and days from 1, so this is 31 January 23:59:60, the same moment as 1
  // February 00:00:00 in b.
  std::tm a{};
  a.tm_year = 125;
  a.tm_mon = 0;
  a.tm_mday = 31;
  a.tm_hour = 23;
  a.tm_min = 59;
  a.tm_sec = 60;  // the first second of February
  std::tm b{};
  b.tm_year = 125;
  b.tm_mon = 1;
  b.tm_mday = 1;
  const CDateTime first(a);
  const CDateTime second(b);
  EXPECT_TRUE(first.IsSameTime(second));
  EXPECT_FALSE(first.IsSameTime(first));
  std::tm c = b;
  c.tm_sec = 1;
  EXPECT_FALSE(first.IsSameTime(CDateTime(c)));

  CBinaryStream writer(true);
  CDateTime(first).Serialize(writer);
  // Nine fields of four bytes each make 36. The sixth field, the year, therefore starts at byte 5
  // * 4 = 20.
  ASSERT_EQ(writer.GetData().size(), 36u);
  WriteCorpusSeed("SavedRecords", "datetime", writer.GetData());
  EXPECT_EQ(writer.GetData()[0], 60);    // seconds first
  EXPECT_EQ(writer.GetData()[20], 125);  // years since 1900 sixth
  std::vector<std::uint8_t> bytes = writer.GetData();
  CBinaryStream reader(false, &bytes);
  CDateTime back;
  back.Serialize(reader);
  // The fields are stored as given, not normalised: the 60 seconds come back as 60.
  EXPECT_EQ(back.GetFields(), first.GetFields());
}

}  // namespace
