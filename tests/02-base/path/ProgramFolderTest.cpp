/*
 * Checks how the program finds its own file and derives the program and base folders from it. The
 * path comes from the running module unless a case overrides it. If that path names no file, the
 * user sees an error box and then a file dialog, whose answer is used from then on. The headless
 * box and dialog sinks stand in for the user, so they and their queued answers must be in place
 * before the first call that needs the path.
 */
#include <gtest/gtest.h>

#include "01-platform/FileSystem.h"
#include "01-platform/headless/HeadlessFileDialogSink.h"
#include "01-platform/headless/HeadlessMessageBoxSink.h"
#include "02-base/errors/CException.h"
#include "02-base/errors/ErrorReport.h"
#include "02-base/path/CPath.h"
#include "02-base/path/ProgramFolder.h"
#include "support/SjisLiteral.h"
#include "support/TempFolder.h"

namespace {

class ProgramFolderTest : public testing::Test {
 protected:
  void SetUp() override { ResetProgramFolderForTest(); }
  void TearDown() override {
    // The override outlives a case, so it is taken away here, or later cases would not see the
    // real program path.
    OverrideModuleFileNameForTest(std::nullopt);
    ResetProgramFolderForTest();
    ResetErrorReportsForTest();
  }
};

TEST_F(ProgramFolderTest, FoldersComeFromTheRunningProgram) {
  const std::string self = platform::GetExecutablePath();
  EXPECT_EQ(GetProgramFilePath(), self);
  // The added 1 keeps the final backslash, which the folder functions return as well.
  const std::string folder = self.substr(0, self.rfind('\\') + 1);
  EXPECT_EQ(GetProgramDirectory(), folder);
  EXPECT_EQ(GetBaseDirectory(), folder);
  EXPECT_EQ(CPath("x.txt").GetFullPath(), folder + "x.txt");
  CPath module;
  EXPECT_EQ(GetModuleFileNameCompat(module), self.size());
  EXPECT_EQ(module.GetFullPath(), self);
}

TEST_F(ProgramFolderTest, AMissingProgramFileIsAskedFor) {
  TempFolder temp;
  temp.Write("Moonquill.exe", "");
  OverrideModuleFileNameForTest(temp.Engine() + "gone.exe");
  platform::ScopedHeadlessMessageBoxes boxes;
  platform::ScopedHeadlessFileDialogs dialogs;
  dialogs.QueueAnswer(platform::FileDialogChoice{temp.Engine() + "Moonquill.exe", 1});
  EXPECT_EQ(GetProgramFilePath(), temp.Engine() + "Moonquill.exe");
  EXPECT_EQ(GetProgramDirectory(), temp.Engine());
  // One box after two calls: GetProgramDirectory reuses the chosen file instead of asking again.
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].title, Sjis("エラー"));
  EXPECT_NE(boxes.Boxes()[0].text.find(temp.Engine() + "gone.exe"), std::string::npos);
  ASSERT_EQ(dialogs.Requests().size(), 1u);
  const platform::FileDialogRequest& request = dialogs.Requests()[0];
  EXPECT_EQ(request.title, Sjis("現在実行中のプログラムファイルの指定"));
  ASSERT_EQ(request.filters.size(), 2u);
  EXPECT_EQ(request.filters[0].second, "*.exe");
  EXPECT_EQ(request.defaultExtension, "exe");
  EXPECT_EQ(request.flags, platform::OFN_LONGNAMES | platform::OFN_FILEMUSTEXIST);
}

TEST_F(ProgramFolderTest, AFolderIsNoProgramFileAndCancellingEndsTheProgram) {
  TempFolder temp;
  // The path exists but is a folder, so it is refused like a missing file. No dialog answer is
  // queued, and the program ends with code 1. EXPECT_EXIT runs the block in a child process, so
  // the test program itself goes on.
  OverrideModuleFileNameForTest(temp.Engine());
  EXPECT_EXIT(
      {
        platform::ScopedHeadlessMessageBoxes boxes;
        boxes.SetEcho(false);
        GetProgramFilePath();
      },
      testing::ExitedWithCode(1), "");
}

TEST_F(ProgramFolderTest, NoModulePathIsFatal) {
  // An empty module path differs from a missing file: there is one error box and an exception, and
  // no dialog offers a way out.
  OverrideModuleFileNameForTest("");
  platform::ScopedHeadlessMessageBoxes boxes;
  EXPECT_THROW(GetProgramFilePath(), CException_Abort);
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].title, "FileI/O Error");
  EXPECT_EQ(boxes.Boxes()[0].sourceFileId, 10159);
  EXPECT_EQ(boxes.Boxes()[0].line, 250);
}

}  // namespace
