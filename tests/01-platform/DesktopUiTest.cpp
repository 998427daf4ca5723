#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "01-platform/PopupMenu.h"
#include "01-platform/gtk/GtkFileDialog.h"
#include "01-platform/gtk/GtkPopupMenu.h"
#include "01-platform/gtk/GtkTextViewer.h"
#include "01-platform/headless/HeadlessFileDialogSink.h"
#include "01-platform/headless/HeadlessPopupMenu.h"
#include "01-platform/headless/HeadlessWindowSystem.h"
#include "support/XvfbRun.h"

namespace {

using namespace platform;

MenuItem Item(std::uint16_t id, const char* caption, bool separator = false) {
  MenuItem item;
  item.id = id;
  item.caption = caption;
  item.separator = separator;
  return item;
}

TEST(PopupMenuTest, ItemStatesAreSetByCommandIdAnywhereInTheMenu) {
  const MenuItem open = Item(10, "&Open");
  MenuItem sub = Item(0, "&Mode");
  sub.items = {Item(20, "Window"), Item(0, "", true), Item(21, "Full")};
  RegisterMenu(77, {open, sub});
  EXPECT_TRUE(EnableMenuItem(77, 21, false));
  EXPECT_TRUE(CheckMenuItem(77, 20, true));
  EXPECT_FALSE(CheckMenuItem(77, 99, true));
  EXPECT_FALSE(EnableMenuItem(78, 10, false)) << "no such menu";
  EXPECT_FALSE(EnableMenuItem(77, 0, false)) << "separators and sub-menus have no command";
  EXPECT_TRUE(FindMenuItem(77, 21)->grayed);
  EXPECT_TRUE(FindMenuItem(77, 20)->checked);

  ScopedHeadlessPopupMenu popup;
  popup.QueueChoice(21);
  EXPECT_EQ(TrackPopupMenu(nullptr, 77), 21);
  EXPECT_EQ(TrackPopupMenu(nullptr, 77), 0) << "dismissed";
  EXPECT_EQ(TrackPopupMenu(nullptr, 78), 0) << "not registered: nothing shown";
  ASSERT_EQ(popup.Shown().size(), 2u);
  EXPECT_TRUE(popup.Shown()[0][1].items[2].grayed);
}

TEST(PopupMenuTest, AnItemIsFoundByItsUnderlinedLetter) {
  MenuItem separator;
  separator.separator = true;
  // "表示(&V)" and "ソフト(&S)" in Shift-JIS.
  const std::vector<MenuItem> items = {Item(1, "Save && Quit"), separator, Item(2, "\x95\x5C\x8E\xA6(&V)"),
                                       Item(3, "\x83\x5C\x83\x74\x83\x67(&S)"), Item(4, "&Open")};
  EXPECT_EQ(FindMnemonicItem(items, 'v'), 2);
  EXPECT_EQ(FindMnemonicItem(items, 'S'), 3);
  EXPECT_EQ(FindMnemonicItem(items, 's'), 3);
  EXPECT_EQ(FindMnemonicItem(items, 'o'), 4);
  EXPECT_EQ(FindMnemonicItem(items, 'q'), -1) << "a literal '&' underlines nothing";
  EXPECT_EQ(FindMnemonicItem(items, 'x'), -1);

  RegisterMenu(79, items);
  ScopedHeadlessPopupMenu popup;
  TrackPopupMenu(nullptr, 79);
  TrackPopupMenu(nullptr, 79, 'O');
  EXPECT_EQ(popup.Opened(), (std::vector<int>{-1, 4}));
}

TEST(PopupMenuTest, CaptionsTakeGtkMnemonics) {
  EXPECT_EQ(GtkMnemonicCaption("&Open"), "_Open");
  EXPECT_EQ(GtkMnemonicCaption("Save && Quit_Now"), "Save & Quit__Now");
  EXPECT_EQ(GtkMnemonicCaption("システム(&S)"), "システム(_S)");
}

TEST(FileDialogTest, ASavedNameWithoutExtensionTakesTheChosenFiltersOne) {
  EXPECT_EQ(ExtensionToAdd("shot", "*.png", "jpg"), "png");
  EXPECT_EQ(ExtensionToAdd("shot", "*.*", "jpg"), "jpg");
  EXPECT_EQ(ExtensionToAdd("shot", "*.bmp;*.dib", "jpg"), "jpg");
  EXPECT_EQ(ExtensionToAdd("shot", "", "jpg"), "jpg");
  EXPECT_EQ(ExtensionToAdd("shot.bmp", "*.png", "jpg"), "");
}

TEST(FileDialogTest, TheHeadlessDialogReportsTheFilterShownAlsoOnCancel) {
  ScopedHeadlessFileDialogs dialogs;
  FileDialogRequest request;
  request.filterIndex = 3;
  EXPECT_EQ(RunFileDialog(request).filterIndex, 3);
  EXPECT_FALSE(ShowFileDialog(request).has_value());
  dialogs.QueueCancel(2);
  const FileDialogResult cancelled = RunFileDialog(request);
  EXPECT_FALSE(cancelled.chosen);
  EXPECT_EQ(cancelled.filterIndex, 2);
}

bool gTakeF10Press = false;

LRESULT DefaultProc(WindowHandle window, std::uint32_t message, WPARAM wParam, LPARAM lParam) {
  // F10 pressed is taken by the program when the test says so; everything else goes to the default.
  if (message == WM_SYSKEYDOWN && wParam == VK_F10 && gTakeF10Press) {
    return 1;
  }
  return GetWindowSystem().DefWindowProc(window, message, wParam, lParam);
}

TEST(WindowSystemKeyMenuTest, F10OpensTheMenuOnlyWhenItsPressWasLeftToTheDefault) {
  ScopedHeadlessWindowSystem system;
  ASSERT_TRUE(system.RegisterClass(WindowClass{"KEYMENUTEST", &DefaultProc}));
  const WindowHandle window = system.CreateWindow("KEYMENUTEST", "t", WS_CAPTION);
  int menus = 0;
  system.SetKeyMenuHandler([&](WindowHandle, char) { ++menus; });
  const auto pressF10 = [&] {
    system.InjectKey(window, VK_F10, true);
    system.InjectKey(window, VK_F10, false);
    WindowMessage m;
    while (system.PeekMessage(m)) {
      system.DispatchMessage(m);
    }
  };
  gTakeF10Press = true;
  pressF10();
  EXPECT_EQ(menus, 0);
  gTakeF10Press = false;
  pressF10();
  EXPECT_EQ(menus, 1);
  system.DestroyWindow(window);
}

constexpr const char* kTextViewerChild = "MQ_TEXT_VIEWER_CHILD";

// The read-me's lines are as long as their authors make them: the viewer wraps them at its width (640 pixels when
// it opens) instead of cutting them at its edge.
TEST(TextViewerDesktopTest, ALongLineWrapsInsteadOfWideningTheView) {
  if (std::getenv(kTextViewerChild) == nullptr) {
    RunTestUnderXvfb("TextViewerDesktopTest.ALongLineWrapsInsteadOfWideningTheView", kTextViewerChild);
    return;
  }
  std::string line;
  for (int i = 0; i < 60; ++i) {
    line += "\x8C\x8E\x82\xCC\x89\x48\x95\x4D Moonquill ";  // "月の羽筆" in Shift-JIS, then a word
  }
  EXPECT_EQ(TextViewerDisplayLinesForTest("short\r\nlines"), 2);
  // 960 bytes a line: at least eight lines of 640 pixels each.
  EXPECT_GE(TextViewerDisplayLinesForTest(line + "\r\n" + line), 16);
}

}  // namespace
