/*
 * Checks loading, streaming and saving through CFile, LoadFile and SaveFile against a real
 * temporary folder. The fixture makes that folder the base directory, so the relative paths in the
 * tests resolve inside it whatever slash or letter case they use. It installs no pack reader, so a
 * read that finds nothing usable on disk ends in code 1101. Failed saves are provoked by an
 * injected write error or by the state of the folder, and the message boxes they raise are
 * captured so that a test can inspect them.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "01-platform/AtomicFileWriter.h"
#include "01-platform/headless/HeadlessMessageBoxSink.h"
#include "02-base/errors/ErrorReport.h"
#include "02-base/fs/CFile.h"
#include "02-base/fs/FileCompat.h"
#include "02-base/fs/Folders.h"
#include "02-base/fs/PackLookup.h"
#include "02-base/path/ProgramFolder.h"
#include "support/FifoWatchdog.h"
#include "support/SjisLiteral.h"
#include "support/TempFolder.h"

namespace {

class FileTest : public testing::Test {
 protected:
  void SetUp() override {
    // Suppression of repeated error boxes outlives a single save, so the reports start afresh
    // here; otherwise an earlier test could hide the box that a later one counts.
    ResetErrorReportsForTest();
    SetBaseDirectory(temp.Engine());
  }
  void TearDown() override {
    // Disarms an injected write failure even when an assertion has ended the test early, so later
    // saves write normally.
    platform::InjectAtomicWriteFailure(std::nullopt, 0);
    ResetProgramFolderForTest();
  }

  static std::string Text(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

  TempFolder temp;
  platform::ScopedHeadlessMessageBoxes boxes;
};

TEST_F(FileTest, LoadsFromDiskWithAFinalZero) {
  temp.Write("data/a.txt", "hello");
  CFile file;
  ASSERT_EQ(file.Load(CPath("data\\a.txt"), true), 0);
  EXPECT_EQ(file.GetSize(), 5u);
  EXPECT_EQ(file.GetSource(), CFile::kSourceDisk);
  // The string is built without a length, so this relies on a zero byte after the content, which
  // GetSize does not count.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.GetContent())), "hello");
  char buffer[8] = {};
  // The 5 bytes run out over three calls: 3, then the 2 left of the 8 asked for, then 0 at the
  // end.
  EXPECT_EQ(file.ReadBuffer(3, buffer), 3u);
  EXPECT_EQ(file.ReadBuffer(8, buffer + 3), 2u);
  EXPECT_EQ(file.ReadBuffer(8, buffer), 0u);
  EXPECT_EQ(std::string(buffer, 5), "hello");

  std::vector<std::uint8_t> bytes;
  ASSERT_EQ(LoadFile(CPath("data/A.TXT"), bytes, true), 0);
  EXPECT_EQ(Text(bytes), "hello");
}

TEST_F(FileTest, MissingFileWithoutPackGivesThePackCode) {
  CFile file;
  EXPECT_EQ(file.Load(CPath("missing.txt"), true), 1101);
  EXPECT_FALSE(file.IsLoaded());
  EXPECT_EQ(file.Open("rb", CPath("missing.txt"), true), 1101);
  EXPECT_FALSE(file.IsStreamOpen());
  // The path of the failed call stays readable, so a caller can still name the file in a message.
  EXPECT_EQ(file.GetPath().GetText(), "missing.txt");
}

TEST_F(FileTest, PackOnlyNeverLooksAtTheDisk) {
  temp.Write("a.txt", "on disk");
  CFile file;
  // With false as the last argument the disk is left out, so the existing file does not help and
  // the code is the same as for a missing one.
  EXPECT_EQ(file.Open("r", CPath("a.txt"), false), 1101);
  EXPECT_EQ(file.Load(CPath("a.txt"), false), 1101);
}

TEST_F(FileTest, StreamReadsSeeksAndStopsAtTheEnd) {
  temp.Write("s.bin", "0123456789abcdefghij");
  CFile file;
  ASSERT_EQ(file.Open("r", CPath("s.bin"), true), 0);
  EXPECT_EQ(file.GetSize(), 20u);
  EXPECT_EQ(file.Tell(), 0);
  char buffer[100];
  // Origin 2 counts from the end: 20 - 10 puts the position at 10, and the request for 100 bytes
  // is cut to the 10 that remain.
  EXPECT_EQ(file.Seek(-10, 2), 0);
  EXPECT_EQ(file.Read(100, buffer), 10u);
  EXPECT_EQ(std::string(buffer, 10), "abcdefghij");
  EXPECT_EQ(file.Read(100, buffer), 0u);
  // Origin 0 sets the position and origin 1 moves it: 2, then 3 further, gives 5.
  EXPECT_EQ(file.Seek(2, 0), 0);
  EXPECT_EQ(file.Seek(3, 1), 0);
  EXPECT_EQ(file.Tell(), 5);
  // An origin outside 0 to 2 still returns 0 but leaves the position where it was.
  EXPECT_EQ(file.Seek(7, 9), 0);
  EXPECT_EQ(file.Tell(), 5);
  file.Close();
  EXPECT_FALSE(file.IsStreamOpen());
}

// A reader of a small file names the largest it takes: a larger file on disk is not loaded at all (a sparse file
// claims its size without the disk space); a FIFO, which would wait for a writer, is not a file to load or stream.
TEST_F(FileTest, LoadsOnlyFilesUpToTheLargestAndNothingThatWaits) {
  temp.Write("small.ini", "Width = 800");
  temp.Write("huge.ini", "Width = 800");
  // The shift is done in 64 bits because 3 GiB does not fit a signed 32-bit integer.
  std::filesystem::resize_file(temp.Host() / "huge.ini", std::uint64_t{3} << 30);
  FifoWatchdog watchdog;
  ASSERT_TRUE(watchdog.Make(temp.Host() / "fifo.ini"));

  std::vector<std::uint8_t> bytes;
  // The text is 11 bytes long, so the limit is inclusive: 11 loads the file and 10 refuses it.
  EXPECT_EQ(LoadFile(CPath("small.ini"), bytes, true, 11), 0);
  EXPECT_EQ(Text(bytes), "Width = 800");
  std::vector<std::uint8_t> refused;
  EXPECT_EQ(LoadFile(CPath("small.ini"), refused, true, 10), 1101) << "a file over the limit is not on disk";
  EXPECT_EQ(LoadFile(CPath("huge.ini"), refused, true, 1 << 20), 1101);
  EXPECT_TRUE(refused.empty());
  CFile file;
  EXPECT_EQ(file.Load(CPath("fifo.ini"), true), 1101);
  EXPECT_EQ(file.Open("rb", CPath("fifo.ini"), true), 1101);
  EXPECT_FALSE(file.IsStreamOpen());
  EXPECT_EQ(watchdog.Released(), 0) << "a call waited for a writer";
}

TEST_F(FileTest, WritesTextToDisk) {
  CFile file;
  ASSERT_EQ(file.Open("wt", CPath("out.txt"), true), 0);
  EXPECT_EQ(file.WriteText("a\r\nb"), 0);
  file.Close();
  // The carriage return and line feed arrive unchanged although the stream was opened in text
  // mode.
  EXPECT_EQ(temp.Read("out.txt"), "a\r\nb");
  // Writing after Close gives its own code, 100, and a failed open for writing gives 1 where a
  // failed read gives 1101.
  EXPECT_EQ(file.WriteText("x"), 100);
  EXPECT_EQ(file.Open("wt", CPath("no-such-folder\\out.txt"), true), 1);
}

TEST_F(FileTest, SaveFileReplacesOrCreates) {
  const std::string first = "first";
  ASSERT_EQ(SaveFile(CPath("save.dat"), first.data(), first.size()), 0);
  EXPECT_EQ(temp.Read("save.dat"), "first");
  const std::string second = "second content";
  ASSERT_EQ(SaveFile(CPath("save.dat"), second.data(), second.size()), 0);
  EXPECT_EQ(temp.Read("save.dat"), "second content");
  EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(FileTest, FailedSaveLeavesThePreviousFileAndReportsIt) {
  temp.Write("save.dat", "previous save");
  // ENOSPC is the system's error for a full disk; injecting it avoids having to fill one.
  platform::InjectAtomicWriteFailure(4, ENOSPC);
  const std::string next(10000, 'x');
  // Code 2 stands for a write that failed after the file could be opened, while 1 means that it
  // could not be opened.
  EXPECT_EQ(SaveFile(CPath("save.dat"), next.data(), next.size()), 2);
  EXPECT_EQ(temp.Read("save.dat"), "previous save");
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].title, "Save Error");
  // The line carried by the box tells the two failures apart: 84 for a failed write, 72 for a
  // failed open.
  EXPECT_EQ(boxes.Boxes()[0].line, 84);
  EXPECT_NE(boxes.Boxes()[0].text.find(CPath("save.dat").GetFullPath()), std::string::npos);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp.Host()), {}), 1) << "no temporary file is left";
}

TEST_F(FileTest, SaveIntoAMissingFolderOrOverAReadOnlyFileCannotOpen) {
  const std::string bytes = "x";
  EXPECT_EQ(SaveFile(CPath("nowhere\\save.dat"), bytes.data(), bytes.size()), 1);
  temp.Write("locked.dat", "kept");
  // On POSIX, replacing a file by a rename depends on the permissions of the folder, not of the
  // file, so write access to the folder alone must not let the save through.
  std::filesystem::permissions(temp.Host() / "locked.dat",
                               std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
  EXPECT_EQ(SaveFile(CPath("locked.dat"), bytes.data(), bytes.size()), 1);
  EXPECT_EQ(temp.Read("locked.dat"), "kept");
  ASSERT_EQ(boxes.Boxes().size(), 1u) << "the second box is suppressed by the default Yes";
  EXPECT_EQ(boxes.Boxes()[0].line, 72);
}

TEST_F(FileTest, JapaneseNamesAreUtf8OnDisk) {
  // In Shift-JIS the first character is the bytes 0x95 0x5C, and 0x5C is also the backslash.
  // Splitting the path byte by byte would cut the name in the middle of that character.
  const std::string name = Sjis("表示データ.txt");
  const std::string bytes = "data";
  // SaveFile does not create parent folders; the same call succeeds once CreateFolderTree has made
  // the folder.
  ASSERT_EQ(SaveFile(CPath(Sjis("セーブ\\") + name), bytes.data(), bytes.size()), 1) << "folder does not exist";
  ASSERT_EQ(CreateFolderTree(CPath(Sjis("セーブ"))), 0);
  ASSERT_EQ(SaveFile(CPath(Sjis("セーブ\\") + name), bytes.data(), bytes.size()), 0);
  EXPECT_TRUE(std::filesystem::exists(temp.Host() / "セーブ" / "表示データ.txt"));
  std::vector<std::uint8_t> back;
  ASSERT_EQ(LoadFile(CPath(Sjis("セーブ/") + name), back, true), 0);
  EXPECT_EQ(Text(back), "data");
}

TEST_F(FileTest, CaseInsensitiveLookupFindsLowerCaseFiles) {
  temp.Write("data/img/a.png", "png");
  std::vector<std::uint8_t> bytes;
  ASSERT_EQ(LoadFile(CPath("DATA\\IMG\\A.PNG"), bytes, true), 0);
  EXPECT_EQ(Text(bytes), "png");
}

}  // namespace
