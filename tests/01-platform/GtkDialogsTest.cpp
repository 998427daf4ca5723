#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "01-platform/Clipboard.h"
#include "01-platform/DesktopUi.h"
#include "01-platform/FileDialog.h"
#include "01-platform/FileSystem.h"
#include "01-platform/MessageBox.h"
#include "01-platform/PopupMenu.h"
#include "01-platform/TextViewer.h"
#include "01-platform/UserDataDialog.h"
#include "01-platform/WindowSystem.h"
#include "support/SjisLiteral.h"
#include "support/TempFolder.h"
#include "support/XTestInput.h"
#include "support/XvfbRun.h"

namespace {

using namespace platform;

constexpr const char* kDialogsChild = "MQ_GTK_DIALOGS_CHILD";

// A player on a connection of its own: waits for the window of that title, gives it the focus and plays the keys.
// The dialog runs on the test's thread meanwhile.
template <class Result>
Result Answered(const std::string& title, const std::function<void(XTestInput&)>& keys,
                const std::function<Result()>& show) {
  std::thread player([&] {
    XTestInput p;
    const XTestInput::WindowId shown = p.WaitForWindow(title, std::chrono::seconds(30));
    if (shown == 0) {
      return;  // the dialog waits until the run's time is over: the child fails
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    p.Focus(shown);
    keys(p);
    // A dialog still open long after the keys did not take them: it is closed with Escape so that the test fails
    // with a message instead of waiting for the child's time limit.
    if (!XTestInput::WaitUntil([&] { return p.FindWindow(title) == 0; }, std::chrono::seconds(60))) {
      ADD_FAILURE() << "\"" << title << "\" stayed open 60 s after the keys";
      for (int i = 0; i < 20 && p.FindWindow(title) != 0; ++i) {
        p.Focus(p.FindWindow(title));
        p.Tap(XTestInput::kEscape);
        XTestInput::WaitUntil([&] { return p.FindWindow(title) == 0; }, std::chrono::seconds(1));
      }
    }
  });
  const Result result = show();
  player.join();
  return result;
}

void Chord(XTestInput& p, unsigned long modifier, unsigned long key) {
  p.Key(modifier, true);
  p.Tap(key);
  p.Key(modifier, false);
}

// A user-data chooser of three locations whose answers are kept for the test.
class ChooserModel : public IUserDataDialogModel {
 public:
  Texts DialogTexts() const override {
    return Texts{Sjis("ユーザーデータの選択"),
                 Sjis("使用するユーザーデータを選んでください。"),
                 Sjis("ユーザーデータの指定"),
                 Sjis("場所"),
                 Sjis("更新日"),
                 Sjis("開く"),
                 "OK",
                 Sjis("キャンセル")};
  }
  std::vector<std::string> Items() const override {
    return {Sjis("インストールフォルダ"), Sjis("Application Dataフォルダ<最新>"), Sjis("Saved Gamesフォルダ(推奨)")};
  }
  int DefaultItem() const override { return 1; }
  void SelectItem(int index) override { selected.push_back(index); }
  std::string FolderText() const override { return "Z:\\home\\player\\UserData\\"; }
  std::string TimeText() const override { return "2024/5/1 9:03:07"; }
  void OpenFolder() override { ++opened; }
  bool ConfirmCancel() override { return ++cancelAsked >= cancelAnswerYesAt; }

  std::vector<int> selected;
  int opened = 0;
  int cancelAsked = 0;
  int cancelAnswerYesAt = 1;
};

// The desktop's boxes, user-data chooser, file chooser, text viewer and clipboard, answered by a player's keys.
void RunDialogsChild() {
  setenv("MOONQUILL_HEADLESS", "0", 1);
  ASSERT_TRUE(IsDesktopUiAvailable());
  GetWindowSystem().RegisterIconResource(186, IconImage{2, 2, {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu}});

  // Each button set with the answer of its keys: Enter takes the default button, Escape is the close box (the
  // cancel of a box that has one, the OK of a lone OK; a Yes/No box cannot be closed and waits for its answer).
  const auto enter = [](XTestInput& p) { p.Tap(XTestInput::kReturn); };
  const auto escape = [](XTestInput& p) { p.Tap(XTestInput::kEscape); };
  const struct {
    const char* title;
    std::uint32_t style;
    std::function<void(XTestInput&)> keys;
    int answer;
  } kBoxes[] = {
      {"Box OK", MB_OK | MB_ICONINFORMATION, enter, IDOK},
      {"Box OK closed", MB_OK | MB_ICONERROR, escape, IDOK},
      {"Box OK user icon", MB_OK | MB_USERICON | MB_SETFOREGROUND, enter, IDOK},
      {"Box OKCANCEL closed", MB_OKCANCEL | MB_ICONWARNING, escape, IDCANCEL},
      {"Box OKCANCEL default", MB_OKCANCEL | MB_DEFBUTTON2, enter, IDCANCEL},
      {"Box YESNO yes", MB_YESNO | MB_ICONQUESTION, [](XTestInput& p) { Chord(p, XTestInput::kAltLeft, 'y'); }, IDYES},
      {"Box YESNO default", MB_YESNO | MB_DEFBUTTON2, enter, IDNO},
      {"Box YESNO closed then yes", MB_YESNO,
       [](XTestInput& p) {
         p.Tap(XTestInput::kEscape);
         std::this_thread::sleep_for(std::chrono::milliseconds(200));
         Chord(p, XTestInput::kAltLeft, 'y');
       },
       IDYES},
      {"Box YESNOCANCEL closed", MB_YESNOCANCEL | MB_ICONERROR, escape, IDCANCEL},
      {"Box YESNOCANCEL no", MB_YESNOCANCEL, [](XTestInput& p) { Chord(p, XTestInput::kAltLeft, 'n'); }, IDNO},
  };
  for (const auto& box : kBoxes) {
    BoxRequest request;
    request.title = box.title;
    request.text = Sjis("よろしいですか？");
    request.style = box.style;
    request.userIcon = 186;
    EXPECT_EQ(Answered<int>(box.title, box.keys, [&] { return ShowMessageBox(request); }), box.answer) << box.title;
  }

  // The user-data chooser opens on the default location; Down selects the next, the open button opens its folder;
  // the first Cancel is refused by the question, the second taken. OK ends it as chosen.
  const auto pause = [] { std::this_thread::sleep_for(std::chrono::milliseconds(150)); };
  {
    ChooserModel model;
    model.cancelAnswerYesAt = 2;
    const int result = Answered<int>(
        "ユーザーデータの選択",
        [&](XTestInput& p) {
          for (const unsigned long key :
               {XTestInput::kDown, XTestInput::kTab, XTestInput::kTab, XTestInput::kSpace, XTestInput::kEscape}) {
            p.Tap(key);
            pause();
          }
          p.Tap(XTestInput::kEscape);
        },
        [&] { return RunUserDataDialog(nullptr, model); });
    EXPECT_EQ(result, kUserDataDialogCancel);
    EXPECT_EQ(model.cancelAsked, 2);
    EXPECT_EQ(model.selected, (std::vector<int>{1, 2}));
    EXPECT_EQ(model.opened, 1);
  }
  {
    ChooserModel model;
    const int result = Answered<int>(
        "ユーザーデータの選択",
        [&](XTestInput& p) {
          for (int i = 0; i < 3; ++i) {
            p.Tap(XTestInput::kTab);
            pause();
          }
          p.Tap(XTestInput::kReturn);
        },
        [&] { return RunUserDataDialog(nullptr, model); });
    EXPECT_EQ(result, kUserDataDialogOk);
    EXPECT_EQ(model.cancelAsked, 0);
    EXPECT_EQ(model.opened, 0);
  }

  // Enter takes the location shown, wherever the focus is: on the list it opens with, after Down chose another,
  // and on the folder's field.
  {
    const struct {
      const char* what;
      std::vector<unsigned long> keys;
      std::vector<int> selected;
    } kEnters[] = {
        {"at once", {XTestInput::kReturn}, {1}},
        {"after Down", {XTestInput::kDown, XTestInput::kReturn}, {1, 2}},
        {"on the folder", {XTestInput::kTab, XTestInput::kReturn}, {1}},
    };
    for (const auto& enter : kEnters) {
      ChooserModel model;
      const int result = Answered<int>(
          "ユーザーデータの選択",
          [&](XTestInput& p) {
            for (const unsigned long key : enter.keys) {
              p.Tap(key);
              pause();
            }
            // Should the dialog stay open, Escape and the question's Yes end it (and the test fails).
            if (!XTestInput::WaitUntil([&] { return p.FindWindow("ユーザーデータの選択") == 0; },
                                       std::chrono::seconds(30))) {
              p.Tap(XTestInput::kEscape);
              pause();
              p.Tap(XTestInput::kEscape);
            }
          },
          [&] { return RunUserDataDialog(nullptr, model); });
      EXPECT_EQ(result, kUserDataDialogOk) << enter.what;
      EXPECT_EQ(model.cancelAsked, 0) << enter.what;
      EXPECT_EQ(model.selected, enter.selected) << enter.what;
    }
  }

  // The save chooser opens on the file asked for, in its folder: Enter takes it (no question about the file that is
  // there, as the request asks none); Escape cancels and still tells the filter shown.
  TempFolder temp;
  const std::optional<std::string> folder = ToEnginePath(temp.Host().string());
  ASSERT_TRUE(folder.has_value());
  FileDialogRequest save;
  save.save = true;
  save.title = Sjis("画面を保存");
  save.filters = {{"BMP File(*.bmp)", "*.bmp"}, {"PNG File(*.png)", "*.png"}, {"All Files(*.*)", "*.*"}};
  save.defaultExtension = "jpg";
  save.filterIndex = 2;
  save.flags = OFN_LONGNAMES | OFN_HIDEREADONLY;
  temp.Write("shot.bmp", "BM");
  save.initialPath = *folder + "\\shot.bmp";
  const FileDialogResult saved = Answered<FileDialogResult>("画面を保存", enter, [&] { return RunFileDialog(save); });
  EXPECT_TRUE(saved.chosen);
  EXPECT_EQ(saved.path, *folder + "\\shot.bmp");
  EXPECT_EQ(saved.filterIndex, 2);
  const FileDialogResult cancelled =
      Answered<FileDialogResult>("画面を保存", escape, [&] { return RunFileDialog(save); });
  EXPECT_FALSE(cancelled.chosen);
  EXPECT_EQ(cancelled.filterIndex, 2);

  // The menu F10 drops down takes its items' underlined letters: a letter opens its sub-menu or picks its command,
  // without Alt, as a menu bar's menus do. Opened by Alt and a letter, that item's sub-menu is down at once.
  {
    const auto command = [](std::uint16_t id, const char* utf8) {
      MenuItem item;
      item.id = id;
      item.caption = Sjis(utf8);
      return item;
    };
    MenuItem system = command(0, "システム(&S)");
    system.items = {command(1, "画面をキャプチャ(&C)"), command(2, "終了(&X)")};
    MenuItem modes = command(0, "スクリーンモード(&S)");
    modes.items = {command(3, "フルスクリーン( 32bit )"), command(4, "ウィンドウ")};
    MenuItem settings = command(0, "設定(&C)");
    settings.items = {modes, command(5, "ウィンドウサイズを標準に戻す(&W)")};
    RegisterMenu(4321, {system, settings});
    const struct {
      char letter;
      std::vector<unsigned long> keys;
      int chosen;
    } kPicks[] = {
        {0, {'s', 'x'}, 2},
        {0, {'s', 'c'}, 1},
        {0, {'c', 'w'}, 5},
        {0, {'c', 's', XTestInput::kDown, XTestInput::kReturn}, 4},
        {0, {XTestInput::kEscape}, 0},
        {'c', {'w'}, 5},
        {'S', {XTestInput::kReturn}, 1},
    };
    for (const auto& pick : kPicks) {
      std::thread player([&] {
        XTestInput p;
        // The letters go to the menu once it is on the screen (and has the keyboard); typed before, they are lost.
        if (!p.WaitForMenu(std::chrono::seconds(30))) {
          ADD_FAILURE() << "no menu came within 30 s";
          return;
        }
        for (const unsigned long key : pick.keys) {
          p.Tap(key);
        }
        // Every pick ends the menu: one still open after that is dismissed, and the pick fails.
        if (!p.WaitForNoMenu(std::chrono::seconds(30))) {
          ADD_FAILURE() << "the menu stayed open 30 s after the keys";
          for (int i = 0; i < 3; ++i) {
            p.Tap(XTestInput::kEscape);
          }
        }
      });
      EXPECT_EQ(TrackPopupMenu(nullptr, 4321, pick.letter), pick.chosen) << pick.keys.size() << " keys";
      player.join();
    }
  }

  // Asked for no start folder (as the capture command asks), the save chooser opens in the current folder: a name
  // typed there lands in it, with the extension of the filter shown.
  {
    TempFolder current;
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(current.Host());
    FileDialogRequest plain = save;
    plain.initialPath.clear();
    const FileDialogResult typed = Answered<FileDialogResult>(
        "画面を保存",
        [&](XTestInput& p) {
          std::this_thread::sleep_for(std::chrono::milliseconds(300));
          for (const unsigned long key : {'c', 'a', 'p'}) {
            p.Tap(key);
          }
          std::this_thread::sleep_for(std::chrono::milliseconds(300));
          p.Tap(XTestInput::kReturn);
        },
        [&] { return RunFileDialog(plain); });
    std::filesystem::current_path(before);
    EXPECT_TRUE(typed.chosen);
    EXPECT_EQ(typed.path, *ToEnginePath((current.Host() / "cap.png").string()));
  }

  // The text viewer closes on Escape as on its button.
  const TextViewerRequest viewer{nullptr, Sjis("診断情報"), "CPU: x86-64\r\nMemory: 23 GB\r\n"};
  EXPECT_EQ(Answered<int>("診断情報", escape, [&] { return ShowTextViewer(viewer); }), IDOK);

  // A copied picture takes the desktop's clipboard.
  XTestInput x;
  EXPECT_FALSE(x.HasSelectionOwner("CLIPBOARD"));
  std::vector<std::uint8_t> dib(40 + 8, 0);
  dib[0] = 40;
  dib[4] = 2;
  dib[8] = 1;
  dib[12] = 1;
  dib[14] = 24;
  EXPECT_TRUE(PutClipboardDib(dib));
  EXPECT_TRUE(x.HasSelectionOwner("CLIPBOARD"));
}

TEST(GtkDialogsTest, BoxesChoosersViewerAndClipboardAnswerAPlayersKeys) {
  RunOnXvfb("GtkDialogsTest.BoxesChoosersViewerAndClipboardAnswerAPlayersKeys", kDialogsChild, RunDialogsChild);
}

}  // namespace
