#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "01-platform/PopupMenu.h"
#include "01-platform/gtk/GtkFileDialog.h"
#include "01-platform/gtk/GtkPopupMenu.h"
#include "01-platform/gtk/GtkTextViewer.h"
#include "01-platform/headless/HeadlessFileDialogSink.h"
#include "01-platform/headless/HeadlessPopupMenu.h"
#include "01-platform/headless/HeadlessWindowSystem.h"
#include "support/SjisLiteral.h"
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
constexpr const char* kViewerWidthChild = "MQ_TEXT_VIEWER_WIDTH_CHILD";

// The screen of RunTestUnderXvfb (1024x768) with no panel: the viewer opens nine tenths of its width wide at most.
constexpr int kWidestViewer = 1024 * 9 / 10;

// The lines the viewer shows for the text as it opens.
int DisplayLines(const std::string& sjisText) { return LookOfTextViewerForTest({nullptr, "", sjisText}).displayLines; }

// The read-me's lines are as long as their authors make them: the viewer wraps a line wider than the screen instead
// of cutting it at its edge.
TEST(TextViewerDesktopTest, ALongLineWrapsInsteadOfWideningTheView) {
  if (std::getenv(kTextViewerChild) == nullptr) {
    RunTestUnderXvfb("TextViewerDesktopTest.ALongLineWrapsInsteadOfWideningTheView", kTextViewerChild);
    return;
  }
  std::string line;
  for (int i = 0; i < 60; ++i) {
    line += "\x8C\x8E\x82\xCC\x89\x48\x95\x4D Moonquill ";  // "月の羽筆" in Shift-JIS, then a word
  }
  EXPECT_EQ(DisplayLines("short\r\nlines"), 2);
  // 960 bytes a line, over 1,100 character cells: at least eight lines of the widest viewer each.
  const TextViewerLook look = LookOfTextViewerForTest({nullptr, "", line + "\r\n" + line});
  EXPECT_GE(look.displayLines, 16);
  EXPECT_LE(look.width, kWidestViewer);
}

// The diagnosis report's rules are 90 "=" wide, wider than the 640 pixels a viewer of short lines opens at: the
// viewer opens wide enough for the widest line of its text, so that none of the report's lines wraps. The viewer
// wears the icons the request names (the game's, from its window).
TEST(TextViewerDesktopTest, OpensWideEnoughForItsWidestLineWithTheIconsAsked) {
  if (std::getenv(kViewerWidthChild) == nullptr) {
    RunTestUnderXvfb("TextViewerDesktopTest.OpensWideEnoughForItsWidestLineWithTheIconsAsked", kViewerWidthChild);
    return;
  }
  const std::string rule(90, '=');
  const std::string report = rule + "\r\n" + Sjis(" コンピュータ診断情報\r\n") + rule + "\r\n\r\n" +
                             Sjis("■OS\r\n\r\nOSの種類         : Linux 6.1.0 (x86_64)\r\n") + rule + "\r\n";
  const TextViewerLook wide = LookOfTextViewerForTest({nullptr, "", report});
  EXPECT_EQ(wide.displayLines, 8) << "a line of the report wraps";
  EXPECT_LE(wide.width, kWidestViewer);
  // Short lines keep the width the viewer always had.
  EXPECT_EQ(LookOfTextViewerForTest({nullptr, "", "CPU: x86-64\r\n"}).width, 640);

  WindowSystem& system = GetWindowSystem();
  system.RegisterIconResource(701, IconImage{32, 32, std::vector<std::uint32_t>(32 * 32, 0xFF336699u)});
  system.RegisterIconResource(702, IconImage{16, 16, std::vector<std::uint32_t>(16 * 16, 0xFF336699u)});
  TextViewerRequest withIcons{nullptr, "", report};
  withIcons.largeIcon = 701;
  withIcons.smallIcon = 702;
  EXPECT_EQ(LookOfTextViewerForTest(withIcons).iconWidths, (std::vector<int>{32, 16}));
  EXPECT_TRUE(LookOfTextViewerForTest({nullptr, "", report}).iconWidths.empty()) << "a viewer without icons asked";
}

}  // namespace
