/*
 * Runs the file-name dialog and the text viewer against scoped headless sinks: a test queues the
 * answers or the failure first, calls the dialog, then checks its result and what the sink
 * recorded.
 */
#include <gtest/gtest.h>

#include "01-platform/headless/HeadlessFileDialogSink.h"
#include "01-platform/headless/HeadlessMessageBoxSink.h"
#include "01-platform/headless/HeadlessTextViewer.h"
#include "02-base/path/CPath.h"
#include "07-app/FileNameDialog.h"
#include "07-app/TextViewer.h"
#include "support/SjisLiteral.h"
#include "support/TempFolder.h"

namespace {

using namespace platform;

TEST(FileNameDialogTest, ACancelReturnsZeroAndStillKeepsTheFileTypeShown) {
  ScopedHeadlessFileDialogs dialogs;
  // Answers are taken in the order queued: the save call gets this cancel with file type 2, the
  // open call the path with type 1.
  dialogs.QueueCancel(2);
  dialogs.QueueAnswer(FileDialogChoice{"Z:\\tmp\\a.bmp", 1});
  CFileNameDialog dialog;
  dialog.title = "Save";
  dialog.filter = {{"BMP File(*.bmp)", "*.bmp"}, {"PNG File(*.png)", "*.png"}};
  dialog.defaultExtension = "bmp";
  dialog.filterIndex = 1;
  EXPECT_EQ(dialog.AskSaveFileName(), 0);
  // The dialog started at filterIndex 1, so a 2 here can only come from the cancelled answer.
  EXPECT_EQ(dialog.resultFilterIndex, 2);
  EXPECT_EQ(dialog.resultPath, "");
  EXPECT_NE(dialog.AskOpenFileName(), 0);
  EXPECT_EQ(dialog.resultPath, "Z:\\tmp\\a.bmp");
  EXPECT_EQ(dialog.resultFilterIndex, 1);

  // An assert, since the lines below index both requests.
  ASSERT_EQ(dialogs.Requests().size(), 2u);
  EXPECT_TRUE(dialogs.Requests()[0].save);
  EXPECT_FALSE(dialogs.Requests()[1].save);
  EXPECT_EQ(dialogs.Requests()[0].flags, 0x00200006u);
  EXPECT_EQ(dialogs.Requests()[0].filters.size(), 2u);
}

TEST(TextViewerTest, ShowsTheFileReadOnlyOrAnEmptyTextWhenUnreadable) {
  TempFolder temp;
  temp.Write("ReadMe.txt", Sjis("一行目\r\n二行目\r\n"));
  ScopedHeadlessTextViewer viewer;
  ScopedHeadlessMessageBoxes boxes;
  CTextViewer text;
  EXPECT_EQ(text.Run("ReadMe", nullptr, CPath(temp.Engine() + "ReadMe.txt")), IDOK);
  // Missing.txt was never written, yet the viewer still opens, with empty text and no message box.
  EXPECT_EQ(text.Run("Missing", nullptr, CPath(temp.Engine() + "Missing.txt")), IDOK);
  ASSERT_EQ(viewer.Shown().size(), 2u);
  EXPECT_EQ(viewer.Shown()[0].title, "ReadMe");
  EXPECT_EQ(viewer.Shown()[0].text, Sjis("一行目\r\n二行目\r\n"));
  EXPECT_EQ(viewer.Shown()[1].text, "");
  EXPECT_TRUE(boxes.Boxes().empty());

  viewer.FailNextShow();
  // No box was recorded before this call, so the single one below belongs to the failed show.
  EXPECT_EQ(text.Run("ReadMe", nullptr, CPath(temp.Engine() + "ReadMe.txt")), -1);
  ASSERT_EQ(boxes.Boxes().size(), 1u);
  EXPECT_EQ(boxes.Boxes()[0].text, Sjis("テキストダイアログの生成に失敗しました。"));
  EXPECT_EQ(boxes.Boxes()[0].title, Sjis("エラー"));
}

}  // namespace
