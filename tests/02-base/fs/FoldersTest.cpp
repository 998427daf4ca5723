/*
 * Checks folder creation, existence queries and the Windows-style file calls in a temporary folder
 * that serves as the base directory. Paths are written in Windows form, and the results are
 * compared with what the host file system shows. Return conventions differ: the CreateFolder
 * functions and MoveFileCompat give 0 on success, while the copy, delete and create-directory
 * calls give 0 on failure.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "02-base/fs/FileCompat.h"
#include "02-base/fs/Folders.h"
#include "02-base/path/CPath.h"
#include "02-base/path/ProgramFolder.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

class FoldersTest : public testing::Test {
 protected:
  void SetUp() override { SetBaseDirectory(temp.Engine()); }
  void TearDown() override { ResetProgramFolderForTest(); }
  TempFolder temp;
};

TEST_F(FoldersTest, CreateFolderTreeMakesMissingParents) {
  fs::create_directory(temp.Host() / "a");
  EXPECT_EQ(CreateFolderTree(CPath("a\\b\\c")), 0);
  EXPECT_TRUE(fs::is_directory(temp.Host() / "a/b/c"));
  EXPECT_EQ(CreateFolderTree(CPath("A\\B\\C\\")), 0) << "exists, found case-insensitively";
  // A bare drive root gives 5, whether DirectoryExists finds that drive (Z:) or not (C:).
  EXPECT_EQ(CreateFolderTree(CPath("Z:\\")), 5);
  EXPECT_EQ(CreateFolderTree(CPath("C:\\")), 5);
}

TEST_F(FoldersTest, CreateFolderTreeRefusesFiles) {
  temp.Write("file", "x");
  // Code 1 means that the name itself is taken by a file, and 4 that a parent cannot serve as a
  // folder.
  EXPECT_EQ(CreateFolderTree(CPath("file")), 1);
  EXPECT_EQ(CreateFolderTree(CPath("file\\sub")), 4);
  EXPECT_FALSE(fs::exists(temp.Host() / "file/sub"));
  EXPECT_EQ(CreateFolderTree(CPath("C:\\x\\y")), 4) << "another drive names nothing here";
}

TEST_F(FoldersTest, CreateFolderAcceptsAnythingOfThatName) {
  temp.Write("taken", "x");
  // Unlike CreateFolderTree, this accepts a plain file of that name as success, and it makes one
  // level only, so a missing parent gives 1.
  EXPECT_EQ(CreateFolder(CPath("taken")), 0);
  EXPECT_EQ(CreateFolder(CPath("fresh")), 0);
  EXPECT_TRUE(fs::is_directory(temp.Host() / "fresh"));
  EXPECT_EQ(CreateFolder(CPath("missing\\child")), 1);
}

TEST_F(FoldersTest, ExistenceTests) {
  temp.Write("dir/file.txt", "x");
  EXPECT_TRUE(IsFolder(CPath("dir")));
  EXPECT_FALSE(IsFolder(CPath("dir\\file.txt")));
  EXPECT_FALSE(IsFolder(CPath()));
  EXPECT_TRUE(DirectoryExists(CPath("DIR\\")));
  EXPECT_FALSE(DirectoryExists(CPath("dir\\file.txt")));
  EXPECT_FALSE(DirectoryExists(CPath()));
  EXPECT_TRUE(DirectoryExists(CPath("Z:\\")));
  EXPECT_TRUE(DirectoryExists(CPath("Z:")));
  EXPECT_FALSE(DirectoryExists(CPath("C:\\")));
  EXPECT_TRUE(FileExists(CPath("dir\\FILE.TXT")));
  // FileExists answers for folders too, so a caller that needs a plain file must also ask
  // IsFolder.
  EXPECT_TRUE(FileExists(CPath("dir")));
  EXPECT_FALSE(FileExists(CPath("nothing")));
  EXPECT_FALSE(FileExists(CPath()));
}

TEST_F(FoldersTest, FileCalls) {
  temp.Write("a.txt", "a");
  // The destination comes first: a.txt becomes b.txt. The later steps build on the files left by
  // the earlier ones.
  EXPECT_EQ(MoveFileCompat(CPath("b.txt"), CPath("a.txt")), 0);
  temp.Write("c.txt", "c");
  // An existing destination is not overwritten, so c.txt stays and can serve as a source below.
  EXPECT_EQ(MoveFileCompat(CPath("b.txt"), CPath("c.txt")), -1);
  EXPECT_NE(CopyFileCompat(CPath("d.txt"), CPath("b.txt"), true), 0);
  // With true as the last argument an existing destination makes the copy fail, and d.txt keeps
  // its "a".
  EXPECT_EQ(CopyFileCompat(CPath("d.txt"), CPath("c.txt"), true), 0);
  EXPECT_EQ(temp.Read("d.txt"), "a");
  EXPECT_NE(DeleteFileCompat(CPath("D.TXT")), 0);
  EXPECT_EQ(DeleteFileCompat(CPath("d.txt")), 0);
  EXPECT_NE(CreateDirectoryCompat(CPath("sub")), 0);
  EXPECT_EQ(CreateDirectoryCompat(CPath("sub")), 0);
  const std::uint32_t attributes = GetFileAttributesCompat(CPath("sub"));
  EXPECT_NE(attributes & platform::FILE_ATTRIBUTE_DIRECTORY, 0u);
  EXPECT_EQ(GetFileAttributesCompat(CPath("none")), platform::INVALID_FILE_ATTRIBUTES);
}

}  // namespace
