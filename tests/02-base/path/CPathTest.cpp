#include <gtest/gtest.h>

#include "02-base/path/CPath.h"
#include "02-base/path/ProgramFolder.h"

namespace {

class CPathTest : public testing::Test {
 protected:
  void SetUp() override { SetBaseDirectory("C:\\Game\\"); }
  void TearDown() override { ResetProgramFolderForTest(); }
};

TEST_F(CPathTest, EqualityByLowerCaseAbsoluteForm) {
  const CPath a("data\\A.png");
  const CPath b("DATA/a.png");
  const CPath dots("data\\..\\data\\a.png");
  EXPECT_TRUE(a.Equals(b));
  // Equality compares text, not targets: "data\..\data\a.png" names the same file, but its dots
  // are not resolved, so it differs.
  EXPECT_FALSE(a.Equals(dots));
  EXPECT_EQ(a.GetFullPath(), "C:\\Game\\data\\A.png");
  EXPECT_EQ(a.GetLowerPath(), "c:\\game\\data\\a.png");
  EXPECT_EQ(b.GetRelativePath(), "DATA\\a.png");
  EXPECT_EQ(b.GetLowerRelativePath(), "data\\a.png");
  EXPECT_EQ(a.GetDirectory(), "C:\\Game\\data");
  EXPECT_EQ(a.GetFileName(), "A.png");
  EXPECT_EQ(a.GetExtension(), "png");
  EXPECT_EQ(a.GetWidePath(), u"C:\\Game\\data\\A.png");
}

TEST_F(CPathTest, CopiesShareTheBodyAndItsCaches) {
  CPath original("a.txt");
  CPath copy = original;
  EXPECT_EQ(copy.GetFullPath(), "C:\\Game\\a.txt");
  // The base moves after the copy has filled the full path. The original still answers with
  // C:\Game\, which shows one shared cache, while a new object sees D:\Other\.
  SetBaseDirectory("D:\\Other\\");
  EXPECT_EQ(original.GetFullPath(), "C:\\Game\\a.txt") << "filled through the copy";
  EXPECT_EQ(CPath("a.txt").GetFullPath(), "D:\\Other\\a.txt");
  // Self-assignment must not drop the shared body, and giving the original a new body must leave
  // the copy's text alone.
  copy = copy;
  original = CPath("b.txt");
  EXPECT_EQ(copy.GetText(), "a.txt");
}

TEST_F(CPathTest, Roots) {
  EXPECT_TRUE(CPath("C:\\").IsRoot());
  EXPECT_TRUE(CPath("\\\\srv\\share").IsRoot());
  EXPECT_FALSE(CPath("C:\\a").IsRoot());
  // A network root needs both server and share.
  EXPECT_FALSE(CPath("\\\\srv").IsRoot());
}

TEST_F(CPathTest, EmptyPathHasEmptyForms) {
  const CPath empty;
  const CPath null(static_cast<const char*>(nullptr));
  EXPECT_EQ(empty.GetFullPath(), "");
  EXPECT_EQ(empty.GetLowerPath(), "");
  EXPECT_EQ(null.GetRelativePath(), "");
  EXPECT_EQ(empty.GetFileName(), "");
  EXPECT_TRUE(empty.Equals(null));
}

// Default paths share one body: what is made of one never shows in another, and copies in any order free cleanly.
TEST_F(CPathTest, DefaultPathsStayEmptyWhateverIsMadeOfOne) {
  CPath first;
  CPath second;
  CPath copy(second);
  first = CPath("x.txt");
  copy = first;
  EXPECT_EQ(copy.GetFullPath(), "C:\\Game\\x.txt");
  EXPECT_EQ(second.GetText(), "");
  EXPECT_EQ(second.GetWidePath(), u"");
  EXPECT_EQ(CPath().GetRelativePath(), "");
  // Assigning a default path back makes first empty again, while copy keeps the x.txt body that
  // both held.
  first = second;
  EXPECT_EQ(first.GetFullPath(), "");
  EXPECT_EQ(copy.GetText(), "x.txt");
  EXPECT_TRUE(first.Equals(CPath("")));
  EXPECT_FALSE(first.Equals(copy));
}

}  // namespace
