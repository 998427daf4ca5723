/*
 * Checks the free functions that take path text apart and put it together: making paths absolute
 * or relative, resolving dots, counting depth, stripping parts and converting between encodings.
 * Most cases run tables of input and expected text against the base folder C:\Game\, which the
 * fixture sets and resets. Text is Shift-JIS, where the second byte of a character can equal the
 * code of a backslash, so the functions have to step by character and not by byte. Several
 * functions report a code and hand the text back through a reference.
 */
#include <gtest/gtest.h>

#include "02-base/path/PathText.h"
#include "02-base/path/ProgramFolder.h"
#include "support/SjisLiteral.h"

namespace {

class PathTextTest : public testing::Test {
 protected:
  void SetUp() override { SetBaseDirectory("C:\\Game\\"); }
  void TearDown() override { ResetProgramFolderForTest(); }
};

struct TextCase {
  const char* input;
  const char* expected;
};

// A relative path gets the whole base folder in front, while "\x\y" gets only the drive, here C:.
// "C:x" is taken as rooted and becomes "C:\x". Dots are left in place, as "C:\Game\..\x" shows.
TEST_F(PathTextTest, MakeAbsolutePath) {
  const TextCase cases[] = {
      {"data/a.png", "C:\\Game\\data\\a.png"},
      {"\\x\\y", "C:\\x\\y"},
      {"C:x", "C:\\x"},
      {"C:", "C:\\"},
      {"\\\\srv\\share\\f", "\\\\srv\\share\\f"},
      {"C:\\Game\\..\\x", "C:\\Game\\..\\x"},
      {"", ""},
  };
  for (const TextCase& c : cases) {
    EXPECT_EQ(MakeAbsolutePath(c.input), c.expected) << c.input;
  }
}

// The joined text has its dots resolved and doubled separators merged: "C:\Game\data" with
// "..\img\a.png" drops data and gives "C:\Game\img\a.png". A second path with a drive, a network
// prefix or a leading separator replaces the folder. An empty second path gives an empty result,
// not the folder.
TEST_F(PathTextTest, CombinePath) {
  struct Case {
    const char* folder;
    const char* path;
    const char* expected;
  };
  const Case cases[] = {
      {"C:\\Game\\data", "..\\img\\a.png", "C:\\Game\\img\\a.png"},
      {"", "a/b", "a\\b"},
      {"C:\\Game", "D:\\x", "D:\\x"},
      {"C:\\Game", "\\\\srv\\s", "\\\\srv\\s"},
      {"C:\\b\\", ".\\a\\\\b", "C:\\b\\a\\b"},
      {"C:\\Game", "", ""},
      {"C:\\Game", "\\rooted", "\\rooted"},
      {"Z:\\home\\p\\.local\\share", "games\\.x", "Z:\\home\\p\\.local\\share\\games\\.x"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CombinePath(c.folder, c.path), c.expected) << c.folder << " + " << c.path;
  }
}

// Surplus ".." parts are dropped at a drive root or share but kept in a relative path. In
// "a\..\..\b" the first ".." removes a, the second finds nothing to remove and stays, so the
// result is "..\b". A final separator survives in "a\b\", yet "a/./b/." ends without one.
TEST_F(PathTextTest, ResolveDots) {
  const TextCase resolved[] = {
      {"C:\\a\\..\\..\\b", "C:\\b"},
      {"a\\..\\..\\b", "..\\b"},
      {"..\\..\\b", "..\\..\\b"},
      {"\\\\srv\\share\\..\\x", "\\\\srv\\share\\x"},
      {"a\\b\\", "a\\b\\"},
      {"a/./b/.", "a\\b"},
      {"\\a\\..\\..", "\\"},
      // Names that begin with a dot are names, not "." or ".." parts.
      {"Z:\\home\\p\\.local\\share\\games", "Z:\\home\\p\\.local\\share\\games"},
      {".config\\x", ".config\\x"},
      {"a\\..b\\...\\.\\c.", "a\\..b\\...\\c."},
      {"a\\.x\\..\\y", "a\\y"},
  };
  for (const TextCase& c : resolved) {
    std::string result;
    EXPECT_EQ(ResolveDots(c.input, result), kPathOk) << c.input;
    EXPECT_EQ(result, c.expected) << c.input;
  }
  // The old text shows that a failing call clears the result instead of leaving it as it was.
  std::string result = "stale";
  EXPECT_EQ(ResolveDots("C:x", result), kPathDriveNotRooted);
  EXPECT_EQ(result, "");
  EXPECT_EQ(ResolveDots("C:", result), kPathDriveOnly);
  EXPECT_EQ(ResolveDots("", result), kPathEmpty);
  EXPECT_EQ(result, "");
}

TEST_F(PathTextTest, MakeRelativePath) {
  const TextCase cases[] = {
      {"C:\\Game\\data\\a.png", "data\\a.png"},
      {"c:\\GAME\\A.png", "A.png"},
      {"C:\\Other\\x", "..\\Other\\x"},
      {"C:\\Game", "..\\Game"},
      {"D:\\x", "D:\\x"},
      {"data/b.png", "data\\b.png"},
  };
  for (const TextCase& c : cases) {
    EXPECT_EQ(MakeRelativePath(c.input), c.expected) << c.input;
  }
}

TEST_F(PathTextTest, MakeRelativePathKeepsNetworkPathsWithoutCommonShare) {
  // The server name alone is not enough in common: the share must match too, or the path stays
  // absolute.
  SetBaseDirectory("\\\\srv\\share\\game\\");
  EXPECT_EQ(MakeRelativePath("\\\\srv\\share\\game\\a"), "a");
  EXPECT_EQ(MakeRelativePath("\\\\srv\\other\\a"), "\\\\srv\\other\\a");
}

// Depth counts the names below the root and takes one off for each "..". A server and share
// together form the root, so "\\srv\share" has depth 0 and a lone "\\srv" has -1. Climbing above
// the top is an error code of its own.
TEST_F(PathTextTest, GetPathDepth) {
  struct Case {
    const char* path;
    int code;
    int depth;  // checked when the scan completes
  };
  const Case cases[] = {
      {"C:\\", kPathOk, 0},
      {"C:\\a\\b", kPathOk, 2},
      {"\\\\srv\\share", kPathOk, 0},
      {"\\\\srv", kPathNegativeDepth, -1},
      {"C:", kPathDriveOnly, 0},
      {"C:x", kPathDriveNotRooted, 0},
      {"C:\\..", kPathAboveTop, 0},
      {"a\\..\\..", kPathAboveTop, 0},
      {"", kPathEmpty, 0},
      {"\\", kPathOk, 0},
  };
  for (const Case& c : cases) {
    // No case expects 99, so a scan that reports success without setting the depth is noticed.
    int depth = 99;
    EXPECT_EQ(GetPathDepth(c.path, depth), c.code) << c.path;
    if (c.code == kPathOk || c.code == kPathNegativeDepth) {
      EXPECT_EQ(depth, c.depth) << c.path;
    }
  }
  // Names that begin with dots are names.
  for (const char* path : {"C:\\.local\\..\\.x", "C:\\..x"}) {
    int depth = 99;
    EXPECT_EQ(GetPathDepth(path, depth), kPathOk) << path;
    EXPECT_EQ(depth, 1) << path;
  }
}

// The path is edited in place and keeps the separator before the removed part, in the style it was
// written: "C:/a/b" becomes "C:/a/". A lone name such as "abc" is not removed but gains a
// backslash.
TEST_F(PathTextTest, StripLastPathPart) {
  struct Case {
    const char* path;
    int code;
    const char* expected;
  };
  const Case cases[] = {
      {"C:\\a\\b", kStripOk, "C:\\a\\"},
      {"C:\\a\\b\\", kStripOk, "C:\\a\\"},
      {"C:\\", kStripNothingToStrip, "C:\\"},
      {"abc", kStripOk, "abc\\"},
      {"\\\\", kStripNetworkPrefixOnly, "\\\\"},
      {"", kStripEmpty, ""},
      {"C:/a/b", kStripOk, "C:/a/"},
  };
  for (const Case& c : cases) {
    std::string path = c.path;
    EXPECT_EQ(StripLastPathPart(path), c.code) << c.path;
    EXPECT_EQ(path, c.expected) << c.path;
  }
  // 0x95 opens a two-byte character whose second byte is absent here. Such cut text gets a code of
  // its own, and a different one inside a server name.
  std::string cut = "C:\\a\\\x95";
  EXPECT_EQ(StripLastPathPart(cut), kStripCutCharacter);
  std::string cutServer = "\\\\s\x95";
  EXPECT_EQ(StripLastPathPart(cutServer), kStripCutServerName);
}

TEST_F(PathTextTest, PartsOfAPath) {
  EXPECT_EQ(GetFolderPart("C:\\a\\b.txt"), "C:\\a");
  // Without a separator the whole text comes back, not an empty folder.
  EXPECT_EQ(GetFolderPart("b.txt"), "b.txt");
  EXPECT_EQ(GetFileName("C:\\a/b.txt"), "b.txt");
  EXPECT_EQ(GetFileName("b.txt"), "b.txt");
  EXPECT_EQ(GetFileTitle("C:\\a/b.txt"), "b");
  EXPECT_EQ(GetExtension("X.PNG"), "png");
  // The dot belongs to the folder name, so the file has no extension.
  EXPECT_EQ(GetExtension("dir.x\\file"), "");
  EXPECT_EQ(GetDrivePart("\\\\srv\\s"), "");
  // A relative path answers with the drive C:, which is that of the base folder here, whereas a
  // network path has no drive.
  EXPECT_EQ(GetDrivePart("data\\a.png"), "C:");
  EXPECT_EQ(RemoveExtension("a.b.c"), "a.b");
  EXPECT_EQ(RemoveExtension("abc"), "abc");
}

TEST_F(PathTextTest, TrailByte5CIsNeverASeparator) {
  // 表 is 0x95 0x5C in Shift-JIS: its second byte is the code of '\'.
  const std::string hyou = Sjis("表");
  ASSERT_EQ(hyou, "\x95\x5C");
  const std::string file = "C:\\" + hyou + "\\" + hyou + ".txt";
  EXPECT_EQ(GetFileName(file), hyou + ".txt");
  EXPECT_EQ(GetFolderPart(file), "C:\\" + hyou);
  // The name ends in the byte 0x5C. A bytewise search for the last separator would stop there and
  // return an empty name.
  EXPECT_EQ(GetFileName(hyou), hyou);
  EXPECT_EQ(GetFileTitle(file), hyou);

  std::string result;
  EXPECT_EQ(ResolveDots("C:\\" + hyou + "\\..\\" + hyou, result), kPathOk);
  EXPECT_EQ(result, "C:\\" + hyou);
  EXPECT_EQ(ResolveDots("a\\" + hyou, result), kPathOk);
  EXPECT_EQ(result, "a\\" + hyou);  // no final separator added: the text does not end in '\'

  int depth = 0;
  EXPECT_EQ(GetPathDepth("C:\\" + hyou, depth), kPathOk);
  EXPECT_EQ(depth, 1);

  std::string strip = "C:\\a\\" + hyou;
  EXPECT_EQ(StripLastPathPart(strip), kStripOk);
  EXPECT_EQ(strip, "C:\\a\\");

  // Only the real separator may change: the bytes 95 5C 5C become 95 5C 2F.
  std::string slashes = hyou + "\\";
  ToForwardSlashes(slashes);
  EXPECT_EQ(slashes, hyou + "/");

  // The last byte already looks like a backslash, but it is half a character, so the closing
  // separator still has to be added.
  SetBaseDirectory("C:\\" + hyou);
  EXPECT_EQ(GetBaseDirectory(), "C:\\" + hyou + "\\");
  EXPECT_EQ(MakeAbsolutePath("x"), "C:\\" + hyou + "\\x");
  EXPECT_EQ(MakeRelativePath("C:\\" + hyou + "\\x"), "x");
  EXPECT_EQ(CombinePath("C:\\" + hyou, "a"), "C:\\" + hyou + "\\a");
}

TEST_F(PathTextTest, CaseFoldingTouchesSingleBytesOnly) {
  // The full-width Ａ has a lower-case form too, but as a two-byte character it stays as it is.
  std::string text = "ABC" + Sjis("Ａ表") + "Z";
  ToLowerSJIS(text);
  EXPECT_EQ(text, "abc" + Sjis("Ａ表") + "z");
}

TEST_F(PathTextTest, WideAndNarrowForms) {
  EXPECT_EQ(ToWide(""), u"");
  EXPECT_EQ(ToNarrow(u""), "");
  EXPECT_EQ(ToWide(Sjis("表a")), u"表a");
  EXPECT_EQ(ToNarrow(u"データ\\x"), Sjis("データ\\x"));
  // The last missing character takes two UTF-16 units, so replacing unit by unit would give two
  // question marks. 一 exists in Shift-JIS and is converted.
  EXPECT_EQ(ToNarrow(u"a\u00e9\u4e00b\U0001F600c"), "a?" + Sjis("一") + "b?c") << "one '?' per missing character";
  EXPECT_TRUE(IsUnicodeOs());
  // The limit is 2.5, and the major number decides first: 1.9 fails despite its larger minor
  // number, and 3.0 passes despite its smaller one.
  EXPECT_FALSE(IsUnicodeOsVersion(2, 4));
  EXPECT_TRUE(IsUnicodeOsVersion(2, 5));
  EXPECT_FALSE(IsUnicodeOsVersion(1, 9));
  EXPECT_TRUE(IsUnicodeOsVersion(3, 0));
}

TEST_F(PathTextTest, SetBaseDirectoryAddsTheSeparatorOnce) {
  SetBaseDirectory("C:\\Work");
  EXPECT_EQ(GetBaseDirectory(), "C:\\Work\\");
  // A forward slash already counts as the closing separator and is not rewritten.
  SetBaseDirectory("C:\\Work/");
  EXPECT_EQ(GetBaseDirectory(), "C:\\Work/");
}

}  // namespace
